// The main screen and its status panel.
#pragma once

#include <gtk/gtk.h>

GtkWidget* main_screen_build();
void status_refresh();
gboolean status_timer_tick(gpointer);
