// The region decoders give exactly the pixels that a whole decode by
// gdk-pixbuf gives there, for every layout of JPEG and PNG and any region.
#include "media/image.h"
#include "media/image_check.h"
#include "media/jpeg_progressive.h"
#include "media/jpeg_region.h"
#include "media/png_region.h"
#include "tests/unit/media_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Region {
    int x, y, w, h;
};

// Regions of a w x h picture: the part a 1024 x 768 view shows when the
// picture is larger, the corners, single pixels, strips, the whole.
std::vector<Region> regions(int w, int h) {
    std::vector<Region> out = {{0, 0, w, h},         {0, 0, 1, 1},
                               {w - 1, h - 1, 1, 1}, {w / 3, 0, 7, h},
                               {0, h / 2, w, 3},     {w / 5 + 1, h / 7 + 3, w / 2, h / 2}};
    if (w > 1024 && h > 768)
        out.push_back({(w - 1024) / 2, (h - 768) / 2, 1024, 768});
    for (Region& r : out) { // small pictures: the strips end at the edges
        r.x = std::min(r.x, w - 1);
        r.y = std::min(r.y, h - 1);
        r.w = std::max(1, std::min(r.w, w - r.x));
        r.h = std::max(1, std::min(r.h, h - r.y));
    }
    return out;
}

using Decoder = GdkPixbuf* (*)(const std::string&, int, int, int, int);

// Every region of the file against the same region of a whole decode.
void expect_identical(const std::string& path, Decoder decode, const std::string& what) {
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_NE(whole, nullptr) << what;
    int w = gdk_pixbuf_get_width(whole), h = gdk_pixbuf_get_height(whole);
    for (const Region& r : regions(w, h)) {
        GdkPixbuf* region = decode(path, r.x, r.y, r.w, r.h);
        ASSERT_NE(region, nullptr)
            << what << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_EQ(region_difference(region, whole, r.x, r.y, r.w, r.h), 0)
            << what << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        g_object_unref(region);
    }
    g_object_unref(whole);
}

} // namespace

TEST(JpegRegion, BaselineAndProgressiveGiveTheWholeDecodesPixels) {
    MediaTempDir dir;
    struct Case {
        const char* name;
        JpegOptions options;
    } cases[] = {
        {"baseline 4:2:0", {false, false, 2, 2}},
        {"baseline 4:2:2", {false, false, 2, 1}},
        {"baseline 4:4:4", {false, false, 1, 1}},
        {"baseline grey", {false, true, 1, 1}},
        {"progressive 4:2:0", {true, false, 2, 2}},
        {"progressive 4:2:2", {true, false, 2, 1}},
        {"progressive 4:4:4", {true, false, 1, 1}},
        {"progressive grey", {true, true, 1, 1}},
        {"progressive 4:2:0 with restarts", {true, false, 2, 2, 7}},
        {"progressive 4:4:4 with restarts", {true, false, 1, 1, 1}},
        {"progressive grey with restarts", {true, true, 1, 1, 5}},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("photo.jpg");
        write_jpeg(path, 1301, 997, c.options);
        expect_identical(path, jpeg_region_decode, c.name);
        // A progressive picture is cut to the region's blocks, not decoded
        // whole: the cut is what gave the pixels above.
        ProgressiveCut cut;
        EXPECT_EQ(progressive_cut(path, 138, 114, 1024, 768, cut), c.options.progressive) << c.name;
        EXPECT_EQ(progressive_cut(path, 1300, 996, 1, 1, cut), c.options.progressive) << c.name;
    }
}

TEST(JpegRegion, ProgressiveKeepsTheRegionsCoefficientsOnly) {
    MediaTempDir dir;
    // 5000 x 4000 at 4:4:4: decoded whole, its coefficients take 120 MB until
    // the last scan, past the budget; cut to the view, 15 MB.
    std::string path = dir.file("large.jpg");
    write_jpeg(path, 5000, 4000, {true, false, 1, 1});
    GdkPixbuf* shown = image_pixbuf_load(path, 1024, 768);
    ASSERT_NE(shown, nullptr);
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(region_difference(shown, whole, 1988, 1616, 1024, 768), 0);
    g_object_unref(whole);
    g_object_unref(shown);
    // At its own size the whole picture is decoded, and that is past the budget.
    EXPECT_EQ(image_pixbuf_load(path), nullptr);
}

