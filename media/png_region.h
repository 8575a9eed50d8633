// Decoding only the part of a PNG picture that the screen can show.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

// The region (x, y, w, h) of a PNG file, decoded row by row into a pixbuf of
// w x h with the pixels a whole decode by gdk-pixbuf gives there (8-bit RGB,
// or RGBA when the file has transparency). Only the region is kept: rows and
// columns outside it are decoded and dropped, and the rows below it are not
// read at all unless the file is interlaced. The decoder holds the sides to
// IMAGE_SIDE_MAX and refuses ancillary chunks larger than a small cap. Null
// when the file is no PNG, is damaged, or the region lies outside it.
GdkPixbuf* png_region_decode(const std::string& path, int x, int y, int w, int h);
