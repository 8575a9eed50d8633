// The decoders that write rows straight into upload bands give, for every
// layout and region, the pixels of gdk-pixbuf's whole decode there as 32-bit
// 0x00RRGGBB (alpha left out), a band at a time; they refuse what the region
// decoders refuse. The structure check of a file's first bytes, where it
// succeeds, says what the check of the whole file says.
#include "media/image_check.h"
#include "media/jpeg_region.h"
#include "media/png_region.h"
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Region {
    int x, y, w, h;
};

// The whole picture, the centre a 1024 x 768 view shows, corners, strips.
std::vector<Region> regions(int w, int h) {
    // Nothing is clamped here, unlike in test_regions, so a picture must be large enough for the
    // strips: 40 x 30, the smallest one used, gives {13, 0, 7, 30}, {0, 15, 40, 3} and {9, 7, 20,
    // 15}, all inside it.
    std::vector<Region> out = {{0, 0, w, h},
                               {w - 1, h - 1, 1, 1},
                               {w / 3, 0, 7, h},
                               {0, h / 2, w, 3},
                               {w / 5 + 1, h / 7 + 3, w / 2, h / 2}};
    // Both sides must be larger, or an offset would be negative. A 1203 x 805 picture gives the
    // view at (89, 18), away from block and band boundaries.
    if (w > 1024 && h > 768)
        out.push_back({(w - 1024) / 2, (h - 768) / 2, 1024, 768});
    return out;
}

// Bands of 5 rows in two buffers taking turns, as the upload has them,
// gathered into one picture of 32-bit pixels.
struct Gathered {
    // rows_put is one past the last row delivered, so it is also the row at which the next band
    // has to start.
    int w = 0, rows_put = 0;
    // Set by a gap, a repeat or a band out of order as well as by a true overlap, and it stays
    // set.
    bool overlap = false;
    std::vector<std::uint32_t> pixels;
    // Room for 5 rows of 8192 bytes. A row takes width * 4 + 12 bytes, so regions up to 2045
    // pixels wide fit.
    unsigned char buffers[2][5 * 4 * 2048] = {};
    int current = 0;

    // The returned callback holds `this`, so the object must stay in place and outlive the decode.
    // The call sizes the picture but does not reset rows_put or overlap: each checked decode needs
    // a fresh object.
    PixelRows rows(int width, int height) {
        w = width;
        // The filler makes a pixel that was never delivered show up as a difference, unless the
        // true colour happens to be 0xadbeef.
        pixels.assign(std::size_t(width) * std::size_t(height), 0xdeadbeef);
        // The 12 spare bytes after each row catch a decoder that packs rows by width instead of
        // using the stride: from the second row of a band on, its pixels would land in the wrong
        // place.
        return {buffers[0], std::size_t(width) * 4 + 12, 5, [this](int y, int n) {
                    // With 5-row bands the starts have to be 0, 5, 10 and so on; a second band
                    // starting at 4 or at 6 sets the flag.
                    overlap = overlap || y != rows_put;
                    for (int r = 0; r < n; ++r)
                        std::memcpy(&pixels[std::size_t(y + r) * std::size_t(w)],
                                    buffers[current] + std::size_t(r) * (std::size_t(w) * 4 + 12),
                                    std::size_t(w) * 4);
                    rows_put = y + n;
                    // The swap comes after the copy, which reads the buffer just filled. A decoder
                    // that ignores the returned pointer and goes on writing to the first buffer
                    // has stale bytes gathered for its second band.
                    current ^= 1;
                    return buffers[current];
                }};
    }
};

// The gathered pixels against the region of gdk-pixbuf's whole decode.
long differing(const Gathered& g, GdkPixbuf* whole, const Region& r) {
    long n = 0;
    int channels = gdk_pixbuf_get_n_channels(whole), stride = gdk_pixbuf_get_rowstride(whole);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            // The offset goes by rowstride, because gdk-pixbuf may pad its rows, and by the
            // channel count, which is 3 or 4 depending on alpha.
            const guchar* p = gdk_pixbuf_get_pixels(whole) + std::size_t(r.y + y) * stride +
                              std::size_t(r.x + x) * channels;
            // Bytes 0x12, 0x34, 0x56 become 0x123456. A fourth channel, if there is one, is not
            // looked at.
            std::uint32_t want = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            // The mask drops the top byte, about which the decoders promise nothing; the
            // comparison then adds 0 or 1.
            n += (g.pixels[std::size_t(y) * std::size_t(r.w) + std::size_t(x)] & 0xffffff) != want;
        }
    return n;
}

