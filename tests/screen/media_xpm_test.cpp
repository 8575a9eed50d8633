// The box's XPM icons, read by the program and handed to the toolkit as data,
// make the very pixmap and mask the toolkit's own file loader makes; what is
// no XPM file still gives the placeholder.
#include "media/xpm.h"
#include "tests/support/sim_box.h"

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

// Every pixel of two drawables of the same size and depth.
void expect_same_drawable(GdkDrawable* ours, GdkDrawable* theirs, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(theirs);
    int w = 0, h = 0, tw = 0, th = 0;
    gdk_drawable_get_size(ours, &w, &h);
    gdk_drawable_get_size(theirs, &tw, &th);
    ASSERT_EQ(w, tw);
    ASSERT_EQ(h, th);
    ASSERT_EQ(gdk_drawable_get_depth(ours), gdk_drawable_get_depth(theirs));
    GdkImage* a = gdk_drawable_get_image(ours, 0, 0, w, h);
    GdkImage* b = gdk_drawable_get_image(theirs, 0, 0, w, h);
    ASSERT_TRUE(a && b);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += gdk_image_get_pixel(a, x, y) != gdk_image_get_pixel(b, x, y);
    EXPECT_EQ(differing, 0);
    g_object_unref(a);
    g_object_unref(b);
}

std::vector<std::string> demo_icons() {
    std::vector<std::string> out;
    if (DIR* d = opendir(OMBRIX_SOURCE_DIR "/sim/skin/pixmaps")) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".xpm") == 0)
                out.push_back(n);
        }
        closedir(d);
    }
    return out;
}

} // namespace

TEST(XpmIcons, EveryIconOfTheDemoSkinAsTheToolkitsFileLoaderMakesIt) {
    SimBox box;
    std::vector<std::string> icons = demo_icons();
    ASSERT_GE(icons.size(), 5u);
    // An icon with comments between its lines and a transparent colour.
    box.write("/var/.ap/bin/pixmaps/commented.xpm",
              "/* XPM */\nstatic char *c[] = {\n/* size */\n\"3 2 2 1\",\n\"a c #FF0000\",\n"
              "/* the transparent one */\n\"b c None\",\n\"aba\",\n\"bab\"};\n");
    icons.push_back("commented.xpm");
    GdkColormap* colormap = gtk_widget_get_colormap(test_window());
    GdkColor* bg = &gtk_widget_get_style(test_window())->bg[GTK_STATE_NORMAL];
    for (const auto& name : icons) {
        std::string box_path = "/var/.ap/bin/pixmaps/" + name;
        GdkBitmap *mask = nullptr, *their_mask = nullptr;
        GdkPixmap* ours = xpm_icon_load(test_window(), box_path.c_str(), &mask);
        GdkPixmap* theirs = gdk_pixmap_colormap_create_from_xpm(nullptr, colormap, &their_mask, bg,
                                                                box.path(box_path).c_str());
        expect_same_drawable(ours, theirs, name.c_str());
        expect_same_drawable(mask, their_mask, (name + " mask").c_str());
        for (GdkPixmap* p : {ours, theirs, mask, their_mask})
            if (p)
                g_object_unref(p);
    }
}

TEST(XpmIcons, EachLoadReadsTheFileAgain) {
    SimBox box;
    const char* icon = "/var/.ap/bin/pixmaps/computer.xpm";
    GdkColormap* colormap = gtk_widget_get_colormap(test_window());
    GdkColor* bg = &gtk_widget_get_style(test_window())->bg[GTK_STATE_NORMAL];
    IconSession icons;
    // Rows that load the same file share the one pixmap made from it.
    GdkBitmap *mask1 = nullptr, *mask2 = nullptr;
    GdkPixmap* first = xpm_icon_load(test_window(), icon, &mask1);
    GdkPixmap* second = xpm_icon_load(test_window(), icon, &mask2);
    EXPECT_EQ(first, second);
    // The file changed between two rows: the next row shows the new picture.
    box.write(icon, "/* XPM */\nstatic char *c[] = {\n\"2 1 2 1\",\n\"a c #00FF00\",\n"
                    "\"b c None\",\n\"ab\"};\n");
    GdkBitmap *mask3 = nullptr, *their_mask = nullptr;
    GdkPixmap* changed = xpm_icon_load(test_window(), icon, &mask3);
    GdkPixmap* theirs = gdk_pixmap_colormap_create_from_xpm(nullptr, colormap, &their_mask, bg,
                                                            box.path(icon).c_str());
    expect_same_drawable(changed, theirs, "changed file");
    expect_same_drawable(mask3, their_mask, "changed file mask");
    for (GdkPixmap* p : {first, second, mask1, mask2, changed, theirs, mask3, their_mask})
        if (p)
            g_object_unref(p);
}

TEST(XpmIcons, WhatIsNoXpmGivesThePlaceholder) {
    SimBox box;
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
    };
    const Case cases[] = {
        {"missing.xpm", nullptr},
        {"empty.xpm", ""},
        {"not_xpm.xpm", "just text\n"},
        {"unclosed.xpm", "/* XPM */\nstatic char *c[] = {\n\"1 1 1 1\",\n\"a c #FF0000"},
        {"short.xpm",
         "/* XPM */\nstatic char *c[] = {\n\"2 2 1 1\",\n\"a c #FF0000\",\n\"aa\"};\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string box_path = std::string("/var/.ap/bin/pixmaps/") + c.name;
        if (c.content)
            box.write(box_path, c.content);
        GdkBitmap* mask = nullptr;
        GdkPixmap* p = xpm_icon_load(test_window(), box_path.c_str(), &mask);
        ASSERT_TRUE(p);
        int w = 0, h = 0;
        gdk_drawable_get_size(p, &w, &h);
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
        // Its one pixel is transparent.
        ASSERT_TRUE(mask);
        GdkImage* bits = gdk_drawable_get_image(mask, 0, 0, 1, 1);
        ASSERT_TRUE(bits);
        EXPECT_EQ(gdk_image_get_pixel(bits, 0, 0), 0u);
        g_object_unref(bits);
        g_object_unref(p);
        g_object_unref(mask);
    }
}
