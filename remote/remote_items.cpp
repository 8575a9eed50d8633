// Computer items of the remote list and of the history list.
#include "remote/remote_screens.h"
#include "remote/remote_tool.h"

#include "ui/list_items.h"
#include "ui/navigation.h"

namespace {

const char* item_text(GtkWidget* item, const char* key) {
    auto* text = static_cast<const char*>(g_object_get_data(G_OBJECT(item), key));
    return text ? text : "";
}

gboolean item_press(GtkWidget* item, GdkEventButton* event, gpointer) {
    list_focus_follow_stop();
    // Copies: a connection may rebuild the list and destroy this item.
    const std::string host = item_text(item, "host_name");
    if (event->type == GDK_BUTTON_PRESS) {
        if (current_screen == window_remo)
            pending_host_set(host);
    } else if (event->type == GDK_2BUTTON_PRESS) {
        if (current_screen == window_remo) {
            remote_connect(host);
        } else if (current_screen == window_remo_add) {
            const std::string ip = item_text(item, "ip");
            remote_tool_run("-a", {host, ip});
            screen_back();
        }
    }
    return FALSE; // the list's own handling of the press still runs
}

} // namespace

void remote_item_new(GtkWidget* list, const char* host_name, const char* address) {
    GtkWidget* item = gtk_list_item_new();
    // The main screen's window exists and is shown from start-up on.
    GtkWidget* box = item_content_new(window_main, COMPUTER_ICON, host_name);
    gtk_widget_show(box);
    gtk_container_add(GTK_CONTAINER(item), box);

    g_object_set_data_full(G_OBJECT(item), "host_name", g_strdup(host_name), g_free);
    g_object_set_data_full(G_OBJECT(item), "ip", g_strdup(address), g_free);
    list_item_connect(item, item_press);

    GList* items = g_list_append(nullptr, item);
    gtk_list_append_items(GTK_LIST(list), items); // the list takes the GList
    gtk_widget_show(item);
}
