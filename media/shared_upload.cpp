#include "media/shared_upload.h"

#include "media/gobject_handle.h"

#include <gdk/gdkx.h>
// After Xlib, which gdkx.h brings in.
#include <X11/extensions/XShm.h>

bool host_order_pixels(const GdkImage* image) {
    const GdkByteOrder host = G_BYTE_ORDER == G_LITTLE_ENDIAN ? GDK_LSB_FIRST : GDK_MSB_FIRST;
    return image->bpp == 4 && image->byte_order == host;
}

// Two bands of rows in memory shared with the X server (512 kB for a view
// 1024 pixels wide): while the server copies one band into the pixmap, the
// decoder fills the other, and no row passes through the connection.
struct UploadSession::Bands {
    static constexpr int ROWS = 64;
    int width = 0;
    GObjectRef<GdkImage> band[2];
    ShmSeg segment[2] = {};
    bool pending = false; // puts whose completion may not have been seen
};

namespace {

using Bands = UploadSession::Bands;

// The innermost open session, whose bands the uploads use.
UploadSession* open_session = nullptr;

Bool is_completion(Display*, XEvent* event, XPointer arg) {
    auto* bands = reinterpret_cast<Bands*>(arg);
    if (event->type != XShmGetEventBase(event->xany.display) + ShmCompletion)
        return False;
    ShmSeg seg = reinterpret_cast<XShmCompletionEvent*>(event)->shmseg;
    return seg == bands->segment[0] || seg == bands->segment[1] ? True : False;
}

// The two bands for views view_w pixels wide, or none (width 0) where the
// server refuses the shared memory (an error of its attach): the rows then
// go through the connection.
std::unique_ptr<Bands> bands_make(GdkVisual* visual, int view_w) {
    auto bands = std::make_unique<Bands>();
    gdk_error_trap_push();
    bool made = true;
    for (int i = 0; i < 2 && made; ++i) {
        bands->band[i].reset(gdk_image_new(GDK_IMAGE_SHARED, visual, view_w, Bands::ROWS));
        made = bands->band[i] && host_order_pixels(bands->band[i].get()) &&
               gdk_x11_image_get_ximage(bands->band[i].get())->obdata;
        if (made)
            bands->segment[i] = reinterpret_cast<XShmSegmentInfo*>(
                                    gdk_x11_image_get_ximage(bands->band[i].get())->obdata)
                                    ->shmseg;
    }
    gdk_flush();
    made = gdk_error_trap_pop() == 0 && made;
    if (made) {
        bands->width = view_w;
        return bands;
    }
    gdk_error_trap_push();
    for (GObjectRef<GdkImage>& band : bands->band)
        band.reset();
    gdk_flush();
    gdk_error_trap_pop();
    return bands;
}

} // namespace

UploadSession::UploadSession() : outer_(open_session) {
    open_session = this;
}

UploadSession::~UploadSession() {
    open_session = outer_;
    // The server is done with the bands before their memory goes.
    if (bands_ && bands_->pending)
        gdk_display_sync(gdk_display_get_default());
}

bool shared_upload(GdkVisual* visual, int view_w, GdkPixmap* pixmap, GdkGC* gc, int w,
                   const std::function<void(const PixelRows&)>& decode) {
    if (!open_session)
        return false;
    if (!open_session->bands_)
        open_session->bands_ = bands_make(visual, view_w);
    Bands& bands = *open_session->bands_;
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
    decode({mem(0), std::size_t(bands.band[0]->bpl), Bands::ROWS, [&](int y, int n) {
                XShmPutImage(display, target, xgc,
                             gdk_x11_image_get_ximage(bands.band[current].get()), 0, 0, 0, y,
                             unsigned(w), unsigned(n), True);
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
