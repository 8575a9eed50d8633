// Decoding only the part of a photograph that the screen can show.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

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
