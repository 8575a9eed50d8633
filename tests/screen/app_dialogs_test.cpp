// The three message dialogs: the error dialog returns at once, the
// confirmation and information dialogs wait in a nested loop for an answer.
#include "tests/support/kiosk.h"
#include "ui/dialogs.h"
#include "ui/navigation.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

TEST(Dialogs, ConfirmationAnswersOkCancelAndEscape) {
    SimBox box;
    Kiosk k(box);
    EXPECT_EQ(confirm_answer, 0);

    screen_show(window_view_local);
    k.answer_confirmation(true);
    ask_confirmation("Delete it?");
    EXPECT_EQ(confirm_answer, 1);
    EXPECT_EQ(current_screen, window_check_message);
    EXPECT_EQ(previous_screen, window_view_local);
    EXPECT_EQ(k.text(window_check_message, "label_check_message"), "Delete it?");

    screen_show(window_view_local);
    k.answer_confirmation(false);
    ask_confirmation("Again?");
    EXPECT_EQ(confirm_answer, 0);

    // Escape is the Cancel button's accelerator.
    screen_show(window_view_local);
    confirm_answer = 1;
    k.when_current(window_check_message, [&] { k.key(window_check_message, GDK_Escape); });
    ask_confirmation("Escape?");
    EXPECT_EQ(confirm_answer, 0);
    EXPECT_EQ(current_screen, window_check_message);
}

TEST(Dialogs, AskingWhileTheConfirmationIsUpReturnsAtOnce) {
    SimBox box;
    Kiosk k(box);
    k.answer_confirmation(true);
    ask_confirmation("First?");
    ASSERT_EQ(confirm_answer, 1);
    // Still current: no nested loop, no change of answer or text.
    ask_confirmation("Second?");
    EXPECT_EQ(confirm_answer, 1);
    EXPECT_EQ(k.text(window_check_message, "label_check_message"), "First?");
}

TEST(Dialogs, ConfirmationPatternDisablesTheButtonsAndShowsProgress) {
    SimBox box;
    Kiosk k(box);
    k.answer_confirmation(true);
    ask_confirmation("Save?");
    confirmation_buttons_disable();
    EXPECT_FALSE(k.sensitive(window_check_message, "button_check_ok"));
    EXPECT_FALSE(k.sensitive(window_check_message, "button_check_cancel"));
    confirmation_show_in_process();
    EXPECT_EQ(k.text(window_check_message, "label_check_message"), "In process...");
    // The next showing enables them again.
    screen_show(window_main);
    k.answer_confirmation(false);
    ask_confirmation("Save?");
    EXPECT_TRUE(k.sensitive(window_check_message, "button_check_ok"));
}

TEST(Dialogs, InformationWaitsForOk) {
    SimBox box;
    Kiosk k(box);
    k.dismiss_info();
    show_info_message("System reboot now.");
    EXPECT_EQ(current_screen, window_info_message);
    EXPECT_EQ(k.text(window_info_message, "label_info_message"), "System reboot now.");
}

TEST(Dialogs, ErrorReturnsAtOnceAndOkLeadsBackWhereItWasShown) {
    SimBox box;
    Kiosk k(box);
    screen_show(window_remo);
    show_error_message("Password error.");
    EXPECT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Password error.");
    // A second error while the dialog is up changes the text only at the next showing.
    show_error_message("Other");
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Password error.");
    k.click(window_error_message, "button_dlg_ok");
    EXPECT_EQ(current_screen, window_remo);

    screen_show(window_view_local);
    show_error_message("x");
    k.key(window_error_message, GDK_Escape);
    EXPECT_EQ(current_screen, window_view_local);
}

TEST(Dialogs, LongTextsAreCutAtACharacterBoundary) {
    SimBox box;
    Kiosk k(box);
    // 1022 ASCII bytes and a two-byte character would end at byte 1024.
    std::string text(1022, 'a');
    text += "\xc3\xa9"
            "tail";
    show_error_message(text.c_str());
    std::string shown = k.text(window_error_message, "label_error_message");
    EXPECT_EQ(shown, std::string(1022, 'a'));
    EXPECT_TRUE(g_utf8_validate(shown.c_str(), -1, nullptr));
}
