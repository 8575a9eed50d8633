#include "slides/project_store.h"

#include "app/navigation.h"
#include "app/recipe.h"
#include "device/box.h"
#include "device/device_info.h"
#include "device/fs_util.h"
#include "device/trace.h"
#include "slides/local_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

std::string project_dir;
std::string project_file_path;
GList* current_file_list = nullptr;
bool project_loaded = false;
GList* current_play_list = nullptr;
GList* play_position = nullptr;
int tree_updating = 0;

namespace {

// fgets pieces of at most 999 bytes, as the project file format counts them.
constexpr int PIECE_SIZE = 1000;

void names_free(GList*& list) {
    g_list_free_full(list, g_free);
    list = nullptr;
}

// Row data of a node: its path, released with the node.
void row_path_free(gpointer data) {
    trace_line("free");
    g_free(data);
}

// While the program inserts or removes rows the selection handlers stand
// aside (browse mode selects rows by itself inside insert and remove).
struct TreeUpdate {
    GtkCList* clist;
    explicit TreeUpdate(GtkCTree* tree) : clist(GTK_CLIST(tree)) {
        ++tree_updating;
        gtk_clist_freeze(clist);
    }
    ~TreeUpdate() {
        gtk_clist_thaw(clist);
        --tree_updating;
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

// The selected node goes when it lies under `node`: the view forgets it.
void forget_selection_under(GtkCTree* tree, GtkCTreeNode* node) {
    if (selected_tree_node && gtk_ctree_is_ancestor(tree, node, selected_tree_node))
        selected_node_left();
}

void remove_nodes(GtkCTree* tree, const std::vector<GtkCTreeNode*>& nodes) {
    for (GtkCTreeNode* n : nodes)
        gtk_ctree_remove_node(tree, n);
}

} // namespace

bool is_project(const std::string& dir) {
    struct stat st;
    return stat(box::fs(dir + "/slides").c_str(), &st) == 0 &&
           stat(box::fs(dir + "/prj.prj").c_str(), &st) == 0;
}

void file_list_discard() {
    if (current_file_list) {
        trace_line("free current_file_list");
        names_free(current_file_list);
    }
}

void read_project_file(const std::string& path) {
    file_list_discard();
    box::File file = box::open(path, "rb");
    trace("Project file: %s\n", path.c_str());
    if (!file)
        return;

    GList* entries = nullptr;
    int count = 0;
    char piece[PIECE_SIZE];
    while (count < PROJECT_ENTRIES_MAX && std::fgets(piece, sizeof piece, file.get())) {
        std::size_t len = std::strlen(piece);
        // The CR LF that ends a line; a piece shorter than that gives an
        // empty entry.
        piece[len >= 2 ? len - 2 : 0] = '\0';
        const char* slash = std::strrchr(piece, '/');
        const char* entry = slash ? slash + 1 : piece;
        trace("-%s-, %d\n", entry, static_cast<int>(std::strlen(entry)));
        entries = g_list_prepend(entries, g_strdup(entry));
        ++count;
    }
    current_file_list = g_list_reverse(entries);
    project_loaded = true;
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
    GdkBitmap* mask = nullptr;
    GdkPixmap* icon = xpm_icon_load(window_main, icon_file, &mask);
    gchar* texts[1] = {const_cast<gchar*>(text)};
    GtkCTreeNode* node = gtk_ctree_insert_node(tree, parent, nullptr, texts, 0, icon, mask, icon,
                                               mask, FALSE, expanded);
    gtk_ctree_node_set_row_data_full(tree, node, g_strdup(path.c_str()), row_path_free);
    if (icon)
        g_object_unref(icon);
    if (mask)
        g_object_unref(mask);
    return node;
}

void scan_into_tree(GtkCTreeNode* parent, const std::string& dir) {
    std::vector<std::string> names;
    if (directory_subdirs_list(dir, names) <= 0)
        return;
    for (const std::string& name : names) {
        std::string text;
        // A name that decodes to nothing shows as the directory's own name.
        if (!hex_name_decode(name, text) || text == "\n")
            text = name;
        std::string path = format_cut(STORE_TEXT_SIZE, "%s/%s", dir.c_str(), name.c_str());
        bool project = is_project(path);
        GtkCTreeNode* node = add_tree_node(parent, text.c_str(), path,
                                           project ? "/var/.ap/bin/pixmaps/project.xpm"
                                                   : "/var/.ap/bin/pixmaps/folder.xpm",
                                           false);
        if (node && !project && directory_subdirs_count(path) >= 1)
            scan_into_tree(node, path);
    }
}

void build_project_tree() {
    GtkCTree* tree = local_tree();
    if (!tree)
        return;
    TreeUpdate update(tree);
    selected_tree_node = nullptr;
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
    forget_selection_under(tree, node);
    std::vector<GtkCTreeNode*> old = children_of(node);
    if (path == STORE_ROOT || !is_project(path))
        scan_into_tree(node, path);
    remove_nodes(tree, old);
}

bool build_play_list(bool shuffle) {
    read_project_file(project_file_path);
    if (current_play_list) {
        names_free(current_play_list);
        trace_line("free current_play_list");
    }
    play_position = nullptr;
    GList* copy = nullptr;
    for (GList* e = current_file_list; e; e = e->next)
        copy = g_list_prepend(copy, g_strdup(static_cast<const char*>(e->data)));
    current_play_list = g_list_reverse(copy);
    if (shuffle)
        current_play_list = g_list_first(g_list_sort(current_play_list, random_order));
    play_position = current_play_list;
    if (!current_play_list) {
        trace_line("new a play list failed...");
        return false;
    }
    return true;
}

gint random_order(gconstpointer, gconstpointer) {
    return (random() & 1) ? 1 : -1;
}

void find_in_play_list(const char* name) {
    trace("start with -%s-\n", name);
    play_position = nullptr;
    for (GList* e = current_play_list; e; e = e->next) {
        const char* entry = static_cast<const char*>(e->data);
        trace("-%s-\n", entry);
        if (std::strcmp(entry, name) == 0) {
            trace_line("find");
            play_position = e;
            return;
        }
    }
}
