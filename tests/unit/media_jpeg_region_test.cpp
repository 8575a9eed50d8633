// The JPEG region decoders give exactly the pixels that a whole decode by
// libjpeg gives there, for baseline and progressive files of every sampling
// and scan script, and leave what they cannot do to the whole decode.
#include "media/image.h"
#include "media/image_check.h"
#include "media/jpeg_progressive.h"
#include "media/jpeg_region.h"
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> all_components(int n) {
    std::vector<int> all;
    for (int c = 0; c < n; ++c)
        all.push_back(c);
    return all;
}

// Spectral selection only: the DC of every component in one scan, then each
// component's AC in two bands, every coefficient at full precision at once.
std::vector<JpegScan> spectral_selection(int n) {
    std::vector<JpegScan> scans = {{all_components(n), 0, 0, 0, 0}};
    for (int c = 0; c < n; ++c) {
        scans.push_back({{c}, 1, 5, 0, 0});
        scans.push_back({{c}, 6, 63, 0, 0});
    }
    return scans;
}

// A DC scan of its own for each component, then each component's AC.
std::vector<JpegScan> separate_dc(int n) {
    std::vector<JpegScan> scans;
    for (int c = 0; c < n; ++c)
        scans.push_back({{c}, 0, 0, 0, 0});
    for (int c = 0; c < n; ++c)
        scans.push_back({{c}, 1, 63, 0, 0});
    return scans;
}

// The luminance's AC in three bands, out of their order and two of them at
// different bit positions, refined in yet another order between the
// chroma's scans; the DC refined after the first bands.
std::vector<JpegScan> band_splits(int n) {
    std::vector<JpegScan> scans = {{all_components(n), 0, 0, 0, 1},
                                   {{0}, 1, 2, 0, 1},
                                   {{0}, 21, 63, 0, 2},
                                   {{0}, 3, 20, 0, 1}};
    for (int c = 1; c < n; ++c)
        scans.push_back({{c}, 1, 63, 0, 1});
    scans.push_back({all_components(n), 0, 0, 1, 0});
    for (JpegScan s : std::vector<JpegScan>{
             {{0}, 21, 63, 2, 1}, {{0}, 1, 2, 1, 0}, {{0}, 3, 20, 1, 0}, {{0}, 21, 63, 1, 0}})
        scans.push_back(s);
    for (int c = 1; c < n; ++c)
        scans.push_back({{c}, 1, 63, 1, 0});
    return scans;
}

// A progressive file of the luminance's sampling h x v (grey when 0 x 0).
JpegOptions progressive(int h, int v, std::vector<JpegScan> scans, int restart = 0) {
    JpegOptions o{true, h == 0, h == 0 ? 1 : h, v == 0 ? 1 : v, restart};
    o.scans = std::move(scans);
    return o;
}

} // namespace

TEST(JpegRegion, GivesTheWholeDecodesPixelsForEveryRegion) {
    TempDir dir("ombrix-media-");
    std::string path = dir.file("photo.jpg");
    write_jpeg(path, 2001, 1203, {});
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
    TempDir dir("ombrix-media-");
    std::string baseline = dir.file("baseline.jpg");
    write_jpeg(baseline, 300, 200, {});
    std::string not_jpeg = dir.path() + "/slide.png";
    write_bytes(not_jpeg, "\x89PNG\r\n\x1a\n");
    std::string truncated = dir.path() + "/cut.jpg";
    write_bytes(truncated, read_bytes(baseline).substr(0, 200));
    EXPECT_EQ(jpeg_region_decode(not_jpeg, 0, 0, 10, 10), nullptr);
    EXPECT_EQ(jpeg_region_decode(dir.path() + "/missing.jpg", 0, 0, 10, 10), nullptr);
    EXPECT_EQ(jpeg_region_decode(baseline, 250, 0, 100, 10), nullptr) << "region outside the image";
    // A progressive file is decoded too, with the pixels of a whole decode.
    std::string progressive = dir.path() + "/progressive.jpg";
    write_jpeg(progressive, 300, 200, {true});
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

TEST(JpegRegion, BaselineAndProgressiveGiveTheWholeDecodesPixels) {
    TempDir dir("ombrix-media-");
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
        expect_regions_identical(path, jpeg_region_decode, c.name);
        // A progressive picture is cut to the region's blocks, not decoded
        // whole: the cut is what gave the pixels above.
        ProgressiveCut cut;
        EXPECT_EQ(progressive_cut(path, 138, 114, 1024, 768, cut), c.options.progressive) << c.name;
        EXPECT_EQ(progressive_cut(path, 1300, 996, 1, 1, cut), c.options.progressive) << c.name;
    }
}

