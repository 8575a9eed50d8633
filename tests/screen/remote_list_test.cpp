// The remote list screen: its order, selection and sensitivity after a
// refresh, Delete and Delete all, the keys, and the item presses.
#include "remote_support.h"

#include <gdk/gdkkeysyms.h>

namespace {
// Lines of the remote tool's state file: section, name and address. The screen shows the last line
// on top, so "Zed Station" is item 0 and "Xeno PC" item 2 in the tests below.
const std::vector<std::string> three = {
    "list\tXeno PC\t10.0.0.1",
    "list\tYork Laptop\t10.0.0.2",
    "list\tZed Station\t10.0.0.3",
};

GtkWidget* list_remo(Kiosk& k) {
    return k.w(window_remo, "list_remo");
}

// `on` stands for Connect, Delete, Delete all and the scrolled list together; Add and Search must
// be on either way. It does not fit a list with items but no selection, where Delete all stays on
// while Connect and Delete go off, so tests of that state check the buttons one by one.
void expect_buttons(Kiosk& k, bool on) {
    for (const char* b : {"button_connect", "button_del", "button_del_all"})
        EXPECT_EQ(k.sensitive(window_remo, b), on) << b;
    EXPECT_EQ(k.sensitive(window_remo, "scrolledwindow_remo"), on);
    EXPECT_TRUE(k.sensitive(window_remo, "button_add"));
    EXPECT_TRUE(k.sensitive(window_remo, "button_search"));
}
} // namespace

TEST(RemoteList, ShowsTheLastLineOnTopSelectedAndFocused) {
    SimBox box;
    remote_state(box, three);
    Kiosk k(box);
    // Drops the start-up output, because the comparison below is with the whole text and not a
    // part of it.
    k.new_output();
    k.click(window_main, "button_remo");
    ASSERT_EQ(current_screen, window_remo);
    EXPECT_EQ(list_hosts(list_remo(k)),
              (std::vector<std::string>{"Zed Station", "York Laptop", "Xeno PC"}));
    EXPECT_EQ(selected_hosts(list_remo(k)), (std::vector<std::string>{"Zed Station"}));
    // The selected row must also hold the focus, as the keys start from there.
    EXPECT_EQ(focus_of(window_remo), list_items(list_remo(k))[0]);
    EXPECT_EQ(pending_host, "Zed Station");
    expect_buttons(k, true);
    // Each host name once from its item's label, once from the refresh.
    EXPECT_EQ(k.new_output(),
              "Zed Station\nZed Station\nYork Laptop\nYork Laptop\nXeno PC\nXeno PC\n");
    // Item 2 is the first line of the state, since the order is turned round, so it must carry the
    // first address.
    auto* ip =
        static_cast<const char*>(g_object_get_data(G_OBJECT(list_items(list_remo(k))[2]), "ip"));
    EXPECT_STREQ(ip, "10.0.0.1");
}

static void empty_list_case(bool missing) {
    SimBox box;
    Kiosk k(box);
    if (missing)
        box.remove("/tmp/.ombrix/remo_list");
    OutputCapture errors(STDERR_FILENO);
    k.click(window_main, "button_remo");
    std::string err = errors.finish();
    EXPECT_EQ(err.find("fopen: ") != std::string::npos, missing) << err;
    EXPECT_TRUE(list_items(list_remo(k)).empty());
    expect_buttons(k, false);
    EXPECT_EQ(focus_of(window_remo), k.w(window_remo, "button_back"));
    k.click(window_remo, "button_add");
    EXPECT_EQ(current_screen, window_remo_add);
    k.click(window_remo_add, "button_back");
    k.click(window_remo, "button_search");
    EXPECT_EQ(current_screen, window_search);
}

TEST(RemoteList, EmptyListLeavesOnlyAddAndSearch) {
    empty_list_case(false);
}
TEST(RemoteList, MissingListIsEmptyWithItsMessage) {
    empty_list_case(true);
}

