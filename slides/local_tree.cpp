#include "slides/local_tree.h"

#include "device/device_info.h"
#include "device/fs_util.h"
#include "device/text.h"
#include "device/trace.h"
#include "media/xpm.h"
#include "slides/project_store.h"
#include "slides/slides.h"
#include "ui/handle.h"
#include "ui/recipe.h"
#include "ui/registry.h"

#include <optional>
#include <vector>

namespace {

// How many TreeUpdate scopes are open.
int updates_open = 0;

// Row data of a node: its path, released with the node.
void row_path_free(gpointer data) {
    trace_line("free");
    GFree<gchar> path(static_cast<gchar*>(data));
}

// While the program inserts or removes rows the selection handlers stand
// aside (browse mode selects rows by itself inside insert and remove).
struct TreeUpdate {
    GtkCList* clist;
    explicit TreeUpdate(GtkCTree* tree) : clist(GTK_CLIST(tree)) {
        ++updates_open;
        gtk_clist_freeze(clist);
    }
    ~TreeUpdate() {
        gtk_clist_thaw(clist);
        --updates_open;
    }
    TreeUpdate(const TreeUpdate&) = delete;
    TreeUpdate& operator=(const TreeUpdate&) = delete;
};

std::vector<GtkCTreeNode*> children_of(GtkCTreeNode* node) {
    std::vector<GtkCTreeNode*> out;
    for (GtkCTreeNode* c = GTK_CTREE_ROW(node)->children; c; c = GTK_CTREE_ROW(c)->sibling)
        out.push_back(c);
    return out;
}

void remove_nodes(GtkCTree* tree, const std::vector<GtkCTreeNode*>& nodes) {
    for (GtkCTreeNode* n : nodes)
        gtk_ctree_remove_node(tree, n);
}

} // namespace

bool tree_updating() {
    return updates_open > 0;
}

GtkCTree* local_tree() {
    GtkWidget* w = window_view_local ? widget_by_name(window_view_local, "ctree_local") : nullptr;
    return w ? GTK_CTREE(w) : nullptr;
}

const char* tree_node_path(GtkCTreeNode* node) {
    GtkCTree* tree = local_tree();
    if (!tree || !node)
        return nullptr;
    return static_cast<const char*>(gtk_ctree_node_get_row_data(tree, node));
}

GtkCTreeNode* add_tree_node(GtkCTreeNode* parent, const char* text, const std::string& path,
                            const char* icon_file, bool expanded) {
    GtkCTree* tree = local_tree();
    if (!tree)
        return nullptr;
    GdkBitmap* raw_mask = nullptr;
    GObjectRef<GdkPixmap> icon(xpm_icon_load(window_main, icon_file, &raw_mask));
    GObjectRef<GdkBitmap> mask(raw_mask);
    std::string shown = display_text(text);
    gchar* texts[1] = {shown.data()};
    GtkCTreeNode* node = gtk_ctree_insert_node(tree, parent, nullptr, texts, 0, icon.get(),
                                               mask.get(), icon.get(), mask.get(), FALSE, expanded);
    gtk_ctree_node_set_row_data_full(tree, node, g_strdup(path.c_str()), row_path_free);
    return node;
}

void scan_into_tree(GtkCTreeNode* parent, const std::string& dir) {
    std::vector<std::string> names;
    if (directory_subdirs_list(dir, names) <= 0)
        return;
    for (const std::string& name : names) {
        // A child whose path does not fit is left out, and so is all below it.
        std::optional<std::string> path =
            path_format(STORE_TEXT_SIZE, "%s/%s", dir.c_str(), name.c_str());
        if (!path)
            continue;
        std::string text;
        // A name that decodes to nothing shows as the directory's own name.
        if (!hex_name_decode(name, text) || text == "\n")
            text = name;
        bool project = is_project(*path);
        GtkCTreeNode* node = add_tree_node(parent, text.c_str(), *path,
                                           project ? "/var/.ap/bin/pixmaps/project.xpm"
                                                   : "/var/.ap/bin/pixmaps/folder.xpm",
                                           false);
        if (node && !project && directory_subdirs_count(*path) >= 1)
            scan_into_tree(node, *path);
    }
}

void build_project_tree() {
    GtkCTree* tree = local_tree();
    if (!tree)
        return;
    TreeUpdate update(tree);
    gtk_clist_clear(GTK_CLIST(tree));
    GtkCTreeNode* root =
        add_tree_node(nullptr, "Slides", STORE_ROOT, "/var/.ap/bin/pixmaps/folder_home.xpm", true);
    if (root)
        scan_into_tree(root, STORE_ROOT);
}

void refresh_tree_node(GtkCTreeNode* node) {
    GtkCTree* tree = local_tree();
    const char* data = tree_node_path(node);
    if (!tree || !data)
        return;
    std::string path = data;
    trace("expand %s\n", path.c_str());

    // This runs inside the node's own expansion: the node must survive, so
    // only its children are removed, and only after the new ones are in
    // (removing the last child first would collapse the node).
    TreeUpdate update(tree);
    std::vector<GtkCTreeNode*> old = children_of(node);
    if (path == STORE_ROOT || !is_project(path))
        scan_into_tree(node, path);
    remove_nodes(tree, old);
}

void local_tree_setup() {
    GtkCTree* tree = local_tree();
    if (!tree)
        return;
    GtkCList* clist = GTK_CLIST(tree);
    gtk_clist_set_row_height(clist, 40);
    gtk_clist_set_column_auto_resize(clist, 0, TRUE);
    gtk_clist_set_column_justification(clist, 0, GTK_JUSTIFY_LEFT);
}
