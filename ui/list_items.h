// The list-item machinery shared by the remote list, the history list and the
// local view's slide list: item contents, the keyboard handlers that keep the
// focused row visible and let the selection follow the focus.
#pragma once

#include <gtk/gtk.h>

// Set by a keyboard move of the focus on a list whose selection follows it;
// the item that takes the focus then selects itself.
extern bool select_on_focus;

// How a list answers the keyboard: the scrolled window whose view follows
// the focused row, and whether the selection follows the focus.
void list_keyboard_setup(GtkWidget* list, const char* scrolled_window, bool select_follows_focus);

using ListChildHandler = void (*)(GtkList* list, GtkWidget* child, gpointer);
// Connects a single-selection list's select_child and unselect_child, and
// gives selection_changed and set_focus_child handlers of no effect.
void list_selection_connect(GtkWidget* list, ListChildHandler select, ListChildHandler unselect);

// Connects an item's handlers: `press` for its button presses, then the
// shared keyboard and pointer handlers. Call before the item joins its list.
void list_item_connect(GtkWidget* item,
                       gboolean (*press)(GtkWidget* item, GdkEventButton* event, gpointer));

// A press on an item ends a keyboard move: the selection no longer follows.
void list_focus_follow_stop();

// A box of the icon (an XPM box path) and the text, made with the colours of
// `window`.
GtkWidget* item_content_new(GtkWidget* window, const char* icon_path, const char* text);
// Empties a list by destroying its items.
void list_items_destroy(GtkWidget* list);

// Moves the view of the scrolled window so that the row the focus moves to
// stays fully visible (the arithmetic is scroll_keep_visible, ui/scroll.h),
// and makes a row the adjustment's step.
void scroll_to_keep_visible(GtkWidget* scrolled_window, GtkWidget* item, GtkScrollType type);
