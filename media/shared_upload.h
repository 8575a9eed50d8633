// Pictures that go to the X server through memory shared with it.
#pragma once

#include "media/pixel_rows.h"

#include <gdk/gdk.h>

#include <functional>

// Whether the image holds its pixels in 32 bits at the host's byte order, as
// the decoders write them: for a plain true-colour visual a pixel is then
// 0x00RRGGBB.
bool host_order_pixels(const GdkImage* image);

// Runs `decode` of a picture w pixels wide on rows that go straight into
// `pixmap` (through `gc`) by two bands of memory shared with the X server,
// made on the first call for views view_w pixels wide and kept: while the
// server copies one band, the decoder fills the other, and no row passes
// through the connection. False, with nothing done, when the server offers
// no shared memory for the visual or the picture is wider than the bands.
bool shared_upload(GdkVisual* visual, int view_w, GdkPixmap* pixmap, GdkGC* gc, int w,
                   const std::function<void(const PixelRows&)>& decode);
