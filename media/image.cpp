#include "media/image.h"

#include "device/box.h"
#include "device/handle.h"
#include "media/gif_decode.h"
#include "media/gobject_handle.h"
#include "media/image_check.h"
#include "media/jpeg_region.h"
#include "media/png_region.h"
#include "media/shared_upload.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Where GtkPixmap draws a picture of `size` in `room` pixels, centred: the
// same rounding, so that a cut image shows exactly the pixels it would.
int centred_offset(int room, int size) {
    return int(std::floor((room - size) * 0.5 + 0.5));
}

// The part (x, y, w, h) of a w x h picture that a view shows.
struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

Region seen_region(int w, int h, int view_w, int view_h) {
    bool cut = view_w > 0 && view_h > 0 && (w > view_w || h > view_h);
    if (!cut)
        return {0, 0, w, h};
    return {w > view_w ? -centred_offset(view_w, w) : 0,
            h > view_h ? -centred_offset(view_h, h) : 0, std::min(w, view_w), std::min(h, view_h)};
}

bool within_limits(long long w, long long h) {
    return w > 0 && h > 0 && w <= IMAGE_SIDE_MAX && h <= IMAGE_SIDE_MAX &&
           w * h <= IMAGE_PIXELS_MAX;
}

struct SizeGuard {
    long long bytes_max = 0; // what the whole decode may take
    bool refused = false;
};

// gdk-pixbuf asks before it allocates the picture: a size over the limits
// is answered with a size of zero, which tells the loader to stop.
void size_prepared(GdkPixbufLoader* loader, int w, int h, gpointer data) {
    auto* guard = static_cast<SizeGuard*>(data);
    if (!within_limits(w, h) || (long long)w * h * 4 > guard->bytes_max) {
        guard->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

// The whole picture through gdk-pixbuf's loader for the format that the
// file's structure was checked for, fed in blocks. A JPEG (CMYK, which the
// region decode leaves) is decoded in one pass instead, since fed in blocks
// the loader redraws the whole picture after every scan of a progressive
// file; so is a GIF (an animation, which giflib's path leaves), whose loader
// reads a frame's data again from its start for every block it is given
// (6 s for 23 MB in 64 kB blocks, 26 s given at once, 0.07 s in one pass).
// Their sizes were checked against the budget with their structure.
GdkPixbuf* whole_decode(const std::string& path, const char* format, long long bytes_max) {
    if (std::strcmp(format, "jpeg") == 0 || std::strcmp(format, "gif") == 0)
        return gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    File file(std::fopen(path.c_str(), "rbe"));
    if (!file)
        return nullptr;
    GObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(format, nullptr));
    if (!loader)
        return nullptr;
    SizeGuard guard{bytes_max};
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(size_prepared), &guard);
    std::vector<guchar> block(std::size_t(64) << 10);
    bool ok = true;
    while (ok && !guard.refused) {
        std::size_t n = std::fread(block.data(), 1, block.size(), file.get());
        if (n == 0)
            break;
        ok = gdk_pixbuf_loader_write(loader.get(), block.data(), n, nullptr);
    }
    ok = gdk_pixbuf_loader_close(loader.get(), nullptr) && ok && !guard.refused;
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    if (pixbuf)
        g_object_ref(pixbuf);
    return pixbuf;
}

// True colour of 24 bits, as nearly every X server gives: nothing to dither.
bool plain_true_colour(const GdkVisual* v) {
    return v->type == GDK_VISUAL_TRUE_COLOR && v->depth == 24 && v->red_mask == 0xff0000 &&
           v->green_mask == 0xff00 && v->blue_mask == 0xff;
}

