// Image files of the box as server-side pixmaps, within the size limits that
// keep one hostile or oversized file from exhausting the box.
#pragma once

#include "media/picture_limits.h"

#include <gdk/gdk.h>

#include <string>

// The part of an image file (a file-system path) that an unscaled picture
// centred in a view of view_w x view_h shows (the whole picture without a
// view), or nullptr when the file is not a picture of a format read here
// (JPEG, PNG, GIF, BMP, ICO, CUR, XPM, PNM), is damaged, or is too large to
// show (wider or taller than an X pixmap can be, over the pixel limit, or
// needing more than IMAGE_WORK_MAX beyond what is shown). The file's own
// structure is read first; JPEG and PNG are decoded by region, the other
// formats by gdk-pixbuf only when their whole decode fits in the budget.
GdkPixbuf* image_pixbuf_load(const std::string& path, int view_w = 0, int view_h = 0);

// image_pixbuf_load of a box path, as a server-side pixmap at its own size;
// nullptr as well when the X server cannot make the pixmap.
GdkPixmap* image_pixmap_load(const char* box_path, int view_w = 0, int view_h = 0);

// The whole picture of a box path as a pixmap, as image_pixmap_load without a
// view, when the file says it is at most max_w x max_h; nullptr for a larger
// one, before anything is decoded.
GdkPixmap* image_pixmap_load_within(const char* box_path, int max_w, int max_h);
