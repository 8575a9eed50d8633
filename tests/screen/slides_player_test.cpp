// The slideshow player: starting, the keys and buttons, the ends of a show,
// failures, the auto-advance timer, what is drawn, and a long show.
#include "slides/local_tree.h"
#include "slides/local_view.h"
#include "slides/player.h"
#include "slides/project_store.h"
#include "slides/slides.h"
#include "tests/screen/slides_fixture.h"
#include "tests/support/kiosk.h"
#include "ui/navigation.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// hex("Talk") is 54616c6b, so the project folder is /slides/54616c6b, and its images lie in a
// slides folder below it.
const std::string project = "/slides/" + hex("Talk");

// Reads the player's own position rather than the picture on screen. The "(none)" stands in for a
// null position, from which no std::string could be built. Returning a std::string makes the
// comparisons go by content, not by pointer.
std::string shown() {
    return play_position ? static_cast<const char*>(play_position->data) : "(none)";
}

// Opens the project on the local view, as a user does.
void open_project(Kiosk& k) {
    // The ASSERT lines need a function that returns void. A failed one leaves only this helper,
    // and the calling test carries on.
    screen_show(window_main);
    screen_show(window_view_local);
    k.pump();
    // Rows are matched by the text of the path stored as their row data, not by pointer or visible
    // label. The const_cast only satisfies the gpointer parameter, as strcmp writes nothing.
    GtkCTreeNode* node =
        gtk_ctree_find_by_row_data_custom(local_tree(), nullptr, const_cast<char*>(project.c_str()),
                                          reinterpret_cast<GCompareFunc>(std::strcmp));
    ASSERT_NE(node, nullptr);
    gtk_ctree_select(local_tree(), node);
    k.pump(600);
    ASSERT_TRUE(k.sensitive(window_view_local, "button_play"));
}

// Setting the state emits "toggled" when it changes, so the screen's handlers run as they would
// for a click. Setting the state it already has emits nothing.
void toggle(Kiosk& k, const char* name, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(k.w(window_view_local, name)), on);
}

// Finds a list entry by the "name" data attached to it, or returns null if none has that name.
// Every child must carry this data, since strcmp takes no null. The widget is borrowed from the
// list, so the caller must not unref it, and should look it up again once the list may have been
// refilled.
GtkWidget* slide_item(Kiosk& k, const char* name) {
    GList* items = gtk_container_get_children(GTK_CONTAINER(k.w(window_view_local, "list_local")));
    GtkWidget* found = nullptr;
    for (GList* i = items; i; i = i->next)
        if (std::strcmp(static_cast<char*>(g_object_get_data(G_OBJECT(i->data), "name")), name) ==
            0)
            found = GTK_WIDGET(i->data);
    // Frees the list cells only; the widgets still belong to the container.
    g_list_free(items);
    return found;
}

// Sends a single event of the given type. GDK reports a double click as ordinary presses plus a
// GDK_2BUTTON_PRESS, so a test that imitates one calls this first with the default type.
void press(Kiosk& k, GtkWidget* widget, guint button, GdkEventType type = GDK_BUTTON_PRESS) {
    button_event(widget, type, button, 10, 10);
    k.pump();
}

// Measures the pixmap itself, not the widget's allocation, and so tells how much of an image was
// really drawn. gtk_pixmap_get lends the pixmap without a reference, so nothing is released here.
std::pair<int, int> slide_size(Kiosk& k) {
    GdkPixmap* pixmap = nullptr;
    gtk_pixmap_get(GTK_PIXMAP(k.w(window_graphic, "pixmap_graphic")), &pixmap, nullptr);
    int w = 0, h = 0;
    gdk_drawable_get_size(pixmap, &w, &h);
    return {w, h};
}

} // namespace