// One row of RGB or RGBA bytes as 32-bit pixels 0x00RRGGBB in the host's
// byte order; alpha is left out.
template <int channels> void row_to_pixels(const guchar* in, guchar* out, int w) {
    for (int x = 0; x < w; ++x, in += channels, out += 4) {
        guint32 value = 0;
        if constexpr (channels == 4) {
            guint32 rgba = 0; // R, G, B, A in memory: 0xRRGGBBAA read big-endian
            std::memcpy(&rgba, in, 4);
            value = GUINT32_FROM_BE(rgba) >> 8;
        } else {
            value = guint32(in[0]) << 16 | guint32(in[1]) << 8 | in[2];
        }
        std::memcpy(out, &value, 4);
    }
}

// The pixbuf in a new server-side pixmap of its size, with the pixels
// gdk_pixbuf_render_pixmap_and_mask gives it (alpha left out, no mask). On
// plain true colour the rows are converted here and sent a band at a time,
// several times cheaper per pixel than GdkRGB's general conversion; any other
// visual goes to GdkRGB.
GdkPixmap* draw_pixmap(GdkPixbuf* pixbuf) {
    GdkColormap* colormap = gdk_rgb_get_colormap();
    GdkVisual* visual = gdk_colormap_get_visual(colormap);
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    // Bands of at most 256 kB, so the buffer stays small and is freed after.
    const int band = std::clamp((256 << 10) / (w * 4), 1, h);
    GObjectRef<GdkImage> image(plain_true_colour(visual) &&
                                       gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && channels >= 3
                                   ? gdk_image_new(GDK_IMAGE_NORMAL, visual, w, band)
                                   : nullptr);
    if (!image || !host_order_pixels(image.get())) {
        image.reset();
        GdkPixmap* pixmap = nullptr;
        gdk_pixbuf_render_pixmap_and_mask(pixbuf, &pixmap, nullptr, 128);
        return pixmap;
    }
    GdkPixmap* pixmap = gdk_pixmap_new(
        gdk_screen_get_root_window(gdk_colormap_get_screen(colormap)), w, h, visual->depth);
    gdk_drawable_set_colormap(pixmap, colormap);
    GObjectRef<GdkGC> gc(gdk_gc_new(pixmap));
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        for (int r = 0; r < rows; ++r) {
            const guchar* in = pixels + std::ptrdiff_t(y + r) * stride;
            auto* out = static_cast<guchar*>(image->mem) + std::ptrdiff_t(r) * image->bpl;
            if (channels == 4)
                row_to_pixels<4>(in, out, w);
            else
                row_to_pixels<3>(in, out, w);
        }
        gdk_draw_image(pixmap, gc.get(), image.get(), 0, 0, 0, y, w, rows);
    }
    return pixmap;
}

// Frees a pixmap whose requests the X server refused: freeing a pixmap the
// server never made raises an error of its own.
void free_refused(GObjectRef<GdkPixmap> pixmap) {
    if (!pixmap)
        return;
    gdk_error_trap_push();
    pixmap.reset();
    gdk_flush();
    gdk_error_trap_pop();
}

// draw_pixmap with the X errors trapped: a pixmap the X server cannot make
// (BadAlloc when its memory is short) is no pixmap, instead of an error that
// ends the program when it arrives.
GdkPixmap* pixmap_from_pixbuf(GdkPixbuf* pixbuf) {
    gdk_error_trap_push();
    GdkPixmap* pixmap = draw_pixmap(pixbuf);
    gdk_flush();
    if (gdk_error_trap_pop() == 0)
        return pixmap;
    free_refused(GObjectRef<GdkPixmap>(pixmap));
    return nullptr;
}

// Ends an error trap around the requests that made and filled a pixmap:
// when the X server refused any, the pixmap is freed and `refused` set.
bool server_refused(GObjectRef<GdkPixmap>& pixmap, bool& refused) {
    gdk_flush();
    if (gdk_error_trap_pop() == 0)
        return false;
    free_refused(std::move(pixmap));
    refused = true;
    return true;
}

// Reads n bytes at the file's position; false if it holds fewer.
bool read_all(int fd, unsigned char* to, std::size_t n) {
    while (n > 0) {
        ssize_t got = read(fd, to, n);
        if (got <= 0)
            return false;
        to += got;
        n -= std::size_t(got);
    }
    return true;
}

