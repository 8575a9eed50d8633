#include "media/png_region.h"

#include "device/handle.h"
#include "media/gobject_handle.h"
#include "media/picture_limits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <unistd.h>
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
    File file;
    // Or the file's first bytes, read already, then the rest from `fd`
    // through a buffer of its own.
    const unsigned char* memory = nullptr;
    std::size_t memory_size = 0, offset = 0;
    int fd = -1;
    std::vector<unsigned char> buffer;
    const PixelRows* out = nullptr; // or the rows of 32-bit pixels of a whole picture
    png_structp png = nullptr;
    png_infop info = nullptr;
    GObjectRef<GdkPixbuf> pixbuf;
    std::vector<png_byte> row;

    ~Decode() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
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

void read_memory(png_structp png, png_bytep data, std::size_t n) {
    auto* d = static_cast<Decode*>(png_get_io_ptr(png));
    while (n > 0) {
        if (d->offset == d->memory_size) {
            if (d->buffer.empty())
                d->buffer.resize(std::size_t(64) << 10);
            ssize_t got = d->fd >= 0 ? read(d->fd, d->buffer.data(), d->buffer.size()) : 0;
            if (got <= 0)
                png_error(png, "read past the end");
            d->memory = d->buffer.data();
            d->memory_size = std::size_t(got);
            d->offset = 0;
        }
        std::size_t part = std::min(n, d->memory_size - d->offset);
        std::memcpy(data, d->memory + d->offset, part);
        d->offset += part;
        data += part;
        n -= part;
    }
}

// The transformations applied: the channels of a decoded row, 3 or 4, with
// the row buffer sized for one; 0 when the rows are no 8-bit RGB or RGBA.
int start_rows(Decode& d) {
    png_read_update_info(d.png, d.info);
    const int channels = png_get_channels(d.png, d.info);
    if (png_get_bit_depth(d.png, d.info) != 8 || (channels != 3 && channels != 4))
        return 0;
    d.row.resize(png_get_rowbytes(d.png, d.info));
    return channels;
}

// One row of RGB or RGBA bytes as 32-bit pixels 0x00RRGGBB in the host's
// byte order; alpha is left out, as the pixbuf path's upload leaves it.
template <int channels> void row_to_pixels(const png_byte* in, unsigned char* out, int w) {
    for (int x = 0; x < w; ++x, in += channels, out += 4) {
        std::uint32_t value =
            std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]);
        std::memcpy(out, &value, 4);
    }
}

// The rows of the region (x, y, w, h) of a picture that is not interlaced,
// as 32-bit pixels 0x00RRGGBB in the host's byte order, into d.out: rows
// above it are decoded and dropped, reading stops after its last row.
void decode_pixels(Decode& d, int x, int y, int w, int h, int channels) {
    png_structp png = d.png;
    const PixelRows& out = *d.out;
    unsigned char* band = out.band;
    for (int r = 0; r < y; ++r)
        png_read_row(png, d.row.data(), nullptr);
    const std::size_t skip = std::size_t(x) * std::size_t(channels);
    for (int band_y = 0, filled = 0; band_y < h; ++filled) {
        if (filled == out.band_rows || band_y + filled == h) {
            band = out.put(band_y, filled);
            band_y += filled;
            filled = -1;
            continue;
        }
        png_read_row(png, d.row.data(), nullptr);
        unsigned char* to = band + std::size_t(filled) * out.stride;
        if (channels == 4)
            row_to_pixels<4>(d.row.data() + skip, to, w);
        else
            row_to_pixels<3>(d.row.data() + skip, to, w);
    }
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

// Where a decoded row goes: the region's pixels in the pixbuf.
struct Target {
    guchar* pixels;
    std::size_t stride;
    int x, y, w, h, channels;
};

// Rows above the region are decoded and dropped; reading stops after its
// last row.
void read_rows(Decode& d, png_uint_32 width, const Target& t) {
    bool whole_rows = t.x == 0 && png_uint_32(t.w) == width;
    for (int r = 0; r < t.y + t.h; ++r) {
        if (whole_rows && r >= t.y) { // straight into place
            png_read_row(d.png, t.pixels + std::size_t(r - t.y) * t.stride, nullptr);
            continue;
        }
        png_read_row(d.png, d.row.data(), nullptr);
        if (r >= t.y)
            copy_columns(d.row.data(), 0, 1, width, t.pixels + std::size_t(r - t.y) * t.stride, t.x,
                         t.w, t.channels);
    }
}

// Interlaced: each of the seven passes is a small picture of its own whose
// pixels are scattered over the whole one; each pass's rows are read in turn
// and their pixels inside the region put in place.
void read_passes(Decode& d, png_uint_32 width, png_uint_32 height, const Target& t) {
    for (int pass = 0; pass < 7; ++pass) {
        png_uint_32 cols = PNG_PASS_COLS(width, pass), rows = PNG_PASS_ROWS(height, pass);
        if (cols == 0 || rows == 0)
            continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(d.png, d.row.data(), nullptr);
            png_uint_32 row_y = PNG_ROW_FROM_PASS_ROW(r, pass);
            if (row_y < png_uint_32(t.y) || row_y >= png_uint_32(t.y + t.h))
                continue;
            copy_columns(d.row.data(), PNG_PASS_START_COL(pass), 1u << PNG_PASS_COL_SHIFT(pass),
                         cols, t.pixels + std::size_t(row_y - png_uint_32(t.y)) * t.stride, t.x,
                         t.w, t.channels);
        }
    }
}

