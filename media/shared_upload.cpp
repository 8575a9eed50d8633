#include "media/shared_upload.h"

#include "media/gobject_handle.h"

#include <gdk/gdkx.h>
// After Xlib, which gdkx.h brings in.
#include <X11/extensions/XShm.h>

bool host_order_pixels(const GdkImage* image) {
    const GdkByteOrder host = G_BYTE_ORDER == G_LITTLE_ENDIAN ? GDK_LSB_FIRST : GDK_MSB_FIRST;
    return image->bpp == 4 && image->byte_order == host;
}

namespace {

// Two bands of rows in memory shared with the X server, kept from one slide
// to the next (512 kB for a view 1024 pixels wide): while the server copies
// one band into the pixmap, the decoder fills the other, and no row passes
// through the connection.
struct SharedBands {
    static constexpr int ROWS = 64;
    bool tried = false;
    int width = 0;
    GdkImage* band[2] = {}; // made once, never freed
    ShmSeg segment[2] = {};
    bool pending = false; // puts whose completion may not have been seen
};

Bool is_completion(Display*, XEvent* event, XPointer arg) {
    auto* bands = reinterpret_cast<SharedBands*>(arg);
    if (event->type != XShmGetEventBase(event->xany.display) + ShmCompletion)
        return False;
    ShmSeg seg = reinterpret_cast<XShmCompletionEvent*>(event)->shmseg;
    return seg == bands->segment[0] || seg == bands->segment[1] ? True : False;
}

} // namespace

bool shared_upload(GdkVisual* visual, int view_w, GdkPixmap* pixmap, GdkGC* gc, int w,
                   const std::function<void(const PixelRows&)>& decode) {
    static SharedBands bands;
    if (!bands.tried) {
        bands.tried = true;
        // A server that refuses the shared memory (an error of its attach)
        // leaves the bands unmade: the rows then go through the connection.
        gdk_error_trap_push();
        bool made = true;
        GObjectRef<GdkImage> made_band[2];
        for (int i = 0; i < 2 && made; ++i) {
            made_band[i].reset(gdk_image_new(GDK_IMAGE_SHARED, visual, view_w, SharedBands::ROWS));
            made = made_band[i] && host_order_pixels(made_band[i].get()) &&
                   gdk_x11_image_get_ximage(made_band[i].get())->obdata;
            if (made)
                bands.segment[i] = reinterpret_cast<XShmSegmentInfo*>(
                                       gdk_x11_image_get_ximage(made_band[i].get())->obdata)
                                       ->shmseg;
        }
        gdk_flush();
        made = gdk_error_trap_pop() == 0 && made;
        if (!made) {
            gdk_error_trap_push();
            for (GObjectRef<GdkImage>& band : made_band)
                band.reset();
            gdk_flush();
            gdk_error_trap_pop();
            return false;
        }
        for (int i = 0; i < 2; ++i)
            bands.band[i] = made_band[i].release(); // kept for the life of the process
        bands.width = view_w;
    }
    if (!bands.width || w > bands.width)
        return false;
    Display* display = gdk_x11_drawable_get_xdisplay(pixmap);
    XEvent event;
    if (bands.pending) {
        // The last slide's puts are done; their completions, unless the
        // main loop took them already, are dropped.
        XSync(display, False);
        while (XCheckIfEvent(display, &event, is_completion, reinterpret_cast<XPointer>(&bands)))
            ;
        bands.pending = false;
    }
    const Drawable target = gdk_x11_drawable_get_xid(pixmap);
    GC xgc = gdk_x11_gc_get_xgc(gc);
    int current = 0;
    bool busy[2] = {false, false};
    auto mem = [&](int i) { return static_cast<unsigned char*>(bands.band[i]->mem); };
    decode({mem(0), std::size_t(bands.band[0]->bpl), SharedBands::ROWS, [&](int y, int n) {
                XShmPutImage(display, target, xgc, gdk_x11_image_get_ximage(bands.band[current]), 0,
                             0, 0, y, unsigned(w), unsigned(n), True);
                busy[current] = bands.pending = true;
                current ^= 1;
                // The other band is filled next once the server is done
                // with it: completions come in the order of the puts.
                while (busy[current]) {
                    XIfEvent(display, &event, is_completion, reinterpret_cast<XPointer>(&bands));
                    ShmSeg seg = reinterpret_cast<XShmCompletionEvent*>(&event)->shmseg;
                    busy[seg == bands.segment[0] ? 0 : 1] = false;
                }
                return mem(current);
            }});
    return true;
}
