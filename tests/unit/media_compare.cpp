/*
 * Measures how far two pictures are apart and turns the result into test expectations.
 * expect_regions_identical has gdk-pixbuf decode the whole file once, runs the given decoder for
 * each region and hands both to region_difference, which cuts the same rectangle out of the whole
 * and leaves the byte comparison to max_difference. Only a difference of 0 passes.
 * differing_pixels stands apart and compares X drawables.
 */
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

int max_difference(GdkPixbuf* a, GdkPixbuf* b) {
    int w = gdk_pixbuf_get_width(a), h = gdk_pixbuf_get_height(a), worst = 0;
    int n = gdk_pixbuf_get_n_channels(a);
    // Bytes differ by at most 255, so 256 cannot be mistaken for a measured value. Returning here
    // also keeps the loops inside both pictures.
    if (w != gdk_pixbuf_get_width(b) || h != gdk_pixbuf_get_height(b) ||
        n != gdk_pixbuf_get_n_channels(b))
        return 256;
    for (int y = 0; y < h; ++y) {
        const guchar* ra = gdk_pixbuf_get_pixels(a) + std::size_t(y) * gdk_pixbuf_get_rowstride(a);
        const guchar* rb = gdk_pixbuf_get_pixels(b) + std::size_t(y) * gdk_pixbuf_get_rowstride(b);
        for (int i = 0; i < w * n; ++i)
            worst = std::max(worst, std::abs(ra[i] - rb[i]));
    }
    return worst;
}

int region_difference(GdkPixbuf* part, GdkPixbuf* whole, int x, int y, int w, int h) {
    // The sub-pixbuf shares the pixels and rowstride of `whole` instead of copying them, so the
    // region must lie inside it.
    GdkPixbuf* region = gdk_pixbuf_new_subpixbuf(whole, x, y, w, h);
    int difference = max_difference(part, region);
    g_object_unref(region);
    return difference;
}

std::vector<PictureRegion> test_regions(int w, int h) {
    std::vector<PictureRegion> out = {{0, 0, w, h},         {0, 0, 1, 1},
                                      {w - 1, h - 1, 1, 1}, {w / 3, 0, 7, h},
                                      {0, h / 2, w, 3},     {w / 5 + 1, h / 7 + 3, w / 2, h / 2}};
    if (w > 1024 && h > 768)
        out.push_back({(w - 1024) / 2, (h - 768) / 2, 1024, 768});
    for (PictureRegion& r : out) { // small pictures: the strips end at the edges
        // The position is clamped before the size, which depends on it: in a 4 x 4 picture the
        // strip {1, 0, 7, 4} becomes 3 wide. The lower bound of 1 keeps w / 2 of a one-pixel
        // picture from giving an empty region.
        r.x = std::min(r.x, w - 1);
        r.y = std::min(r.y, h - 1);
        r.w = std::max(1, std::min(r.w, w - r.x));
        r.h = std::max(1, std::min(r.h, h - r.y));
    }
    return out;
}

void expect_regions_identical(const std::string& path, RegionDecoder decode,
                              const std::string& what, const std::vector<PictureRegion>& regions) {
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_NE(whole, nullptr) << what;
    int w = gdk_pixbuf_get_width(whole), h = gdk_pixbuf_get_height(whole);
    for (const PictureRegion& r : regions.empty() ? test_regions(w, h) : regions) {
        GdkPixbuf* region = decode(path, r.x, r.y, r.w, r.h);
        ASSERT_NE(region, nullptr)
            << what << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_EQ(region_difference(region, whole, r.x, r.y, r.w, r.h), 0)
            << what << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        g_object_unref(region);
    }
    g_object_unref(whole);
}

long differing_pixels(GdkDrawable* a, GdkDrawable* b, int w, int h) {
    GdkImage* ia = gdk_drawable_get_image(a, 0, 0, w, h);
    GdkImage* ib = gdk_drawable_get_image(b, 0, 0, w, h);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += gdk_image_get_pixel(ia, x, y) != gdk_image_get_pixel(ib, x, y);
    g_object_unref(ia);
    g_object_unref(ib);
    return differing;
}
