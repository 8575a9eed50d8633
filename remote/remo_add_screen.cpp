// window_remo_add: the computers of the tool's history; the chosen ones are
// added to the remote list.
//
// The toolkit's multiple selection keeps no record and never signals a
// change, so this screen keeps its own: a mark on each selected item (it goes
// with the item), set and cleared only by the list's select_child and
// unselect_child, which also set the item's state. A click toggles an item.
#include "remote/remote.h"
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"

#include "device/i18n.h"
#include "ui/list_items.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <gdk/gdkkeysyms.h>

#include <array>

namespace {

constexpr const char* SELECTED_MARK = "remo_add_selected";

GtkWidget* add_screen(const char* name) {
    return widget_by_name(window_remo_add, name);
}

bool is_marked(GtkWidget* item) {
    return g_object_get_data(G_OBJECT(item), SELECTED_MARK) != nullptr;
}

// The selection handler: Add is sensitive exactly while an item is selected.
void selection_changed(GtkList*, gpointer) {
    widget_set_sensitive(window_remo_add, "button_remo_add", !remo_add_selection().empty());
}

void item_selected(GtkList* list, GtkWidget* child, gpointer) {
    g_object_set_data(G_OBJECT(child), SELECTED_MARK, GINT_TO_POINTER(1));
    selection_changed(list, nullptr);
}

void item_unselected(GtkList* list, GtkWidget* child, gpointer) {
    g_object_set_data(G_OBJECT(child), SELECTED_MARK, nullptr);
    selection_changed(list, nullptr);
}

void toggle(GtkList* list, GtkWidget* item) {
    if (is_marked(item))
        gtk_list_unselect_child(list, item);
    else
        gtk_list_select_child(list, item);
}

// Runs before the list's own press handling, which in this mode does not
// toggle: a single press of the first button toggles the item and focuses it.
gboolean list_press(GtkWidget* list, GdkEventButton* event, gpointer) {
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS)
        return FALSE;
    GtkWidget* item = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(event));
    while (item && !GTK_IS_LIST_ITEM(item))
        item = item->parent;
    if (!item || item->parent != list)
        return FALSE;
    gtk_widget_grab_focus(item);
    toggle(GTK_LIST(list), item);
    return TRUE;
}

void unselect_all(GtkList* list) {
    for (GtkWidget* item : remo_add_selection())
        gtk_list_unselect_child(list, item);
}

void remo_add_list_setup(GtkWidget* sw) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
}

void multiple_selection(GtkWidget* list) {
    gtk_list_set_selection_mode(GTK_LIST(list), GTK_SELECTION_MULTIPLE);
    // In add mode the keyboard moves the focus and leaves the selection.
    gtk_list_toggle_add_mode(GTK_LIST(list));
    list_keyboard_setup(list, "scrolledwindow_remo_add", false);
}

void remo_add_selected();

} // namespace

GtkWidget* remo_add_screen_build() {
    static const WidgetRow rows[] = {
        back_button_row(screen_back),
        button_row("button_remo_add", 90, 466, 96, 63, remo_add_selected, GDK_F8),
        background_row(),
        title_box_row(),
        title_picture_row(),
        home_button_row(screen_home),
        {"scrolledwindow_remo_add", WidgetKind::ScrolledWindow, nullptr, 210, 185, 500, 345,
         nullptr, 0, remo_add_list_setup},
        {"viewport2", WidgetKind::Viewport, "scrolledwindow_remo_add"},
        {"list_remo_add", WidgetKind::List, "viewport2", 0, 0, 0, 0, nullptr, 0,
         multiple_selection},
    };
    GtkWidget* w = screen_build({.name = "window_remo_add",
                                 // TRANSLATORS: window title of the screen that adds remote
                                 // computers from the history (not shown: the box has no
                                 // window manager).
                                 .title = N_("remo add"),
                                 .accelerators = true,
                                 .navigation_keys = true,
                                 .top_name = "fixed_remo_add",
                                 .rows = rows});
    if (GtkWidget* list = widget_by_name(w, "list_remo_add")) {
        g_signal_connect(list, "selection_changed", G_CALLBACK(selection_changed), nullptr);
        g_signal_connect(list, "select_child", G_CALLBACK(item_selected), nullptr);
        g_signal_connect(list, "unselect_child", G_CALLBACK(item_unselected), nullptr);
        g_signal_connect(list, "button_press_event", G_CALLBACK(list_press), nullptr);
    }
    return w;
}

std::vector<GtkWidget*> remo_add_selection() {
    std::vector<GtkWidget*> selected;
    GtkWidget* list = window_remo_add ? add_screen("list_remo_add") : nullptr;
    if (!list)
        return selected;
    for (GList* c = GTK_LIST(list)->children; c; c = c->next) {
        if (is_marked(GTK_WIDGET(c->data)))
            selected.push_back(GTK_WIDGET(c->data));
    }
    return selected;
}

void remo_add_refresh() {
    GtkWidget* list = add_screen("list_remo_add");
    if (!list)
        return;
    unselect_all(GTK_LIST(list));
    widget_set_sensitive(window_remo_add, "scrolledwindow_remo_add", false);

    std::array<std::string, HISTORY_LIST_MAX> names, addresses;
    const int n = history_list_read(names, addresses);

    list_items_destroy(list);
    for (int i = n - 1; i >= 0; --i)
        remote_item_new(list, names[i].c_str(), addresses[i].c_str());

    if (n < 1) {
        gtk_window_set_focus(GTK_WINDOW(window_remo_add), add_screen("button_back"));
    } else {
        widget_set_sensitive(window_remo_add, "scrolledwindow_remo_add", true);
        gtk_list_select_item(GTK_LIST(list), 0);
        std::vector<GtkWidget*> selected = remo_add_selection();
        if (!selected.empty()) {
            gtk_window_set_focus(GTK_WINDOW(window_remo_add), selected.front());
            gtk_list_unselect_item(GTK_LIST(list), 0);
        }
    }
    widget_set_sensitive(window_remo_add, "button_remo_add", false);
}

namespace {

void remo_add_selected() {
    for (GtkWidget* item : remo_add_selection()) {
        auto* host = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "host_name"));
        auto* ip = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "ip"));
        remote_tool_run("-a", {host ? host : "", ip ? ip : ""});
    }
    screen_back();
}

} // namespace
