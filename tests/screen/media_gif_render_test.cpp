// A skin GIF decoded with giflib and rendered the way the skin renders it
// (alpha threshold 128, no mask) gives the very pixmap that gdk-pixbuf's
// decode of the same file gives.
#include "media/gif_decode.h"
#include "media/image.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <dirent.h>
#include <string>
#include <vector>

namespace {

// A realized top-level window of the default look on the test's display.
GtkWidget* test_window() {
    static GtkWidget* window = [] {
        gtk_init(nullptr, nullptr);
        GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_realize(w);
        return w;
    }();
    return window;
}

GdkPixmap* rendered(GdkPixbuf* pixbuf) {
    GdkPixmap* pixmap = nullptr;
    gdk_pixbuf_render_pixmap_and_mask(pixbuf, &pixmap, nullptr, 128);
    g_object_unref(pixbuf);
    return pixmap;
}

long differing_pixels(GdkDrawable* a, GdkDrawable* b, int w, int h) {
    GdkImage* ia = gdk_drawable_get_image(a, 0, 0, w, h);
    GdkImage* ib = gdk_drawable_get_image(b, 0, 0, w, h);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += gdk_image_get_pixel(ia, x, y) != gdk_image_get_pixel(ib, x, y);
    g_object_unref(ia);
    g_object_unref(ib);
    return differing;
}

} // namespace

TEST(GifRender, EveryPictureOfTheDemoSkinRendersAsGdkPixbufsDecode) {
    test_window(); // the toolkit on the test's display
    std::vector<std::string> gifs;
    if (DIR* d = opendir(OMBRIX_SOURCE_DIR "/sim/skin/gif")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".gif") == 0)
                gifs.push_back(std::string(OMBRIX_SOURCE_DIR "/sim/skin/gif/") + n);
        }
        closedir(d);
    }
    ASSERT_GE(gifs.size(), 11u);
    for (const auto& path : gifs) {
        SCOPED_TRACE(path);
        GdkPixbuf* ours = gif_decode(path, IMAGE_SIDE_MAX, IMAGE_PIXELS_MAX);
        GdkPixbuf* theirs = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        ASSERT_TRUE(ours && theirs);
        int w = gdk_pixbuf_get_width(theirs), h = gdk_pixbuf_get_height(theirs);
        GdkPixmap* a = rendered(ours);
        GdkPixmap* b = rendered(theirs);
        EXPECT_EQ(differing_pixels(a, b, w, h), 0);
        g_object_unref(a);
        g_object_unref(b);
    }
}
