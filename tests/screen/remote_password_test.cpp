// The password screen as the administrator gate in front of the
// configuration.
#include "remote_support.h"
#include "ui/dialogs.h"

// The right password, entered with Enter and not with the OK button, opens the configuration, and
// Back from there skips the password screen.
TEST(AdminGate, RightPasswordOpensTheConfiguration) {
    SimBox box;
    Kiosk k(box);
    // Text put in before the screen opens, so that the empty entry checked below shows that
    // opening clears it.
    k.set_text(window_password, "entry_password", "left over");
    k.click(window_main, "button_config");
    ASSERT_EQ(current_screen, window_password);
    EXPECT_EQ(k.text(window_password, "label_passwd"), "Please enter administrator password");
    EXPECT_EQ(k.text(window_password, "entry_password"), "");
    EXPECT_EQ(focus_of(window_password), k.w(window_password, "entry_password"));
    EXPECT_TRUE(k.sensitive(window_password, "button_password_ok"));
    EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(k.w(window_password, "entry_password"))));

    k.set_text(window_password, "entry_password", "ombrix");
    gtk_widget_activate(k.w(window_password, "entry_password")); // Enter
    k.pump();
    EXPECT_EQ(current_screen, config_screen);
    k.click(config_screen, "button_back");
    EXPECT_EQ(current_screen, window_main);
    // The traces print many things the user does; the typed password must not be among them as a
    // line.
    EXPECT_EQ(k.output().find("ombrix\n"), std::string::npos);
}

// A wrong password gives no second try in place: the error screen has the main screen as its
// previous one, so both of its buttons lead there and the user has to start again.
TEST(AdminGate, WrongPasswordLeadsToTheMainScreen) {
    SimBox box;
    Kiosk k(box);
    // Start-up already calls the remote tool; those calls must not count in the check at the end.
    box.clear_calls();
    for (const char* leave : {"button_dlg_ok", "button_back"}) {
        SCOPED_TRACE(leave);
        k.click(window_main, "button_config");
        k.set_text(window_password, "entry_password", "wrong");
        k.click(window_password, "button_password_ok");
        ASSERT_EQ(current_screen, window_error_message);
        EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Password error.");
        EXPECT_EQ(previous_screen, window_main);
        k.click(window_error_message, leave);
        EXPECT_EQ(current_screen, window_main);
    }
    EXPECT_TRUE(remote_calls(box).empty());
}

TEST(AdminGate, BackReturnsToTheMainScreen) {
    SimBox box;
    Kiosk k(box);
    k.click(window_main, "button_config");
    k.click(window_password, "button_back");
    EXPECT_EQ(current_screen, window_main);
}
