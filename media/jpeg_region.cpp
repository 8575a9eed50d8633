#include "media/jpeg_region.h"

#include "media/gobject_handle.h"
#include "media/jpeg_common.h"
#include "media/jpeg_guard.h"
#include "media/jpeg_progressive.h"
#include "media/picture_limits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Everything that needs releasing lives here, outside the frame that the
// error handler jumps back to.
struct Decode {
    jpeg_decompress_struct cinfo{};
    JpegErrors err{};
    File file;
    const unsigned char* memory = nullptr; // the file's bytes, instead
    std::size_t memory_size = 0;
    GObjectRef<GdkPixbuf> pixbuf;
    const PixelRows* out = nullptr; // or the rows of 32-bit pixels of a whole picture
    std::unique_ptr<JSAMPLE[]> row; // all written before use
    JpegGuard guard;
    bool created = false;

    ~Decode() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Rows of the region from the decode into d.out, a band at a time: straight
// into the band when the decode is as wide as the region, else through the
// row buffer.
bool rows_into_bands(Decode& d, std::size_t skip, int w, int h) {
    jpeg_decompress_struct& c = d.cinfo;
    const PixelRows& out = *d.out;
    const bool straight = skip == 0 && c.output_width == JDIMENSION(w);
    unsigned char* band = out.band;
    for (int band_y = 0, filled = 0; band_y + filled < h;) {
        JSAMPROW rows[16];
        int n = straight ? std::min({16, out.band_rows - filled, h - band_y - filled}) : 1;
        for (int i = 0; i < n; ++i)
            rows[i] = straight ? band + std::size_t(filled + i) * out.stride : d.row.get();
        JDIMENSION got = jpeg_read_scanlines(&c, rows, JDIMENSION(n));
        if (got == 0)
            return false;
        if (!straight)
            std::memcpy(band + std::size_t(filled) * out.stride, d.row.get() + skip,
                        std::size_t(w) * 4);
        filled += int(got);
        if (filled == out.band_rows || band_y + filled == h) {
            band = out.put(band_y, filled);
            band_y += filled;
            filled = 0;
        }
    }
    return true;
}

// Returns false when the file is not for this path; throws nothing, and on a
// libjpeg error returns through the jump in jpeg_region_decode.
bool decode_into(Decode& d, int x, int y, int w, int h) {
    jpeg_decompress_struct& c = d.cinfo;
    if (d.memory)
        jpeg_mem_src(&c, d.memory, static_cast<unsigned long>(d.memory_size));
    else
        jpeg_stdio_src(&c, d.file.get());
    if (jpeg_read_header(&c, TRUE) != JPEG_HEADER_OK || !jpeg_colour_handled(c.jpeg_color_space))
        return false;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || JDIMENSION(x + w) > c.image_width ||
        JDIMENSION(y + h) > c.image_height)
        return false;
    // Into bands: 32-bit pixels 0x__RRGGBB in the host's byte order, the same
    // colour conversion as RGB written four bytes a pixel.
    constexpr J_COLOR_SPACE PIXELS = G_BYTE_ORDER == G_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    c.out_color_space = d.out ? PIXELS : JCS_RGB;
    const std::size_t bpp = d.out ? 4 : 3;
    // A progressive file keeps every coefficient of the picture until its
    // last scan is in: past the budget the library stops with an error
    // (it has no backing store) before it reads the scans.
    c.mem->max_memory_to_use = IMAGE_WORK_MAX;
    jpeg_start_decompress(&c);
    // The chroma upsampling reads neighbouring pixels: a margin around the
    // region keeps the cut edges of the decode out of it, so the region's
    // pixels are the ones a whole decode gives.
    int left = std::max(0, x - EDGE_MARGIN);
    int right = std::min(int(c.image_width), x + w + EDGE_MARGIN);
    int top = std::max(0, y - EDGE_MARGIN);
    JDIMENSION xoffset = JDIMENSION(left), width = JDIMENSION(right - left);
    jpeg_crop_scanline(&c, &xoffset, &width); // widened to whole blocks
    if (top > 0 && jpeg_skip_scanlines(&c, JDIMENSION(top)) != JDIMENSION(top))
        return false;
    d.row = std::make_unique_for_overwrite<JSAMPLE[]>(std::size_t(c.output_width) * bpp);
    for (int r = top; r < y; ++r) {
        JSAMPROW rows[] = {d.row.get()};
        if (jpeg_read_scanlines(&c, rows, 1) != 1)
            return false;
    }
    std::size_t skip = std::size_t(JDIMENSION(x) - xoffset) * bpp;
    if (d.out) {
        if (!rows_into_bands(d, skip, w, h))
            return false;
        jpeg_abort_decompress(&c); // the rows below are not wanted
        return true;
    }
    d.pixbuf.reset(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h));
    if (!d.pixbuf)
        return false;
    guchar* pixels = gdk_pixbuf_get_pixels(d.pixbuf.get());
    int stride = gdk_pixbuf_get_rowstride(d.pixbuf.get());
    if (skip == 0 && c.output_width == JDIMENSION(w)) {
        // The region is as wide as the decode: rows go straight into place.
        for (int r = 0; r < h;) {
            JSAMPROW rows[16];
            int n = std::min(h - r, 16);
            for (int i = 0; i < n; ++i)
                rows[i] = pixels + std::size_t(r + i) * stride;
            JDIMENSION got = jpeg_read_scanlines(&c, rows, JDIMENSION(n));
            if (got == 0)
                return false;
            r += int(got);
        }
        jpeg_abort_decompress(&c);
        return true;
    }
    for (int r = 0; r < h; ++r) {
        JSAMPROW rows[] = {d.row.get()};
        if (jpeg_read_scanlines(&c, rows, 1) != 1)
            return false;
        std::memcpy(pixels + std::size_t(r) * stride, d.row.get() + skip, std::size_t(w) * 3);
    }
    jpeg_abort_decompress(&c); // the rows below are not wanted
    return true;
}

