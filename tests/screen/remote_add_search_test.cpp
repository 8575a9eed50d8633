// The add screen's multiple selection of history entries, and the search by
// address: its form check, its probe and the two ways on.
#include "remote_support.h"
#include "ui/dialogs.h"

#include <gdk/gdkkeysyms.h>

using Lines = std::vector<std::string>;

namespace {
// Tab-separated fields: the kind of entry, the name and the address. The add screen lists them in
// reverse, so item 0 there is Charlie, the last line here.
const Lines history = {
    "history\tAlpha\t10.0.1.1",
    "history\tBravo\t10.0.1.2",
    "history\tCharlie\t10.0.1.3",
};

GtkWidget* list_add(Kiosk& k) {
    return k.w(window_remo_add, "list_remo_add");
}

// Counts the recorded calls whose first word is the tool's name. Clear the log first, or calls
// made while the screens opened may count too.
long count(const SimBox& box, const std::string& tool) {
    long n = 0;
    for (const auto& c : box.calls())
        n += c[0] == tool;
    return n;
}

// Stops before submitting, so the caller can clear the call log and choose between the button and
// Enter.
void search(Kiosk& k, const char* text) {
    screen_show(window_remo);
    k.click(window_remo, "button_search");
    k.set_text(window_search, "entry_search", text);
}
} // namespace

TEST(RemoteAdd, HistoryTogglesAndAddsInListOrder) {
    SimBox box;
    remote_state(box, history);
    Kiosk k(box);
    screen_show(window_remo);
    k.click(window_remo, "button_add");
    ASSERT_EQ(current_screen, window_remo_add);
    // These pointers serve until the Add below. The screen builds its list afresh on the next
    // visit, so the checks after that fetch the list again.
    auto items = list_items(list_add(k));
    EXPECT_EQ(list_hosts(list_add(k)), (Lines{"Charlie", "Bravo", "Alpha"}));
    EXPECT_EQ(focus_of(window_remo_add), items[0]);
    EXPECT_TRUE(selected_hosts(list_add(k)).empty());
    EXPECT_TRUE(remo_add_selection().empty());
    EXPECT_FALSE(k.sensitive(window_remo_add, "button_remo_add"));

    // Each click toggles its item; Add is on exactly while one is selected.
    struct Step {
        int item;
        Lines selected;
    };
    // The expected names stand in screen order, not in click order: clicks on 2 and then 0 give
    // Charlie, Alpha. The last two steps leave two items selected for the Add that follows.
    const Step steps[] = {
        {2, {"Alpha"}}, {0, {"Charlie", "Alpha"}}, {2, {"Charlie"}}, {0, {}},
        {2, {"Alpha"}}, {0, {"Charlie", "Alpha"}},
    };
    for (const Step& s : steps) {
        click_item(k, items[s.item]);
        EXPECT_EQ(selected_hosts(list_add(k)), s.selected) << "after a click on " << s.item;
        // The selection is kept both in the list widget and in remo_add_selection, and the two
        // must agree after every click.
        EXPECT_EQ(remo_add_selection().size(), s.selected.size());
        EXPECT_EQ(k.sensitive(window_remo_add, "button_remo_add"), !s.selected.empty());
    }
    // The arrow keys move the focus, never the selection.
    k.key(window_remo_add, GDK_Down);
    // The last click left the focus on item 0, so one step down reaches item 1.
    EXPECT_EQ(focus_of(window_remo_add), items[1]);
    EXPECT_EQ(selected_hosts(list_add(k)), (Lines{"Charlie", "Alpha"}));

    box.clear_calls();
    // F8 does what the Add button does: one -a call with name and address for each selected item,
    // in list order.
    k.key(window_remo_add, GDK_F8);
    EXPECT_EQ(remote_calls(box), (Lines{"-a Charlie 10.0.1.3", "-a Alpha 10.0.1.1"}));
    ASSERT_EQ(current_screen, window_remo);
    // The remote list puts the newest entry on top. Charlie was added first, so Alpha stands above
    // it.
    EXPECT_EQ(list_hosts(k.w(window_remo, "list_remo")), (Lines{"Alpha", "Charlie"}));

    // Back on the screen: the list is fresh, nothing selected.
    k.click(window_remo, "button_add");
    EXPECT_TRUE(selected_hosts(list_add(k)).empty());
    EXPECT_FALSE(k.sensitive(window_remo_add, "button_remo_add"));
}

// A double click needs neither a prior selection nor the Add button, and it adds just the item
// under it; item 1 is Bravo.
TEST(RemoteAdd, DoubleClickAddsOneAtOnce) {
    SimBox box;
    remote_state(box, history);
    Kiosk k(box);
    screen_show(window_remo);
    screen_show(window_remo_add);
    box.clear_calls();
    double_click_item(k, list_items(list_add(k))[1]);
    EXPECT_EQ(remote_calls(box), (Lines{"-a Bravo 10.0.1.2"}));
    EXPECT_EQ(current_screen, window_remo);
    EXPECT_EQ(list_hosts(k.w(window_remo, "list_remo")), (Lines{"Bravo"}));
}

TEST(RemoteAdd, MissingHistoryIsAnEmptyList) {
    SimBox box;
    Kiosk k(box);
    box.remove("/tmp/.ombrix/history_list");
    screen_show(window_remo);
    OutputCapture errors(STDERR_FILENO);
    screen_show(window_remo_add);
    EXPECT_NE(errors.finish().find("fopen: "), std::string::npos);
    EXPECT_TRUE(list_items(list_add(k)).empty());
    EXPECT_EQ(focus_of(window_remo_add), k.w(window_remo_add, "button_back"));
    EXPECT_FALSE(k.sensitive(window_remo_add, "button_remo_add"));
    EXPECT_FALSE(k.sensitive(window_remo_add, "scrolledwindow_remo_add"));
}