std::string bytes_of(const std::string& path) {
    return read_bytes(path);
}

using BandDecoder = std::function<bool(const std::string& path, const Region&, const PixelRows&)>;

bool jpeg_from_bytes(const std::string& path, const Region& r, const PixelRows& out) {
    std::string b = bytes_of(path);
    return jpeg_decode_pixels(reinterpret_cast<const unsigned char*>(b.data()), b.size(), r.x, r.y,
                              r.w, r.h, out);
}

bool jpeg_from_file(const std::string& path, const Region& r, const PixelRows& out) {
    return jpeg_region_pixels(path, r.x, r.y, r.w, r.h, out);
}

// The first `head` bytes given, the rest read from the file.
bool png_from_head(const std::string& path, const Region& r, const PixelRows& out,
                   std::size_t head) {
    std::string b = bytes_of(path);
    // A head larger than the file shrinks to the file's size, so 1 << 30 means that everything is
    // given and the descriptor has nothing left to read.
    head = std::min(head, b.size());
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The descriptor has to stand just behind the bytes already given, since the decoder takes the
    // rest of the stream from there.
    if (fd < 0 || lseek(fd, off_t(head), SEEK_SET) != off_t(head))
        return false;
    bool ok = png_decode_pixels(fd, reinterpret_cast<const unsigned char*>(b.data()), head, r.x,
                                r.y, r.w, r.h, out);
    close(fd);
    return ok;
}

void expect_identical(const std::string& path, const BandDecoder& decode, const std::string& what) {
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    // A failed ASSERT leaves only this function; the calling test goes on with its next layout.
    ASSERT_NE(whole, nullptr) << what;
    for (const Region& r : regions(gdk_pixbuf_get_width(whole), gdk_pixbuf_get_height(whole))) {
        SCOPED_TRACE(what + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                     std::to_string(r.w) + "x" + std::to_string(r.h));
        // On the heap because the two buffers alone take 80 kB, and new for each region so that
        // rows_put starts at 0.
        auto g = std::make_unique<Gathered>();
        ASSERT_TRUE(decode(path, r, g->rows(r.w, r.h)));
        EXPECT_FALSE(g->overlap);
        // Together with the overlap check this shows that the bands covered rows 0 to r.h - 1 in
        // order and without a gap.
        EXPECT_EQ(g->rows_put, r.h);
        EXPECT_EQ(differing(*g, whole, r), 0);
    }
    g_object_unref(whole);
}

} // namespace

// The sizes are mostly no multiple of a JPEG block, so the right and bottom blocks are only partly
// used: 1203 is 75 * 16 + 3. The two pictures above 1024 x 768 also bring in the centre region.
TEST(Bands, JpegOfEveryLayoutGivesTheWholeDecodesPixels) {
    TempDir dir("ombrix-media-");
    struct Case {
        const char* name;
        int w, h;
        JpegOptions options;
    } cases[] = {
        {"4:2:0", 1203, 805, {}},
        {"4:2:2 with restart markers", 333, 201, {false, false, 2, 1, 3}},
        {"4:4:4", 97, 61, {false, false, 1, 1}},
        {"grey", 301, 203, {false, true}},
        {"progressive 4:2:0", 1100, 790, {true}},
        {"progressive grey", 129, 77, {true, true}},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(std::string(c.name) + ".jpg");
        write_jpeg(path, c.w, c.h, c.options);
        expect_identical(path, jpeg_from_bytes, std::string(c.name) + " from its bytes");
        expect_identical(path, jpeg_from_file, std::string(c.name) + " from its file");
    }
}