TEST(JpegRegion, ProgressiveFilesOffTheStandardsPathAreLeftToTheLibrary) {
    MediaTempDir dir;
    std::string path = dir.file("photo.jpg");
    write_jpeg(path, 300, 200, {true});
    std::string bytes = read_bytes(path);
    ProgressiveCut cut;
    EXPECT_FALSE(progressive_cut(path, 0, 0, 300, 200, cut)) << "the whole picture";
    write_jpeg(dir.file("baseline.jpg"), 300, 200, {});
    EXPECT_FALSE(progressive_cut(dir.file("baseline.jpg"), 10, 10, 20, 20, cut));
    // Cut short, or damaged in its scans: the library's decode takes it,
    // whatever it gives, and the region decode ends cleanly.
    for (std::size_t at : {bytes.size() / 2, bytes.size() - 2, std::size_t(700)}) {
        std::string damaged = bytes;
        if (at == 700)
            damaged[at] = char(damaged[at] ^ 0x5a);
        else
            damaged.resize(at);
        write_bytes(dir.file("damaged.jpg"), damaged);
        if (at != 700) {
            EXPECT_FALSE(progressive_cut(dir.file("damaged.jpg"), 10, 10, 20, 20, cut)) << at;
        }
        if (GdkPixbuf* p = jpeg_region_decode(dir.file("damaged.jpg"), 10, 10, 20, 20))
            g_object_unref(p);
    }
}