// Structures that a check finds in the first bytes of every ordinary file.
constexpr std::size_t HEAD_BYTES = std::size_t(64) << 10;

// The part of a JPEG or PNG slide that the view shows, on plain true colour:
// decoded straight into the bands of rows that go to the X server, in the
// pixels the pixbuf path gives, from one open of the file whose bytes serve
// the structure check and the decode. A picture that fits is decoded whole
// by the library. Null when the picture is not such a one (the pixbuf path
// then decides; it refuses what fails here for good as well), or, with
// `refused` set, when the X server refused the pixmap: a failed load.
GdkPixmap* direct_pixmap_load(const std::string& path, int view_w, int view_h, bool& refused) {
    GdkColormap* colormap = gdk_rgb_get_colormap();
    GdkVisual* visual = gdk_colormap_get_visual(colormap);
    if (view_w <= 0 || view_h <= 0 || !plain_true_colour(visual))
        return nullptr;
    // A check that succeeds on the first bytes gives what it gives on the
    // whole file. A JPEG is read whole into the same buffer first, since its
    // check walks every scan (its bytes and the decode's working memory stay
    // within the budget together); a progressive one larger than the view
    // is then cut to the region from the file. A PNG is read on as it is
    // decoded.
    Fd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > IMAGE_WORK_MAX)
        return nullptr;
    const auto size = std::size_t(st.st_size);
    std::size_t head = std::min(size, HEAD_BYTES);
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(head); // all written before use
    if (!read_all(file.get(), bytes.get(), head))
        return nullptr;
    const bool jpeg = head >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
    if (jpeg && size > head) {
        auto all = std::make_unique_for_overwrite<unsigned char[]>(size);
        std::memcpy(all.get(), bytes.get(), head);
        if (!read_all(file.get(), all.get() + head, size - head))
            return nullptr;
        bytes = std::move(all);
        head = size;
    }
    ImageFacts facts;
    if (!image_check(bytes.get(), head, (long long)size, facts) ||
        !within_limits(facts.width, facts.height) ||
        (facts.format != ImageFormat::Jpeg && facts.format != ImageFormat::Png))
        return nullptr;
    const Region seen = seen_region(facts.width, facts.height, view_w, view_h);
    const bool whole = seen.w == facts.width && seen.h == facts.height;
    const bool cut = jpeg && facts.progressive && !whole;
    if (cut)
        bytes.reset(); // the cut reads the file again, within the budget of its own
    else if (jpeg && (long long)size + (whole ? facts.decode_bytes : 0) > IMAGE_WORK_MAX)
        return nullptr;
    const int w = seen.w, h = seen.h;
    // A pixmap the X server cannot make (BadAlloc when its memory is short)
    // is a failed load, instead of an error that ends the program when it
    // arrives; it is known before any band is put into it, since the shared
    // upload waits for the server's completion of each put.
    gdk_error_trap_push();
    GObjectRef<GdkPixmap> pixmap(gdk_pixmap_new(
        gdk_screen_get_root_window(gdk_colormap_get_screen(colormap)), w, h, visual->depth));
    if (server_refused(pixmap, refused))
        return nullptr;
    gdk_drawable_set_colormap(pixmap.get(), colormap);
    gdk_error_trap_push();
    GObjectRef<GdkGC> gc(gdk_gc_new(pixmap.get()));
    bool decoded = false;
    auto decode = [&](const PixelRows& rows) {
        if (cut)
            decoded = jpeg_region_pixels(path, seen.x, seen.y, w, h, rows);
        else if (jpeg)
            decoded = jpeg_decode_pixels(bytes.get(), size, seen.x, seen.y, w, h, rows);
        else
            decoded = png_decode_pixels(file.get(), bytes.get(), head, seen.x, seen.y, w, h, rows);
    };
    if (!shared_upload(visual, view_w, pixmap.get(), gc.get(), w, decode)) {
        const int band = std::clamp((256 << 10) / (w * 4), 1, h); // as pixmap_from_pixbuf's
        GObjectRef<GdkImage> image(gdk_image_new(GDK_IMAGE_NORMAL, visual, w, band));
        if (image && host_order_pixels(image.get())) {
            auto* mem = static_cast<unsigned char*>(image->mem);
            decode({mem, std::size_t(image->bpl), band, [&](int y, int n) {
                        gdk_draw_image(pixmap.get(), gc.get(), image.get(), 0, 0, 0, y, w, n);
                        return mem;
                    }});
        }
    }
    gc.reset();
    if (server_refused(pixmap, refused))
        return nullptr;
    return decoded ? pixmap.release() : nullptr;
}

} // namespace

