// The local view's state that the store and the player share.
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

// The selected node is leaving the tree (a refresh of one of its ancestors):
// forget it; Play and Delete no longer apply to anything shown.
void selected_node_left();

void reset_local_view();
void add_slide_item(GtkWidget* list, const std::string& slides_dir, const char* name);
GtkWidget* make_slide_thumbnail_box(const std::string& slides_dir, const char* name);