TEST(Player, KeysStepAndStop) {
    SimBox box;
    make_project(box, project, {"a.png", "b.png", "c.png", "d.png"});
    Kiosk k(box);
    open_project(k);
    // The loop compares this by pointer, so table rows must use the variable and not a second
    // "stopped" literal.
    const char* stopped = "stopped";
    // A row whose from and to are equal means that the show stays up on the same slide, because
    // the key is ignored or there is nowhere to go.
    struct Case {
        guint key;
        GdkModifierType state;
        const char* from;
        const char* to;
    } cases[] = {
        {GDK_space, {}, "b.png", "c.png"},
        {GDK_Down, {}, "b.png", "c.png"},
        {GDK_Page_Down, {}, "b.png", "c.png"},
        {GDK_KP_Page_Down, {}, "b.png", "c.png"},
        {GDK_BackSpace, {}, "b.png", "a.png"},
        {GDK_Up, {}, "b.png", "a.png"},
        {GDK_Page_Up, {}, "b.png", "a.png"},
        {GDK_KP_Page_Up, {}, "b.png", "a.png"},
        {GDK_Home, {}, "c.png", "a.png"},
        {GDK_KP_Home, {}, "c.png", "a.png"},
        {GDK_End, {}, "b.png", "d.png"},
        {GDK_KP_End, {}, "b.png", "d.png"},
        {GDK_Escape, {}, "b.png", stopped},
        {GDK_F12, {}, "b.png", stopped},
        {GDK_space, GDK_CONTROL_MASK, "b.png", "b.png"},
        {GDK_Left, {}, "b.png", "b.png"},
        {GDK_Right, {}, "b.png", "b.png"},
        // No wrap at the start; past the end the show ends (no repeat).
        {GDK_Page_Up, {}, "a.png", "a.png"},
        {GDK_BackSpace, {}, "a.png", "a.png"},
        {GDK_space, {}, "d.png", stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gdk_keyval_name(c.key)) + " from " + c.from);
        // Each case starts its own show, so the order of the rows doesn't matter. When the case
        // before did not stop, this also starts a show while one is still on screen.
        ASSERT_TRUE(play_from_slide(c.from));
        k.pump();
        ASSERT_EQ(current_screen, window_graphic);
        ASSERT_EQ(shown(), c.from);
        // Discards what starting the show printed, so the search below sees only the output of the
        // key.
        k.new_output();
        k.key(window_graphic, c.key, c.state);
        if (c.to == stopped) {
            EXPECT_EQ(current_screen, window_view_local);
        } else {
            EXPECT_EQ(current_screen, window_graphic);
            EXPECT_EQ(shown(), c.to);
            if (std::strcmp(c.to, c.from) != 0) {
                // For a step to c.png the output must hold "load image
                // /slides/54616c6b/slides/c.png", then the same path between two dashes on the
                // next line.
                EXPECT_NE(k.new_output().find("load image " + project + "/slides/" + c.to + "\n-" +
                                              project + "/slides/" + c.to + "-\n"),
                          std::string::npos);
            }
        }
    }
    // The view kept its project; Home and End print the slide they jump to.
    EXPECT_TRUE(k.sensitive(window_view_local, "button_play"));
    play_from_slide("b.png");
    k.new_output();
    k.key(window_graphic, GDK_End);
    // Position 0 means the output begins with this text. The jump prints the path without the
    // inner slides folder and without a line end, so "load image" follows directly on "d.png".
    EXPECT_EQ(k.new_output().find("last\n" + project + "/d.pngload image "), 0u);
}

TEST(Player, MouseButtons) {
    SimBox box;
    make_project(box, project, {"a.png", "b.png", "c.png"});
    Kiosk k(box);
    open_project(k);
    ASSERT_TRUE(play_from_start());
    k.pump();
    GtkWidget* area = k.w(window_graphic, "eventbox_graphic");
    press(k, area, 1);
    EXPECT_EQ(shown(), "b.png");
    // Double and triple presses arrive in addition to the single ones. If they stepped too, a
    // quick double click would move three slides instead of two.
    press(k, area, 1, GDK_2BUTTON_PRESS);
    press(k, area, 1, GDK_3BUTTON_PRESS);
    press(k, area, 4);
    EXPECT_EQ(shown(), "b.png");
    press(k, area, 3);
    EXPECT_EQ(shown(), "a.png");
    press(k, area, 2);
    EXPECT_EQ(current_screen, window_view_local);
}

