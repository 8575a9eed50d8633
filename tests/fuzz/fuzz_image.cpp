// The image loader on any file: a picture comes back only within the size
// limits and, with a view, no larger than the view; anything else is the
// load failure the player and the lists handle. Needs an X display.
#include "media/image.h"
#include "tests/fuzz/fuzz_box.h"

#include <gdk/gdk.h>

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::box_make();
    if (!gdk_init_check(argc, argv)) {
        std::fputs("fuzz_image: no X display (run it under xvfb-run)\n", stderr);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::box_write("/slides/fuzz", data, size);
    struct View {
        int w, h;
    } views[] = {{0, 0}, {1024, 768}, {96, 72}};
    for (const View& v : views) {
        GdkPixmap* pixmap = image_pixmap_load("/slides/fuzz", v.w, v.h);
        if (!pixmap)
            continue;
        int w = 0, h = 0;
        gdk_drawable_get_size(pixmap, &w, &h);
        if (w <= 0 || h <= 0 || w > IMAGE_SIDE_MAX || h > IMAGE_SIDE_MAX ||
            (long long)w * h > IMAGE_PIXELS_MAX || (v.w > 0 && (w > v.w || h > v.h)))
            std::abort();
        g_object_unref(pixmap);
    }
    gdk_flush();
    return 0;
}
