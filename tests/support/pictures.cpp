/*
 * Makes the picture files that decoder tests read. write_jpeg and write_png take their samples
 * from test_pattern, so a test can recompute what was put in. For progressive JPEGs,
 * scans_of_one_component and refined_scans build lists of JpegScan, which scan_script turns into
 * libjpeg's form for write_jpeg or rewrite_jpeg. repeat_last_scan, jpeg_scan_offset and png_header
 * work on bytes alone, without a picture library. A file that cannot be opened in the JPEG and PNG
 * writers ends that function through ASSERT_NE, but not the calling test body.
 */
#include "tests/support/pictures.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

int test_pattern(int x, int y, int c, int w, int h) {
    switch (c) {
    case 0:
        // Stays below 255 inside the picture: with w = 100 the last column, 99, gives 252.
        return x * 255 / w;
    case 1:
        return y * 255 / h;
    case 2:
        // A checkerboard of cells 7 wide and 5 high, for hard edges: (7, 0) gives 220, (7, 5)
        // gives 30.
        return ((x / 7) ^ (y / 5)) & 1 ? 220 : 30;
    default:
        // Also serves as the fourth component of a CMYK JPEG.
        return (x * 3 + y * 5) & 0xff; // alpha
    }
}

namespace {

// The scans in libjpeg's form, for a compression's scan_info.
std::vector<jpeg_scan_info> scan_script(const std::vector<JpegScan>& scans) {
    std::vector<jpeg_scan_info> script;
    for (const JpegScan& s : scans) {
        jpeg_scan_info i{};
        // libjpeg's component_index has room for four entries, so a scan may name at most four
        // components.
        i.comps_in_scan = int(s.components.size());
        for (std::size_t k = 0; k < s.components.size(); ++k)
            i.component_index[k] = s.components[k];
        i.Ss = s.ss;
        i.Se = s.se;
        i.Ah = s.ah;
        i.Al = s.al;
        script.push_back(i);
    }
    return script;
}

} // namespace

void write_jpeg(const std::string& path, int w, int h, const JpegOptions& o) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // Set before jpeg_create_compress, which can already report errors. The standard manager
    // prints a fatal error and exits the process, so the calls below have no results to check.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = o.grey ? 1 : o.cmyk ? 4 : 3;
    c.in_color_space = o.grey ? JCS_GRAYSCALE : o.cmyk ? JCS_CMYK : JCS_RGB;
    // Reads the colour space and component count set above, and resets quality, sampling and
    // scans, so those are set after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (!o.grey) {
        // Only the first component's factors change; the others keep 1 x 1 from the defaults. With
        // 2 x 2 they are therefore stored at half the width and height.
        c.comp_info[0].h_samp_factor = o.h_sampling;
        c.comp_info[0].v_samp_factor = o.v_sampling;
    }
    std::vector<jpeg_scan_info> script = scan_script(o.scans);
    if (o.progressive && script.empty())
        jpeg_simple_progression(&c);
    if (o.progressive && !script.empty()) {
        // libjpeg keeps just the pointer, so script must live until jpeg_finish_compress returns.
        c.scan_info = script.data();
        c.num_scans = int(script.size());
    }
    c.optimize_coding = o.optimize ? TRUE : FALSE;
    c.restart_interval = unsigned(o.restart_interval);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * c.input_components);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < c.input_components; ++k)
                row[std::size_t(x) * c.input_components + k] = JSAMPLE(test_pattern(x, y, k, w, h));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

void rewrite_jpeg(const std::string& path, const std::vector<JpegScan>& scans,
                  const CoefficientEdit& edit) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    jpeg_decompress_struct src{};
    jpeg_compress_struct dst{};
    jpeg_error_mgr err{};
    // One error manager serves both structures.
    src.err = dst.err = jpeg_std_error(&err);
    jpeg_create_decompress(&src);
    jpeg_create_compress(&dst);
    jpeg_stdio_src(&src, in);
    jpeg_read_header(&src, TRUE);
    // Reads the quantized coefficients without decoding to pixels, so blocks that edit leaves
    // alone keep their exact values. The arrays belong to src.
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&src);
    for (int c = 0; c < src.num_components; ++c) {
        const jpeg_component_info& info = src.comp_info[c];
        for (JDIMENSION by = 0; by < info.height_in_blocks; ++by) {
            // Fetches one row of blocks, hence row[0] below. TRUE asks for write access, so that
            // libjpeg keeps the edits even if it swaps the array out.
            JBLOCKARRAY row = src.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&src),
                                                          arrays[c], by, 1, TRUE);
            for (JDIMENSION bx = 0; bx < info.width_in_blocks; ++bx)
                edit(c, int(bx), int(by), row[0][bx]);
        }
    }
    // Copies size, sampling and quantization tables, but also resets dst to the defaults, so the
    // scan script has to be set afterwards.
    jpeg_copy_critical_parameters(&src, &dst);
    std::vector<jpeg_scan_info> script = scan_script(scans);
    dst.scan_info = script.data();
    dst.num_scans = int(script.size());
    // Written beside the original, which is still open as the source, then renamed over it once
    // both streams are closed.
    std::string out_path = path + ".new";
    std::FILE* out = std::fopen(out_path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_stdio_dest(&dst, out);
    jpeg_write_coefficients(&dst, arrays);
    // The blocks are actually written here, out of src's arrays, so src must not be finished or
    // destroyed earlier.
    jpeg_finish_compress(&dst);
    jpeg_destroy_compress(&dst);
    jpeg_finish_decompress(&src);
    jpeg_destroy_decompress(&src);
    std::fclose(in);
    std::fclose(out);
    std::rename(out_path.c_str(), path.c_str());
}

