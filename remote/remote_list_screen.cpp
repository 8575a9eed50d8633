// window_remo: the computers the remote-list tool knows, with Connect,
// Delete, Delete all, and the ways to add one.
#include "remote/remote.h"

#include "app/navigation.h"
#include "app/recipe.h"
#include "device/i18n.h"
#include "device/trace.h"

#include <gdk/gdkkeysyms.h>

#include <array>

namespace {

GtkWidget* remo(const char* name) {
    return widget_by_name(window_remo, name);
}

void set_sensitive(const char* name, bool sensitive) {
    widget_set_sensitive(window_remo, name, sensitive);
}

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

void no_effect() {}

void list_select(GtkList*, GtkWidget* child, gpointer) {
    set_sensitive("button_connect", true);
    set_sensitive("button_del", true);
    if (auto* host = static_cast<const char*>(g_object_get_data(G_OBJECT(child), "host_name")))
        pending_host_set(host);
}

void list_unselect(GtkList*, GtkWidget*, gpointer) {
    set_sensitive("button_connect", false);
    set_sensitive("button_del", false);
}

void remo_list_setup(GtkWidget* sw) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(sw), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
}

} // namespace

GtkWidget* remo_screen_build() {
    static const WidgetRow rows[] = {
        {"button_back", WidgetKind::Button, nullptr, 136, 130, 37, 37},
        {"button_connect", WidgetKind::Button, nullptr, 90, 185, 96, 63, nullptr, GDK_F7},
        {"button_add", WidgetKind::Button, nullptr, 90, 256, 96, 63, nullptr, GDK_F8},
        {"button_del", WidgetKind::Button, nullptr, 90, 327, 96, 63, nullptr, GDK_BackSpace},
        {"button_del_all", WidgetKind::Button, nullptr, 90, 398, 96, 63},
        {"button_search", WidgetKind::Button, nullptr, 90, 468, 96, 63},
        {"pixmap_bg", WidgetKind::Picture, nullptr, 0, 0, 0, 0},
        {"button_home", WidgetKind::Button, nullptr, 192, 100, 72, 72},
        {"fixed_title", WidgetKind::Fixed, nullptr, 400, 74, 320, 70},
        {"pixmap_title", WidgetKind::Picture, "fixed_title", 0, 0, 320, 70},
        {"scrolledwindow_remo", WidgetKind::ScrolledWindow, nullptr, 210, 185, 500, 345, nullptr, 0,
         remo_list_setup},
        {"viewport_remo", WidgetKind::Viewport, "scrolledwindow_remo"},
        {"list_remo", WidgetKind::List, "viewport_remo"},
    };
    GtkWidget* w = screen_build({.name = "window_remo",
                                 .title = N_("remo"),
                                 .accelerators = true,
                                 .top_name = "fixed_remo",
                                 .top_width = 680,
                                 .top_height = 504,
                                 .rows = rows});
    g_signal_connect(w, "key_press_event", G_CALLBACK(screen_key_press), nullptr);
    clicked_connect(w, "button_back", screen_back);
    clicked_connect(w, "button_connect", remo_connect_clicked);
    clicked_connect(w, "button_add", show_add_screen);
    clicked_connect(w, "button_del", remo_delete_clicked);
    clicked_connect(w, "button_del_all", remo_delete_all_clicked);
    clicked_connect(w, "button_search", show_search_screen);
    clicked_connect(w, "button_home", screen_home);
    if (GtkWidget* list = widget_by_name(w, "list_remo")) {
        g_signal_connect(list, "selection_changed", G_CALLBACK(no_effect), nullptr);
        g_signal_connect(list, "set_focus_child", G_CALLBACK(no_effect), nullptr);
        g_signal_connect(list, "select_child", G_CALLBACK(list_select), nullptr);
        g_signal_connect(list, "unselect_child", G_CALLBACK(list_unselect), nullptr);
    }
    // BackSpace reaches screen_key_press first, which presses Delete through
    // remo_delete_if_enabled; the accelerator stays (and is shown) but never
    // fires, or one press would delete twice.
    if (GtkWidget* del = widget_by_name(w, "button_del"))
        accelerator_inert(del);
    screen_build_finish(w);
    return w;
}

void remote_list_refresh() {
    GtkWidget* list = remo("list_remo");
    if (!list)
        return;
    gtk_list_unselect_all(GTK_LIST(list));
    set_sensitive("scrolledwindow_remo", false);

    std::array<std::string, REMOTE_LIST_MAX> names, addresses;
    const int n = remote_list_read(names, addresses);

    list_items_destroy(list);
    for (int i = n - 1; i >= 0; --i) {
        remote_item_new(list, COMPUTER_ICON, names[i].c_str(), addresses[i].c_str());
        trace("%s\n", names[i].c_str());
    }

    if (n > 0) {
        for (const char* name :
             {"scrolledwindow_remo", "button_connect", "button_del", "button_del_all"})
            set_sensitive(name, true);
        gtk_list_select_item(GTK_LIST(list), 0);
        if (GtkWidget* item = first_selected(list))
            gtk_window_set_focus(GTK_WINDOW(window_remo), item);
    } else {
        for (const char* name : {"button_connect", "button_del", "button_del_all"})
            set_sensitive(name, false);
        gtk_window_set_focus(GTK_WINDOW(window_remo), remo("button_back"));
    }
}

void remo_connect_clicked() {
    GtkWidget* item = first_selected(remo("list_remo"));
    GtkWidget* button = remo("button_connect");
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
            remote_tool_run("-d", {host});
        }
    }
    remote_list_refresh();
}

void remo_delete_all_clicked() {
    remote_tool_run("-da");
    remote_list_refresh();
}

void remo_delete_if_enabled() {
    GtkWidget* del = remo("button_del");
    if (del && GTK_WIDGET_SENSITIVE(del))
        gtk_button_clicked(GTK_BUTTON(del));
}
