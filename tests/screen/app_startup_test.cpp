// Start-up on a simulated box: the facts it takes, the screens it builds and
// dresses, and what the main screen shows before the main loop runs.
#include "app/startup.h"
#include "device/box_facts.h"
#include "tests/support/kiosk.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {
// Keeps the order and the repeats of the matching lines, since the skin test compares the whole
// sequence. rfind with position 0 tests only the start of a line.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}
} // namespace

// Which screen config_screen points at depends on the second interface, a fact taken at start-up,
// so the box must have its options before the Kiosk is made.
TEST(Startup, BoxWithSecondInterfaceGetsTheWirelessConfiguration) {
    SimBox box;
    Kiosk k(box);
    EXPECT_TRUE(second_interface_present);
    EXPECT_FALSE(use_default_password);
    EXPECT_STREQ(gtk_widget_get_name(config_screen), "window_config_200");
}

TEST(Startup, BoxWithoutSecondInterfaceGetsThePlainConfiguration) {
    // Both facts differ from the box above, so one start-up checks the other outcome of each.
    SimBox box({.eth1 = false, .default_password = true});
    Kiosk k(box);
    EXPECT_FALSE(second_interface_present);
    EXPECT_TRUE(use_default_password);
    EXPECT_STREQ(gtk_widget_get_name(config_screen), "window_config_100");
}

TEST(Startup, EndsOnTheMainScreenWithLiveStatusAndLockedControls) {
    SimBox box;
    Kiosk k(box);
    EXPECT_EQ(current_screen, window_main);
    // Start-up shows no screen before the main one, so there is no predecessor.
    EXPECT_EQ(previous_screen, nullptr);
    EXPECT_TRUE(GTK_WIDGET_VISIBLE(window_main));
    // The status lines hold live values, not the built-in texts.
    EXPECT_EQ(k.text(window_main, "label_info").rfind("Host Name: ombrix-room      IP: ", 0), 0u);
    EXPECT_EQ(k.text(window_main, "label_memory").rfind("Memory Status: ", 0), 0u);
    for (const char* name : {"combo_timedelay", "checkbutton_shuffle", "checkbutton_repeat"})
        EXPECT_FALSE(k.sensitive(window_view_local, name)) << name;
    // These two dialogs wait in a nested loop for their own buttons, so the frame's ways out are
    // locked. The error dialog does not wait and is not in the list.
    for (GtkWidget* dialog : {window_info_message, window_check_message})
        for (const char* name : {"button_back", "button_home"})
            EXPECT_FALSE(k.sensitive(dialog, name)) << name;
    // The scratch directory exists with an empty remote list in it.
    EXPECT_TRUE(box.exists("/tmp/.ombrix/remo_list"));
    EXPECT_EQ(box.read("/tmp/.ombrix/remo_list"), "");
}

TEST(Startup, RunsTheRemoteToolOnceWithoutArguments) {
    SimBox box;
    Kiosk k(box);
    auto calls = box.calls();
    auto n =
        std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c[0] == "remolist"; });
    EXPECT_EQ(n, 1);
    auto first =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c[0] == "remolist"; });
    // An assertion, because first is dereferenced next and must not be end().
    ASSERT_NE(first, calls.end());
    // The tool's name is the first element, so a size of 1 means no arguments.
    EXPECT_EQ(first->size(), 1u);
}

TEST(Startup, MissingSkinReportsEachPictureInOrderAndEveryScreenStillWorks) {
    SimBox box({.skin = false});
    Kiosk k(box);
    const std::string gif = "/var/.ap/bin/gif/";
    auto bg = [&](const char* f) { return "Load " + gif + f + " set window background error."; };
    auto title = [&](const char* f) { return "Load " + gif + f + " set window title error."; };
    auto pic = [&](const char* f) { return "Load " + gif + f + " set widget pixmap error."; };
    // Each group starts with a background, then has a dialog picture if there is one, then a
    // title; the error dialog gives window_bg.gif, dialog_error.gif, title_main.gif. Shared files
    // are reported again for each use, so ten backgrounds, five pictures and ten titles make 25
    // lines.
    std::vector<std::string> expected = {
        bg("window_config_200.gif"), title("title_config.gif"), bg("window_bg.gif"),
        title("title_main.gif"),     bg("window_bg.gif"),       title("title_remo.gif"),
        bg("window_bg.gif"),         title("title_remo.gif"),   bg("window_bg.gif"),
        pic("dialog_enter.gif"),     title("title_main.gif"),   bg("window_bg.gif"),
        title("title_view.gif"),     bg("window_bg.gif"),       pic("dialog_error.gif"),
        title("title_main.gif"),     bg("window_bg.gif"),       pic("dialog_info.gif"),
        title("title_main.gif"),     bg("window_bg.gif"),       pic("dialog_check.gif"),
        title("title_main.gif"),     bg("window_bg.gif"),       pic("dialog_enter.gif"),
        title("title_main.gif"),
    };
    // Comparing the whole list makes a missing, extra or swapped report fail.
    EXPECT_EQ(lines_starting(k.output(), "Load "), expected);

    // The placeholder stays: one transparent pixel.
    GtkRequisition req;
    gtk_widget_size_request(k.w(window_main, "pixmap_bg"), &req);
    EXPECT_EQ(req.width, 1);
    EXPECT_EQ(req.height, 1);

    // Every screen still comes up.
    k.key(window_main, GDK_F5);
    EXPECT_EQ(current_screen, window_remo);
    k.key(window_remo, GDK_F6);
    EXPECT_EQ(current_screen, window_view_local);
    show_error_message("still fine");
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "still fine");
}

// The counterpart to the missing skin: no load error is reported, and the background asks for the
// full 800 by 600 instead of the placeholder's 1 by 1.
TEST(Startup, SkinnedBackgroundCoversTheScreen) {
    SimBox box;
    Kiosk k(box);
    EXPECT_EQ(lines_starting(k.output(), "Load ").size(), 0u) << k.output();
    GtkRequisition req;
    gtk_widget_size_request(k.w(window_main, "pixmap_bg"), &req);
    EXPECT_EQ(req.width, 800);
    EXPECT_EQ(req.height, 600);
}
