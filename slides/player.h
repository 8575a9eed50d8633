// The slideshow player on window_graphic.
#pragma once

#include <gtk/gtk.h>

// The window's size: only this much of a slide can ever be seen.
constexpr int GRAPHIC_WIDTH = 1024;
constexpr int GRAPHIC_HEIGHT = 768;

extern guint advance_timer; // the armed auto-advance timeout, or 0

// 0 shown, 1 load failed (reported), -1 no current slide.
int show_current_slide();
bool slide_next();
void slide_previous();
void slide_first();
void slide_last();
void slideshow_end();
void slideshow_stop();
void project_data_error();

