// Local slides: what the subsystem offers to start-up. (The local-slides
// work extends this header.)
#pragma once

#include <gtk/gtk.h>

GtkWidget* view_local_screen_build();
GtkWidget* graphic_screen_build();
// The tree's row height and column settings, set at the end of start-up.
void local_tree_setup();

void prepare_local_view();
// BackSpace on the local view: press Delete when it is sensitive.
void click_delete_if_enabled();
