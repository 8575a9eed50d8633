// The part of a JPEG or PNG slide that the view shows goes from the file
// straight to the X server; its pixmap must hold the very pixels that
// gdk-pixbuf's decode of the file renders to there (alpha threshold 128, no
// mask), in every layout the decoders meet, for pictures that fit the view and
// pictures cut by it. Files the straight path leaves (interlaced PNG) come
// through the pixbuf path as before.
#include "media/image.h"
#include "media/image_check.h"
#include "media/shared_upload.h"
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <png.h>

namespace {

// The pixmap of the file in a 1024 x 768 view against gdk-pixbuf's decode of
// the part of it that the view shows, rendered.
void expect_gdk_pixbufs_pixels(const std::string& path) {
    unsetenv("OMBRIX_SYSROOT"); // the files are the host's
    GdkPixmap* ours = image_pixmap_load(path.c_str(), 1024, 768);
    GdkPixbuf* decoded = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_TRUE(ours && decoded);
    int pw = gdk_pixbuf_get_width(decoded), ph = gdk_pixbuf_get_height(decoded);
    int w = std::min(pw, 1024), h = std::min(ph, 768);
    // Centred as the picture widget draws it.
    auto cut = [](int room, int size) { return -int(std::floor((room - size) * 0.5 + 0.5)); };
    GdkPixbuf* part = gdk_pixbuf_new_subpixbuf(decoded, cut(w, pw), cut(h, ph), w, h);
    GdkPixmap* theirs = nullptr;
    gdk_pixbuf_render_pixmap_and_mask(part, &theirs, nullptr, 128);
    int ow = 0, oh = 0;
    gdk_drawable_get_size(ours, &ow, &oh);
    EXPECT_EQ(ow, w);
    EXPECT_EQ(oh, h);
    if (ow == w && oh == h) {
        EXPECT_EQ(differing_pixels(ours, theirs, w, h), 0);
    }
    g_object_unref(part);
    g_object_unref(decoded);
    g_object_unref(ours);
    g_object_unref(theirs);
}

} // namespace

TEST(SlideUpload, EveryLayoutGivesGdkPixbufsPixels) {
    gtk_init(nullptr, nullptr);
    UploadSession uploads; // as the program holds one
    TempDir dir("ombrix-media-");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    } cases[] = {
        // The view's size, the common case, and sides that are no multiple
        // of a block or of a band of rows.
        {"baseline 4:2:0 JPEG of 1024 x 768",
         [](const std::string& p) { write_jpeg(p, 1024, 768, {}); }},
        {"baseline 4:2:0 JPEG of 1001 x 757",
         [](const std::string& p) { write_jpeg(p, 1001, 757, {}); }},
        {"baseline 4:2:2 JPEG with restart markers",
         [](const std::string& p) {
             write_jpeg(p, 333, 201, {false, false, 2, 1, 3});
         }},
        {"baseline 4:4:4 JPEG",
         [](const std::string& p) {
             write_jpeg(p, 97, 61, {false, false, 1, 1});
         }},
        {"grey JPEG",
         [](const std::string& p) {
             write_jpeg(p, 301, 203, {false, true});
         }},
        {"progressive JPEG of 1024 x 768",
         [](const std::string& p) { write_jpeg(p, 1024, 768, {true}); }},
        {"progressive grey JPEG",
         [](const std::string& p) {
             write_jpeg(p, 129, 77, {true, true});
         }},
        {"progressive JPEG larger than the view",
         [](const std::string& p) { write_jpeg(p, 1500, 1000, {true}); }},
        {"progressive grey JPEG wider than the view",
         [](const std::string& p) {
             write_jpeg(p, 1111, 300, {true, true});
         }},
        {"baseline JPEG larger than the view",
         [](const std::string& p) { write_jpeg(p, 1601, 1203, {}); }},
        {"baseline 4:2:2 JPEG wider than the view with restart markers",
         [](const std::string& p) {
             write_jpeg(p, 1300, 500, {false, false, 2, 1, 2});
         }},
        {"baseline JPEG taller than the view",
         [](const std::string& p) { write_jpeg(p, 640, 900, {}); }},
        {"RGB PNG of 1024 x 768",
         [](const std::string& p) {
             write_png(p, 1024, 768, {2, 8});
         }},
        {"RGBA PNG",
         [](const std::string& p) {
             write_png(p, 300, 257, {6, 8});
         }},
        {"16-bit RGBA PNG",
         [](const std::string& p) {
             write_png(p, 65, 33, {6, 16});
         }},
        {"palette PNG with transparency",
         [](const std::string& p) {
             write_png(p, 70, 45, {3, 8, false, true});
         }},
        {"2-bit grey PNG",
         [](const std::string& p) {
             write_png(p, 71, 29, {0, 2});
         }},
        {"grey PNG with alpha",
         [](const std::string& p) {
             write_png(p, 50, 40, {4, 8});
         }},
        {"RGB PNG with a transparency key",
         [](const std::string& p) {
             write_png(p, 40, 30, {2, 8, false, true});
         }},
        {"interlaced PNG (pixbuf path)",
         [](const std::string& p) {
             write_png(p, 123, 77, {2, 8, true});
         }},
        {"PNG wider than the view",
         [](const std::string& p) {
             write_png(p, 1301, 97, {2, 8});
         }},
        {"RGBA PNG larger than the view",
         [](const std::string& p) {
             write_png(p, 1400, 1000, {6, 8});
         }},
        {"interlaced PNG larger than the view (pixbuf path)",
         [](const std::string& p) {
             write_png(p, 1100, 800, {6, 8, true});
         }},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("slide" + std::to_string(i++));
        c.write(path);
        expect_gdk_pixbufs_pixels(path);
    }
}

