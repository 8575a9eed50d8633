// load_slide kiosk|plain FILE [TIMES]: loads a slide as the player does
// (image_pixmap_load into the 1024 x 768 view) or as a plain program does
// (gdk-pixbuf decode, the shown part rendered into a pixmap), TIMES times,
// each followed by a round trip to the X server. For instruction counts
// under callgrind: --toggle-collect=load_once.
#include "media/image.h"
#include "media/shared_upload.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int VIEW_W = 1024, VIEW_H = 768;

int centred(int room, int size) {
    return int(std::floor((room - size) * 0.5 + 0.5));
}

GdkPixmap* plain_load(const char* path) {
    GdkPixbuf* whole = gdk_pixbuf_new_from_file(path, nullptr);
    if (!whole)
        return nullptr;
    int pw = gdk_pixbuf_get_width(whole), ph = gdk_pixbuf_get_height(whole);
    int w = pw < VIEW_W ? pw : VIEW_W, h = ph < VIEW_H ? ph : VIEW_H;
    GdkPixbuf* part = gdk_pixbuf_new_subpixbuf(whole, -centred(w, pw), -centred(h, ph), w, h);
    GdkPixmap* pixmap = nullptr;
    gdk_pixbuf_render_pixmap_and_mask(part, &pixmap, nullptr, 128);
    g_object_unref(part);
    g_object_unref(whole);
    return pixmap;
}

} // namespace

extern "C" __attribute__((noinline)) bool load_once(bool kiosk, const char* path) {
    GdkPixmap* pixmap = kiosk ? image_pixmap_load(path, VIEW_W, VIEW_H) : plain_load(path);
    gdk_flush();
    if (!pixmap)
        return false;
    g_object_unref(pixmap);
    return true;
}

int main(int argc, char** argv) {
    gdk_init(&argc, &argv);
    UploadSession uploads; // as the kiosk holds one
    if (argc < 3) {
        std::fprintf(stderr, "usage: load_slide kiosk|plain FILE [TIMES]\n");
        return 2;
    }
    bool kiosk = std::strcmp(argv[1], "kiosk") == 0;
    int times = argc > 3 ? std::atoi(argv[3]) : 1;
    for (int i = 0; i < times; ++i)
        if (!load_once(kiosk, argv[2])) {
            std::fprintf(stderr, "load_slide: cannot load %s\n", argv[2]);
            return 1;
        }
    return 0;
}