TEST(PngRegion, EveryLayoutGivesTheWholeDecodesPixels) {
    MediaTempDir dir;
    struct Case {
        const char* name;
        PngOptions options;
    } cases[] = {
        {"grey 1", {0, 1}},
        {"grey 2", {0, 2}},
        {"grey 4", {0, 4}},
        {"grey 8", {0, 8}},
        {"grey 16", {0, 16}},
        {"grey 8 keyed", {0, 8, false, true}},
        {"grey 16 keyed", {0, 16, false, true}},
        {"grey alpha 8", {4, 8}},
        {"grey alpha 16", {4, 16}},
        {"palette 1", {3, 1}},
        {"palette 2", {3, 2}},
        {"palette 4", {3, 4}},
        {"palette 8", {3, 8}},
        {"palette 8 transparent", {3, 8, false, true}},
        {"RGB 8", {2, 8}},
        {"RGB 16", {2, 16}},
        {"RGB 8 keyed", {2, 8, false, true}},
        {"RGB 16 keyed", {2, 16, false, true}},
        {"RGBA 8", {6, 8}},
        {"RGBA 16", {6, 16}},
        {"interlaced grey 1", {0, 1, true}},
        {"interlaced grey 8", {0, 8, true}},
        {"interlaced grey alpha 16", {4, 16, true}},
        {"interlaced palette 4 transparent", {3, 4, true, true}},
        {"interlaced RGB 16", {2, 16, true}},
        {"interlaced RGBA 8", {6, 8, true}},
        {"interlaced RGBA 16", {6, 16, true}},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("slide.png");
        write_png(path, 301, 203, c.options);
        expect_identical(path, png_region_decode, c.name);
    }
    // Pictures smaller than a pass's step, and a large one cut by the view.
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {5, 1}, {1300, 990}}) {
        std::string path = dir.file("small.png");
        write_png(path, w, h, {6, 8, true});
        expect_identical(path, png_region_decode,
                         "interlaced " + std::to_string(w) + "x" + std::to_string(h));
        write_png(path, w, h, {2, 8, false});
        expect_identical(path, png_region_decode,
                         "RGB " + std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST(PngRegion, RefusesWhatItCannotDecode) {
    MediaTempDir dir;
    std::string good = dir.file("good.png");
    write_png(good, 40, 30, {2, 8});
    EXPECT_EQ(png_region_decode(good, 30, 0, 11, 1), nullptr) << "region outside the picture";
    EXPECT_EQ(png_region_decode(good, 0, 0, 0, 1), nullptr) << "empty region";
    EXPECT_EQ(png_region_decode(dir.file("missing.png"), 0, 0, 1, 1), nullptr);
    std::string bytes = read_bytes(good);
    for (std::size_t cut : {std::size_t(8), std::size_t(30), bytes.size() / 2, bytes.size() - 20}) {
        write_bytes(dir.file("cut.png"), bytes.substr(0, cut));
        EXPECT_EQ(png_region_decode(dir.file("cut.png"), 0, 0, 40, 30), nullptr)
            << "cut at " << cut;
    }
    // A damaged checksum of the picture data.
    std::string damaged = bytes;
    std::size_t idat = damaged.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    damaged[idat + 10] = char(damaged[idat + 10] ^ 0x55);
    write_bytes(dir.file("damaged.png"), damaged);
    EXPECT_EQ(png_region_decode(dir.file("damaged.png"), 0, 0, 40, 30), nullptr);
    EXPECT_EQ(png_region_decode(dir.file("missing.png"), 0, 0, 1, 1), nullptr);
}

TEST(JpegRegion, CoefficientsOutsideBaselinesRangeAreLeftToTheLibrary) {
    // Progressive files can carry coefficients that baseline's standard
    // tables cannot code (AC sizes over 10 bits, DC differences over 11): the
    // cut would write a corrupt file, so the library decodes them. Each shown
    // region equals the whole decode's.
    MediaTempDir dir;
    struct Case {
        const char* name;
        CoefficientEdit edit;
        bool cut; // still cut to the region
    } cases[] = {
        {"nothing changed", [](int, int, int, short*) {}, true},
        {"AC of 1500 in one block",
         [](int c, int bx, int by, short* b) {
             if (c == 0 && bx == 20 && by == 12)
                 b[1] = 1500;
         },
         false},
        {"AC of 1023 in every block, the most baseline codes",
         [](int c, int, int, short* b) {
             if (c == 0)
                 b[9] = 1023;
         },
         true},
        {"AC of -9000 and 16383 in every block",
         [](int c, int bx, int, short* b) {
             if (c == 0)
                 b[9] = short(bx % 2 ? 16383 : -9000);
         },
         false},
        {"DC of 16000 and -16000 by turns",
         [](int c, int bx, int, short* b) {
             if (c == 1)
                 b[0] = short(bx % 2 ? 16000 : -16000);
         },
         false},
        {"DC of -1024 in one block",
         [](int c, int bx, int by, short* b) {
             if (c == 0 && bx == 21 && by == 13)
                 b[0] = -1024;
         },
         true},
        {"AC of -1024 in one block, one past what baseline codes",
         [](int c, int bx, int by, short* b) {
             if (c == 0 && bx == 25 && by == 15)
                 b[63] = -1024;
         },
         false},
        {"AC of 1024 in one block",
         [](int c, int bx, int by, short* b) {
             if (c == 0 && bx == 30 && by == 20)
                 b[8] = 1024;
         },
         false},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("coefficients.jpg");
        write_jpeg(path, 400, 300, {true, false, 1, 1});
        rewrite_jpeg(path, refined_scans(3, 4), c.edit);
        ProgressiveCut cut;
        EXPECT_EQ(progressive_cut(path, 100, 60, 200, 150, cut), c.cut) << c.name;
        GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        ASSERT_NE(whole, nullptr) << c.name;
        GdkPixbuf* shown = image_pixbuf_load(path, 200, 150); // the centre, as the player shows it
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(region_difference(shown, whole, 100, 75, 200, 150), 0) << c.name;
        g_object_unref(shown);
        g_object_unref(whole);
    }
}

TEST(JpegRegion, MoreScansThanTheLimitOrARepeatedRefinementAreRefused) {
    // Each scan makes a decoder pass over the picture again: a file of more
    // scans than any encoder writes, or whose scans repeat, is refused by
    // the structure check, by the program's reader and by the library's
    // decode (its progress monitor and warnings), so that none of them runs
    // without bound.
    MediaTempDir dir;
    std::string path = dir.file("scans.jpg");
    auto scans = [&](int count) {
        write_jpeg(path, 300, 200, {false, true, 1, 1});
        rewrite_jpeg(path, scans_of_one_component(count), [](int, int, int, short*) {});
    };
    ImageFacts facts;
    ProgressiveCut cut;
    scans(JPEG_SCANS_MAX);
    EXPECT_TRUE(image_check(path, facts));
    EXPECT_TRUE(progressive_cut(path, 10, 10, 50, 50, cut));
    expect_identical(path, jpeg_region_decode, "as many scans as the limit");
    scans(JPEG_SCANS_MAX + 1);
    EXPECT_FALSE(image_check(path, facts));
    EXPECT_FALSE(progressive_cut(path, 10, 10, 50, 50, cut));
    EXPECT_EQ(jpeg_region_decode(path, 10, 10, 50, 50), nullptr);
    EXPECT_EQ(image_pixbuf_load(path), nullptr);

    struct Case {
        const char* name;
        JpegOptions options;
    } cases[] = {
        {"YCbCr", {true, false, 2, 2}},
        {"grey", {true, true, 1, 1}},
        {"CMYK", {true, false, 1, 1, 0, true}},
    };
    for (const Case& c : cases) {
        write_jpeg(path, 300, 200, c.options);
        std::string bytes = read_bytes(path);
        EXPECT_TRUE(image_check(path, facts)) << c.name;
        GdkPixbuf* shown = image_pixbuf_load(path, 100, 100);
        ASSERT_NE(shown, nullptr) << c.name;
        g_object_unref(shown);
        write_bytes(path, repeat_last_scan(bytes, 3));
        EXPECT_FALSE(image_check(path, facts)) << c.name;
        EXPECT_FALSE(progressive_cut(path, 10, 10, 50, 50, cut)) << c.name;
        EXPECT_EQ(jpeg_region_decode(path, 10, 10, 50, 50), nullptr) << c.name;
        EXPECT_EQ(image_pixbuf_load(path, 100, 100), nullptr) << c.name;
    }
}

TEST(JpegRegion, CmykIsDecodedWholeWithTheToolkitsPixels) {
    MediaTempDir dir;
    for (bool progressive : {false, true}) {
        std::string path = dir.file("cmyk.jpg");
        write_jpeg(path, 300, 200, {progressive, false, 1, 1, 0, true});
        EXPECT_EQ(jpeg_region_decode(path, 0, 0, 300, 200), nullptr) << "not this path's";
        GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        ASSERT_NE(whole, nullptr);
        GdkPixbuf* shown = image_pixbuf_load(path, 100, 100);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(region_difference(shown, whole, 100, 50, 100, 100), 0) << progressive;
        g_object_unref(shown);
        g_object_unref(whole);
    }
}
