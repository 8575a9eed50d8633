// Crafted picture files against the image loader: each is loaded in a child
// process whose address space is held to what the process already maps plus
// the working budget, so an allocation that the file talks the loader into
// ends the child instead of passing unnoticed. Every file is either refused
// or shown at the size expected; none ends the process.
#include "media/image.h"
#include "media/image_check.h"
#include "media/xpm.h"
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true; // the sanitizer reserves terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

namespace {

std::string hex(const char* text) {
    std::string out;
    for (std::size_t i = 0; text[i] && text[i + 1]; i += 2)
        out += char(std::stoi(std::string(text + i, 2), nullptr, 16));
    return out;
}

std::string be32(unsigned long v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string le16(unsigned v) {
    return {char(v), char(v >> 8)};
}
// Low half first. Bits above 32 fall away, so a negative height converted to unsigned long keeps
// its two's complement form: -2 becomes fe ff ff ff.
std::string le32(unsigned long v) {
    return le16(unsigned(v & 0xffff)) + le16(unsigned(v >> 16));
}

// The length is passed separately so that it may lie about the data. The checksum covers kind and
// data but not the length, so it still matches the bytes present.
std::string png_chunk(const std::string& kind, const std::string& data, unsigned long length) {
    std::string body = kind + data;
    unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return be32(length) + body + be32(crc);
}
std::string png_chunk(const std::string& kind, const std::string& data) {
    return png_chunk(kind, data, data.size());
}

const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// An 8 x 8 grey PNG with a text chunk before its picture data.
std::string png_with_text(unsigned long claimed, const std::string& text) {
    std::string ihdr = be32(8) + be32(8) + std::string("\x08\x00\x00\x00\x00", 5);
    // Eight rows of nine bytes: a filter byte, then one byte for each of the eight grey pixels.
    std::string rows(std::size_t(8) * 9, '\0');
    std::string idat(compressBound(uLong(rows.size())), '\0');
    // compress reads the room available from n and leaves the real size there; without the resize
    // below, the unused tail would go into the chunk.
    uLongf n = uLongf(idat.size());
    compress(reinterpret_cast<Bytef*>(idat.data()), &n, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    idat.resize(n);
    std::string head = PNG_SIGNATURE + png_chunk("IHDR", ihdr);
    if (claimed != text.size()) // the chunk claims more than the file holds
        return head + png_chunk("tEXt", text, claimed);
    return head + png_chunk("tEXt", text) + png_chunk("IDAT", idat) + png_chunk("IEND", "");
}

// A GIF of one frame: logical screen sw x sh, the frame fw x fh.
std::string gif(unsigned sw, unsigned sh, unsigned fw, unsigned fh) {
    // Screen and frame sizes are written independently of each other, and the picture data is the
    // same few bytes for any size, so a tiny file can announce a huge frame.
    return "GIF89a" + le16(sw) + le16(sh) + hex("800000000000ffffff") + "," + le16(0) + le16(0) +
           le16(fw) + le16(fh) + hex("0002024401003b");
}

// The LZW data of a w x h frame of a 4-colour GIF as sub-blocks: a clear
// code before each pixel (the table never grows, so every code has 3 bits),
// `clears` clear codes more after them, the end code, then `padding` zero
// bytes.
std::string gif_codes(unsigned w, unsigned h, long clears, long padding) {
    std::string data;
    unsigned long bits = 0;
    int count = 0;
    auto put = [&](unsigned code) {
        bits |= (unsigned long)code << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xff);
    };
    for (unsigned long i = 0; i < (unsigned long)w * h; ++i) {
        put(4);
        put(unsigned(i % 3));
    }
    for (long i = 0; i < clears; ++i)
        put(4);
    put(5);
    if (count > 0)
        data += char(bits & 0xff);
    data += std::string(std::size_t(padding), '\0');
    std::string blocks = "\x02";
    for (std::size_t at = 0; at < data.size(); at += 255) {
        std::string part = data.substr(at, 255);
        blocks += char(part.size()) + part;
    }
    return blocks + std::string(1, '\0');
}

// A GIF of w x h with a frame for each entry of `clears`: the whole screen,
// coded by gif_codes with that many clear codes more.
std::string gif_frames(unsigned w, unsigned h, const std::vector<long>& clears, long padding = 0) {
    std::string out = "GIF89a" + le16(w) + le16(h) + hex("810000000000ffffff00ff000000ff");
    for (long c : clears)
        out += "," + le16(0) + le16(0) + le16(w) + le16(h) + std::string(1, '\0') +
               gif_codes(w, h, c, padding);
    return out + ";";
}

// An icon file of one 32-bit icon whose own header says w x h.
std::string ico(unsigned long offset, long w, long h, unsigned long bytes) {
    // An honest call passes offset 22 and 64 bytes: the file header takes 6 and this entry 16,
    // then come 40 of inner header, 16 of pixels (2 x 2 x 4) and 8 of mask (two rows padded to 4).
    // The inner header counts the colour and mask rows together, hence h * 2. Other values of w
    // and h change only the claim, not the data.
    std::string entry = hex("0202000001002000") + le32(bytes) + le32(offset);
    std::string dib = le32(40) + le32((unsigned long)w) + le32((unsigned long)(h * 2)) + le16(1) +
                      le16(32) + std::string(24, '\0');
    std::string pixels(16, '\x7f'), mask(8, '\0');
    return hex("000001000100") + entry + dib + pixels + mask;
}

std::string bmp(unsigned long info_size, long w, long h) {
    // The info header is 40 bytes whatever info_size says, so picture data starts at 14 + 40 = 54.
    // A row of two 24-bit pixels is 6 bytes, padded to 8.
    std::string info = le32(info_size) + le32((unsigned long)w) + le32((unsigned long)h) + le16(1) +
                       le16(24) + std::string(24, '\0');
    std::string rows = std::string(8, '\x40') + std::string(8, '\xc0');
    return "BM" + le32(14 + 40 + rows.size()) + le32(0) + le32(54) + info + rows;
}

// values holds width, height, number of colours and characters per pixel. Two colour lines follow
// regardless of that number, and rows must bring its own quotes and commas.
std::string xpm(const char* values, const char* rows) {
    return std::string("/* XPM */\nstatic char *x[] = {\n\"") + values +
           "\",\n\"a c #ff0000\",\n\"b c None\",\n" + rows + "};\n";
}

// A JPEG whose frame header says w x h, without any picture data.
std::string jpeg_header(unsigned w, unsigned h) {
    // The frame header gives the height before the width, each high byte first: 300 x 200 is
    // written as 00 c8 01 2c.
    return hex("ffd8ffc00011") + "\x08" + std::string{char(h >> 8), char(h)} +
           std::string{char(w >> 8), char(w)} + hex("03012200021101031101ffd9");
}

// A w x h RGBA PNG, large but quick to write: the rows are mostly empty.
void write_wide_png(const std::string& path, int w, int h) {
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    // The first byte is the row's filter type, which is why pixel offsets start at 1. For 32767
    // columns a row is 131069 bytes, so rows go to deflate one at a time and the 268 MB of raw
    // picture never sit in memory together.
    std::string row(std::size_t(w) * 4 + 1, '\0');
    z_stream z{};
    deflateInit(&z, 1);
    std::string idat;
    std::string out(1 << 16, '\0');
    // One turn more than there are rows: the last adds no input and has Z_FINISH flush what
    // deflate still holds.
    for (int y = 0; y <= h; ++y) {
        if (y < h) {
            row[1 + std::size_t(y % w) * 4] = char(200); // one red pixel a row
            z.next_in = reinterpret_cast<Bytef*>(row.data());
            z.avail_in = uInt(row.size());
        }
        // A full output buffer means deflate may have more to give, so it is called until room is
        // left over. By then the row has been consumed and may be changed for the next turn.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, y < h ? Z_NO_FLUSH : Z_FINISH);
            idat.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (y < h)
            row[1 + std::size_t(y % w) * 4] = 0;
    }
    deflateEnd(&z);
    write_bytes(path, PNG_SIGNATURE + png_chunk("IHDR", ihdr) + png_chunk("IDAT", idat) +
                          png_chunk("IEND", ""));
}

// The kernel gives VmSize in kB. std::stoll skips the blanks after the colon and stops at the
// unit. Without such a line the result is 0.
long long mapped_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoll(line.substr(7)) * 1024;
    return 0;
}

// Loads the file in a child under the address-space limit. 0: refused;
// 1: shown at w x h; 2: shown at another size; -1: the child died.
int load_in_child(const std::string& path, int view_w, int view_h, int w, int h) {
    // A limit set in the test process itself would stay for the later cases and bind the test
    // runner too; in a fork it ends with the child.
    pid_t pid = fork();
    if (pid == 0) {
        // The mapping is measured in the child after the fork, so memory that earlier cases left
        // mapped counts as the base and not against the budget.
        if (!sanitized) {
            // What is mapped now, the budget, what is shown and room for the
            // loader modules and their libraries.
            rlim_t limit = rlim_t(mapped_bytes() + IMAGE_WORK_MAX + 1024LL * 768 * 4 + (48 << 20));
            rlimit rl{limit, limit};
            setrlimit(RLIMIT_AS, &rl);
        }
        GdkPixbuf* p = image_pixbuf_load(path, view_w, view_h);
        int code = !p ? 0 : gdk_pixbuf_get_width(p) == w && gdk_pixbuf_get_height(p) == h ? 1 : 2;
        // _exit skips the exit handlers and the flush of stdio buffers copied from the parent,
        // which would otherwise run or be printed twice.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The codes 0 to 2 pass through; death by a signal, as from an abort on a failed allocation,
    // gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ImageLoad, CraftedFilesAreRefusedOrShownWithoutExhaustingMemory) {
    TempDir dir("ombrix-media-");
    std::string good_png = dir.file("good.png");
    write_png(good_png, 40, 30, {6, 8});
    std::string good_jpeg = dir.file("good.jpg");
    write_jpeg(good_jpeg, 40, 30, {});
    std::string progressive = dir.file("progressive.jpg");
    write_jpeg(progressive, 1500, 1000, {true});
    std::string wide = dir.file("wide.png");
    write_wide_png(wide, 32767, 2048);

    enum Expect { Refused = 0, Shown = 1 };
    struct Case {
        const char* name;
        std::function<std::string()> bytes; // or empty: the file is made above
        std::string path;
        int view_w, view_h; // 0: the whole picture, as for skin and thumbnails
        Expect expect;
        int w, h;
    } cases[] = {
        {"GIF whose one frame is 21855 x 14420 (35 bytes)",
         [] {
             return hex("47494638396120001500800000000000ffffff2c000000005f5554380002024401003b");
         },
         "", 1024, 768, Refused, 0, 0},
        {"GIF of 32 x 21 with a 1 x 1 frame", [] { return gif(32, 21, 1, 1); }, "", 1024, 768,
         Shown, 32, 21},
        {"GIF whose logical screen is 8000 x 8000 as a slide", [] { return gif(8000, 8000, 1, 1); },
         "", 1024, 768, Refused, 0, 0},
        {"GIF cut inside its frame", [] { return gif(32, 21, 1, 1).substr(0, 30); }, "", 1024, 768,
         Refused, 0, 0},
        // A frame's data is bounded by what its pixels can need (3 bytes a
        // pixel): past it a stream only repeats clear codes, as a 210 MB
        // file of 64 x 48 does; here 15 kB show the same.
        {"GIF of 64 x 48 whose data floods clear codes", [] { return gif_frames(64, 48, {40000}); },
         "", 1024, 768, Refused, 0, 0},
        {"GIF of 64 x 48 in the same codes without the flood",
         [] { return gif_frames(64, 48, {0}); }, "", 1024, 768, Shown, 64, 48},
        {"animation whose second frame floods clear codes",
         [] {
             return gif_frames(64, 48, {0, 40000});
         },
         "", 0, 0, Refused, 0, 0},
        {"animation of two frames",
         [] {
             return gif_frames(64, 48, {0, 100});
         },
         "", 0, 0, Shown, 64, 48},
        {"PNG whose text chunk claims 1.5 GiB (73 bytes)",
         [] { return png_with_text(0x60000000, std::string("Comment\0x", 9)); }, "", 1024, 768,
         Refused, 0, 0},
        {"PNG with a real 4 MB text chunk",
         [] {
             std::string text = "Comment" + std::string(1, '\0') + std::string(4 << 20, 'a');
             return png_with_text(text.size(), text);
         },
         "", 0, 0, Shown, 8, 8},
        {"PNG header of 40000 x 10",
         [] {
             return PNG_SIGNATURE + png_chunk("IHDR", be32(40000) + be32(10) +
                                                          std::string("\x08\x02\x00\x00\x00", 5));
         },
         "", 1024, 768, Refused, 0, 0},
        {"PNG of 32767 x 2048 RGBA as a slide", nullptr, wide, 1024, 768, Shown, 1024, 768},
        {"PNG header of 32767 x 2049 (over 64 megapixels)",
         [] {
             return PNG_SIGNATURE + png_chunk("IHDR", be32(32767) + be32(2049) +
                                                          std::string("\x08\x06\x00\x00\x00", 5));
         },
         "", 1024, 768, Refused, 0, 0},
        {"PNG", nullptr, good_png, 0, 0, Shown, 40, 30},
        {"PNG cut in half",
         [&] {
             std::string b = read_bytes(good_png);
             return b.substr(0, b.size() / 2);
         },
         "", 0, 0, Refused, 0, 0},
        {"JPEG", nullptr, good_jpeg, 0, 0, Shown, 40, 30},
        {"JPEG whose frame header says 65000 x 65000", [] { return jpeg_header(65000, 65000); }, "",
         1024, 768, Refused, 0, 0},
        {"JPEG whose frame header says 30000 x 2000, without data",
         [] { return jpeg_header(30000, 2000); }, "", 1024, 768, Refused, 0, 0},
        {"progressive JPEG as a slide", nullptr, progressive, 1024, 768, Shown, 1024, 768},
        {"progressive JPEG cut in half",
         [&] {
             std::string b = read_bytes(progressive);
             return b.substr(0, b.size() / 2);
         },
         "", 1024, 768, Shown, 1024, 768},
        {"JPEG cut in its headers", [&] { return read_bytes(good_jpeg).substr(0, 100); }, "", 0, 0,
         Refused, 0, 0},
        {"icon whose picture lies 1.2 GB into the file", [] { return ico(0x48000000, 2, 2, 64); },
         "", 0, 0, Refused, 0, 0},
        {"icon whose own header says 30000 x 30000", [] { return ico(22, 30000, 30000, 64); }, "",
         0, 0, Refused, 0, 0},
        {"icon of 2 x 2", [] { return ico(22, 2, 2, 64); }, "", 0, 0, Shown, 2, 2},
        {"XPM that says 32767 x 32767", [] { return xpm("32767 32767 2 1", "\"ab\"\n"); }, "", 0, 0,
         Refused, 0, 0},
        {"XPM that says 100000 colours", [] { return xpm("2 2 100000 1", "\"ab\",\n\"ba\"\n"); },
         "", 0, 0, Refused, 0, 0},
        {"XPM of 4 x 2", [] { return xpm("4 2 2 1", "\"abab\",\n\"baba\"\n"); }, "", 0, 0, Shown, 4,
         2},
        {"BMP whose header claims 2 GB", [] { return bmp(0x7ffffff0, 2, 2); }, "", 0, 0, Refused, 0,
         0},
        {"BMP that says 20000 x 20000", [] { return bmp(40, 20000, 20000); }, "", 1024, 768,
         Refused, 0, 0},
        {"BMP of 2 x 2", [] { return bmp(40, 2, 2); }, "", 0, 0, Shown, 2, 2},
        {"PNM that says 30000 x 30000",
         [] { return std::string("P6\n30000 30000\n255\n") + std::string(12, 'x'); }, "", 1024, 768,
         Refused, 0, 0},
        {"PNM of 2 x 2",
         [] { return std::string("P6\n# made here\n2 2\n255\n") + std::string(12, 'x'); }, "", 0, 0,
         Shown, 2, 2},
        {"TIFF (not read here)",
         [] { return std::string("II*\0\x08\0\0\0", 8) + std::string(64, '\0'); }, "", 0, 0,
         Refused, 0, 0},
        {"an empty file", [] { return std::string(); }, "", 0, 0, Refused, 0, 0},
        {"text", [] { return std::string("not a picture at all\n"); }, "", 0, 0, Refused, 0, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string path = c.path;
        if (c.bytes) {
            path = dir.file("crafted" + std::to_string(i++));
            write_bytes(path, c.bytes());
        }
        EXPECT_EQ(load_in_child(path, c.view_w, c.view_h, c.w, c.h), int(c.expect)) << c.name;
    }
    EXPECT_EQ(load_in_child(dir.path(), 0, 0, 0, 0), 0) << "a directory";
    EXPECT_EQ(load_in_child(dir.file("missing.png"), 0, 0, 0, 0), 0) << "a missing file";
}

TEST(ImageLoad, ShowsTheCentreOfALargePictureAndTheWholeOfASmallOne) {
    TempDir dir("ombrix-media-");
    std::string path = dir.file("photo.png");
    write_png(path, 1301, 997, {2, 8});
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    ASSERT_NE(whole, nullptr);
    struct Case {
        int view_w, view_h, x, y, w, h;
    } cases[] = {
        {1024, 768, 138, 114, 1024, 768}, // centred as the picture widget draws it
        {2000, 768, 0, 114, 1301, 768},   // cut in height only
        {2000, 2000, 0, 0, 1301, 997},    // smaller than the view
        {0, 0, 0, 0, 1301, 997},          // no view
    };
    for (const Case& c : cases) {
        GdkPixbuf* shown = image_pixbuf_load(path, c.view_w, c.view_h);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(region_difference(shown, whole, c.x, c.y, c.w, c.h), 0)
            << c.view_w << "x" << c.view_h;
        g_object_unref(shown);
    }
    g_object_unref(whole);
}

TEST(ImageCheck, ReadsTheSizeEveryFormatDecodesTo) {
    TempDir dir("ombrix-media-");
    struct Case {
        std::string bytes;
        ImageFormat format;
        int w, h;
    } cases[] = {
        {gif(32, 21, 1, 1), ImageFormat::Gif, 32, 21},
        {gif(32, 21, 21855, 14420), ImageFormat::Gif, 21855, 14420},
        {jpeg_header(300, 200), ImageFormat::Jpeg, 300, 200},
        {ico(22, 2, 2, 64), ImageFormat::Ico, 2, 2},
        {bmp(40, 2, -2), ImageFormat::Bmp, 2, 2},
        {xpm("4 2 2 1", "\"abab\",\n\"baba\"\n"), ImageFormat::Xpm, 4, 2},
        {"P5 3\n4 255\n" + std::string(12, 'x'), ImageFormat::Pnm, 3, 4},
    };
    for (const Case& c : cases) {
        write_bytes(dir.file("f"), c.bytes);
        ImageFacts facts;
        ASSERT_TRUE(image_check(dir.file("f"), facts)) << image_format_name(c.format);
        EXPECT_EQ(facts.format, c.format);
        EXPECT_EQ(facts.width, c.w) << image_format_name(c.format);
        EXPECT_EQ(facts.height, c.h) << image_format_name(c.format);
    }
}

TEST(XpmIcon, OnlyAnXpmWithinTheLimitsIsHandedToTheToolkit) {
    TempDir dir("ombrix-media-");
    struct Case {
        const char* name;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"an icon of 4 x 2", xpm("4 2 2 1", "\"abab\",\n\"baba\"\n"), true},
        {"an XPM that says 32767 x 32767", xpm("32767 32767 2 1", "\"ab\"\n"), false},
        {"an XPM that says 40000 x 1", xpm("40000 1 2 1", std::string(40002, 'a').c_str()), false},
        {"a GIF bomb named icon.xpm",
         hex("47494638396120001500800000000000ffffff2c000000005f5554380002024401003b"), false},
        {"a PNG named icon.xpm", read_bytes(OMBRIX_SOURCE_DIR "/docs/main-screen.png"), false},
    };
    for (const Case& c : cases) {
        write_bytes(dir.file("icon.xpm"), c.bytes);
        EXPECT_EQ(xpm_file_fits(dir.file("icon.xpm").c_str()), c.fits) << c.name;
    }
    EXPECT_FALSE(xpm_file_fits(dir.file("missing.xpm").c_str()));
}

TEST(ImageLoad, EveryPictureOfTheDemoSkinAsAWholeDecodeGivesIt) {
    std::string dir = OMBRIX_SOURCE_DIR "/sim/skin/gif";
    GDir* d = g_dir_open(dir.c_str(), 0, nullptr);
    ASSERT_NE(d, nullptr);
    int pictures = 0;
    // There is no filter on names, so a file in the directory that either loader cannot read fails
    // the test. The name belongs to the GDir and is used before the next read.
    while (const char* name = g_dir_read_name(d)) {
        std::string path = dir + "/" + name;
        GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        ASSERT_NE(whole, nullptr) << name;
        GdkPixbuf* loaded = image_pixbuf_load(path);
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_EQ(max_difference(loaded, whole), 0) << name;
        g_object_unref(loaded);
        g_object_unref(whole);
        ++pictures;
    }
    g_dir_close(d);
    // Guards against a pass on an empty or nearly empty directory, where the loop would compare
    // little or nothing.
    EXPECT_GT(pictures, 10);
}

TEST(ImageCheck, BoundsTheDataOfAGifFrameByItsPixels) {
    TempDir dir("ombrix-media-");
    // gif_codes' data for 64 x 48: 2304 bytes of codes, the end code's byte.
    const long codes = (64L * 48 * 6 + 3 + 7) / 8;
    const long most = long(gif_frame_data_max(64L * 48));
    ImageFacts facts;
    write_bytes(dir.file("f"), gif_frames(64, 48, {0}, most - codes));
    EXPECT_TRUE(image_check(dir.file("f"), facts)) << "at the bound";
    EXPECT_EQ(facts.decode_bytes, 64LL * 48 * 8 + (long long)read_bytes(dir.file("f")).size());
    write_bytes(dir.file("f"), gif_frames(64, 48, {0}, most - codes + 1));
    EXPECT_FALSE(image_check(dir.file("f"), facts)) << "a byte past it";
    std::string long_frame = gif_frames(64, 48, {0}, most - codes + 2000);
    write_bytes(dir.file("f"), long_frame.substr(0, long_frame.size() - 1000));
    EXPECT_FALSE(image_check(dir.file("f"), facts)) << "past it, cut short";
    // The flood of the crafted table is a valid stream, only a long one.
    write_bytes(dir.file("flood.gif"), gif_frames(64, 48, {40000}));
    GdkPixbuf* flood = gdk_pixbuf_new_from_file(dir.file("flood.gif").c_str(), nullptr);
    ASSERT_NE(flood, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(flood), 64);
    g_object_unref(flood);
    EXPECT_FALSE(image_check(dir.file("flood.gif"), facts));
}
