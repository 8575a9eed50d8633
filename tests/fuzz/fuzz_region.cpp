// The region decoders against a whole decode: for any file, a region that a
// decoder gives holds exactly the pixels that gdk-pixbuf's whole decode
// gives there. A decoder may decline (null): the caller then decodes whole.
#include "media/jpeg_region.h"
#include "media/png_region.h"
#include "tests/fuzz/fuzz_box.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

struct Strict {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void strict_error(j_common_ptr c) {
    std::longjmp(reinterpret_cast<Strict*>(c->err)->escape, 1);
}

// Any warning (damaged or missing data) ends the decode as an error.
void strict_message(j_common_ptr c, int level) {
    if (level < 0)
        strict_error(c);
}

// True when libjpeg reads the whole file without a warning. Where the data
// of a damaged file ends, what libjpeg puts in its place depends on how its
// source is buffered, so two decoders of such a file may differ there: the
// pixels are compared on undamaged files only.
bool jpeg_clean(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return false;
    jpeg_decompress_struct c{};
    Strict err{};
    c.err = jpeg_std_error(&err.base);
    err.base.error_exit = strict_error;
    err.base.emit_message = strict_message;
    // Written between setjmp and a possible longjmp: volatile keeps them.
    JSAMPLE* volatile row = nullptr;
    volatile bool clean = false;
    if (setjmp(err.escape) == 0) {
        jpeg_create_decompress(&c);
        jpeg_stdio_src(&c, file);
        jpeg_read_header(&c, TRUE);
        jpeg_start_decompress(&c);
        row = new JSAMPLE[std::size_t(c.output_width) * std::size_t(c.output_components)];
        while (c.output_scanline < c.output_height) {
            JSAMPROW rows[] = {row};
            jpeg_read_scanlines(&c, rows, 1);
        }
        jpeg_finish_decompress(&c);
        clean = true;
    }
    delete[] row;
    jpeg_destroy_decompress(&c);
    std::fclose(file);
    return clean;
}

// Each region decoder with the format name gdk-pixbuf gives its files.
struct RegionDecoder {
    const char* format;
    GdkPixbuf* (*decode)(const std::string& path, int x, int y, int w, int h);
    bool (*clean)(const std::string& path); // the file holds no damage
};
const RegionDecoder decoders[] = {
    {"jpeg", jpeg_region_decode, jpeg_clean},
    // libpng refuses a damaged PNG as an error: what both decoders give is
    // compared.
    {"png", png_region_decode, [](const std::string&) { return true; }},
};

// Large enough for every block and row layout, small enough to stay fast.
constexpr long long PIXELS_MAX = 2LL * 1024 * 1024;

std::string path_of_input() {
    static TempDir dir("ombrix-fuzz-region-", fuzz::temp_dir()); // removed when the process ends
    static std::string path = dir.path() + "/input";
    return path;
}

void compare(const RegionDecoder& d, const std::string& path, GdkPixbuf* whole, int x, int y, int w,
             int h) {
    GdkPixbuf* region = d.decode(path, x, y, w, h);
    if (!region)
        return;
    int channels = gdk_pixbuf_get_n_channels(region);
    if (gdk_pixbuf_get_width(region) != w || gdk_pixbuf_get_height(region) != h ||
        channels != (gdk_pixbuf_get_has_alpha(region) ? 4 : 3))
        std::abort();
    if (whole) {
        // Pixels as the whole decode has them; a region without alpha of a
        // picture with it is a difference too.
        if (gdk_pixbuf_get_n_channels(whole) != channels)
            std::abort();
        std::size_t bytes = std::size_t(w) * std::size_t(channels);
        for (int r = 0; r < h; ++r) {
            const guchar* a =
                gdk_pixbuf_get_pixels(region) + std::size_t(r) * gdk_pixbuf_get_rowstride(region);
            const guchar* b = gdk_pixbuf_get_pixels(whole) +
                              std::size_t(y + r) * gdk_pixbuf_get_rowstride(whole) +
                              std::size_t(x) * std::size_t(channels);
            if (std::memcmp(a, b, bytes) != 0) {
                std::fprintf(stderr, "%s region %d,%d %dx%d differs in row %d\n", d.format, x, y, w,
                             h, y + r);
                std::abort();
            }
        }
    }
    g_object_unref(region);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = path_of_input();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        std::abort();

    int w = 0, h = 0;
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), &w, &h);
    if (!format || w <= 0 || h <= 0 || (long long)w * h > PIXELS_MAX)
        return 0;
    gchar* name = gdk_pixbuf_format_get_name(format);
    for (const RegionDecoder& d : decoders) {
        if (g_strcmp0(name, d.format) != 0)
            continue;
        // The whole decode is the reference only for an undamaged file, where
        // it succeeds at the size the header gives. Damaged files are still
        // decoded by region, for the sanitizers.
        GdkPixbuf* whole =
            d.clean(path) ? gdk_pixbuf_new_from_file(path.c_str(), nullptr) : nullptr;
        if (whole && (gdk_pixbuf_get_width(whole) != w || gdk_pixbuf_get_height(whole) != h)) {
            g_object_unref(whole);
            whole = nullptr;
        }
        compare(d, path, whole, 0, 0, w, h);
        compare(d, path, whole, w / 4, h / 3, std::max(1, w / 2), std::max(1, h / 2));
        compare(d, path, whole, w - 1, h - 1, 1, 1);
        if (whole)
            g_object_unref(whole);
    }
    g_free(name);
    return 0;
}
