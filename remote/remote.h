// Remote computers: what the other screens and the start-up use of the
// remote list, add, search and password screens.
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
// BackSpace on the remote list: press Delete when it is sensitive. This is
// the one place where BackSpace acts on the list; the BackSpace accelerator
// of button_del is made inert (accelerator_inert) so a press deletes once.
void remo_delete_if_enabled();