TEST(Player, RepeatStartsAgainFromTheFileAsItIsNow) {
    SimBox box;
    make_project(box, project, {"a.png", "b.png"});
    Kiosk k(box);
    open_project(k);
    toggle(k, "checkbutton_autoplay", true);
    toggle(k, "checkbutton_repeat", true);
    // The long delay keeps the timer from firing during the test, so that only the keys move the
    // show.
    k.set_text(window_view_local, "entry_timedelay", "120 sec");
    k.click(window_view_local, "button_play");
    ASSERT_EQ(current_screen, window_graphic);
    guint first_timer = advance_timer;
    EXPECT_NE(first_timer, 0u);

    // Rewrites the project while the show still runs on its list of two. End therefore goes to
    // b.png, and the space after it passes the end, where the repeat has to read the file again to
    // find three slides.
    make_project(box, project, {"a.png", "b.png", "c.png"});
    k.new_output();
    k.key(window_graphic, GDK_End);
    k.key(window_graphic, GDK_space);
    EXPECT_EQ(current_screen, window_graphic);
    EXPECT_EQ(shown(), "a.png");
    EXPECT_EQ(g_list_length(current_play_list), 3u);
    EXPECT_NE(k.new_output().find("Project file: " + project + "/prj.prj\n"), std::string::npos);
    EXPECT_NE(advance_timer, 0u);
    // A different id shows that the timer was set anew and not just left running from the start of
    // the show.
    EXPECT_NE(advance_timer, first_timer);

    // Every way out cancels the timer.
    k.key(window_graphic, GDK_Escape);
    EXPECT_EQ(current_screen, window_view_local);
    EXPECT_EQ(advance_timer, 0u);
}

TEST(Player, AutoplayStepsByTheDelayAndEndsWithoutRepeat) {
    SimBox box;
    make_project(box, project, {"a.png", "b.png", "c.png"});
    Kiosk k(box);
    open_project(k);
    toggle(k, "checkbutton_autoplay", true);
    k.set_text(window_view_local, "entry_timedelay", "1 sec");
    ASSERT_EQ(delay_seconds, 1);
    // A selected slide: the show starts there, and coming back finds it.
    gtk_list_select_child(GTK_LIST(k.w(window_view_local, "list_local")), slide_item(k, "a.png"));
    k.click(window_view_local, "button_play");
    ASSERT_EQ(current_screen, window_graphic);
    EXPECT_EQ(shown(), "a.png");
    // The steps are due at about 1, 2 and 3 seconds and the checks come at about 1.3, 2.3 and 3.3.
    // The extra 300 keeps each check clear of the step before it.
    k.pump(1300);
    EXPECT_EQ(shown(), "b.png");
    k.pump(1000);
    EXPECT_EQ(shown(), "c.png");
    EXPECT_EQ(current_screen, window_graphic);
    k.pump(1000);
    EXPECT_EQ(current_screen, window_view_local);
    EXPECT_EQ(advance_timer, 0u);
    EXPECT_EQ(GTK_LIST(k.w(window_view_local, "list_local"))->selection->data,
              slide_item(k, "a.png"));
    EXPECT_TRUE(k.sensitive(window_view_local, "button_play"));
    EXPECT_FALSE(k.sensitive(window_view_local, "button_delete"));
}

TEST(Player, ShuffledPlayStartsAtTheFirstOfTheShuffledOrder) {
    SimBox box;
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(std::to_string(i) + ".png");
    make_project(box, project, names);
    Kiosk k(box);
    open_project(k);
    toggle(k, "checkbutton_autoplay", true);
    toggle(k, "checkbutton_shuffle", true);
    k.set_text(window_view_local, "entry_timedelay", "120 sec");
    k.click(window_view_local, "button_play");
    ASSERT_EQ(current_screen, window_graphic);
    // The position must be the head node of the list itself, not merely a node with the same name.
    EXPECT_EQ(play_position, current_play_list);
    std::vector<std::string> order;
    for (GList* e = current_play_list; e; e = e->next)
        order.emplace_back(static_cast<char*>(e->data));
    // Ten slides make a chance match improbable: a uniform shuffle leaves the order unchanged once
    // in 10! = 3,628,800 runs.
    EXPECT_NE(order, names);
    k.key(window_graphic, GDK_End);
    EXPECT_EQ(shown(), order.back());
}

// One way to damage a project and the output it must lead to. The name becomes part of the test's
// name, so it must be unique and made of letters and digits. The function is a plain pointer, so
// its lambdas can capture nothing and reach the project path as a global.
struct Spoil {
    const char* name;
    void (*spoil)(const SimBox&);
    bool during_show; // spoiled after the show started, then one step
    const char* trace;
};
// The wide and tall slides have only 400,000 pixels, fewer than the 2000 x 1000 image that another
// test shows, so it is their side length that fails. The 9000 x 9000 header has shorter sides but
// claims 81,000,000 pixels. An empty project file gives no list at all, whereas an empty first
// line gives a list whose first slide cannot be loaded.
const Spoil spoils[] = {
    {"SlideDeletedDuringTheShow", [](const SimBox& b) { b.remove(project + "/slides/b.png"); },
     true, "load pixmap failed...\n"},
    {"EmptiedProjectFile", [](const SimBox& b) { b.write(project + "/prj.prj", ""); }, false,
     "new a play list failed...\n"},
    {"Slide40000Wide",
     [](const SimBox& b) { write_position_png(b, project + "/slides/a.png", 40000, 10); }, false,
     "load pixmap failed...\n"},
    {"Slide40000Tall",
     [](const SimBox& b) { write_position_png(b, project + "/slides/a.png", 10, 40000); }, false,
     "load pixmap failed...\n"},
    {"HeaderClaiming81Megapixels",
     [](const SimBox& b) { write_png_header(b, project + "/slides/a.png", 9000, 9000); }, false,
     "load pixmap failed...\n"},
    {"EmptyEntry", [](const SimBox& b) { b.write(project + "/prj.prj", "\r\na.png\r\n"); }, false,
     "load pixmap failed...\n"},
};

