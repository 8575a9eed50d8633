// The local view: the project tree, the slides of the selected project, the
// show options, Play and Delete.
#include "device/box.h"
#include "device/command.h"
#include "device/fs_util.h"
#include "device/i18n.h"
#include "device/trace.h"
#include "media/image.h"
#include "media/xpm.h"
#include "slides/local_tree.h"
#include "slides/local_view.h"
#include "slides/project_store.h"
#include "slides/slides.h"
#include "ui/dialogs.h"
#include "ui/list_items.h"
#include "ui/navigation.h"
#include "ui/recipe.h"
#include "ui/registry.h"

#include <gdk/gdkkeysyms.h>

#include <cstdio>
#include <optional>

GtkCTreeNode* selected_tree_node = nullptr;
std::string selected_slide;
bool autoplay_on = false;
bool shuffle_on = false;
bool repeat_on = false;
int delay_seconds = 3;

namespace {

constexpr guint SELECT_DELAY_MS = 500;

// The delayed load of a tree selection; owned by arm_select_timer and
// cancel_select_timer, cleared by the timeout itself when it has run.
guint select_timer = 0;

// A thumbnail larger than the screen is never decoded: the fallback shows,
// so one thumbnail costs the kiosk and the X server at most a screen's pixels.
// The thumbnails of one list hold at most THUMBNAILS_BYTES_MAX of the X
// server's memory (34 of the screen's size); past it the fallback shows.
constexpr int THUMBNAIL_MAX_W = 800, THUMBNAIL_MAX_H = 600;
constexpr long long THUMBNAILS_BYTES_MAX = 64LL << 20;
long long thumbnails_bytes = 0; // of the list's thumbnails, emptied with it

GtkWidget* view_widget(const char* name) {
    return widget_by_name(window_view_local, name);
}

void set_sensitive(const char* name, bool on) {
    widget_set_sensitive(window_view_local, name, on);
}

void cancel_select_timer() {
    if (select_timer) {
        g_source_remove(select_timer);
        select_timer = 0;
    }
}

void slide_list_empty() {
    if (GtkWidget* list = view_widget("list_local"))
        list_items_destroy(list);
    thumbnails_bytes = 0;
}

// The slides' entries start a show at their slide on a double click.
gboolean slide_press(GtkWidget* item, GdkEventButton* event, gpointer) {
    list_focus_follow_stop();
    if (event->type == GDK_2BUTTON_PRESS) {
        auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "name"));
        play_from_slide(name ? name : "");
    }
    return FALSE;
}

GtkWidget* make_slide_thumbnail_box(const std::string& slides_dir, const char* name) {
    // A thumbnail path that does not fit is not looked for: the fallback shows.
    GdkPixmap* pixmap = nullptr;
    if (std::optional<std::string> thumb =
            path_format(STORE_TEXT_SIZE, "%s/%s/%s", slides_dir.c_str(), ".thumb", name)) {
        pixmap = image_pixmap_load_within(thumb->c_str(), THUMBNAIL_MAX_W, THUMBNAIL_MAX_H);
        trace("-%s-\n", thumb->c_str());
    }
    if (pixmap) {
        int w = 0, h = 0;
        gdk_drawable_get_size(pixmap, &w, &h);
        thumbnails_bytes += 4LL * w * h;
        if (thumbnails_bytes > THUMBNAILS_BYTES_MAX) {
            g_object_unref(pixmap);
            pixmap = nullptr;
        }
    }
    if (!pixmap) {
        std::string fallback = format_cut(STORE_TEXT_SIZE, "%s/%s", PIXMAPS_DIR, "image.xpm");
        pixmap = xpm_icon_load(window_main, fallback.c_str(), nullptr);
    }
    GtkWidget* box = gtk_hbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(box), 2);
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_OUT);
    gtk_container_set_border_width(GTK_CONTAINER(frame), 5);
    gtk_box_pack_start(GTK_BOX(box), frame, FALSE, FALSE, 3);
    GtkWidget* picture = gtk_pixmap_new(pixmap, nullptr);
    if (pixmap)
        g_object_unref(pixmap); // the picture holds its own
    gtk_container_add(GTK_CONTAINER(frame), picture);
    GtkWidget* label = gtk_label_new(display_text(name).c_str());
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 3);
    gtk_widget_show(picture);
    gtk_widget_show(frame);
    gtk_widget_show(label);
    return box;
}

