// Network configuration: what the subsystem offers to start-up.
#pragma once

#include <gtk/gtk.h>

// window_config_200 when the box has its second interface, else
// window_config_100.
GtkWidget* config_screen_build(bool second_interface);
void config_screen_prepare();
