// The local view's state that the player and the tests read. Written only by
// the local view.
#pragma once

#include <gtk/gtk.h>

#include <string>

extern GtkCTreeNode* selected_tree_node; // the tree row last selected, or null
extern std::string selected_slide;       // file name of the slide last selected

// The show options, read by the player.
extern bool autoplay_on;
extern bool shuffle_on;
extern bool repeat_on;
extern int delay_seconds;
