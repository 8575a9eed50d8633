// GIF pictures read with giflib and decompressed by our decoder give exactly
// the pixels gdk-pixbuf gives, for every picture of the demo skin and for the
// GIF features a skin may use; what the fast path leaves (animations, damage,
// oversize) it refuses, so that the general loader decides.
#include "media/gif_decode.h"
#include "tests/unit/media_compare.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <vector>

namespace {

// Every byte of every pixel of our decode equals gdk-pixbuf's.
void expect_same_as_gdk_pixbuf(const std::string& path) {
    SCOPED_TRACE(path);
    GdkPixbuf* ours = gif_decode(path, 32767, 64LL * 1024 * 1024);
    GdkPixbuf* theirs = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(gdk_pixbuf_get_width(ours), gdk_pixbuf_get_width(theirs));
    ASSERT_EQ(gdk_pixbuf_get_height(ours), gdk_pixbuf_get_height(theirs));
    ASSERT_EQ(gdk_pixbuf_get_n_channels(ours), gdk_pixbuf_get_n_channels(theirs));
    ASSERT_EQ(gdk_pixbuf_get_has_alpha(ours), gdk_pixbuf_get_has_alpha(theirs));
    EXPECT_EQ(max_difference(ours, theirs), 0);
    g_object_unref(ours);
    g_object_unref(theirs);
}

// A GIF written with giflib: a screen of sw x sh, `frames` frames at
// (left, top) of fw x fh with the pixels of `pattern`, a
// global colour map of `colours` entries (or a local one), the given
// transparent index (-1: none) and interlacing.
struct GifSpec {
    int sw = 40, sh = 30;
    int left = 0, top = 0, fw = 40, fh = 30;
    int colours = 16;
    bool local_map = false;
    int transparent = -1;
    bool interlace = false;
    int frames = 1;
    // The pixels: the stripes above, one colour (runs that the compressor
    // codes as ever longer strings), or noise that fills the code table and
    // makes the compressor start it again.
    enum class Pattern { stripes, solid, noise } pattern = Pattern::stripes;
};

GifPixelType pixel(const GifSpec& s, int x, int y, int frame) {
    switch (s.pattern) {
    case GifSpec::Pattern::solid:
        return GifPixelType(frame % s.colours);
    case GifSpec::Pattern::noise: {
        unsigned v = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u ^ unsigned(frame);
        v ^= v >> 13;
        return GifPixelType((v * 2246822519u >> 24) % unsigned(s.colours));
    }
    case GifSpec::Pattern::stripes:
        break;
    }
    return GifPixelType((x * 7 + y * 3 + frame) % s.colours);
}

std::string write_gif(const TempDir& dir, const char* name, const GifSpec& s) {
    std::string path = dir.path() + "/" + name;
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    EXPECT_TRUE(gif);
    if (!gif)
        return path;
    int bits = 1;
    while ((1 << bits) < s.colours)
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < (1 << bits); ++i)
        map->Colors[i] = {GifByteType(i * 37), GifByteType(255 - i * 11), GifByteType(i * 5 + 9)};
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, s.sw, s.sh, bits, 0, s.local_map ? nullptr : map);
    for (int f = 0; f < s.frames; ++f) {
        if (s.transparent >= 0) {
            GraphicsControlBlock gcb{};
            gcb.TransparentColor = s.transparent;
            GifByteType ext[4];
            std::size_t n = EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
        }
        EGifPutImageDesc(gif, s.left, s.top, s.fw, s.fh, s.interlace, s.local_map ? map : nullptr);
        std::vector<std::vector<GifPixelType>> rows(std::size_t(s.fh),
                                                    std::vector<GifPixelType>(std::size_t(s.fw)));
        for (int y = 0; y < s.fh; ++y)
            for (int x = 0; x < s.fw; ++x)
                rows[std::size_t(y)][std::size_t(x)] = pixel(s, x, y, f);
        // An interlaced frame stores its rows pass by pass.
        std::vector<int> order;
        if (s.interlace) {
            for (int y = 0; y < s.fh; y += 8)
                order.push_back(y);
            for (int y = 4; y < s.fh; y += 8)
                order.push_back(y);
            for (int y = 2; y < s.fh; y += 4)
                order.push_back(y);
            for (int y = 1; y < s.fh; y += 2)
                order.push_back(y);
        } else {
            for (int y = 0; y < s.fh; ++y)
                order.push_back(y);
        }
        for (int y : order)
            EGifPutLine(gif, rows[std::size_t(y)].data(), s.fw);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return path;
}

// A 2 x 2 GIF of four colours whose picture data is `codes`, each a code
// and its width in bits, packed least significant bit first as the format
// packs them (minimum code size 2: clear is 4, end is 5).
std::string lzw_gif(const TempDir& dir, const char* name,
                    const std::vector<std::pair<int, int>>& codes) {
    std::string data;
    unsigned bits = 0;
    int count = 0;
    for (auto [code, width] : codes) {
        bits |= unsigned(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xff);
    }
    if (count > 0)
        data += char(bits & 0xff);
    std::string gif = "GIF89a";
    gif += std::string("\x02\x00\x02\x00\x81\x00\x00", 7); // screen, 4 colours
    gif += std::string("\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", 12);
    gif += std::string(",\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02", 11);
    gif += char(data.size());
    gif += data;
    gif += std::string("\x00;", 2);
    std::string path = dir.path() + "/" + name;
    write_bytes(path, gif);
    return path;
}