TEST(SlideUpload, DamagedAndForeignFilesAreRefusedAsBefore) {
    gtk_init(nullptr, nullptr);
    UploadSession uploads; // as the program holds one
    TempDir dir("ombrix-media-");
    std::string png = dir.file("good.png"), jpeg = dir.file("good.jpg");
    write_png(png, 40, 30, {6, 8});
    write_jpeg(jpeg, 40, 30, {});
    std::string png_bytes = read_bytes(png), jpeg_bytes = read_bytes(jpeg);
    struct Case {
        const char* name;
        std::string bytes;
        bool shown;
    } cases[] = {
        {"PNG cut in half", png_bytes.substr(0, png_bytes.size() / 2), false},
        {"PNG cut in its header", png_bytes.substr(0, 20), false},
        {"PNG with a damaged checksum",
         png_bytes.substr(0, 29) + char(png_bytes[29] ^ 1) + png_bytes.substr(30), false},
        {"JPEG cut in its headers", jpeg_bytes.substr(0, 100), false},
        // Like gdk-pixbuf, the library shows a JPEG cut in its data (the
        // missing rows grey).
        {"JPEG cut in its data", jpeg_bytes.substr(0, jpeg_bytes.size() - 40), true},
        {"an empty file", "", false},
        {"text", "not a picture at all\n", false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("crafted" + std::to_string(i++));
        write_bytes(path, c.bytes);
        unsetenv("OMBRIX_SYSROOT"); // the files are the host's
        GdkPixmap* pixmap = image_pixmap_load(path.c_str(), 1024, 768);
        EXPECT_EQ(pixmap != nullptr, c.shown);
        if (pixmap)
            g_object_unref(pixmap);
    }
}

TEST(SlideUpload, AJpegOfMoreScansThanTheLimitIsRefusedWhereverTheScansLie) {
    // The 65th scan lies past the first 64 kB of the file, which the check
    // of the slide's path reads first: the slide is refused all the same,
    // as is one whose refinement scan repeats; 64 scans are shown.
    gtk_init(nullptr, nullptr);
    UploadSession uploads; // as the program holds one
    TempDir dir("ombrix-media-");
    unsetenv("OMBRIX_SYSROOT"); // the files are the host's
    std::string path = dir.file("scans.jpg");
    for (int count : {JPEG_SCANS_MAX, JPEG_SCANS_MAX + 1}) {
        SCOPED_TRACE(count);
        write_jpeg_of_long_scans(path, count);
        ASSERT_GT(jpeg_scan_offset(read_bytes(path), count), 65536);
        GdkPixmap* pixmap = image_pixmap_load(path.c_str(), 1024, 768);
        EXPECT_EQ(pixmap != nullptr, count <= JPEG_SCANS_MAX);
        if (pixmap)
            g_object_unref(pixmap);
    }
    write_jpeg(path, 300, 200, {true});
    write_bytes(path, repeat_last_scan(read_bytes(path), 3));
    EXPECT_EQ(image_pixmap_load(path.c_str(), 1024, 768), nullptr);
}

TEST(SlideUpload, APixmapTheServerRefusesIsAFailedLoad) {
    // Run by screen.media.SlideUploadOnAServerShortOfMemory, whose X server
    // holds 128 MB: a grey 32767 x 2048 slide shown whole needs a pixmap of
    // 256 MiB, which the server refuses. The load fails, and the program goes
    // on to show the next slide.
    if (!std::getenv("OMBRIX_TEST_X_SHORT_OF_MEMORY"))
        GTEST_SKIP() << "for an X server short of memory";
    gtk_init(nullptr, nullptr);
    UploadSession uploads; // as the program holds one
    TempDir dir("ombrix-media-");
    unsetenv("OMBRIX_SYSROOT"); // the files are the host's
    const std::string wide = dir.file("wide.png"), small = dir.file("small.png");
    write_png(wide, 32767, 2048, {0, 8, false, false, 1});
    write_png(small, 640, 480, {2, 8});
    EXPECT_EQ(image_pixmap_load(wide.c_str(), 32767, 2048), nullptr);
    GdkPixmap* next = image_pixmap_load(small.c_str(), 1024, 768);
    EXPECT_NE(next, nullptr);
    if (next)
        g_object_unref(next);
    gdk_flush(); // an error of the refused pixmap, untrapped, would end the program here
}