void add_slide_item(GtkWidget* list, const std::string& slides_dir, const char* name) {
    GtkWidget* item = gtk_list_item_new();
    GtkWidget* box = make_slide_thumbnail_box(slides_dir, name);
    gtk_widget_show(box);
    GtkWidget* align = gtk_alignment_new(0.5, 0.5, 0, 0);
    gtk_container_add(GTK_CONTAINER(align), box);
    gtk_widget_show(align);
    gtk_container_add(GTK_CONTAINER(item), align);
    g_object_set_data_full(G_OBJECT(item), "dir", g_strdup(slides_dir.c_str()), g_free);
    g_object_set_data_full(G_OBJECT(item), "name", g_strdup(name), g_free);
    list_item_connect(item, slide_press);
    gtk_container_add(GTK_CONTAINER(list), item);
    gtk_widget_show(item);
}

void load_project_slides() {
    read_project_file(project_file_path);
    GtkWidget* list = view_widget("list_local");
    // Fits whenever the project file's path does, which is longer.
    std::optional<std::string> slides_dir =
        path_format(STORE_TEXT_SIZE, "%s/slides", project_dir.c_str());
    for (GList* e = current_file_list; e; e = e->next) {
        const char* name = static_cast<const char*>(e->data);
        trace("File: %s\n", name);
        if (list && slides_dir)
            add_slide_item(list, *slides_dir, name);
    }
    if (GtkWidget* sw = view_widget("scrolledwindow_local_list")) {
        GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(sw));
        gtk_adjustment_set_value(adj, 0);
        gtk_adjustment_value_changed(adj);
    }
}

void load_selected_node() {
    const char* path = tree_node_path(selected_tree_node);
    if (!selected_tree_node || !path)
        return;
    trace("select %s\n", path);
    slide_list_empty();
    if (project_select(path))
        load_project_slides();
    set_sensitive("button_play", project_loaded);
    set_sensitive("button_delete", true);
}

gboolean select_timer_fired(gpointer) {
    select_timer = 0;
    load_selected_node();
    return FALSE;
}

void arm_select_timer() {
    cancel_select_timer();
    select_timer = g_timeout_add(SELECT_DELAY_MS, select_timer_fired, nullptr);
}

// --- tree -----------------------------------------------------------------

void tree_select(GtkCTree* tree, GtkCTreeNode* node, gint, gpointer) {
    if (tree_updating || !node)
        return;
    selected_tree_node = node;
    if (!GTK_CTREE_ROW(node)->expanded)
        gtk_ctree_expand(tree, node); // tree_expand re-reads its subtree
    arm_select_timer();
}

void tree_unselect(GtkCTree*, GtkCTreeNode* node, gint, gpointer) {
    if (tree_updating)
        return;
    const char* path = tree_node_path(node);
    if (!path)
        return;
    trace("unselect %s\n", path);
    set_sensitive("button_play", false);
    set_sensitive("button_delete", false);
}

// The selected node is leaving the tree (a refresh of one of its ancestors):
// forget it; Play and Delete no longer apply to anything shown.
void selected_node_left() {
    selected_tree_node = nullptr;
    cancel_select_timer();
    set_sensitive("button_play", false);
    set_sensitive("button_delete", false);
}

void tree_expand(GtkCTree* tree, GtkCTreeNode* node, gpointer) {
    // The refresh replaces the node's whole subtree.
    if (tree_node_path(node) && selected_tree_node &&
        gtk_ctree_is_ancestor(tree, node, selected_tree_node))
        selected_node_left();
    refresh_tree_node(node);
}

// --- slides ---------------------------------------------------------------

void slide_select(GtkList*, GtkWidget* item, gpointer) {
    auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "name"));
    selected_slide = utf8_cut(name ? name : "", STORE_TEXT_SIZE);
    trace("select slide: %s\n", selected_slide.c_str());
    trace_line("%s", selected_slide.c_str());
    if (selected_tree_node) {
        if (GtkCTree* tree = local_tree())
            gtk_ctree_unselect(tree, selected_tree_node);
        selected_tree_node = nullptr;
    }
    set_sensitive("button_play", true);
    set_sensitive("button_delete", false);
}

void slide_unselect(GtkList*, GtkWidget*, gpointer) {
    set_sensitive("button_play", false);
}

void list_no_effect() {}

// --- buttons and options --------------------------------------------------

void play_selected() {
    set_sensitive("button_play", false);
    GtkWidget* list = view_widget("list_local");
    if (list && GTK_LIST(list)->selection)
        play_from_slide(selected_slide.c_str());
    else
        play_from_start();
    set_sensitive("button_play", true);
}