std::vector<std::string> demo_skin_gifs() {
    std::string dir = std::string(OMBRIX_SOURCE_DIR) + "/sim/skin/gif";
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".gif") == 0)
                out.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    return out;
}

} // namespace

TEST(GifDecode, EveryPictureOfTheDemoSkinHasGdkPixbufsPixels) {
    std::vector<std::string> gifs = demo_skin_gifs();
    ASSERT_GE(gifs.size(), 11u);
    for (const auto& path : gifs)
        expect_same_as_gdk_pixbuf(path);
}

TEST(GifDecode, FeaturesHaveGdkPixbufsPixels) {
    struct Case {
        const char* name;
        GifSpec spec;
    };
    auto spec = [](auto change) {
        GifSpec s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"plain.gif", GifSpec{}},
        {"transparent.gif", spec([](GifSpec& s) { s.transparent = 3; })},
        {"interlaced.gif", spec([](GifSpec& s) {
             s.interlace = true;
             s.fh = s.sh = 37;
         })},
        {"small_frame.gif", spec([](GifSpec& s) {
             s.left = 5;
             s.top = 4;
             s.fw = 20;
             s.fh = 11;
         })},
        {"local_map.gif", spec([](GifSpec& s) { s.local_map = true; })},
        {"six_colours.gif", spec([](GifSpec& s) { s.colours = 6; })},
        {"two_colours.gif", spec([](GifSpec& s) { s.colours = 2; })},
        {"full_map.gif", spec([](GifSpec& s) {
             s.colours = 256;
             s.sw = s.fw = 300;
         })},
        {"one_colour_screen.gif", spec([](GifSpec& s) {
             s.pattern = GifSpec::Pattern::solid;
             s.sw = s.fw = 800;
             s.sh = s.fh = 600;
         })},
        {"noise.gif", spec([](GifSpec& s) {
             s.pattern = GifSpec::Pattern::noise;
             s.colours = 256;
             s.sw = s.fw = 400;
             s.sh = s.fh = 300;
         })},
        {"noise_four_colours_interlaced.gif", spec([](GifSpec& s) {
             s.pattern = GifSpec::Pattern::noise;
             s.colours = 4;
             s.interlace = true;
             s.sw = s.fw = 331;
             s.sh = s.fh = 257;
         })},
    };
    TempDir dir("ombrix-media-");
    for (const auto& c : cases)
        expect_same_as_gdk_pixbuf(write_gif(dir, c.name, c.spec));
    // A code for the string being made (the last one and its own first
    // colour), then the width growing to 4 bits at the eighth entry.
    expect_same_as_gdk_pixbuf(
        lzw_gif(dir, "code_being_made.gif", {{4, 3}, {0, 3}, {6, 3}, {1, 3}}));
    expect_same_as_gdk_pixbuf(
        lzw_gif(dir, "width_grows.gif", {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}));
}

TEST(GifDecode, LeavesWhatItDoesNotHandleToTheGeneralLoader) {
    TempDir dir("ombrix-media-");
    std::string animation = write_gif(dir, "animation.gif", [] {
        GifSpec s;
        s.frames = 2;
        return s;
    }());
    EXPECT_EQ(gif_decode(animation, 32767, 64LL * 1024 * 1024), nullptr);

    std::string plain = write_gif(dir, "plain.gif", GifSpec{});
    EXPECT_EQ(gif_decode(plain, 39, 64LL * 1024 * 1024), nullptr) << "wider than the side limit";
    EXPECT_EQ(gif_decode(plain, 32767, 40 * 30 - 1), nullptr) << "over the pixel limit";
    GdkPixbuf* fits = gif_decode(plain, 40, 40 * 30);
    EXPECT_NE(fits, nullptr) << "at the limits";
    if (fits)
        g_object_unref(fits);

    // Cut short inside the picture data.
    std::string bytes = read_bytes(plain);
    std::string cut = dir.path() + "/cut.gif";
    write_bytes(cut, bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(gif_decode(cut, 32767, 64LL * 1024 * 1024), nullptr);

    // Picture data that no encoder writes: a code past the table, the end
    // before the last pixel, a table that starts with a string code.
    for (const char* name : {"past_table.gif", "early_end.gif", "string_first.gif"}) {
        std::vector<std::pair<int, int>> codes;
        if (std::string(name) == "past_table.gif")
            codes = {{4, 3}, {0, 3}, {7, 3}, {1, 3}, {5, 3}};
        else if (std::string(name) == "early_end.gif")
            codes = {{4, 3}, {0, 3}, {1, 3}, {5, 3}};
        else
            codes = {{4, 3}, {6, 3}, {1, 3}, {2, 3}, {5, 3}};
        EXPECT_EQ(gif_decode(lzw_gif(dir, name, codes), 32767, 64LL * 1024 * 1024), nullptr)
            << name;
    }

    std::string png = dir.path() + "/not_a_gif.png";
    write_png(png, 4, 4, {2, 8});
    EXPECT_EQ(gif_decode(png, 32767, 64LL * 1024 * 1024), nullptr);
    EXPECT_EQ(gif_decode(dir.path() + "/missing.gif", 32767, 64LL * 1024 * 1024), nullptr);
}
