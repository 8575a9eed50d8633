// The connect flow from the remote list and the password screen: the order
// of the tool's calls, where each flow ends, and what the user is told.
#include "remote_support.h"
#include "ui/dialogs.h"

#include <gdk/gdkkeysyms.h>

using Lines = std::vector<std::string>;

namespace {
GtkWidget* list_remo(Kiosk& k) {
    return k.w(window_remo, "list_remo");
}

// Connect on the remote list with `host` on top.
void connect_top(Kiosk& k, SimBox& box) {
    // Showing the list comes before clearing the log, so calls made while it loads stay out of
    // what the tests compare.
    screen_show(window_remo);
    box.clear_calls();
    k.click(window_remo, "button_connect");
}
} // namespace

// The basic flow: -cp asks whether the computer can be reached without a further password, and
// since it succeeds -c follows at once.
TEST(RemoteConnect, NoPasswordNeeded) {
    SimBox box;
    remote_state(box, {"list\tBoardroom PC\t192.168.100.10"});
    Kiosk k(box);
    connect_top(k, box);
    EXPECT_EQ(remote_calls(box), (Lines{"-cp Boardroom PC", "-c Boardroom PC"}));
    EXPECT_EQ(current_screen, window_remo);
    EXPECT_TRUE(k.sensitive(window_remo, "button_connect"));
    EXPECT_NE(k.output().find("connect Boardroom PC\n"), std::string::npos);
}

TEST(RemoteConnect, DefaultPasswordFirstAndDeleteAfterAFailure) {
    SimBox box({.default_password = true});
    // After the address come the password the computer expects, empty here, and a number that
    // makes -c fail; 4 selects the message checked below. The last line is on top of the list, so
    // Connect takes Finance Office.
    remote_state(box, {"list\tLab\t10.0.0.5", "list\tFinance Office\t10.0.0.30\t\t4"});
    Kiosk k(box);
    connect_top(k, box);
    // In this mode a failed -c is followed by -d, which removes the entry. Without the mode the
    // entry stays, as the test with failure 14 shows.
    EXPECT_EQ(remote_calls(box), (Lines{"-p Finance Office 123456", "-cp Finance Office",
                                        "-c Finance Office", "-d Finance Office"}));
    EXPECT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"),
              "Failed to connect. The network connection or the computer might be down.");
    // The list was read again while the error shows; OK leads back to it.
    EXPECT_EQ(list_hosts(list_remo(k)), (Lines{"Lab"}));
    k.click(window_error_message, "button_dlg_ok");
    EXPECT_EQ(current_screen, window_remo);
    EXPECT_TRUE(k.sensitive(window_remo, "button_connect"));
    // The password goes to the tool as an argument but must not appear in the program's own
    // output.
    EXPECT_EQ(k.output().find("123456"), std::string::npos);
}

TEST(RemoteConnect, DefaultPasswordLastComputerFailing) {
    SimBox box({.default_password = true});
    remote_state(box, {"list\tFinance Office\t10.0.0.30\t\t4"});
    Kiosk k(box);
    connect_top(k, box);
    // The failed computer was the only entry, so its deletion leaves nothing to select when the
    // error is closed.
    EXPECT_TRUE(list_items(list_remo(k)).empty());
    k.click(window_error_message, "button_dlg_ok");
    // The rebuilt list is empty: Connect stays off with Delete and Delete all.
    for (const char* b : {"button_connect", "button_del", "button_del_all"})
        EXPECT_FALSE(k.sensitive(window_remo, b)) << b;
}

// The default password is read from this settings file. Without it no -p call is made, and the
// flow goes on to -cp and the password screen as if the mode were off.
TEST(RemoteConnect, DefaultPasswordModeWithoutTheSettingGivesNoPassword) {
    SimBox box({.default_password = true});
    box.remove("/etc/sysconfig/remote");
    remote_state(box, {"list\tDesign Studio\t10.0.0.21\tsecret"});
    Kiosk k(box);
    connect_top(k, box);
    EXPECT_EQ(remote_calls(box), (Lines{"-cp Design Studio"}));
    EXPECT_EQ(current_screen, window_password);
}