void reset_local_view() {
    cancel_select_timer();
    slide_list_empty();
    // Forgotten before its node goes with the old tree.
    selected_tree_node = nullptr;
    build_project_tree();
    set_sensitive("button_play", false);
    set_sensitive("button_delete", false);
}

void delete_selected() {
    std::string question;
    if (project_dir == STORE_ROOT) {
        // TRANSLATORS: question of the confirmation dialog (a box of 250 x
        // 88 px, lines wrap) when the whole slide store is to be deleted.
        question = _("Are you sure to delete all files?");
    } else {
        gchar* text = nullptr;
        GtkCTree* tree = local_tree();
        if (tree && selected_tree_node)
            gtk_ctree_node_get_pixtext(tree, selected_tree_node, 0, &text, nullptr, nullptr,
                                       nullptr);
        // TRANSLATORS: question of the confirmation dialog (a box of 250 x
        // 88 px, lines wrap); %s is the name of a folder or slide project as
        // the tree shows it, and it ends with a line break: put %s last, or
        // what follows it starts a new line.
        question = format_cut(STORE_TEXT_SIZE, _("Are you sure to delete %s?"),
                              text ? text : project_dir.c_str());
    }
    ask_confirmation(question.c_str());
    confirmation_buttons_disable();
    if (confirm_answer) {
        confirmation_show_in_process();
        if (project_dir == STORE_ROOT)
            command_status("/bin/rm -rf " + box::cmd_path(STORE_ROOT, "/*"));
        else
            remove_tree(project_dir, REMOVE_RECURSIVE | REMOVE_FORCE);
        reset_local_view();
    }
    screen_show(window_view_local);
}

void autoplay_toggled(GtkToggleButton* button, gpointer) {
    bool on = gtk_toggle_button_get_active(button);
    autoplay_on = on;
    set_sensitive("combo_timedelay", on);
    // Switching these off runs their own handlers, which clear the options.
    for (const char* name : {"checkbutton_shuffle", "checkbutton_repeat"}) {
        if (!on)
            if (GtkWidget* w = view_widget(name))
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), FALSE);
        set_sensitive(name, on);
    }
}

void shuffle_toggled(GtkToggleButton* button, gpointer) {
    shuffle_on = gtk_toggle_button_get_active(button);
}

void repeat_toggled(GtkToggleButton* button, gpointer) {
    repeat_on = gtk_toggle_button_get_active(button);
}

void delay_changed(GtkEditable* entry, gpointer) {
    int seconds = 0;
    if (std::sscanf(gtk_entry_get_text(GTK_ENTRY(entry)), "%d", &seconds) == 1)
        delay_seconds = seconds;
}

// --- layout ---------------------------------------------------------------

void toggle_look(GtkWidget* w) {
    gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(w), FALSE);
}

void scrolled_automatic(GtkWidget* w) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(w), GTK_POLICY_AUTOMATIC,
                                   GTK_POLICY_AUTOMATIC);
}

void tree_look(GtkWidget* w) {
    GtkCList* clist = GTK_CLIST(w);
    gtk_clist_set_column_width(clist, 0, 80);
    gtk_clist_set_selection_mode(clist, GTK_SELECTION_BROWSE);
    gtk_clist_column_titles_hide(clist);
}

void delay_choices(GtkWidget* w) {
    static const char* const delays[] = {
        // TRANSLATORS: a choice of the slideshow's delay, in a box of about
        // 70 px. The delay is read from the number the text starts with: keep
        // the number first and unchanged.
        N_("3 sec"),
        // TRANSLATORS: keep the number first (see "3 sec").
        N_("5 sec"),
        // TRANSLATORS: keep the number first (see "3 sec").
        N_("10 sec"),
        // TRANSLATORS: keep the number first (see "3 sec").
        N_("20 sec"),
        // TRANSLATORS: keep the number first (see "3 sec").
        N_("30 sec"),
        // TRANSLATORS: keep the number first (see "3 sec").
        N_("60 sec"),
        // TRANSLATORS: keep the number first (see "3 sec").
        N_("120 sec")};
    GList* items = nullptr;
    for (const char* choice : delays)
        items = g_list_append(items, const_cast<char*>(_(choice)));
    gtk_combo_set_popdown_strings(GTK_COMBO(w), items);
    g_list_free(items);
}

void entry_read_only(GtkWidget* w) {
    gtk_editable_set_editable(GTK_EDITABLE(w), FALSE);
}

} // namespace