// Sets the decode up and runs it; false where decode_into refuses the file
// or libjpeg stops with an error.
bool decode_start(Decode& d, int x, int y, int w, int h) {
    d.cinfo.err = jpeg_errors_init(d.err);
    if (setjmp(d.err.escape))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    jpeg_guard_install(d.cinfo, d.guard);
    return decode_into(d, x, y, w, h);
}

// The region of a file, or of the bytes of one.
GdkPixbuf* decode_pixbuf(const std::string& path, const std::vector<unsigned char>* memory, int x,
                         int y, int w, int h) {
    Decode d;
    if (memory) {
        d.memory = memory->data();
        d.memory_size = memory->size();
    }
    if (!memory && !(d.file = jpeg_file_open(path)))
        return nullptr;
    return decode_start(d, x, y, w, h) ? d.pixbuf.release() : nullptr;
}

// The region of a file, or of the bytes of one, into bands.
bool decode_pixels(const std::string& path, const unsigned char* bytes, std::size_t size, int x,
                   int y, int w, int h, const PixelRows& out) {
    Decode d;
    d.memory = bytes;
    d.memory_size = size;
    d.out = &out;
    if (!bytes && !(d.file = jpeg_file_open(path)))
        return false;
    return decode_start(d, x, y, w, h);
}

} // namespace

bool jpeg_decode_pixels(const unsigned char* bytes, std::size_t size, int x, int y, int w, int h,
                        const PixelRows& out) {
    return decode_pixels({}, bytes, size, x, y, w, h, out);
}

bool jpeg_region_pixels(const std::string& path, int x, int y, int w, int h, const PixelRows& out) {
    ProgressiveCut cut;
    if (progressive_cut(path, x, y, w, h, cut) &&
        decode_pixels({}, cut.jpeg.data(), cut.jpeg.size(), cut.x, cut.y, w, h, out))
        return true;
    return decode_pixels(path, nullptr, 0, x, y, w, h, out);
}

GdkPixbuf* jpeg_region_decode(const std::string& path, int x, int y, int w, int h) {
    // A progressive file is cut to the blocks around the region first, so
    // that only their coefficients are kept; what the cut leaves (files off
    // the standard's path) is decoded whole by the library, within the budget.
    ProgressiveCut cut;
    if (progressive_cut(path, x, y, w, h, cut))
        if (GdkPixbuf* pixbuf = decode_pixbuf(path, &cut.jpeg, cut.x, cut.y, w, h))
            return pixbuf;
    return decode_pixbuf(path, nullptr, x, y, w, h);
}
