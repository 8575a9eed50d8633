#include "ui/list_items.h"

#include "device/trace.h"
#include "media/xpm.h"
#include "ui/recipe.h"
#include "ui/scroll.h"

#include <optional>

bool select_on_focus = false;

namespace {

constexpr const char* SCROLLED_KEY = "keyboard_scrolled_window";
constexpr const char* FOLLOW_KEY = "keyboard_select_follows_focus";

void item_scroll_vertical(GtkWidget* item, GtkScrollType type, gfloat, gpointer) {
    GtkWidget* list = item->parent;
    auto* scrolled =
        list ? static_cast<const char*>(g_object_get_data(G_OBJECT(list), SCROLLED_KEY)) : nullptr;
    // A list that never went through list_keyboard_setup has no name stored, so its items neither
    // scroll nor arm the flag.
    if (!scrolled)
        return;
    if (g_object_get_data(G_OBJECT(list), FOLLOW_KEY))
        select_on_focus = true;
    if (GtkWidget* sw = widget_by_name(list, scrolled))
        scroll_to_keep_visible(sw, item, type);
}

void item_grab_focus(GtkWidget* item, gpointer) {
    if (!select_on_focus)
        return;
    if (GTK_IS_LIST(item->parent))
        gtk_list_select_child(GTK_LIST(item->parent), item);
    select_on_focus = false;
}

gboolean item_pointer_crossing(GtkWidget*, GdkEventCrossing*, gpointer) {
    return FALSE;
}

void list_no_effect() {}

ScrollMove scroll_move(GtkScrollType type) {
    switch (type) {
    case GTK_SCROLL_STEP_BACKWARD:
        return ScrollMove::StepBackward;
    case GTK_SCROLL_STEP_FORWARD:
        return ScrollMove::StepForward;
    case GTK_SCROLL_PAGE_BACKWARD:
        return ScrollMove::PageBackward;
    case GTK_SCROLL_PAGE_FORWARD:
        return ScrollMove::PageForward;
    default:
        return ScrollMove::Other;
    }
}

} // namespace

void list_keyboard_setup(GtkWidget* list, const char* scrolled_window, bool select_follows_focus) {
    // Only the pointer is stored, so the string must outlive the list.
    g_object_set_data(G_OBJECT(list), SCROLLED_KEY, const_cast<char*>(scrolled_window));
    g_object_set_data(G_OBJECT(list), FOLLOW_KEY, GINT_TO_POINTER(select_follows_focus ? 1 : 0));
}

void list_selection_connect(GtkWidget* list, ListChildHandler select, ListChildHandler unselect) {
    g_signal_connect(list, "selection_changed", G_CALLBACK(list_no_effect), nullptr);
    g_signal_connect(list, "set_focus_child", G_CALLBACK(list_no_effect), nullptr);
    g_signal_connect(list, "select_child", G_CALLBACK(select), nullptr);
    g_signal_connect(list, "unselect_child", G_CALLBACK(unselect), nullptr);
}

void list_item_connect(GtkWidget* item,
                       gboolean (*press)(GtkWidget* item, GdkEventButton* event, gpointer)) {
    g_signal_connect(item, "button_press_event", G_CALLBACK(press), nullptr);
    g_signal_connect(item, "scroll-vertical", G_CALLBACK(item_scroll_vertical), nullptr);
    g_signal_connect(item, "enter-notify-event", G_CALLBACK(item_pointer_crossing), nullptr);
    g_signal_connect(item, "leave-notify-event", G_CALLBACK(item_pointer_crossing), nullptr);
    g_signal_connect(item, "grab-focus", G_CALLBACK(item_grab_focus), nullptr);
}

void list_focus_follow_stop() {
    select_on_focus = false;
}

GtkWidget* item_content_new(GtkWidget* window, const char* icon_path, const char* text) {
    GtkWidget* box = gtk_hbox_new(FALSE, 0);
    gtk_container_set_border_width(GTK_CONTAINER(box), 2);

    // A missing icon gives the one-pixel placeholder: the row shows its label.
    GdkBitmap* mask = nullptr;
    GdkPixmap* pixmap = xpm_icon_load(window, icon_path, &mask);
    GtkWidget* picture = pixmap_widget_new(pixmap, mask);

    GtkWidget* label = gtk_label_new(display_text(text).c_str());
    trace("%s\n", text);

    gtk_box_pack_start(GTK_BOX(box), picture, FALSE, FALSE, 3);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 3);
    gtk_widget_show(picture);
    gtk_widget_show(label);
    return box;
}

void list_items_destroy(GtkWidget* list) {
    gtk_container_foreach(GTK_CONTAINER(list), widget_destroy_tree, nullptr);
    gtk_list_clear_items(GTK_LIST(list), 0, -1);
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
    const std::optional<int> value = scroll_keep_visible(
        {adj->value, adj->lower, adj->upper, adj->page_size, adj->page_increment}, y, h,
        scroll_move(type));
    if (!value)
        return;
    adj->value = *value;
    gtk_scrolled_window_set_vadjustment(GTK_SCROLLED_WINDOW(scrolled_window), adj);
    gtk_adjustment_value_changed(adj);
}
