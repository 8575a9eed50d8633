// The list-item machinery shared by the remote list, the history list and the
// local view's slide list: computer items, the press handler, and the
// keyboard handlers that keep the focused row visible and let the selection
// follow the focus.
#include "remote/remote.h"

#include "app/navigation.h"
#include "app/recipe.h"
#include "device/trace.h"

bool select_on_focus = false;

namespace {
const char* item_text(GtkWidget* item, const char* key) {
    auto* text = static_cast<const char*>(g_object_get_data(G_OBJECT(item), key));
    return text ? text : "";
}
} // namespace

GtkWidget* item_content_new(GtkWidget* window, const char* icon_path, const char* text) {
    GtkWidget* box = gtk_hbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(box), 2);

    // A missing icon gives the one-pixel placeholder: the row shows its label.
    GdkBitmap* mask = nullptr;
    GdkPixmap* pixmap = xpm_icon_load(window, icon_path, &mask);
    GtkWidget* picture = gtk_pixmap_new(pixmap, mask);
    g_object_unref(pixmap);
    if (mask)
        g_object_unref(mask);

    GtkWidget* label = gtk_label_new(text);
    trace("%s\n", text);

    gtk_box_pack_start(GTK_BOX(box), picture, FALSE, FALSE, 3);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 3);
    gtk_widget_show(picture);
    gtk_widget_show(label);
    return box;
}

void remote_item_new(GtkWidget* list, const char* icon_path, const char* host_name,
                     const char* address) {
    GtkWidget* item = gtk_list_item_new();
    // The main screen's window exists and is shown from start-up on.
    GtkWidget* box = item_content_new(window_main, icon_path, host_name);
    gtk_widget_show(box);
    gtk_container_add(GTK_CONTAINER(item), box);

    g_object_set_data_full(G_OBJECT(item), "host_name", g_strdup(host_name), g_free);
    g_object_set_data_full(G_OBJECT(item), "ip", g_strdup(address), g_free);

    g_signal_connect(item, "button_press_event", G_CALLBACK(item_press), nullptr);
    g_signal_connect(item, "scroll-vertical", G_CALLBACK(item_scroll_vertical), nullptr);
    g_signal_connect(item, "enter-notify-event", G_CALLBACK(item_pointer_enter), nullptr);
    g_signal_connect(item, "grab-focus", G_CALLBACK(item_grab_focus), nullptr);

    GList* items = g_list_append(nullptr, item);
    gtk_list_append_items(GTK_LIST(list), items); // the list takes the GList
    gtk_widget_show(item);
}

void list_items_destroy(GtkWidget* list) {
    gtk_container_foreach(GTK_CONTAINER(list), widget_destroy_tree, nullptr);
    gtk_list_clear_items(GTK_LIST(list), 0, -1);
}

gboolean item_press(GtkWidget* item, GdkEventButton* event, gpointer) {
    select_on_focus = false;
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

void item_scroll_vertical(GtkWidget* item, GtkScrollType type, gfloat, gpointer) {
    const char* scrolled = nullptr;
    GtkWidget* screen = current_screen;
    if (screen && screen == window_view_local) {
        scrolled = "scrolledwindow_local_list";
        select_on_focus = true;
    } else if (screen && screen == window_remo) {
        scrolled = "scrolledwindow_remo";
        select_on_focus = true;
    } else if (screen && screen == window_remo_add) {
        scrolled = "scrolledwindow_remo_add";
    } else {
        return;
    }
    if (GtkWidget* sw = widget_by_name(screen, scrolled))
        scroll_to_keep_visible(sw, item, type);
}

void item_grab_focus(GtkWidget* item, gpointer) {
    if (!select_on_focus)
        return;
    if (GTK_IS_LIST(item->parent))
        gtk_list_select_child(GTK_LIST(item->parent), item);
    select_on_focus = false;
}

gboolean item_pointer_enter(GtkWidget*, GdkEventCrossing*, gpointer) {
    return FALSE;
}
gboolean item_pointer_leave(GtkWidget*, GdkEventCrossing*, gpointer) {
    return FALSE;
}

void scroll_to_keep_visible(GtkWidget* scrolled_window, GtkWidget* item, GtkScrollType type) {
    GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled_window));
    if (!adj)
        return;
    // The allocation as the toolkit of old kept it: y signed, height unsigned,
    // both 16 bits.
    const int y = static_cast<gint16>(item->allocation.y);
    const int h = static_cast<guint16>(item->allocation.height);

    adj->step_increment = h;
    const int v = static_cast<int>(adj->value);
    int position, target;
    switch (type) {
    case GTK_SCROLL_STEP_BACKWARD:
        position = v - h;
        target = y - h;
        break;
    case GTK_SCROLL_STEP_FORWARD:
        position = v + h;
        target = y + h;
        break;
    case GTK_SCROLL_PAGE_BACKWARD:
        position = static_cast<int>(v - adj->page_increment);
        target = 0;
        break;
    case GTK_SCROLL_PAGE_FORWARD:
        position = static_cast<int>(v + adj->page_increment);
        target = static_cast<int>(adj->upper - h);
        break;
    default:
        return;
    }
    if (position < adj->lower)
        position = static_cast<int>(adj->lower);
    if (position > adj->upper - adj->page_size)
        position = static_cast<int>(adj->upper - adj->page_size);

    if (adj->value <= target && target < adj->value + adj->page_size - h)
        return; // the row is already fully visible

    adj->value = position;
    gtk_scrolled_window_set_vadjustment(GTK_SCROLLED_WINDOW(scrolled_window), adj);
    gtk_adjustment_value_changed(adj);
}
