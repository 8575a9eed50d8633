// window_remo: the computers the remote-list tool knows, with Connect,
// Delete, Delete all, and the ways to add one.
#include "remote/remote.h"
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"

#include "device/i18n.h"
#include "device/trace.h"
#include "ui/list_items.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <gdk/gdkkeysyms.h>

#include <array>

namespace {

// Looks the widget up in window_remo at each call instead of keeping a pointer. The result may be
// null, so callers test it before they dereference it.
GtkWidget* remo(const char* name) {
    return widget_by_name(window_remo, name);
}

void set_sensitive(const char* name, bool sensitive) {
    widget_set_sensitive(window_remo, name, sensitive);
}

// Null for a missing list as well as for an empty selection, so callers need only one test. The
// item stays owned by the list and dies when a refresh rebuilds it.
GtkWidget* first_selected(GtkWidget* list) {
    GList* selection = list ? GTK_LIST(list)->selection : nullptr;
    return selection ? GTK_WIDGET(selection->data) : nullptr;
}

void show_add_screen() {
    screen_show(window_remo_add);
}
void show_search_screen() {
    screen_show(window_search);
}

// Runs for selections made by the program too: the one at the end of remote_list_refresh sets
// pending_host to the top row's computer.
void list_select(GtkList*, GtkWidget* child, gpointer) {
    set_sensitive("button_connect", true);
    set_sensitive("button_del", true);
    if (auto* host = static_cast<const char*>(g_object_get_data(G_OBJECT(child), "host_name")))
        pending_host_set(host);
}

// pending_host is left as it was, so it can still name the last selected computer while no row is
// selected.
void list_unselect(GtkList*, GtkWidget*, gpointer) {
    set_sensitive("button_connect", false);
    set_sensitive("button_del", false);
}

void remo_list_setup(GtkWidget* sw) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
}

void remo_list_keys(GtkWidget* list) {
    list_keyboard_setup(list, "scrolledwindow_remo", true);
}

void remo_connect_clicked();
void remo_delete_clicked();
void remo_delete_all_clicked();

} // namespace

GtkWidget* remo_screen_build() {
    static const WidgetRow rows[] = {
        back_button_row(screen_back),
        button_row("button_connect", 90, 185, 96, 63, remo_connect_clicked, GDK_F7),
        button_row("button_add", 90, 256, 96, 63, show_add_screen, GDK_F8),
        button_row("button_del", 90, 327, 96, 63, remo_delete_clicked, GDK_BackSpace),
        button_row("button_del_all", 90, 398, 96, 63, remo_delete_all_clicked),
        button_row("button_search", 90, 468, 96, 63, show_search_screen),
        background_row(),
        home_button_row(screen_home),
        title_box_row(),
        title_picture_row(),
        {"scrolledwindow_remo", WidgetKind::ScrolledWindow, nullptr, 210, 185, 500, 345, nullptr, 0,
         remo_list_setup},
        {"viewport_remo", WidgetKind::Viewport, "scrolledwindow_remo"},
        {"list_remo", WidgetKind::List, "viewport_remo", 0, 0, 0, 0, nullptr, 0, remo_list_keys},
    };
    GtkWidget* w = screen_build({.name = "window_remo",
                                 // TRANSLATORS: window title of the list of remote
                                 // computers (not shown: the box has no window manager).
                                 .title = N_("remo"),
                                 .accelerators = true,
                                 .navigation_keys = true,
                                 .top_name = "fixed_remo",
                                 .top_width = 680,
                                 .top_height = 504,
                                 .rows = rows});
    if (GtkWidget* list = widget_by_name(w, "list_remo"))
        list_selection_connect(list, list_select, list_unselect);
    // BackSpace reaches screen_key_press first, which presses Delete through
    // remo_delete_if_enabled; the accelerator stays (and is shown) but never
    // fires, or one press would delete twice.
    if (GtkWidget* del = widget_by_name(w, "button_del"))
        accelerator_inert(del);
    return w;
}

// Rebuilds the rows from the tool's list file and leaves either the top row selected and focused
// or, with no entries, Back focused.
void remote_list_refresh() {
    GtkWidget* list = remo("list_remo");
    if (!list)
        return;
    // Done while the old items still exist, so list_unselect turns Connect and Delete off before
    // the rows go.
    gtk_list_unselect_all(GTK_LIST(list));
    set_sensitive("scrolledwindow_remo", false);

    std::array<std::string, REMOTE_LIST_MAX> names, addresses;
    // At most 30 entries are read. A file that cannot be opened gives -1, which skips the loop
    // below and ends in the same branch as an empty list.
    const int n = remote_list_read(names, addresses);

    list_items_destroy(list);
    // Items are appended from the last entry back, so the list shows the file in reverse: entries
    // A, B, C give rows C, B, A, and row 0 is the newest line read.
    for (int i = n - 1; i >= 0; --i) {
        remote_item_new(list, names[i].c_str(), addresses[i].c_str());
        trace("%s\n", names[i].c_str());
    }

    if (n > 0) {
        // The scrolled window must be sensitive again before a row inside it can take the focus.
        for (const char* name :
             {"scrolledwindow_remo", "button_connect", "button_del", "button_del_all"})
            set_sensitive(name, true);
        gtk_list_select_item(GTK_LIST(list), 0);
        if (GtkWidget* item = first_selected(list))
            gtk_window_set_focus(GTK_WINDOW(window_remo), item);
    } else {
        // Needed even after the unselect above, which signals nothing when no row was selected.
        // Delete all is switched only in this function, as it does not depend on a selection.
        for (const char* name : {"button_connect", "button_del", "button_del_all"})
            set_sensitive(name, false);
        gtk_window_set_focus(GTK_WINDOW(window_remo), remo("button_back"));
    }
}

namespace {

void remo_connect_clicked() {
    GtkWidget* item = first_selected(remo("list_remo"));
    GtkWidget* button = remo("button_connect");
    // Turned off before events are flushed, so the button already looks and acts disabled while
    // the connection keeps the program busy.
    if (button)
        gtk_widget_set_sensitive(button, FALSE);
    flush_events();
    if (item) {
        auto* host = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "host_name"));
        if (host) {
            trace("connect %s\n", host);
            pending_host_set(host);
        }
    }
    // The host is passed by value: a list rebuilt during the connection selects its top row and
    // overwrites pending_host, but not the copy in use.
    remote_connect(pending_host);
    // A failed connection in default-password mode rebuilds the list; when
    // that left it empty, Connect stays off like Delete and Delete all.
    GtkWidget* list = remo("list_remo");
    if (button)
        gtk_widget_set_sensitive(button, list && GTK_LIST(list)->children);
}

void remo_delete_clicked() {
    if (GtkWidget* item = first_selected(remo("list_remo"))) {
        if (auto* host = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "host_name"))) {
            trace("del %s\n", host);
            // The argument vector copies the name, which belongs to the item that the refresh
            // below destroys.
            remote_tool_run("-d", {host});
        }
    }
    // The tool's status is not checked; rereading its file shows whatever it really kept.
    remote_list_refresh();
}

void remo_delete_all_clicked() {
    remote_tool_run("-da");
    remote_list_refresh();
}

} // namespace

// gtk_button_clicked emits the signal even on an insensitive button, so without this test
// BackSpace would run the deletion while Delete is off.
void remo_delete_if_enabled() {
    GtkWidget* del = remo("button_del");
    if (del && GTK_WIDGET_SENSITIVE(del))
        gtk_button_clicked(GTK_BUTTON(del));
}