GdkPixbuf* image_pixbuf_load(const std::string& path, int view_w, int view_h) {
    // The file's structure tells what a decode would allocate before
    // anything is decoded: an image wider or taller than an X pixmap can
    // be, or too large to decode in the box's memory, is refused first.
    ImageFacts facts;
    if (!image_check(path, facts) || !within_limits(facts.width, facts.height))
        return nullptr;
    Region seen = seen_region(facts.width, facts.height, view_w, view_h);
    if (facts.format == ImageFormat::Png)
        return png_region_decode(path, seen.x, seen.y, seen.w, seen.h);
    if (facts.format == ImageFormat::Jpeg) {
        if (GdkPixbuf* region = jpeg_region_decode(path, seen.x, seen.y, seen.w, seen.h))
            return region;
        // Colour spaces the region decode leaves (CMYK) go to gdk-pixbuf.
    }
    long long bytes_max = (long long)seen.w * seen.h * 4 + IMAGE_WORK_MAX;
    if (facts.decode_bytes > bytes_max)
        return nullptr;
    // gdk-pixbuf's loader refuses a GIF cut short; its one-pass decode, which
    // whole_decode uses, would show what there is.
    if (facts.format == ImageFormat::Gif && facts.cut_short)
        return nullptr;
    // GIF (the skin's pictures) through giflib, with gdk-pixbuf's pixels;
    // what it leaves goes to gdk-pixbuf.
    GObjectRef<GdkPixbuf> whole(facts.format == ImageFormat::Gif
                                    ? gif_decode(path, IMAGE_SIDE_MAX, IMAGE_PIXELS_MAX)
                                    : nullptr);
    if (!whole)
        whole.reset(whole_decode(path, image_format_name(facts.format), bytes_max));
    if (!whole)
        return nullptr;
    const int whole_w = gdk_pixbuf_get_width(whole.get()),
              whole_h = gdk_pixbuf_get_height(whole.get());
    seen = seen_region(whole_w, whole_h, view_w, view_h);
    if (seen.w == whole_w && seen.h == whole_h)
        return whole.release();
    return gdk_pixbuf_new_subpixbuf(whole.get(), seen.x, seen.y, seen.w, seen.h);
}

GdkPixmap* image_pixmap_load(const char* box_path, int view_w, int view_h) {
    std::string path = box::fs(box_path);
    bool refused = false;
    if (GdkPixmap* pixmap = direct_pixmap_load(path, view_w, view_h, refused))
        return pixmap;
    if (refused)
        return nullptr;
    GObjectRef<GdkPixbuf> pixbuf(image_pixbuf_load(path, view_w, view_h));
    return pixbuf ? pixmap_from_pixbuf(pixbuf.get()) : nullptr;
}

GdkPixmap* image_pixmap_load_within(const char* box_path, int max_w, int max_h) {
    const std::string path = box::fs(box_path);
    ImageFacts facts;
    if (!image_check(path, facts) || facts.width > max_w || facts.height > max_h)
        return nullptr;
    GObjectRef<GdkPixbuf> pixbuf(image_pixbuf_load(path));
    return pixbuf ? pixmap_from_pixbuf(pixbuf.get()) : nullptr;
}
