// Network configuration: the configuration screen in the variant that fits
// the box, and the save that writes the settings and restarts the box.
#pragma once

#include <gtk/gtk.h>

// window_config_200 when the box has its second interface, else
// window_config_100.
GtkWidget* config_screen_build();
// Prepare hook of config_screen: loads the box's settings into the screen,
// except on a return from the confirmation or error dialog.
void config_screen_prepare();
