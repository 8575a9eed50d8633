// Decoding only the part of a PNG picture that the screen can show.
#pragma once

#include "media/pixel_rows.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <string>

// The region (x, y, w, h) of a PNG file, decoded row by row into a pixbuf of
// w x h with the pixels a whole decode by gdk-pixbuf gives there (8-bit RGB,
// or RGBA when the file has transparency). Only the region is kept: rows and
// columns outside it are decoded and dropped, and the rows below it are not
// read at all unless the file is interlaced. The decoder holds the sides to
// IMAGE_SIDE_MAX and refuses ancillary chunks larger than a small cap. Null
// when the file is no PNG, is damaged, or the region lies outside it.
GdkPixbuf* png_region_decode(const std::string& path, int x, int y, int w, int h);

// The region (x, y, w, h) of a PNG picture from a file's first bytes, read
// already, and the rest of it read from `fd` (left open), with the same limits
// and the same pixels as png_region_decode, decoded straight into the band
// of `out`. False when the bytes are no PNG that holds the region,
// are interlaced (their rows come in passes) or are damaged.
bool png_decode_pixels(int fd, const unsigned char* head, std::size_t head_size, int x, int y,
                       int w, int h, const PixelRows& out);
