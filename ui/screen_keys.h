// The shared key handler of the screens, as the recipe connects it: without
// the screen handles and the rest of navigation (ui/navigation.h).
#pragma once

#include <gtk/gtk.h>

// The key handler of most screens: F5, F6, Escape, F12, BackSpace. Never
// reports the key as handled.
gboolean screen_key_press(GtkWidget* window, GdkEventKey* event, gpointer);
