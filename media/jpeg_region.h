// Decoding only the part of a photograph that the screen can show.
#pragma once

#include "media/pixel_rows.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <string>

// The region (x, y, w, h) of a baseline or progressive JPEG file, decoded at
// its own size into an RGB pixbuf: rows above and below it are skipped and
// columns beside it not converted, so the output is the region's. A
// progressive file is first cut to the region's blocks (progressive_cut);
// when the cut does not apply, the library keeps every coefficient of the
// picture, and past IMAGE_WORK_MAX the decode is refused. Null when the file
// is no JPEG in a colour space this path handles (YCbCr, grey, RGB), is
// damaged, or needs more than the budget.
GdkPixbuf* jpeg_region_decode(const std::string& path, int x, int y, int w, int h);

// A whole baseline or progressive JPEG of w x h from the file's bytes,
// decoded by the library (the same DCT method and upsampling as
// jpeg_region_decode, so the same pixels) straight into the band of `out`. The library keeps a
// progressive file's coefficients within IMAGE_WORK_MAX. False when the file is no JPEG of that
// size in a colour space this path handles, or is damaged.
bool jpeg_decode_pixels(const unsigned char* bytes, std::size_t size, int w, int h,
                        const PixelRows& out);
