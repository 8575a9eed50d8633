// The main screen and its status panel.
#pragma once

#include <gtk/gtk.h>

GtkWidget* main_screen_build();
void status_refresh();
// The ten-second status timer: a refresh while the main screen is current.
// Each refresh is due ten seconds after the previous one ended, so status
// commands that take long still leave the main loop time for input.
void status_timer_start();
gboolean status_timer_tick(gpointer);
