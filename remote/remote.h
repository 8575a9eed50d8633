// Remote computers: what the subsystem offers to start-up and the other
// subsystems. (The remote-computers work extends this header.)
#pragma once

#include <gtk/gtk.h>

GtkWidget* remo_screen_build();
GtkWidget* remo_add_screen_build();
GtkWidget* password_screen_build();
GtkWidget* search_screen_build();

// Prepare hooks.
void remote_list_refresh();
void remo_add_refresh();
void password_prepare();
void search_prepare();

// The main screen's configuration button: the administrator gate.
void admin_gate();
// BackSpace on the remote list: press Delete when it is sensitive.
void remo_delete_if_enabled();

// The list-item handlers shared with the local view's slide list.
extern bool select_on_focus;
void item_scroll_vertical(GtkWidget* item, GtkScrollType type, gfloat position, gpointer);
void item_grab_focus(GtkWidget* item, gpointer);
gboolean item_pointer_enter(GtkWidget* item, GdkEventCrossing* event, gpointer);
gboolean item_pointer_leave(GtkWidget* item, GdkEventCrossing* event, gpointer);
