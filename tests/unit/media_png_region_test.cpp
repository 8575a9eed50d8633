// The PNG region decoder gives exactly the pixels that a whole decode by
// gdk-pixbuf gives there, for every layout and any region.
#include "media/png_region.h"
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// Runs the decoder over 27 layouts of one size, then over four further sizes, and compares regions
// of each file with a whole decode. Each case writes its file under the same name as the one
// before, so the write must come directly before the comparison.
TEST(PngRegion, EveryLayoutGivesTheWholeDecodesPixels) {
    TempDir dir("ombrix-media-");
    struct Case {
        const char* name;
        // In order: PNG colour type, bit depth, interlaced, transparency. Values left out stay
        // false, so {0, 8, false, true} is a plain 8-bit grey with a transparent key.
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
        // Neither side is a multiple of 8: at 1 bit a row of 301 pixels fills 37 bytes and 5 bits
        // of the next, and 203 rows leave the last interlace block 3 rows high.
        write_png(path, 301, 203, c.options);
        expect_regions_identical(path, png_region_decode, c.name);
    }
    // Pictures smaller than a pass's step, and a large one cut by the view.
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {5, 1}, {1300, 990}}) {
        std::string path = dir.file("small.png");
        // At 1x1 only the first of the seven interlace passes holds a pixel; the other six are
        // empty and have no rows in the file.
        write_png(path, w, h, {6, 8, true});
        expect_regions_identical(path, png_region_decode,
                                 "interlaced " + std::to_string(w) + "x" + std::to_string(h));
        write_png(path, w, h, {2, 8, false});
        expect_regions_identical(path, png_region_decode,
                                 "RGB " + std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST(PngRegion, RefusesWhatItCannotDecode) {
    TempDir dir("ombrix-media-");
    std::string good = dir.file("good.png");
    write_png(good, 40, 30, {2, 8});
    // The picture is 40 wide and 30 + 11 is 41, so the region is one column too wide; it is
    // refused, not clipped.
    EXPECT_EQ(png_region_decode(good, 30, 0, 11, 1), nullptr) << "region outside the picture";
    EXPECT_EQ(png_region_decode(good, 0, 0, 0, 1), nullptr) << "empty region";
    EXPECT_EQ(png_region_decode(dir.file("missing.png"), 0, 0, 1, 1), nullptr);
    std::string bytes = read_bytes(good);
    // 8 bytes are the signature alone, 30 end inside the header chunk's checksum, half the file
    // ends early, and 20 off the end removes the 12-byte end chunk and 8 bytes before it.
    for (std::size_t cut : {std::size_t(8), std::size_t(30), bytes.size() / 2, bytes.size() - 20}) {
        write_bytes(dir.file("cut.png"), bytes.substr(0, cut));
        // The whole picture is asked for, so the decoder can't succeed by stopping before the
        // missing bytes.
        EXPECT_EQ(png_region_decode(dir.file("cut.png"), 0, 0, 40, 30), nullptr)
            << "cut at " << cut;
    }
    // A damaged checksum of the picture data.
    std::string damaged = bytes;
    std::size_t idat = damaged.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Four letters of the chunk type come first, so offset 10 is the seventh byte of the
    // compressed data. The stored checksum is left alone and no longer matches.
    damaged[idat + 10] = char(damaged[idat + 10] ^ 0x55);
    write_bytes(dir.file("damaged.png"), damaged);
    EXPECT_EQ(png_region_decode(dir.file("damaged.png"), 0, 0, 40, 30), nullptr);
    EXPECT_EQ(png_region_decode(dir.file("missing.png"), 0, 0, 1, 1), nullptr);
}
