// The skin's GIF pictures as the program makes its pixmaps (decoded with
// giflib) are the very pixmaps that gdk-pixbuf's decode of the same files
// renders to (alpha threshold 128, no mask).
#include "media/image.h"
#include "tests/support/sim_box.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <dirent.h>
#include <string>
#include <vector>

namespace {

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

TEST(GifRender, EveryPictureOfTheSkinAsGdkPixbufsDecodeRendersIt) {
    gtk_init(nullptr, nullptr);
    SimBox box;
    std::vector<std::string> gifs;
    if (DIR* d = opendir(box.path("/var/.ap/bin/gif").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".gif") == 0)
                gifs.push_back("/var/.ap/bin/gif/" + n);
        }
        closedir(d);
    }
    ASSERT_GE(gifs.size(), 11u);
    for (const auto& box_path : gifs) {
        SCOPED_TRACE(box_path);
        GdkPixmap* ours = image_pixmap_load(box_path.c_str());
        GdkPixbuf* decoded = gdk_pixbuf_new_from_file(box.path(box_path).c_str(), nullptr);
        ASSERT_TRUE(ours && decoded);
        GdkPixmap* theirs = nullptr;
        gdk_pixbuf_render_pixmap_and_mask(decoded, &theirs, nullptr, 128);
        int w = 0, h = 0;
        gdk_drawable_get_size(ours, &w, &h);
        EXPECT_EQ(w, gdk_pixbuf_get_width(decoded));
        EXPECT_EQ(h, gdk_pixbuf_get_height(decoded));
        EXPECT_EQ(differing_pixels(ours, theirs, w, h), 0);
        g_object_unref(decoded);
        g_object_unref(ours);
        g_object_unref(theirs);
    }
}