TEST(RemoteConnect, PasswordAskedAndGiven) {
    SimBox box;
    remote_state(box, {"list\tDesign Studio\t10.0.0.21\tsecret"});
    Kiosk k(box);
    connect_top(k, box);
    EXPECT_EQ(remote_calls(box), (Lines{"-cp Design Studio"}));
    ASSERT_EQ(current_screen, window_password);
    EXPECT_EQ(k.text(window_password, "label_passwd"), "Please enter password");
    // The password screen has no list of its own; pending_host tells it which computer the typed
    // password is for.
    EXPECT_EQ(pending_host, "Design Studio");
    EXPECT_EQ(k.text(window_password, "entry_password"), "");
    EXPECT_EQ(focus_of(window_password), k.w(window_password, "entry_password"));
    EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(k.w(window_password, "entry_password"))));

    // A wrong password: the tool asks again, the screen stays with OK off.
    box.clear_calls();
    k.set_text(window_password, "entry_password", "guess");
    k.click(window_password, "button_password_ok");
    // A refused password ends the sequence at -cp, so -c is not tried.
    EXPECT_EQ(remote_calls(box), (Lines{"-p Design Studio guess", "-cp Design Studio"}));
    EXPECT_EQ(current_screen, window_password);
    EXPECT_FALSE(k.sensitive(window_password, "button_password_ok"));

    // Enter in the entry submits again.
    box.clear_calls();
    k.set_text(window_password, "entry_password", "secret");
    gtk_widget_activate(k.w(window_password, "entry_password"));
    k.pump();
    EXPECT_EQ(remote_calls(box),
              (Lines{"-p Design Studio secret", "-cp Design Studio", "-c Design Studio"}));
    EXPECT_EQ(current_screen, window_remo);
    // The output is read after both attempts, so the wrong password and the right one are covered
    // by one look.
    const std::string out = k.output();
    EXPECT_EQ(out.find("secret"), std::string::npos);
    EXPECT_EQ(out.find("guess"), std::string::npos);
}

TEST(RemoteConnect, FailedConnectionShowsItsMessageAndLeadsBack) {
    SimBox box;
    // Failure 14 has a message of its own, different from the one for 4.
    remote_state(box, {"list\tFinance Office\t10.0.0.30\t\t14"});
    Kiosk k(box);
    connect_top(k, box);
    EXPECT_EQ(remote_calls(box), (Lines{"-cp Finance Office", "-c Finance Office"}));
    ASSERT_EQ(current_screen, window_error_message);
    EXPECT_NE(k.text(window_error_message, "label_error_message").find("another Ombrix Gateway"),
              std::string::npos);
    EXPECT_EQ(list_hosts(list_remo(k)), (Lines{"Finance Office"})); // nothing deleted
    k.click(window_error_message, "button_dlg_ok");
    EXPECT_EQ(current_screen, window_remo);
}

TEST(RemoteConnect, MissingToolAsksForAPasswordAgainAndAgain) {
    SimBox box;
    remote_state(box, {"list\tBoardroom PC\t192.168.100.10"});
    Kiosk k(box);
    screen_show(window_remo);
    // The tool is removed only after the list is shown, so the list still has an entry to connect
    // to.
    box.remove("/var/.ap/bin/remolist");
    k.click(window_remo, "button_connect");
    ASSERT_EQ(current_screen, window_password);
    k.set_text(window_password, "entry_password", "anything");
    // A tool that cannot run looks like a refused password, so the screen asks again instead of
    // reporting a failed connection.
    k.click(window_password, "button_password_ok");
    EXPECT_EQ(current_screen, window_password);
    // Asking again must not record the password screen as its own predecessor, or Back would lead
    // nowhere.
    EXPECT_EQ(previous_screen, window_remo);
    // Back leads to where it came from.
    k.click(window_password, "button_back");
    EXPECT_EQ(current_screen, window_remo);
}

// A process killed by a signal has no exit code, and reading one from its wait status can give 0.
// Taken as success, that would end on the list instead of the error.
TEST(RemoteConnect, ToolEndedBySignalIsAFailure) {
    SimBox box;
    remote_state(box, {"list\tBoardroom PC\t192.168.100.10"});
    Kiosk k(box);
    screen_show(window_remo);
    // -cp answers 0; -c is killed.
    box.tool("/var/.ap/bin/remolist",
             "#!/bin/sh\necho \"remolist\t$*\" >> \"$OMBRIX_SYSROOT/var/log/calls\"\n"
             "[ \"$1\" = -c ] && kill -KILL $$\nexit 0\n");
    // The replacement script compares its first argument with exactly -c, so -cp passes through to
    // exit 0, and the kill of $$ ends the tool's own shell.
    k.click(window_remo, "button_connect");
    ASSERT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"),
              "Can't not connect remote computer, try again.");
    // -cp killed: a password is asked for.
    box.tool("/var/.ap/bin/remolist", "#!/bin/sh\nkill -TERM $$\n");
    screen_show(window_remo);
    k.click(window_remo, "button_connect");
    EXPECT_EQ(current_screen, window_password);
}