TEST(Bands, PngOfEveryLayoutGivesTheWholeDecodesPixels) {
    TempDir dir("ombrix-media-");
    struct Case {
        const char* name;
        int w, h;
        // The first two numbers are PNG's colour type and bit depth, then come interlacing and
        // transparency. The 2-bit grey rows of 71 pixels take 142 bits, so each one ends inside a
        // byte.
        PngOptions options;
    } cases[] = {
        {"RGB", 1100, 790, {2, 8}},
        {"RGBA", 300, 257, {6, 8}},
        {"16-bit RGBA", 65, 33, {6, 16}},
        {"palette with transparency", 70, 45, {3, 8, false, true}},
        {"2-bit grey", 71, 29, {0, 2}},
        {"grey with alpha", 50, 40, {4, 8}},
        {"RGB with a transparency key", 40, 30, {2, 8, false, true}},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(std::string(c.name) + ".png");
        write_png(path, c.w, c.h, c.options);
        // The first bytes given are the signature only, a part of the
        // picture data, or the whole file.
        for (std::size_t head : {std::size_t(8), std::size_t(1000), std::size_t(1) << 30})
            expect_identical(
                path,
                [head](const std::string& p, const Region& r, const PixelRows& out) {
                    return png_from_head(p, r, out, head);
                },
                std::string(c.name) + ", first " + std::to_string(head) + " bytes given");
    }
}

