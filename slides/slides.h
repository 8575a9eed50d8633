// Local slides: the project tree and slide list of the local view, and the
// full-screen slideshow player, as the start-up builds and wires them.
#pragma once

#include <gtk/gtk.h>

GtkWidget* view_local_screen_build();
GtkWidget* graphic_screen_build();
// The tree's row height and column settings, set at the end of start-up.
void local_tree_setup();

// The screen_prepare hook of the local view.
void prepare_local_view();
// BackSpace on the local view: press Delete when it is sensitive.
void click_delete_if_enabled();

// Starting a show of the project the local view shows; failures have been
// reported to the user when they return false.
bool play_from_start();
bool play_from_slide(const char* name);
