// Image files of the box as server-side pixmaps, within the size limits that
// keep one hostile or oversized file from exhausting the box.
#pragma once

#include <gdk/gdk.h>

// Pictures larger than this are refused before they are decoded.
constexpr long long IMAGE_PIXELS_MAX = 64LL * 1024 * 1024;
constexpr int IMAGE_SIDE_MAX = 32767; // the largest X pixmap side

// An image file of the box (box path) as a server-side pixmap at its own
// size, or nullptr when it cannot be loaded or is too large to show (wider
// or taller than an X pixmap can be, or over the pixel limit). With a view
// of view_w x view_h, only the part of the image that an unscaled picture
// centred in that view shows is rendered.
GdkPixmap* image_pixmap_load(const char* box_path, int view_w = 0, int view_h = 0);