TEST(RemoteConnect, DoubleClickConnectsWithoutTouchingTheButton) {
    SimBox box;
    remote_state(box, {"list\tXeno\t10.0.0.1", "list\tYork\t10.0.0.2", "list\tZed\t10.0.0.3"});
    Kiosk k(box);
    screen_show(window_remo);
    box.clear_calls();
    struct Seen {
        int toggles = 0;
        // If the handler below does not run for a double press, -1 remains and the check for 0
        // fails, so a missed event cannot pass as "no toggles".
        int at_double = -1; // toggles when the double click's handling ended
    } seen;
    // The plus sign turns the lambda into a plain function pointer, which the G_CALLBACK cast
    // needs. The swapped form passes &seen as the first argument.
    g_signal_connect_swapped(k.w(window_remo, "button_connect"), "state-changed",
                             G_CALLBACK(+[](Seen* s) { ++s->toggles; }), &seen);
    // York is in the middle, so acting on the top or the last entry by mistake would show in the
    // calls.
    GtkWidget* york = list_items(list_remo(k))[1];
    // Connected after the ordinary handlers, this one reads the count when they have done their
    // part.
    g_signal_connect_after(york, "button_press_event",
                           G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, Seen* s) {
                               // A double click also delivers single presses, which must not set
                               // the value.
                               if (e->type == GDK_2BUTTON_PRESS)
                                   s->at_double = s->toggles;
                               return FALSE;
                           }),
                           &seen);
    double_click_item(k, york);
    EXPECT_EQ(remote_calls(box), (Lines{"-cp York", "-c York"}));
    EXPECT_EQ(current_screen, window_remo);
    // The count is taken at the double press, so button changes that come later do not matter.
    EXPECT_EQ(seen.at_double, 0);
    EXPECT_EQ(pending_host, "York");
}

TEST(RemoteConnect, ConnectButtonIsOffWhileTheToolRuns) {
    SimBox box;
    remote_state(box, {"list\tBoardroom PC\t192.168.100.10"});
    Kiosk k(box);
    screen_show(window_remo);
    box.clear_calls();
    // At each change of the button's state: is it sensitive, and how many
    // tool calls have been made so far.
    struct Watch {
        SimBox* box;
        std::vector<std::pair<bool, std::size_t>> changes;
    } watch{&box, {}};
    // The state passed to the handler is the previous one, so the new state is read from the
    // button itself.
    g_signal_connect(k.w(window_remo, "button_connect"), "state-changed",
                     G_CALLBACK(+[](GtkWidget* b, GtkStateType, Watch* w) {
                         w->changes.emplace_back(GTK_WIDGET_SENSITIVE(b),
                                                 remote_calls(*w->box).size());
                     }),
                     &watch);
    k.click(window_remo, "button_connect");
    using Change = std::pair<bool, std::size_t>;
    // The button goes off before the first call and comes back only after both, -cp and -c. A
    // change at count 1 would mean it was usable between them.
    EXPECT_EQ(watch.changes, (std::vector<Change>{{false, 0}, {true, 2}}));
}

// A computer whose own password is not the default one: the typed password
// is not overwritten by the default before the tool is asked again.
TEST(RemoteConnect, DefaultPasswordModeKeepsThePasswordTypedForTheComputer) {
    SimBox box({.default_password = true});
    remote_state(box, {"list\tDesign Studio\t10.0.0.21\tsecret"});
    Kiosk k(box);
    connect_top(k, box);
    // The default password is tried first, but this computer expects "secret", so -cp refuses it
    // and the screen asks.
    EXPECT_EQ(remote_calls(box), (Lines{"-p Design Studio 123456", "-cp Design Studio"}));
    ASSERT_EQ(current_screen, window_password);

    // Wrong, then right, submitted with OK and with Enter.
    struct Case {
        const char* typed;
        bool by_enter;
        Lines calls;
        // Points to the screen's variable, which is read when the case is checked.
        GtkWidget* const* ends_on;
    } cases[] = {
        {"guess", false, {"-p Design Studio guess", "-cp Design Studio"}, &window_password},
        {"secret",
         true,
         {"-p Design Studio secret", "-cp Design Studio", "-c Design Studio"},
         &window_remo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box.clear_calls();
        k.set_text(window_password, "entry_password", c.typed);
        if (c.by_enter)
            gtk_widget_activate(k.w(window_password, "entry_password"));
        else
            k.click(window_password, "button_password_ok");
        // Activating the entry does not run the main loop as the helper steps do, so it is run
        // here for both ways of submitting.
        k.pump();
        // A "-p Design Studio 123456" between the typed password and -cp would replace what the
        // user entered and fail this comparison.
        EXPECT_EQ(remote_calls(box), c.calls);
        EXPECT_EQ(current_screen, *c.ends_on);
    }
    // A later Connect from the list gives the default password first again.
    box.clear_calls();
    k.click(window_remo, "button_connect");
    // Only the first call is checked: a fresh Connect starts with the default password, even for a
    // computer that has just accepted another.
    EXPECT_EQ(remote_calls(box).front(), "-p Design Studio 123456");
}
