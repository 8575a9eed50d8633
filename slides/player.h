// The slideshow player on window_graphic.
#pragma once

#include <gtk/gtk.h>

// The window's size: only this much of a slide can ever be seen.
constexpr int GRAPHIC_WIDTH = 1024;
constexpr int GRAPHIC_HEIGHT = 768;

extern guint advance_timer; // the armed auto-advance timeout, or 0

// One step forward; whether the auto-advance timer keeps running.
bool slide_next();
void slide_first();