TEST(Bands, RefuseWhatTheRegionDecodersRefuse) {
    TempDir dir("ombrix-media-");
    std::string png = dir.file("good.png"), jpeg = dir.file("good.jpg"),
                interlaced = dir.file("interlaced.png");
    write_png(png, 40, 30, {6, 8});
    write_png(interlaced, 40, 30, {2, 8, true});
    write_jpeg(jpeg, 40, 30, {});
    std::string png_bytes = read_bytes(png), jpeg_bytes = read_bytes(jpeg);
    // The two regions outside the picture miss by a single pixel: 30 + 11 is 41 of 40 columns, 25
    // + 6 is 31 of 30 rows.
    struct Case {
        const char* name;
        // The damaged byte 29 is the first of the header chunk's checksum: 8 bytes of signature, 4
        // of length, 4 of type and 13 of header data come before it. The header values themselves
        // stay valid.
        std::string bytes;
        bool jpeg;
        Region region;
    } cases[] = {
        {"PNG cut in half", png_bytes.substr(0, png_bytes.size() / 2), false, {0, 0, 40, 30}},
        {"PNG with a damaged checksum",
         png_bytes.substr(0, 29) + char(png_bytes[29] ^ 1) + png_bytes.substr(30),
         false,
         {0, 0, 40, 30}},
        {"PNG region outside the picture", png_bytes, false, {30, 0, 11, 30}},
        {"interlaced PNG", read_bytes(interlaced), false, {0, 0, 40, 30}},
        {"JPEG cut in its headers", jpeg_bytes.substr(0, 100), true, {0, 0, 40, 30}},
        {"JPEG region outside the picture", jpeg_bytes, true, {0, 25, 40, 6}},
        {"text as a JPEG", "not a picture at all\n", true, {0, 0, 1, 1}},
        {"empty", "", false, {0, 0, 1, 1}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("crafted" + std::to_string(i++));
        write_bytes(path, c.bytes);
        auto g = std::make_unique<Gathered>();
        PixelRows rows = g->rows(c.region.w, c.region.h);
        // For the empty file the 8 bytes of head shrink to 0, so the decoder gets nothing from
        // memory or from the descriptor.
        EXPECT_FALSE(c.jpeg ? jpeg_from_bytes(path, c.region, rows)
                            : png_from_head(path, c.region, rows, 8));
        if (c.jpeg) {
            EXPECT_FALSE(jpeg_from_file(path, c.region, rows));
        }
    }
}

TEST(ImageCheck, FirstBytesSayWhatTheWholeFileSays) {
    TempDir dir("ombrix-media-");
    std::string jpeg = dir.file("a.jpg"), progressive = dir.file("p.jpg"), png = dir.file("a.png");
    write_jpeg(jpeg, 640, 480, {});
    write_jpeg(progressive, 320, 200, {true});
    write_png(png, 300, 200, {2, 8});
    // A JPEG whose frame header comes after 128 kB of application data.
    std::string b = read_bytes(jpeg);
    // Two application segments of the largest size, then the file as it was.
    std::string segment = std::string("\xff\xe1\xff\xff", 4) + std::string(0xfffd, 'x');
    // The segments go behind the two-byte start marker, which must stay first. Each is 65537 bytes
    // long, as its length field of 0xffff counts itself but not the marker, so the frame header
    // lies beyond byte 131076.
    std::string late = b.substr(0, 2) + segment + segment + b.substr(2);
    std::string late_path = dir.file("late.jpg");
    write_bytes(late_path, late);
    for (const std::string& path : {jpeg, progressive, png, late_path}) {
        SCOPED_TRACE(path);
        ImageFacts whole;
        ASSERT_TRUE(image_check(path, whole));
        std::string bytes = read_bytes(path);
        for (std::size_t n : {std::size_t(8), std::size_t(64), std::size_t(65536), bytes.size()}) {
            ImageFacts head;
            n = std::min(n, bytes.size());
            // The check gets both the bytes at hand and the length of the whole file, so it can
            // tell a prefix from a file that was cut short.
            if (!image_check(reinterpret_cast<const unsigned char*>(bytes.data()), n,
                             (long long)bytes.size(), head))
                continue; // the structure lies further on: the caller reads the file
            EXPECT_EQ(head.format, whole.format) << n;
            EXPECT_EQ(head.width, whole.width) << n;
            EXPECT_EQ(head.height, whole.height) << n;
            EXPECT_EQ(head.decode_bytes, whole.decode_bytes) << n;
            EXPECT_EQ(head.progressive, whole.progressive) << n;
        }
    }
    ImageFacts facts;
    // The loop above only compares the two checks with each other; these lines pin the flag
    // itself, which both could otherwise get wrong alike.
    ASSERT_TRUE(image_check(progressive, facts));
    EXPECT_TRUE(facts.progressive);
    ASSERT_TRUE(image_check(jpeg, facts));
    EXPECT_FALSE(facts.progressive);
    // The late frame header is not in the first 64 kB, but in the file.
    std::string bytes = read_bytes(late_path);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_FALSE(image_check(data, 65536, (long long)bytes.size(), facts));
    EXPECT_TRUE(image_check(data, bytes.size(), (long long)bytes.size(), facts));
    EXPECT_EQ(facts.width, 640);
}

TEST(ImageCheck, AJpegsFirstBytesLeaveItsScansUnsettled) {
    // The check walks every scan of a JPEG: its first 64 kB, which hold only
    // some of them, never pass it, and the band decoder's own guard refuses
    // what the whole file's check refuses.
    TempDir dir("ombrix-media-");
    std::string path = dir.file("scans.jpg");
    // The limit itself must pass and one scan more must fail, which fixes the boundary exactly.
    for (int count : {JPEG_SCANS_MAX, JPEG_SCANS_MAX + 1}) {
        SCOPED_TRACE(count);
        write_jpeg_of_long_scans(path, count);
        std::string bytes = read_bytes(path);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto size = (long long)bytes.size();
        ASSERT_GT(jpeg_scan_offset(bytes, count), 65536) << "the last scan past the first 64 kB";
        // No scan after the last one: the file holds exactly `count` scans, so the outcome below
        // hangs on the limit alone.
        ASSERT_EQ(jpeg_scan_offset(bytes, count + 1), -1);
        const bool within = count <= JPEG_SCANS_MAX;
        ImageFacts facts;
        // Refused for both counts, even the permitted one, because scans beyond the prefix cannot
        // be counted yet.
        EXPECT_FALSE(image_check(data, 65536, size, facts));
        EXPECT_EQ(image_check(data, bytes.size(), size, facts), within);
        EXPECT_EQ(image_check(path, facts), within);
        auto g = std::make_unique<Gathered>();
        // Called without image_check before it, so the verdict comes from the decoder's own guard.
        EXPECT_EQ(jpeg_decode_pixels(data, bytes.size(), 0, 0, 1024, 768, g->rows(1024, 768)),
                  within);
        g = std::make_unique<Gathered>();
        EXPECT_EQ(jpeg_region_pixels(path, 0, 0, 1024, 768, g->rows(1024, 768)), within);
    }
    // A refinement scan again, in a picture the band decoder decodes whole.
    write_jpeg(path, 300, 200, {true});
    std::string bytes = read_bytes(path);
    auto g = std::make_unique<Gathered>();
    // The unchanged file must decode first; only then can the refusal below be put down to the
    // repeated scan.
    EXPECT_TRUE(jpeg_decode_pixels(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), 0, 0, 300, 200, g->rows(300, 200)));
    bytes = repeat_last_scan(bytes, 3);
    g = std::make_unique<Gathered>();
    EXPECT_FALSE(jpeg_decode_pixels(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size(), 0, 0, 300, 200, g->rows(300, 200)));
}