TEST(RemoteList, DeleteTheSelectedThenAll) {
    SimBox box;
    remote_state(box, three);
    Kiosk k(box);
    screen_show(window_remo);
    // Showing the screen may itself call the tool and print traces; both logs are emptied so that
    // what follows comes from Delete alone.
    box.clear_calls();
    k.new_output();
    k.click(window_remo, "button_del");
    EXPECT_EQ(remote_calls(box), (std::vector<std::string>{"-d Zed Station"}));
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the trace. Whatever the refresh prints after it does not matter.
    EXPECT_EQ(k.new_output().rfind("del Zed Station\n", 0), 0u);
    EXPECT_EQ(list_hosts(list_remo(k)), (std::vector<std::string>{"York Laptop", "Xeno PC"}));
    // After the refresh the new top item is selected, so a second Delete would take "York Laptop"
    // without another choice.
    EXPECT_EQ(selected_hosts(list_remo(k)), (std::vector<std::string>{"York Laptop"}));
    EXPECT_EQ(pending_host, "York Laptop");
    expect_buttons(k, true);

    box.clear_calls();
    k.click(window_remo, "button_del_all");
    EXPECT_EQ(current_screen, window_remo); // no question asked
    // One call for the whole list, not one "-d" for each name.
    EXPECT_EQ(remote_calls(box), (std::vector<std::string>{"-da"}));
    EXPECT_TRUE(list_items(list_remo(k)).empty());
    expect_buttons(k, false);
    EXPECT_EQ(focus_of(window_remo), k.w(window_remo, "button_back"));
}

TEST(RemoteList, OneBackSpaceIsOneDelete) {
    SimBox box;
    remote_state(box, three);
    Kiosk k(box);
    screen_show(window_remo);
    box.clear_calls();
    k.key(window_remo, GDK_BackSpace);
    // The whole call list is compared, so a key press handled twice would show as a second "-d"
    // and fail.
    EXPECT_EQ(remote_calls(box), (std::vector<std::string>{"-d Zed Station"}));
    EXPECT_EQ(list_hosts(list_remo(k)), (std::vector<std::string>{"York Laptop", "Xeno PC"}));
    // Without a selection Delete is off, and BackSpace deletes nothing.
    click_item(k, list_items(list_remo(k))[0]); // a click on the selected row unselects it
    // Without this state the next key press would prove nothing, hence ASSERT.
    ASSERT_FALSE(k.sensitive(window_remo, "button_del"));
    box.clear_calls();
    k.key(window_remo, GDK_BackSpace);
    EXPECT_TRUE(remote_calls(box).empty());
    EXPECT_EQ(list_items(list_remo(k)).size(), 2u);
}

TEST(RemoteList, PressesAndSelectionDriveConnectAndDelete) {
    SimBox box;
    remote_state(box, three);
    Kiosk k(box);
    screen_show(window_remo);
    // The widgets are kept across both clicks, which works only while a click leaves the list as
    // it is; after a refresh they would have to be fetched again.
    auto items = list_items(list_remo(k));
    click_item(k, items[2]);
    EXPECT_EQ(selected_hosts(list_remo(k)), (std::vector<std::string>{"Xeno PC"}));
    EXPECT_EQ(pending_host, "Xeno PC");
    EXPECT_TRUE(k.sensitive(window_remo, "button_connect"));
    // A second click toggles it off: Connect and Delete follow.
    click_item(k, items[2]);
    EXPECT_TRUE(selected_hosts(list_remo(k)).empty());
    EXPECT_FALSE(k.sensitive(window_remo, "button_connect"));
    EXPECT_FALSE(k.sensitive(window_remo, "button_del"));
    EXPECT_TRUE(k.sensitive(window_remo, "button_del_all"));
    // Taking the selection away does not clear pending_host: it keeps the last name selected.
    // Whether something is selected now has to be read from the list.
    EXPECT_EQ(pending_host, "Xeno PC");
}