std::string repeat_last_scan(const std::string& jpeg, int times) {
    std::size_t sos = jpeg.rfind("\xff\xda"), eoi = jpeg.rfind("\xff\xd9");
    EXPECT_TRUE(sos != std::string::npos && eoi != std::string::npos && sos < eoi);
    // The scan runs from its header up to the end-of-image marker. A file of head, scan, end with
    // times = 2 becomes head, scan, scan, scan, end; with times = 0 it comes back unchanged.
    std::string scan = jpeg.substr(sos, eoi - sos), out = jpeg.substr(0, eoi);
    for (int i = 0; i < times; ++i)
        out += scan;
    return out + jpeg.substr(eoi);
}

std::vector<JpegScan> scans_of_one_component(int count) {
    std::vector<JpegScan> scans = {{{0}, 0, 0, 0, 0}};
    for (int k = 1; k < 64; ++k) {
        // One DC scan, 63 AC scans and count - 64 extra ones add up to count. For 70, coefficients
        // 1 to 6 take two scans each and 7 to 63 one each: 1 + 12 + 57.
        if (k <= count - 64) {
            // The first scan leaves out the lowest bit (Al = 1); the second supplies it (Ah = 1,
            // Al = 0).
            scans.push_back({{0}, k, k, 0, 1});
            scans.push_back({{0}, k, k, 1, 0});
        } else {
            scans.push_back({{0}, k, k, 0, 0});
        }
    }
    return scans;
}

void write_jpeg_of_long_scans(const std::string& path, int count) {
    // A plain grey JPEG used as a carrier: all its coefficients are overwritten below.
    write_jpeg(path, 1024, 768, {false, true, 1, 1});
    unsigned seed = 12345;
    rewrite_jpeg(path, scans_of_one_component(count), [&](int, int, int, short* block) {
        for (int k = 0; k < 64; ++k) {
            // The fixed seed gives the same file on each run. The upper bits are used because the
            // low bits of such a generator repeat quickly; the result lies in -15 to 15.
            seed = seed * 1103515245U + 12345U;
            block[k] = short(int(seed >> 16) % 31 - 15);
        }
    });
}

long long jpeg_scan_offset(const std::string& jpeg, int n) {
    // In the entropy-coded data a 0xff byte is followed by a stuffed zero,
    // so every 0xff 0xda after the frame header starts a scan header.
    std::size_t at = jpeg.find("\xff\xc2");
    // Without a progressive frame header the loop does not run and the result is -1. Otherwise i +
    // 1 is the number of the scan header just found.
    for (int i = 0; at != std::string::npos; ++i) {
        at = jpeg.find("\xff\xda", at + 1);
        if (at != std::string::npos && i + 1 == n)
            return (long long)at;
    }
    return -1;
}

std::vector<JpegScan> refined_scans(int components, int al) {
    std::vector<int> all;
    for (int c = 0; c < components; ++c)
        all.push_back(c);
    // Only DC scans may interleave components, so these cover all of them at once, while the AC
    // scans below take one component each. Three components with al = 1 give 2 DC and 6 AC scans.
    std::vector<JpegScan> scans = {{all, 0, 0, 0, al}};
    for (int a = al; a > 0; --a)
        scans.push_back({all, 0, 0, a, a - 1});
    for (int c = 0; c < components; ++c) {
        scans.push_back({{c}, 1, 63, 0, al});
        for (int a = al; a > 0; --a)
            scans.push_back({{c}, 1, 63, a, a - 1});
    }
    return scans;
}