TEST(JpegRegion, ProgressiveKeepsTheRegionsCoefficientsOnly) {
    TempDir dir("ombrix-media-");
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
    TempDir dir("ombrix-media-");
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

TEST(JpegRegion, CoefficientsOutsideBaselinesRangeAreLeftToTheLibrary) {
    // Progressive files can carry coefficients that baseline's standard
    // tables cannot code (AC sizes over 10 bits, DC differences over 11): the
    // cut would write a corrupt file, so the library decodes them. Each shown
    // region equals the whole decode's.
    TempDir dir("ombrix-media-");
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
    TempDir dir("ombrix-media-");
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
    expect_regions_identical(path, jpeg_region_decode, "as many scans as the limit");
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
    TempDir dir("ombrix-media-");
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

TEST(JpegRegion, EveryScanScriptAndSamplingGivesTheWholeDecodesPixels) {
    TempDir dir("ombrix-media-");
    constexpr int GREY = 0, COLOUR = 3;
    struct Case {
        const char* name;
        JpegOptions options;
        int w, h;
    } cases[] = {
        {"simple progression 4x1 with restarts", progressive(4, 1, {}, 1), 237, 157},
        {"simple progression 1x2 with restarts", progressive(1, 2, {}, 3), 299, 199},
        {"spectral selection 4:2:0", progressive(2, 2, spectral_selection(COLOUR)), 237, 157},
        {"spectral selection grey", progressive(0, 0, spectral_selection(GREY + 1)), 299, 199},
        {"spectral selection 4x2 with restarts", progressive(4, 2, spectral_selection(COLOUR), 2),
         299, 199},
        {"separate DC scans 4:4:4", progressive(1, 1, separate_dc(COLOUR)), 237, 157},
        {"separate DC scans 2x1 with restarts", progressive(2, 1, separate_dc(COLOUR), 4), 160,
         120},
        {"successive approximation 4:2:0", progressive(2, 2, refined_scans(COLOUR, 2)), 299, 199},
        {"successive approximation 4:4:4", progressive(1, 1, refined_scans(COLOUR, 2)), 237, 157},
        {"successive approximation 2x1", progressive(2, 1, refined_scans(COLOUR, 2)), 299, 199},
        {"successive approximation 4x1", progressive(4, 1, refined_scans(COLOUR, 2)), 237, 157},
        {"successive approximation 1x2", progressive(1, 2, refined_scans(COLOUR, 2)), 160, 120},
        {"successive approximation 4x2", progressive(4, 2, refined_scans(COLOUR, 2)), 299, 199},
        {"successive approximation grey", progressive(0, 0, refined_scans(GREY + 1, 3)), 237, 157},
        {"successive approximation 4:2:0 with restarts",
         progressive(2, 2, refined_scans(COLOUR, 1), 5), 299, 199},
        {"band splits 4:2:0", progressive(2, 2, band_splits(COLOUR)), 299, 199},
        {"band splits 1x2", progressive(1, 2, band_splits(COLOUR)), 237, 157},
        {"band splits grey with restarts", progressive(0, 0, band_splits(GREY + 1), 5), 299, 199},
        {"band splits 4x2 with restarts", progressive(4, 2, band_splits(COLOUR), 1), 237, 157},
        {"baseline 4:2:0 with optimized tables", {false, false, 2, 2, 0, false, true}, 237, 157},
        {"baseline 4x1 with optimized tables and restarts",
         {false, false, 4, 1, 3, false, true},
         299,
         199},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("scans.jpg");
        write_jpeg(path, c.w, c.h, c.options);
        const int w = c.w, h = c.h;
        const PictureRegion interior = {w / 3 + 5, h / 4 + 3, 61, 47};
        expect_regions_identical(path, jpeg_region_decode, c.name,
                                 {{0, 0, 41, 29},
                                  {w - 37, h / 3, 37, 45},
                                  {w / 4, h - 23, 53, 23},
                                  interior,
                                  {w / 2 + 3, h / 2 + 1, 1, 1},
                                  {0, 0, w, h}});
        // A progressive file is cut to the region's blocks: the cut is what
        // gave the pixels above.
        ProgressiveCut cut;
        EXPECT_EQ(progressive_cut(path, interior.x, interior.y, interior.w, interior.h, cut),
                  c.options.progressive)
            << c.name;
    }
}