TEST(RemoteList, ArrowKeysMoveTheSelectionWithTheFocus) {
    SimBox box;
    remote_state(box, three);
    Kiosk k(box);
    screen_show(window_remo);
    k.pump(50);
    // The focus starts on "Zed Station", item 0, so one Down leads to item 1.
    k.key(window_remo, GDK_Down);
    EXPECT_EQ(selected_hosts(list_remo(k)), (std::vector<std::string>{"York Laptop"}));
    EXPECT_EQ(focus_of(window_remo), list_items(list_remo(k))[1]);
    EXPECT_EQ(pending_host, "York Laptop");
    // Down goes on to "Xeno PC" and Up returns to "York Laptop", which checks both directions and
    // ends on a row that is neither first nor last.
    k.key(window_remo, GDK_Down);
    k.key(window_remo, GDK_Up);
    EXPECT_EQ(selected_hosts(list_remo(k)), (std::vector<std::string>{"York Laptop"}));
    // The flag is shared state outside the screen's widgets and must be off again once the keys
    // have been handled.
    EXPECT_FALSE(select_on_focus);
}

TEST(RemoteList, F7ConnectsAndF8Adds) {
    SimBox box;
    remote_state(box, three);
    Kiosk k(box);
    screen_show(window_remo);
    box.clear_calls();
    k.new_output();
    k.key(window_remo, GDK_F7);
    // The order counts as well: "-cp" comes before "-c", both with the selected name.
    EXPECT_EQ(remote_calls(box), (std::vector<std::string>{"-cp Zed Station", "-c Zed Station"}));
    EXPECT_EQ(k.new_output().rfind("connect Zed Station\n", 0), 0u);
    EXPECT_TRUE(k.sensitive(window_remo, "button_connect"));
    // Connecting has left the remote screen current and its keys working, so F8 can follow
    // directly.
    k.key(window_remo, GDK_F8);
    EXPECT_EQ(current_screen, window_remo_add);
}

TEST(RemoteList, MissingIconLeavesTheLabel) {
    SimBox box;
    remote_state(box, three);
    // Removed before the Kiosk starts, so the icon cannot have been loaded already.
    box.remove("/var/.ap/bin/pixmaps/computer.xpm");
    Kiosk k(box);
    screen_show(window_remo);
    auto items = list_items(list_remo(k));
    ASSERT_EQ(items.size(), 3u);
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(items[0]));
    // GTK returns a new list of its children: the list is freed at the end, the widgets in it are
    // not.
    GList* parts = gtk_container_get_children(GTK_CONTAINER(content));
    // The picture keeps its place even without its file; if it were left out, the label would be
    // the first part and not the second.
    ASSERT_EQ(g_list_length(parts), 2u);
    ASSERT_TRUE(GTK_IS_PIXMAP(parts->data));
    GdkPixmap* icon = nullptr;
    // The pixmap stays owned by the widget, so there is nothing to release here.
    gtk_pixmap_get(GTK_PIXMAP(parts->data), &icon, nullptr);
    int w = 0, h = 0;
    gdk_drawable_get_size(icon, &w, &h);
    EXPECT_EQ(w, 1); // the placeholder
    EXPECT_EQ(h, 1);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(parts->next->data)), "Zed Station");
    g_list_free(parts);
}

