// What the media tests compare: pictures decoded by the program against
// gdk-pixbuf's decode, region by region, and what went to the X server.
#pragma once

#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <string>
#include <vector>

// The largest difference of any channel of two pixbufs of the same size;
// 256 when their sizes or channels differ.
int max_difference(GdkPixbuf* a, GdkPixbuf* b);

// max_difference of `part` against the region (x, y, w, h) of `whole`.
int region_difference(GdkPixbuf* part, GdkPixbuf* whole, int x, int y, int w, int h);

// A region of a picture, in pixels.
struct PictureRegion {
    int x, y, w, h;
};

// Regions of a w x h picture: the part a 1024 x 768 view shows when the
// picture is larger, the corners, single pixels, strips, the whole.
std::vector<PictureRegion> test_regions(int w, int h);

using RegionDecoder = GdkPixbuf* (*)(const std::string&, int, int, int, int);

// Each region (those of test_regions when none are given) decoded from the
// file against the same region of gdk-pixbuf's decode of the whole picture.
void expect_regions_identical(const std::string& path, RegionDecoder decode,
                              const std::string& what,
                              const std::vector<PictureRegion>& regions = {});

// The pixels that differ between the top-left w x h of two drawables (the
// screen tests: what went to the X server).
long differing_pixels(GdkDrawable* a, GdkDrawable* b, int w, int h);
