// The skin's GIF pictures as the program makes its pixmaps (decoded with
// giflib) are the very pixmaps that gdk-pixbuf's decode of the same files
// renders to (alpha threshold 128, no mask); and the program's own upload of
// any decoded picture gives the pixels of GdkRGB's.
#include "media/image.h"
#include "tests/support/sim_box.h"
#include "tests/unit/media_compare.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <dirent.h>
#include <string>
#include <vector>

namespace {} // namespace

TEST(GifRender, EveryPictureOfTheSkinAsGdkPixbufsDecodeRendersIt) {
    gtk_init(nullptr, nullptr);
    SimBox box;
    std::vector<std::string> gifs;
    // A directory that can't be opened leaves the list empty, which the size assertion below then
    // reports.
    if (DIR* d = opendir(box.path("/var/.ap/bin/gif").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // The length test keeps size() - 4 from wrapping around and leaves out a file named
            // just ".gif". For "a.gif", of length 5, the comparison starts at index 1.
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".gif") == 0)
                gifs.push_back("/var/.ap/bin/gif/" + n);
        }
        closedir(d);
    }
    // Without this floor, an empty list would let the loop pass with nothing compared.
    ASSERT_GE(gifs.size(), 11u);
    for (const auto& box_path : gifs) {
        SCOPED_TRACE(box_path);
        GdkPixmap* ours = image_pixmap_load(box_path.c_str());
        // gdk-pixbuf opens the real file, so it needs the translated path, while the program's
        // loader takes the path as the box names it.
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

TEST(PixmapUpload, PicturesOfEveryShapeHaveTheToolkitsPixels) {
    gtk_init(nullptr, nullptr);
    SimBox box;
    struct Case {
        const char* name;
        int w, h;
        bool alpha;
        const char* format;
    };
    // Rows with padding, bands of several rows and a last short band, rows
    // wider than a band, one pixel.
    const Case cases[] = {
        {"one.png", 1, 1, false, "png"},        {"padded_rows.png", 801, 7, false, "png"},
        {"bands.png", 333, 517, true, "png"},   {"wide.png", 3000, 3, true, "png"},
        {"photo.jpg", 640, 480, false, "jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string box_path = std::string("/slides/") + c.name;
        ASSERT_TRUE(write_saved_picture(box.path(box_path), c.w, c.h, c.alpha, c.format));

        GdkPixmap* ours = image_pixmap_load(box_path.c_str());
        GdkPixbuf* decoded = image_pixbuf_load(box.path(box_path));
        ASSERT_TRUE(ours && decoded);
        GdkPixmap* theirs = nullptr;
        gdk_pixbuf_render_pixmap_and_mask(decoded, &theirs, nullptr, 128);
        int w = 0, h = 0;
        gdk_drawable_get_size(ours, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(differing_pixels(ours, theirs, w, h), 0);
        g_object_unref(decoded);
        g_object_unref(ours);
        g_object_unref(theirs);
    }
}