GtkWidget* view_local_screen_build() {
    using K = WidgetKind;
    static const WidgetRow rows[] = {
        button_row("button_back", 136, 130, 37, 37, screen_back),
        button_row("button_play", 96, 196, 96, 63, play_selected, GDK_F7),
        button_row("button_delete", 96, 460, 96, 63, delete_selected, GDK_BackSpace),
        background_row(),
        {"fixed_title", K::Fixed, nullptr, 400, 74, 320, 70},
        picture_row("pixmap_title", "fixed_title", 0, 0, 320, 70),
        button_row("button_home", 192, 100, 72, 72, screen_home),
        {"checkbutton_autoplay", K::CheckButton, nullptr, 92, 280, 100, 23, nullptr, 0,
         toggle_look},
        {"checkbutton_shuffle", K::CheckButton, nullptr, 92, 352, 100, 23, nullptr, 0, toggle_look},
        {"checkbutton_repeat", K::CheckButton, nullptr, 92, 384, 100, 23, nullptr, 0, toggle_look},
        {"scrolledwindow_local_tree", K::ScrolledWindow, nullptr, 210, 189, 210, 340, nullptr, 0,
         scrolled_automatic},
        {"ctree_local", K::CTree, "scrolledwindow_local_tree", 0, 0, 0, 0, nullptr, 0, tree_look},
        // TRANSLATORS: placeholder text that is never shown; keep it unchanged.
        {"label1", K::Label, "ctree_local", 0, 0, 0, 0, N_("label1")},
        {"scrolledwindow_local_list", K::ScrolledWindow, nullptr, 420, 189, 290, 340, nullptr, 0,
         scrolled_automatic},
        {"viewport_local_list", K::Viewport, "scrolledwindow_local_list"},
        {"list_local", K::List, "viewport_local_list"},
        {"combo_timedelay", K::Combo, nullptr, 92, 312, 100, 24, nullptr, 0, delay_choices},
        {"entry_timedelay", K::ComboEntry, "combo_timedelay", 0, 0, 0, 0, N_("3 sec"), 0,
         entry_read_only},
    };
    GtkWidget* w = screen_build({.name = "window_view_local",
                                 // TRANSLATORS: window title of the slide projects screen
                                 // (not shown: the box has no window manager).
                                 .title = N_("view local"),
                                 .accelerators = true,
                                 .navigation_keys = true,
                                 .top_name = "fixed_view_local",
                                 .rows = rows});
    auto on = [w](const char* name, const char* signal, GCallback handler) {
        if (GtkWidget* widget = widget_by_name(w, name))
            g_signal_connect(widget, signal, handler, nullptr);
    };
    on("checkbutton_autoplay", "toggled", G_CALLBACK(autoplay_toggled));
    on("checkbutton_shuffle", "toggled", G_CALLBACK(shuffle_toggled));
    on("checkbutton_repeat", "toggled", G_CALLBACK(repeat_toggled));
    on("ctree_local", "tree_expand", G_CALLBACK(tree_expand));
    on("ctree_local", "tree_select_row", G_CALLBACK(tree_select));
    on("ctree_local", "tree_unselect_row", G_CALLBACK(tree_unselect));
    on("list_local", "select_child", G_CALLBACK(slide_select));
    on("list_local", "unselect_child", G_CALLBACK(slide_unselect));
    on("list_local", "selection_changed", G_CALLBACK(list_no_effect));
    on("list_local", "set_focus_child", G_CALLBACK(list_no_effect));
    on("entry_timedelay", "changed", G_CALLBACK(delay_changed));
    // BackSpace reaches Delete twice: click_delete_if_enabled, called from
    // screen_key_press before the window's own key processing, and then the
    // button's BackSpace accelerator. The hook is the one that acts.
    if (GtkWidget* del = widget_by_name(w, "button_delete"))
        accelerator_inert(del);
    if (GtkWidget* list = widget_by_name(w, "list_local"))
        list_keyboard_setup(list, "scrolledwindow_local_list", true);

    for (const char* name : {"combo_timedelay", "checkbutton_shuffle", "checkbutton_repeat"})
        widget_set_sensitive(w, name, false);
    return w;
}

void prepare_local_view() {
    if (previous_screen && previous_screen == window_graphic)
        return;
    reset_local_view();
    if (GtkWidget* tree = view_widget("ctree_local"))
        gtk_window_set_focus(GTK_WINDOW(window_view_local), tree);
}

void click_delete_if_enabled() {
    GtkWidget* button = view_widget("button_delete");
    if (button && GTK_WIDGET_SENSITIVE(button))
        gtk_button_clicked(GTK_BUTTON(button));
}