TEST(RemoteSearch, BadFormRunsNothingAndReturnsToAFreshSearch) {
    SimBox box;
    Kiosk k(box);
    // The last part, 300, is above 255, the most an IPv4 part can hold.
    search(k, "192.168.1.300");
    EXPECT_EQ(k.text(window_search, "label_search"), "Please enter remote computer IP address");
    box.clear_calls();
    k.click(window_search, "button_search_ok");
    ASSERT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Enter IP format error.");
    // The form is checked before anything runs, so neither the probe nor the tool is called.
    EXPECT_EQ(count(box, "ping"), 0);
    EXPECT_EQ(count(box, "remolist"), 0);
    // The search screen stays in its searching state behind the error, with label changed and
    // controls off. OK on the error is what resets it.
    EXPECT_EQ(k.text(window_search, "label_search"), "Search 192.168.1.300...");
    EXPECT_FALSE(k.sensitive(window_search, "entry_search"));
    EXPECT_FALSE(k.sensitive(window_search, "button_search_ok"));
    k.click(window_error_message, "button_dlg_ok");
    ASSERT_EQ(current_screen, window_search);
    EXPECT_EQ(k.text(window_search, "entry_search"), "");
    EXPECT_EQ(k.text(window_search, "label_search"), "Please enter remote computer IP address");
    EXPECT_TRUE(k.sensitive(window_search, "entry_search"));
    EXPECT_TRUE(k.sensitive(window_search, "button_search_ok"));
    EXPECT_EQ(focus_of(window_search), k.w(window_search, "entry_search"));
}

// The address is well formed, so the probe does run, once. Nothing answers, so the tool is not
// called and no entry is added.
TEST(RemoteSearch, UnansweredProbe) {
    SimBox box;
    Kiosk k(box);
    search(k, "10.9.9.9");
    box.clear_calls();
    gtk_widget_activate(k.w(window_search, "entry_search")); // Enter
    k.pump();
    ASSERT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"),
              "IP address 10.9.9.9 not found.");
    EXPECT_EQ(count(box, "ping"), 1);
    EXPECT_EQ(count(box, "remolist"), 0);
}

TEST(RemoteSearch, OverLongTextIsCut) {
    SimBox box;
    Kiosk k(box);
    const std::string text(2000, '7');
    search(k, text.c_str());
    k.click(window_search, "button_search_ok");
    const std::string label = k.text(window_search, "label_search");
    // The limit covers the whole label with "Search " included, not just the typed digits.
    EXPECT_EQ(label.size(), 255u);
    // rfind with position 0 tries only the start, so this checks a prefix.
    EXPECT_EQ(label.rfind("Search 777", 0), 0u);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Enter IP format error.");
}

TEST(RemoteSearch, AnsweredAsksForAPasswordAndBackReturnsToTheSearch) {
    SimBox box;
    box.write("/etc/sim/alive_hosts", "10.0.0.77\n");
    Kiosk k(box);
    search(k, "10.0.0.77");
    box.clear_calls();
    k.click(window_search, "button_search_ok");
    // No name is known for a searched computer, so the address is given to -a as both name and
    // address. The entry is added before any password is asked for.
    EXPECT_EQ(remote_calls(box), (Lines{"-a 10.0.0.77 10.0.0.77"}));
    ASSERT_EQ(current_screen, window_password);
    // Back on the password screen relies on this value to return to the search.
    EXPECT_EQ(previous_screen, window_search);
    EXPECT_EQ(pending_host, "10.0.0.77");
    EXPECT_EQ(k.text(window_password, "label_passwd"), "Please enter password");
    // Its password goes to the tool for the typed address.
    box.clear_calls();
    k.set_text(window_password, "entry_password", "pw");
    k.click(window_password, "button_password_ok");
    // The typed password is stored with -p, then -cp checks whether one is still needed, and -c
    // connects.
    EXPECT_EQ(remote_calls(box), (Lines{"-p 10.0.0.77 pw", "-cp 10.0.0.77", "-c 10.0.0.77"}));
    EXPECT_EQ(current_screen, window_remo);

    // A second search opens the same password screen, this time to leave it with Back.
    search(k, "10.0.0.77");
    k.click(window_search, "button_search_ok");
    ASSERT_EQ(current_screen, window_password);
    k.click(window_password, "button_back");
    EXPECT_EQ(current_screen, window_search);
}

TEST(RemoteSearch, AnsweredWithTheDefaultPasswordConnects) {
    SimBox box({.default_password = true});
    box.write("/etc/sim/alive_hosts", "10.0.0.77\n");
    Kiosk k(box);
    search(k, "10.0.0.77");
    box.clear_calls();
    k.click(window_search, "button_search_ok");
    // The whole sequence is compared, including the default password given twice before the check.
    // No password screen appears, because -cp then succeeds.
    EXPECT_EQ(remote_calls(box), (Lines{"-a 10.0.0.77 10.0.0.77", "-p 10.0.0.77 123456",
                                        "-p 10.0.0.77 123456", "-cp 10.0.0.77", "-c 10.0.0.77"}));
    EXPECT_EQ(current_screen, window_remo);
    EXPECT_EQ(list_hosts(k.w(window_remo, "list_remo")), (Lines{"10.0.0.77"}));
}