void write_png(const std::string& path, int w, int h, const PngOptions& o) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    if (o.compression_level >= 0)
        png_set_compression_level(png, o.compression_level);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), o.depth, o.colour,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The number of distinct sample values, or palette entries, at this depth; 16-bit samples are
    // capped at 256.
    int levels = 1 << std::min(o.depth, 8);
    if (o.colour == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(static_cast<std::size_t>(levels));
        for (int i = 0; i < levels; ++i)
            palette[std::size_t(i)] = {png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5)};
        png_set_PLTE(png, info, palette.data(), levels);
    }
    if (o.transparency) {
        std::vector<png_byte> alpha(static_cast<std::size_t>(levels));
        for (int i = 0; i < levels; ++i)
            alpha[std::size_t(i)] = png_byte(i * 255 / std::max(1, levels - 1));
        // Colour types without a palette mark one colour as transparent. The grey key is a value
        // that exists at each depth, 0 where there are only two levels.
        png_color_16 key{};
        key.gray = png_uint_16(levels > 2 ? 1 : 0);
        key.red = 12;
        key.green = 34;
        key.blue = 56;
        if (o.colour == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, alpha.data(), levels / 2, nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // A text chunk, which the decode passes over.
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("a test picture");
    png_set_text(png, info, &text, 1);
    // The palette, transparency and text have to be set before this call to land ahead of the
    // image data.
    png_write_info(png, info);
    if (o.depth == 16)
        png_set_swap(png); // rows below are written in host order
    int channels = o.colour == 0 || o.colour == 3 ? 1 : o.colour == 4 ? 2 : o.colour == 2 ? 3 : 4;
    // Seven for Adam7, otherwise one. libpng picks the pixels of each pass itself, so every pass
    // is given all the full rows.
    int passes = png_set_interlace_handling(png);
    std::size_t rowbytes = png_get_rowbytes(png, info);
    std::vector<png_byte> row(std::max<std::size_t>(rowbytes, std::size_t(w) * channels * 2));
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
            // Samples below 8 bits are ORed into the row, so bits of the previous one must be
            // cleared.
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < channels; ++k) {
                    int ch = o.colour == 4 && k == 1 ? 3 : k; // grey + alpha
                    int v = test_pattern(x, y, ch, w, h);
                    std::size_t i = std::size_t(x) * channels + k;
                    if (o.depth == 16) {
                        auto* p = reinterpret_cast<png_uint_16*>(row.data());
                        // 257 spreads 0..255 over 0..65535. The added term varies the low byte on
                        // its own, so a decoder that mixes up the two bytes gives different
                        // values.
                        p[i] = png_uint_16(v * 257 + ((x * 7 + y) & 0xff));
                    } else if (o.depth == 8) {
                        row[i] = png_byte(v);
                    } else {
                        int bits = o.depth, per_byte = 8 / bits;
                        // Keeps the top bits of v and packs samples from the high end of the byte.
                        // At depth 2, v = 200 gives 3, and sample 1 is shifted by 4 to become
                        // 0x30.
                        int value = (v >> (8 - bits)) & ((1 << bits) - 1);
                        row[i / per_byte] |=
                            png_byte(value << (8 - bits * (1 + int(i % per_byte))));
                    }
                }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

bool write_saved_picture(const std::string& path, int w, int h, bool alpha, const char* format) {
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, w, h);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    for (int y = 0; y < h; ++y) {
        // Rows may be padded, so each is reached by the rowstride, not by w * channels.
        guchar* row = gdk_pixbuf_get_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture);
        for (int x = 0; x < w * channels; ++x)
            row[x] = guchar((x * 37 + y * 11 + (x * y) % 7) & 0xff);
    }
    const bool saved = gdk_pixbuf_save(picture, path.c_str(), format, nullptr, nullptr);
    g_object_unref(picture);
    return saved;
}

void write_bytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file on
    // return.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_position_png(const std::string& path, int w, int h) {
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    guchar* px = gdk_pixbuf_get_pixels(p);
    int stride = gdk_pixbuf_get_rowstride(p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            guchar* q = px + y * stride + x * 3;
            q[0] = x & 255;
            q[1] = y & 255;
            // Column bits 8 to 11 go in the upper half, row bits in the lower: (300, 520) is
            // stored as 44, 8, 18. Positions stay unique up to 4096 x 4096.
            q[2] = ((x >> 8) << 4 | (y >> 8)) & 255;
        }
    gdk_pixbuf_save(p, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(p);
}

std::string png_header(std::uint32_t w, std::uint32_t h) {
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
        }
        return c ^ 0xffffffffu;
    };
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The explicit length 5 is needed because the bytes contain zeros, which would end a C string.
    // They say 8 bits a sample, RGB, and no interlacing.
    std::string chunk = "IHDR" + be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5);
    // 13 counts the data only: two sizes of 4 bytes and the 5 above. The checksum covers the
    // chunk's type and data but not its length.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk));
}