// The input and the limits of the decode set, and the header read.
void read_header(Decode& d) {
    png_structp png = d.png;
    if (d.memory)
        png_set_read_fn(png, &d, read_memory);
    else
        png_init_io(png, d.file.get());
    png_set_user_limits(png, IMAGE_SIDE_MAX, IMAGE_SIDE_MAX);
    png_set_chunk_malloc_max(png, CHUNK_MAX);
    png_set_chunk_cache_max(png, CHUNK_CACHE_MAX);
    // Text, profiles and the other ancillary chunks do not change the pixels:
    // they are passed over unread (transparency is kept).
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, d.info);
}

// Returns false when the file is not for this decode; a libpng error returns
// through the jump in png_region_decode.
bool decode_into(Decode& d, int x, int y, int w, int h) {
    png_structp png = d.png;
    png_infop info = d.info;
    read_header(d);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || png_uint_32(x + w) > width ||
        png_uint_32(y + h) > height)
        return false;
    bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    set_transformations(png, info);
    if (d.out && interlaced)
        return false;
    const int channels = start_rows(d);
    if (channels == 0)
        return false;
    if (d.out) {
        decode_pixels(d, x, y, w, h, channels);
        return true;
    }
    d.pixbuf.reset(gdk_pixbuf_new(GDK_COLORSPACE_RGB, channels == 4, 8, w, h));
    if (!d.pixbuf)
        return false;
    Target t{gdk_pixbuf_get_pixels(d.pixbuf.get()),
             std::size_t(gdk_pixbuf_get_rowstride(d.pixbuf.get())),
             x,
             y,
             w,
             h,
             channels};
    if (interlaced)
        read_passes(d, width, height, t);
    else
        read_rows(d, width, t);
    return true;
}

// Reads the signature and sets the decode up; false when the bytes are no PNG.
bool start(Decode& d) {
    unsigned char signature[8];
    if (d.memory) {
        if (d.memory_size < sizeof signature)
            return false;
        std::memcpy(signature, d.memory, sizeof signature);
        d.offset = sizeof signature;
    } else if (std::fread(signature, 1, sizeof signature, d.file.get()) != sizeof signature) {
        return false;
    }
    if (png_sig_cmp(signature, 0, sizeof signature) != 0)
        return false;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!d.png)
        return false;
    d.info = png_create_info_struct(d.png);
    if (!d.info)
        return false;
    png_set_sig_bytes(d.png, sizeof signature);
    return true;
}

} // namespace

bool png_decode_pixels(int fd, const unsigned char* head, std::size_t head_size, int x, int y,
                       int w, int h, const PixelRows& out) {
    Decode d;
    d.memory = head;
    d.memory_size = head_size;
    d.fd = fd;
    d.out = &out;
    if (!start(d))
        return false;
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    return decode_into(d, x, y, w, h);
}

GdkPixbuf* png_region_decode(const std::string& path, int x, int y, int w, int h) {
    Decode d;
    d.file.reset(std::fopen(path.c_str(), "rbe"));
    if (!d.file || !start(d))
        return nullptr;
    if (setjmp(png_jmpbuf(d.png)))
        return nullptr;
    return decode_into(d, x, y, w, h) ? d.pixbuf.release() : nullptr;
}
