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
// damaged, needs more than the budget, or has more scans or another
// progression than jpeg_guard_install lets through.
GdkPixbuf* jpeg_region_decode(const std::string& path, int x, int y, int w, int h);

// The region (x, y, w, h) of a baseline or progressive JPEG from the file's
// bytes, decoded by the library (the same DCT method, upsampling and edge
// margins as jpeg_region_decode, so the same pixels) straight into the bands
// of `out`. The library keeps a
// progressive file's coefficients within IMAGE_WORK_MAX. False when the file is no JPEG
// that holds the region in a colour space this path handles, or is damaged.
bool jpeg_decode_pixels(const unsigned char* bytes, std::size_t size, int x, int y, int w, int h,
                        const PixelRows& out);

// jpeg_region_decode of a file into the bands of `out`: a progressive file
// cut to the region's blocks first, what the cut leaves decoded by the
// library within the budget. False where jpeg_region_decode gives null.
bool jpeg_region_pixels(const std::string& path, int x, int y, int w, int h, const PixelRows& out);