// googletest finds this through the type's namespace and prints the name for a failed case instead
// of the raw bytes of the struct.
void PrintTo(const Spoil& s, std::ostream* os) {
    *os << s.name;
}

class PlayerFailure : public testing::TestWithParam<Spoil> {};

TEST_P(PlayerFailure, EndsInTheProjectDataError) {
    const Spoil& c = GetParam();
    SimBox box;
    make_project(box, project, {"a.png", "b.png"});
    Kiosk k(box);
    open_project(k);
    // With autoplay on, a show that got under way has a timer, which gives the check for a
    // cancelled timer below its meaning.
    toggle(k, "checkbutton_autoplay", true);
    k.set_text(window_view_local, "entry_timedelay", "120 sec");
    // The damage has to come after the project was opened, because open_project needs an intact
    // one to get the play button enabled.
    if (!c.during_show)
        c.spoil(box);
    k.new_output();
    k.click(window_view_local, "button_play");
    if (c.during_show) {
        ASSERT_EQ(current_screen, window_graphic);
        c.spoil(box);
        // The show stands on a.png, which is already loaded; this step is the first to need the
        // deleted b.png.
        k.key(window_graphic, GDK_space);
    }
    std::string out = k.new_output();
    EXPECT_NE(out.find(c.trace), std::string::npos) << out;
    EXPECT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Project data error.\n");
    EXPECT_EQ(advance_timer, 0u);
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(window_graphic));
    // Leaving the message leads to the local view, reset.
    k.click(window_error_message, "button_dlg_ok");
    EXPECT_EQ(current_screen, window_view_local);
    EXPECT_FALSE(k.sensitive(window_view_local, "button_play"));
    EXPECT_FALSE(k.sensitive(window_view_local, "button_delete"));
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerFailure, testing::ValuesIn(spoils),
                         [](const testing::TestParamInfo<Spoil>& i) { return i.param.name; });

TEST(Player, ANameTheFileNoLongerListsStartsNothing) {
    SimBox box;
    make_project(box, project, {"a.png", "b.png", "c.png"});
    Kiosk k(box);
    open_project(k);
    toggle(k, "checkbutton_autoplay", true);
    // Only the file changes. The list on screen was filled before and still offers b.png.
    box.write(project + "/prj.prj", "a.png\r\nc.png\r\n");
    // A double click on the entry of b, which the file has lost meanwhile.
    GtkWidget* item = slide_item(k, "b.png");
    press(k, item, 1);
    press(k, item, 1, GDK_2BUTTON_PRESS);
    EXPECT_EQ(current_screen, window_view_local);
    EXPECT_EQ(advance_timer, 0u);
    EXPECT_EQ(play_position, nullptr);
    // With no show started there is no position to step from, so the call must report false.
    EXPECT_FALSE(slide_next());
    // The double click on a listed slide starts there.
    item = slide_item(k, "c.png");
    press(k, item, 1);
    press(k, item, 1, GDK_2BUTTON_PRESS);
    EXPECT_EQ(current_screen, window_graphic);
    EXPECT_EQ(shown(), "c.png");
}

