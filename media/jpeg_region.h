// Decoding only the part of a photograph that the screen can show.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

// The region (x, y, w, h) of a baseline JPEG file, decoded at its own size
// into an RGB pixbuf: rows above and below it are skipped and columns beside
// it not converted. Null when the file is no baseline JPEG in a colour space
// this path handles (the caller then decodes the whole file) or is damaged.
GdkPixbuf* jpeg_region_decode(const std::string& path, int x, int y, int w, int h);
