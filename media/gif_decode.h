// GIF pictures (the skin) read with giflib and decompressed by a table of
// copies, several times faster than gdk-pixbuf's GIF loader, with the very
// pixels it gives.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

// The first and only picture of a GIF file as gdk-pixbuf would load it: an
// RGBA pixbuf of the logical screen's size, transparent where the frame does
// not reach or its transparent colour is, opaque elsewhere. Null when the file
// is no GIF, is damaged, is larger than max_side or max_pixels, or is one this
// path leaves to gdk-pixbuf (an animation, a frame outside the screen, no
// colour map); the caller then loads it the general way.
GdkPixbuf* gif_decode(const std::string& path, int max_side, long long max_pixels);