// A host name that is not UTF-8: the item shows it with the bad byte
// replaced; the item, pending_host, the traces and the tool keep its bytes.
TEST(RemoteList, HostNameNotUtf8IsShownReplacedAndKeptWhole) {
    SimBox box;
    // The byte e9 would open a three-byte UTF-8 sequence, but a TAB follows, so the name is
    // invalid.
    remote_state(box, {"list\tCaf\xe9\t10.0.0.7"});
    Kiosk k(box);
    k.new_output();
    k.click(window_main, "button_remo");
    ASSERT_EQ(list_items(list_remo(k)).size(), 1u);
    GtkWidget* item = list_items(list_remo(k))[0];
    EXPECT_EQ(item_host(item), "Caf\xe9");
    EXPECT_EQ(pending_host, "Caf\xe9");
    // item > box > (picture, label)
    GList* parts = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(item))));
    ASSERT_EQ(g_list_length(parts), 2u);
    // The bytes ef bf bd are U+FFFD, the replacement character: one bad byte becomes one such
    // character and "Caf" stays.
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(g_list_nth_data(parts, 1))), "Caf\xef\xbf\xbd");
    g_list_free(parts);
    EXPECT_NE(k.new_output().find("Caf\xe9\n"), std::string::npos);
    box.clear_calls();
    k.click(window_remo, "button_connect");
    // The tool must get the raw byte; with the replaced text it would be asked for a name that is
    // not in its list.
    EXPECT_EQ(remote_calls(box), (std::vector<std::string>{"-cp Caf\xe9", "-c Caf\xe9"}));
    k.pump(100);
    // Had the raw bytes reached a label, the toolkit would have warned about invalid UTF-8, so the
    // collected warnings are searched for that word.
    for (const std::string& w : k.warnings())
        EXPECT_EQ(w.find("UTF-8"), std::string::npos) << w;
}

// A name decoder that never stops printing: the list comes at once with
// what each capture held at its capacity, and every decoder ends.
TEST(RemoteList, DecoderThatPrintsWithoutEndGivesTheListAtOnce) {
    SimBox box;
    remote_state(box, three);
    box.tool("/usr/bin/c_str",
             "#!/bin/sh\nyes \"$2\"\necho \"$?\" >>" + box.path("/tmp/c_str-ended") + "\n");
    Kiosk k(box);
    gint64 start = g_get_monotonic_time();
    k.click(window_main, "button_remo");
    gint64 took_us = g_get_monotonic_time() - start;
    ASSERT_EQ(current_screen, window_remo);
    EXPECT_LT(took_us, 1000000);
    std::vector<std::string> hosts = list_hosts(list_remo(k));
    ASSERT_EQ(hosts.size(), 3u);
    for (const std::string& h : hosts)
        EXPECT_EQ(h.size(), 255u); // a host name holds at most 255
    EXPECT_EQ(hosts[0].rfind("Zed\\x20Station\n", 0), 0u) << hosts[0].substr(0, 40);
    // Ended by SIGPIPE (128 + 13), all of them.
    std::string ended = box.read("/tmp/c_str-ended");
    EXPECT_FALSE(ended.empty());
    EXPECT_EQ(ended.find_first_not_of("141\n"), std::string::npos) << ended;
}

TEST(RemoteList, ArrowKeysScrollTheViewToKeepTheFocusedRowVisible) {
    SimBox box;
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back("list\tHost " + std::to_string(i) + "\t10.0.0." + std::to_string(i + 1));
    remote_state(box, lines);
    Kiosk k(box);
    screen_show(window_remo);
    k.pump(50);
    GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(
        GTK_SCROLLED_WINDOW(k.w(window_remo, "scrolledwindow_remo")));
    const auto items = list_items(list_remo(k));
    ASSERT_EQ(items.size(), 30u);
    auto expect_focus_visible = [&](std::size_t n) {
        SCOPED_TRACE("row " + std::to_string(n));
        GtkWidget* item = items[n];
        EXPECT_EQ(focus_of(window_remo), item);
        EXPECT_GE(item->allocation.y, adj->value);
        EXPECT_LE(item->allocation.y + item->allocation.height, adj->value + adj->page_size);
    };
    EXPECT_EQ(adj->value, 0);
    for (std::size_t n = 1; n < items.size(); ++n) {
        k.key(window_remo, GDK_Down);
        k.pump();
        expect_focus_visible(n);
    }
    EXPECT_EQ(adj->value, adj->upper - adj->page_size); // the last row at the bottom
    for (std::size_t n = items.size() - 1; n-- > 0;) {
        k.key(window_remo, GDK_Up);
        k.pump();
        expect_focus_visible(n);
    }
    EXPECT_EQ(adj->value, 0);
}