TEST(Player, DrawsOnlyWhatTheCentredWindowShows) {
    SimBox box;
    make_project(box, project, {"big.png", "small.png"});
    // Replaces the images that make_project laid down with ones whose pixels encode their own
    // coordinates, so that a pixel read back tells which part of the image it came from.
    write_position_png(box, project + "/slides/big.png", 2000, 1000);
    write_position_png(box, project + "/slides/small.png", 100, 50);
    Kiosk k(box);
    open_project(k);
    ASSERT_TRUE(play_from_start());
    k.pump(200);
    EXPECT_EQ(slide_size(k), std::pair(GRAPHIC_WIDTH, GRAPHIC_HEIGHT));

    // The window overhangs the 800 x 600 screen equally on every side, and
    // the picture fills it: the pixmap holds just the centre of the image,
    // the pixels an unscaled centred picture shows there.
    int x = 0, y = 0;
    gdk_window_get_origin(window_graphic->window, &x, &y);
    // The window is 1024 x 768, so its origin is (800 - 1024) / 2 = -112 and (600 - 768) / 2 =
    // -84.
    EXPECT_EQ(x, -112);
    EXPECT_EQ(y, -84);
    GtkWidget* picture = k.w(window_graphic, "pixmap_graphic");
    EXPECT_EQ(picture->allocation.width, GRAPHIC_WIDTH);
    EXPECT_EQ(picture->allocation.height, GRAPHIC_HEIGHT);
    // Red holds the low byte of x, green that of y, and blue the next four bits of each. For image
    // pixel 1399,799 that is 119, 31 and 5 << 4 | 3 = 83. The pixmap is fetched on every call
    // because a step to another slide changes it.
    auto pixel_encodes = [&](int px, int py, int ix, int iy) {
        GdkPixmap* pixmap = nullptr;
        gtk_pixmap_get(GTK_PIXMAP(picture), &pixmap, nullptr);
        GdkPixbuf* shot = gdk_pixbuf_get_from_drawable(
            nullptr, pixmap, gdk_drawable_get_colormap(window_graphic->window), px, py, 0, 0, 1, 1);
        ASSERT_NE(shot, nullptr);
        guchar* p = gdk_pixbuf_get_pixels(shot);
        EXPECT_EQ(p[0], ix & 255) << px << "," << py;
        EXPECT_EQ(p[1], iy & 255) << px << "," << py;
        EXPECT_EQ(p[2], ((ix >> 8) << 4 | (iy >> 8)) & 255) << px << "," << py;
        g_object_unref(shot);
    };
    // The window's centre, then what the screen's corners show.
    pixel_encodes(512, 384, 1000, 500);
    pixel_encodes(112, 84, 600, 200);
    pixel_encodes(112 + 799, 84 + 599, 1399, 799);
    pixel_encodes(0, 0, 488, 116);
    pixel_encodes(1023, 767, 1511, 883);

    k.key(window_graphic, GDK_space);
    k.pump(200);
    // An image smaller than the window is neither enlarged nor padded: the pixmap has exactly its
    // size, and its corner pixels are the image's own.
    EXPECT_EQ(slide_size(k), std::pair(100, 50));
    pixel_encodes(0, 0, 0, 0);
    pixel_encodes(99, 49, 99, 49);
}

TEST(Player, AThousandStepsHoldFdsAndMemoryFlat) {
    SimBox box;
    make_project(box, project, {"a.png", "b.png", "c.png"});
    for (const char* s : {"a.png", "b.png", "c.png"})
        write_position_png(box, project + "/slides/" + s, 1200, 900);
    Kiosk k(box);
    open_project(k);
    ASSERT_TRUE(play_from_start());
    // The keys cycle space, space, Home, which goes from a to b to c and back to a. Repeat is off,
    // so a third space would end the show.
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i)
            k.key(window_graphic, i % 3 == 2 ? GDK_Home : GDK_space);
    };
    // Lets one-time allocations happen before the baseline is taken. Thirty is a multiple of
    // three, so the show is back on a.png, where the next round must begin.
    steps(30);
    int fds = open_fd_count();
    long kb = resident_kb();
    steps(1000);
    EXPECT_EQ(open_fd_count(), fds);
    GdkPixmap* pixmap = nullptr;
    gtk_pixmap_get(GTK_PIXMAP(k.w(window_graphic, "pixmap_graphic")), &pixmap, nullptr);
    // On X11 the pixels of a pixmap live in the display server, so a leaked one would hardly show
    // in this process's memory; the reference count covers that.
    EXPECT_EQ(G_OBJECT(pixmap)->ref_count, 1u); // only the picture holds the slide
#ifndef __SANITIZE_ADDRESS__                    // the sanitizer keeps freed memory quarantined
    // The limit is 8 MiB over 1000 steps. One decoded 1200 x 900 image takes about 3.2 MB at three
    // bytes a pixel, so even three leaked ones would exceed it.
    EXPECT_LT(resident_kb() - kb, 8 * 1024);
#else
    (void)kb;
#endif
    EXPECT_EQ(current_screen, window_graphic);
}
