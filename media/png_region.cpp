#include "media/png_region.h"

#include "media/image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace {

// No ancillary chunk that the decode keeps may be larger than this; the
// pictures' own data (IDAT) is streamed and not bound by it.
constexpr png_alloc_size_t CHUNK_MAX = png_alloc_size_t(1) << 20;
constexpr png_uint_32 CHUNK_CACHE_MAX = 64;

void on_warning(png_structp, png_const_charp) {} // damaged files stay quiet, as in gdk-pixbuf

[[noreturn]] void on_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Everything that needs releasing lives here, outside the frame that the
// error handler jumps back to.
struct Decode {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    GdkPixbuf* pixbuf = nullptr;
    std::vector<png_byte> row;

    ~Decode() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file)
            std::fclose(file);
    }
};

// The transformations of gdk-pixbuf's PNG loader, so that the pixels are the
// ones it gives: everything expanded to 8-bit RGB or RGBA.
void set_transformations(png_structp png, png_infop info) {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    // Palettes, grey below 8 bits and transparency keys become RGB(A).
    if (colour == PNG_COLOR_TYPE_PALETTE || depth < 8 || png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
}

// Copies the pixels of one decoded row (of `count` pixels at columns
// first, first + step, ...) that fall into the region's columns.
void copy_columns(const png_byte* src, png_uint_32 first, png_uint_32 step, png_uint_32 count,
                  guchar* dst, int x, int w, int channels) {
    if (step == 1) { // a row of the picture itself: one block
        std::memcpy(dst, src + std::size_t(x) * channels, std::size_t(w) * channels);
        return;
    }
    png_uint_32 from = 0;
    if (png_uint_32(x) > first)
        from = (png_uint_32(x) - first + step - 1) / step;
    for (png_uint_32 i = from; i < count; ++i) {
        png_uint_32 col = first + i * step;
        if (col >= png_uint_32(x + w))
            break;
        std::memcpy(dst + std::size_t(col - png_uint_32(x)) * channels,
                    src + std::size_t(i) * channels, std::size_t(channels));
    }
}

// Returns false when the file is not for this decode; a libpng error returns
// through the jump in png_region_decode.
bool decode_into(Decode& d, int x, int y, int w, int h) {
    png_structp png = d.png;
    png_infop info = d.info;
    png_init_io(png, d.file);
    png_set_user_limits(png, IMAGE_SIDE_MAX, IMAGE_SIDE_MAX);
    png_set_chunk_malloc_max(png, CHUNK_MAX);
    png_set_chunk_cache_max(png, CHUNK_CACHE_MAX);
    // Text, profiles and the other ancillary chunks do not change the pixels:
    // they are passed over unread (transparency is kept).
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || png_uint_32(x + w) > width ||
        png_uint_32(y + h) > height)
        return false;
    bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    set_transformations(png, info);
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4))
        return false;
    d.row.resize(png_get_rowbytes(png, info));
    d.pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, channels == 4, 8, w, h);
    if (!d.pixbuf)
        return false;
    guchar* pixels = gdk_pixbuf_get_pixels(d.pixbuf);
    std::size_t stride = std::size_t(gdk_pixbuf_get_rowstride(d.pixbuf));
    if (!interlaced) {
        // Rows above the region are decoded and dropped; reading stops after
        // its last row.
        bool whole_rows = x == 0 && png_uint_32(w) == width;
        for (int r = 0; r < y + h; ++r) {
            if (whole_rows && r >= y) { // straight into place
                png_read_row(png, pixels + std::size_t(r - y) * stride, nullptr);
                continue;
            }
            png_read_row(png, d.row.data(), nullptr);
            if (r >= y)
                copy_columns(d.row.data(), 0, 1, width, pixels + std::size_t(r - y) * stride, x, w,
                             channels);
        }
        return true;
    }
    // Interlaced: each of the seven passes is a small picture of its own
    // whose pixels are scattered over the whole one; each pass's rows are
    // read in turn and their pixels inside the region put in place.
    for (int pass = 0; pass < 7; ++pass) {
        png_uint_32 cols = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
        if (cols == 0 || rows == 0)
            continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(png, d.row.data(), nullptr);
            png_uint_32 row_y = PNG_ROW_FROM_PASS_ROW(r, pass);
            if (row_y < png_uint_32(y) || row_y >= png_uint_32(y + h))
                continue;
            copy_columns(d.row.data(), PNG_PASS_START_COL(pass), 1u << PNG_PASS_COL_SHIFT(pass),
                         cols, pixels + std::size_t(row_y - png_uint_32(y)) * stride, x, w,
                         channels);
        }
    }
    return true;
}

} // namespace

GdkPixbuf* png_region_decode(const std::string& path, int x, int y, int w, int h) {
    Decode d;
    d.file = std::fopen(path.c_str(), "rbe");
    if (!d.file)
        return nullptr;
    unsigned char signature[8];
    if (std::fread(signature, 1, sizeof signature, d.file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
        return nullptr;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!d.png)
        return nullptr;
    d.info = png_create_info_struct(d.png);
    if (!d.info)
        return nullptr;
    png_set_sig_bytes(d.png, sizeof signature);
    if (setjmp(png_jmpbuf(d.png))) {
        if (d.pixbuf)
            g_object_unref(d.pixbuf);
        return nullptr;
    }
    if (!decode_into(d, x, y, w, h)) {
        if (d.pixbuf)
            g_object_unref(d.pixbuf);
        return nullptr;
    }
    return d.pixbuf;
}
