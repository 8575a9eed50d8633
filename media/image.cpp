#include "media/image.h"

#include "device/box.h"
#include "media/jpeg_region.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Where GtkPixmap draws a picture of `size` in `room` pixels, centred: the
// same rounding, so that a cut image shows exactly the pixels it would.
int centred_offset(int room, int size) { return int(std::floor((room - size) * 0.5 + 0.5)); }
} // namespace

GdkPixmap* image_pixmap_load(const char* box_path, int view_w, int view_h) {
    std::string path = box::fs(box_path);
    // The header tells the size without decoding: an image wider or taller
    // than an X pixmap can be, or too large to decode in the box's memory,
    // is refused before it can exhaust either.
    int w = 0, h = 0;
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), &w, &h);
    if (!format)
        return nullptr;
    if (w <= 0 || h <= 0 || w > IMAGE_SIDE_MAX || h > IMAGE_SIDE_MAX ||
        (long long)w * h > IMAGE_PIXELS_MAX)
        return nullptr;
    bool cut = view_w > 0 && view_h > 0 && (w > view_w || h > view_h);
    int x = cut && w > view_w ? -centred_offset(view_w, w) : 0;
    int y = cut && h > view_h ? -centred_offset(view_h, h) : 0;
    int seen_w = cut ? std::min(w, view_w) : w;
    int seen_h = cut ? std::min(h, view_h) : h;

    GdkPixbuf* pixbuf = nullptr;
    if (cut) {
        // A photograph larger than the view: decode only what it shows.
        gchar* name = gdk_pixbuf_format_get_name(format);
        if (g_strcmp0(name, "jpeg") == 0)
            pixbuf = jpeg_region_decode(path, x, y, seen_w, seen_h);
        g_free(name);
    }
    if (!pixbuf) {
        GdkPixbuf* whole = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        if (!whole)
            return nullptr;
        if (gdk_pixbuf_get_width(whole) != w || gdk_pixbuf_get_height(whole) != h) {
            g_object_unref(whole); // the header did not tell the truth
            return nullptr;
        }
        pixbuf = cut ? gdk_pixbuf_new_subpixbuf(whole, x, y, seen_w, seen_h) : whole;
        if (cut)
            g_object_unref(whole);
    }
    GdkPixmap* pixmap = nullptr;
    gdk_pixbuf_render_pixmap_and_mask(pixbuf, &pixmap, nullptr, 128);
    g_object_unref(pixbuf);
    return pixmap;
}
