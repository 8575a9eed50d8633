// Navigation between the screens: the Back table, Home, the shared keys and
// showing the current screen again.
#include "app/main_screen.h"
#include "tests/support/kiosk.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Counts the logged runs of one tool by comparing the first word of each call. The log holds
// start-up's runs too, so a test that needs a count from zero calls clear_calls first.
long count_calls(const SimBox& box, const std::string& tool) {
    auto calls = box.calls();
    return std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c[0] == tool; });
}
} // namespace

TEST(Navigation, BackFollowsItsTable) {
    SimBox box;
    Kiosk k(box);
    struct Case {
        GtkWidget* from_via; // shown first, to become previous_screen
        GtkWidget* screen;
        GtkWidget* back_to;
    };
    // In the first five rows back_to differs from from_via, so a Back that just returned to
    // previous_screen would fail there. In the last three both are the same screen.
    const Case cases[] = {
        {window_remo, window_view_local, window_main},
        {window_view_local, window_remo, window_main},
        {window_remo, config_screen, window_main},
        {window_view_local, window_remo_add, window_remo},
        {window_main, window_search, window_remo},
        {window_remo, window_password, window_remo},
        {window_view_local, window_graphic, window_view_local},
        {window_remo, window_error_message, window_remo},
    };
    // State carries over from row to row. Row five ends on window_remo, so row six's first show
    // finds it already current and changes nothing; showing window_password then still makes it
    // previous_screen.
    for (const Case& c : cases) {
        screen_show(c.from_via);
        screen_show(c.screen);
        screen_back();
        EXPECT_EQ(current_screen, c.back_to) << gtk_widget_get_name(c.screen);
        EXPECT_FALSE(GTK_WIDGET_VISIBLE(c.screen)) << gtk_widget_get_name(c.screen);
        EXPECT_TRUE(GTK_WIDGET_VISIBLE(c.back_to));
    }
    // Back on the main screen does nothing.
    screen_show(window_main);
    // Showing the main screen once more would leave current_screen right but could overwrite
    // previous_screen, so both are compared.
    GtkWidget* before = previous_screen;
    screen_back();
    EXPECT_EQ(current_screen, window_main);
    EXPECT_EQ(previous_screen, before);
}

TEST(Navigation, HomeAndBackButtonsOfTheFrame) {
    SimBox box;
    Kiosk k(box);
    screen_show(window_remo);
    screen_show(window_search);
    k.click(window_search, "button_home");
    EXPECT_EQ(current_screen, window_main);
    screen_show(window_remo);
    screen_show(window_remo_add);
    k.click(window_remo_add, "button_back");
    EXPECT_EQ(current_screen, window_remo);
}

TEST(Navigation, ShowingTheCurrentScreenRunsNoHook) {
    SimBox box;
    Kiosk k(box);
    // The main screen's refresh runs hostname, so its count stands for the show hook. Start-up has
    // already run it, hence the clearing.
    box.clear_calls();
    GtkWidget* before = previous_screen;
    screen_show(window_main);
    k.click(window_main, "button_home");
    EXPECT_EQ(count_calls(box, "hostname"), 0);
    EXPECT_EQ(previous_screen, before);
    // Coming back from another screen runs the main screen's refresh.
    screen_show(window_remo);
    screen_home();
    EXPECT_EQ(count_calls(box, "hostname"), 1);
}

TEST(Navigation, KeysMoveBetweenScreensAndControlIsIgnored) {
    SimBox box;
    Kiosk k(box);
    k.key(window_main, GDK_F5, GDK_CONTROL_MASK);
    EXPECT_EQ(current_screen, window_main);
    k.key(window_main, GDK_F5);
    EXPECT_EQ(current_screen, window_remo);
    GtkWidget* prev = previous_screen;
    k.key(window_remo, GDK_F5); // already there: nothing changes
    EXPECT_EQ(current_screen, window_remo);
    EXPECT_EQ(previous_screen, prev);
    k.key(window_remo, GDK_F6);
    EXPECT_EQ(current_screen, window_view_local);
    k.key(window_view_local, GDK_Escape);
    EXPECT_EQ(current_screen, window_main);
    screen_show(window_password);
    k.key(window_password, GDK_F5); // straight to the remote list from anywhere
    EXPECT_EQ(current_screen, window_remo);
    screen_show(window_search);
    k.key(window_search, GDK_F12);
    EXPECT_EQ(current_screen, window_remo);
}

TEST(Navigation, StatusRefreshesEveryTenSecondsOnlyOnTheMainScreen) {
    SimBox box;
    Kiosk k(box);
    screen_show(window_remo);
    box.clear_calls();
    // Ten seconds and 400 ms of slack, enough for a tick to fall due while window_remo is current.
    k.pump(10400);
    EXPECT_EQ(count_calls(box, "hostname"), 0) << "refreshed while another screen was current";
    screen_home();
    // This run comes from showing the main screen; the second one below can come only from the
    // timer.
    EXPECT_EQ(count_calls(box, "hostname"), 1);
    k.pump(10400);
    EXPECT_EQ(count_calls(box, "hostname"), 2);
}

TEST(Recipe, WidgetByNameSearchesTheScreenOfTheGivenWidget) {
    SimBox box;
    Kiosk k(box);
    GtkWidget* label = k.w(window_main, "label_wlan"); // inside fixed_bg_info
    EXPECT_EQ(widget_by_name(label, "button_config"), k.w(window_main, "button_config"));
    // button_connect belongs to window_remo. The lookup goes from the given widget to its own
    // screen and searches only there, so it gives null and a warning.
    EXPECT_EQ(widget_by_name(window_main, "button_connect"), nullptr);
    const auto& warnings = k.warnings();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Widget not found: button_connect"),
              warnings.end());
}

TEST(Recipe, PixmapFileFindTakesOnlyRegularFiles) {
    SimBox box;
    Kiosk k(box);
    box.write("/tmp/.ombrix/../pixmaps/icon.xpm", "x");
    // Writing a file below dir.xpm makes dir.xpm a directory, so the name exists but is no regular
    // file.
    box.write("/tmp/pixmaps/dir.xpm/inner", "x");
    // The search directory is relative to the working directory, /tmp/.ombrix.
    char* found = pixmap_file_find("../pixmaps", "icon.xpm");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found, "../pixmaps/icon.xpm");
    // The returned path belongs to the caller and is freed with g_free.
    g_free(found);
    EXPECT_EQ(pixmap_file_find("../pixmaps", "dir.xpm"), nullptr);
    EXPECT_EQ(pixmap_file_find("../pixmaps", "missing.xpm"), nullptr);
}
