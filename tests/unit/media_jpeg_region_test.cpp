// Decoding only the visible part of a photograph gives the pixels a whole
// decode gives there, and leaves what it cannot do to the whole decode.
#include "media/jpeg_region.h"
#include "tests/unit/media_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A photograph-like gradient with detail, saved as JPEG with the given options.
std::string save_jpeg(const MediaTempDir& dir, const char* name, int w, int h) {
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    guchar* px = gdk_pixbuf_get_pixels(p);
    int stride = gdk_pixbuf_get_rowstride(p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            guchar* q = px + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 3;
            q[0] = x * 255 / w;
            q[1] = y * 255 / h;
            q[2] = ((x / 7) ^ (y / 5)) & 1 ? 220 : 30;
        }
    std::string path = dir.path + "/" + name;
    EXPECT_TRUE(gdk_pixbuf_save(p, path.c_str(), "jpeg", nullptr, "quality", "90", nullptr));
    g_object_unref(p);
    return path;
}

} // namespace

TEST(JpegRegion, GivesTheWholeDecodesPixelsForEveryRegion) {
    MediaTempDir dir;
    std::string path = save_jpeg(dir, "photo.jpg", 2001, 1203);
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_NE(whole, nullptr);
    struct Case {
        int x, y, w, h;
    } cases[] = {
        {488, 217, 1024, 768}, // the centre, off the block grid
        {0, 0, 1024, 768},     // top left
        {977, 435, 1024, 768}, // bottom right edge
        {3, 1, 1, 1},          // one pixel
    };
    for (const Case& c : cases) {
        GdkPixbuf* region = jpeg_region_decode(path, c.x, c.y, c.w, c.h);
        ASSERT_NE(region, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(gdk_pixbuf_get_width(region), c.w);
        EXPECT_EQ(gdk_pixbuf_get_height(region), c.h);
        EXPECT_EQ(region_difference(region, whole, c.x, c.y, c.w, c.h), 0) << c.x << "," << c.y;
        g_object_unref(region);
    }
    g_object_unref(whole);
}

TEST(JpegRegion, LeavesOtherFilesToTheWholeDecode) {
    MediaTempDir dir;
    std::string baseline = save_jpeg(dir, "baseline.jpg", 300, 200);
    std::string not_jpeg = dir.path + "/slide.png";
    write_bytes(not_jpeg, "\x89PNG\r\n\x1a\n");
    std::string truncated = dir.path + "/cut.jpg";
    write_bytes(truncated, read_bytes(baseline).substr(0, 200));
    EXPECT_EQ(jpeg_region_decode(not_jpeg, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(jpeg_region_decode(dir.path + "/missing.jpg", 0, 0, 10, 10), nullptr);
    EXPECT_EQ(jpeg_region_decode(baseline, 250, 0, 100, 10), nullptr) << "region outside the image";
    // A progressive file is decoded too, with the pixels of a whole decode.
    std::string progressive = dir.path + "/progressive.jpg";
    ASSERT_EQ(
        std::system(
            ("/usr/bin/convert '" + baseline + "' -interlace Plane '" + progressive + "'").c_str()),
        0);
    auto decodes = [](const std::string& path) {
        GdkPixbuf* p = jpeg_region_decode(path, 0, 0, 100, 100);
        if (p)
            g_object_unref(p);
        return p != nullptr;
    };
    EXPECT_TRUE(decodes(baseline));
    EXPECT_TRUE(decodes(progressive));
    {
        GdkPixbuf* whole = gdk_pixbuf_new_from_file(progressive.c_str(), nullptr);
        GdkPixbuf* region = jpeg_region_decode(progressive, 37, 21, 100, 100);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region_difference(region, whole, 37, 21, 100, 100), 0);
        g_object_unref(region);
        g_object_unref(whole);
    }
    // A damaged file ends cleanly, whatever it yields.
    if (GdkPixbuf* p = jpeg_region_decode(truncated, 0, 0, 100, 100))
        g_object_unref(p);
}
