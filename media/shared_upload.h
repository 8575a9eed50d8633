// Pictures that go to the X server through memory shared with it.
#pragma once

#include "media/pixel_rows.h"

#include <gdk/gdk.h>

#include <functional>
#include <memory>

// Whether the image holds its pixels in 32 bits at the host's byte order, as
// the decoders write them: for a plain true-colour visual a pixel is then
// 0x00RRGGBB.
bool host_order_pixels(const GdkImage* image);

// While an UploadSession lives, slides go to the X server through two bands
// of memory shared with it, made on the first upload and kept from one slide
// to the next until the session's end; without one, their rows go through the
// connection. A session opened inside another stands for it until its own
// end. Start-up holds one for the program's run.
class UploadSession {
  public:
    struct Bands;
    UploadSession();
    ~UploadSession();
    UploadSession(const UploadSession&) = delete;
    UploadSession& operator=(const UploadSession&) = delete;

  private:
    std::unique_ptr<Bands> bands_;
    UploadSession* outer_;
    friend bool shared_upload(GdkVisual*, int, GdkPixmap*, GdkGC*, int,
                              const std::function<void(const PixelRows&)>&);
};

// Runs `decode` of a picture w pixels wide on rows that go straight into
// `pixmap` (through `gc`) by the open session's two bands, made on the first
// call for views view_w pixels wide: while the server copies one band, the
// decoder fills the other, and no row passes through the connection. False,
// with nothing done, without an open session, when the server offers no
// shared memory for the visual, or when the picture is wider than the bands.
bool shared_upload(GdkVisual* visual, int view_w, GdkPixmap* pixmap, GdkGC* gc, int w,
                   const std::function<void(const PixelRows&)>& decode);
