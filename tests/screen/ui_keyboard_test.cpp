// The on-screen keyboard on the real screens: made only on a box with the
// setting, shown for the entries the screens focus, placed clear of what the
// user must still reach, and typing through the entries' own signals.
#include "netconfig/netconfig.h"
#include "tests/support/kiosk.h"
#include "ui/keyboard.h"
#include "ui/keyboard_place.h"
#include "ui/navigation.h"
#include "ui/recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GtkWidget* entry_of(Kiosk& k, GtkWidget* screen, const char* name) {
    return k.w(screen, name);
}

// Shows the screen fresh from the main screen, with `entry` given the focus
// the way the screen's own prepare hook or a touch leaves it.
void show_with_focus(Kiosk& k, GtkWidget* screen, GtkWidget* entry) {
    screen_show(window_main);
    gtk_window_set_focus(GTK_WINDOW(screen), entry);
    screen_show(screen);
    k.pump();
}

PanelRect rect_in(GtkWidget* screen, GtkWidget* w) {
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(w, screen, 0, 0, &x, &y);
    return {x, y, w->allocation.width, w->allocation.height};
}

PanelRect panel_rect(GtkWidget* panel) {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(panel), &x, &y);
    return {x, y, panel->allocation.width, panel->allocation.height};
}

void keys(Kiosk& k, GtkWidget* panel, std::initializer_list<const char*> names) {
    for (const char* n : names)
        k.click(panel, n);
}

// Every entry of a configuration variant, the password and the search: its
// pad, inside the screen, clear of the entry, the button that finishes it,
// Back and Home, with keys of at least 48 x 48 that never take the focus.
void each_entry_gets_its_pad_placed_clear(bool eth1) {
    SimBox box({.eth1 = eth1, .touch = true});
    Kiosk k(box);
    struct Case {
        GtkWidget* screen;
        const char* entry;
        KeyboardPad pad;
        const char* finish;
    };
    std::vector<Case> cases = {
        {window_password, "entry_password", KeyboardPad::Letters, "button_password_ok"},
        {window_search, "entry_search", KeyboardPad::Numbers, "button_search_ok"},
    };
    for (const char* e : {"entry_ip", "entry_mask", "entry_gateway", "entry_dns"})
        cases.push_back({config_screen, e, KeyboardPad::Numbers, "button_config_ok"});
    if (eth1)
        cases.push_back({config_screen, "entry_essid", KeyboardPad::Letters, "button_config_ok"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        GtkWidget* entry = entry_of(k, c.screen, c.entry);
        show_with_focus(k, c.screen, entry);
        ASSERT_EQ(keyboard_entry(), entry);
        GtkWidget* panel = keyboard_panel(c.pad);
        GtkWidget* other = keyboard_panel(c.pad == KeyboardPad::Numbers ? KeyboardPad::Letters
                                                                        : KeyboardPad::Numbers);
        ASSERT_TRUE(GTK_WIDGET_VISIBLE(panel));
        EXPECT_FALSE(GTK_WIDGET_VISIBLE(other));
        const PanelRect p = panel_rect(panel);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.w, 800);
        EXPECT_LE(p.y + p.h, 600);
        for (const char* name : {c.entry, c.finish, "button_back", "button_home"})
            EXPECT_FALSE(rects_overlap(p, rect_in(c.screen, k.w(c.screen, name)))) << name;
        GList* children = gtk_container_get_children(GTK_CONTAINER(GTK_BIN(panel)->child));
        EXPECT_GE(g_list_length(children), 14u);
        for (GList* l = children; l; l = l->next) {
            GtkWidget* key = GTK_WIDGET(l->data);
            EXPECT_GE(key->allocation.width, 48) << gtk_widget_get_name(key);
            EXPECT_GE(key->allocation.height, 48) << gtk_widget_get_name(key);
            EXPECT_FALSE(GTK_WIDGET_CAN_FOCUS(key)) << gtk_widget_get_name(key);
        }
        g_list_free(children);
    }
    // The host name is shown, never edited: it takes no keys.
    if (!eth1) {
        show_with_focus(k, config_screen, entry_of(k, config_screen, "entry_hostname"));
        EXPECT_EQ(keyboard_entry(), nullptr);
    }
    screen_show(window_main);
    EXPECT_EQ(keyboard_entry(), nullptr);
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(keyboard_panel(KeyboardPad::Numbers)));
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(keyboard_panel(KeyboardPad::Letters)));
    EXPECT_TRUE(k.warnings().empty()) << k.warnings().front();
}

} // namespace

TEST(Keyboard, WithoutTheSettingNothingIsMade) {
    SimBox box;
    Kiosk k(box);
    EXPECT_EQ(keyboard_panel(KeyboardPad::Numbers), nullptr);
    EXPECT_EQ(keyboard_panel(KeyboardPad::Letters), nullptr);
    k.click(window_main, "button_config");
    ASSERT_EQ(current_screen, window_password);
    EXPECT_EQ(keyboard_entry(), nullptr);
    EXPECT_TRUE(k.warnings().empty());
}

TEST(Keyboard, EachEntryGetsItsPadPlacedClearWithWireless) {
    each_entry_gets_its_pad_placed_clear(true);
}

TEST(Keyboard, EachEntryGetsItsPadPlacedClearWithoutWireless) {
    each_entry_gets_its_pad_placed_clear(false);
}

// Keys go in as typed text does: at the cursor, over a selection, through
// the entry's insert-text handlers and its length limit, and the Save rule
// follows them.
TEST(Keyboard, KeysTypeThroughTheEntrysOwnSignals) {
    SimBox box({.touch = true});
    Kiosk k(box);
    GtkWidget* pad = keyboard_panel(KeyboardPad::Numbers);
    GtkWidget* dns = entry_of(k, config_screen, "entry_dns");
    show_with_focus(k, config_screen, dns);
    ASSERT_EQ(keyboard_entry(), dns);
    int inserts = 0;
    const gulong id =
        g_signal_connect_swapped(dns, "insert-text", G_CALLBACK(+[](int* n) { ++*n; }), &inserts);

    gtk_entry_set_text(GTK_ENTRY(dns), "10.0.0.5");
    gtk_editable_set_position(GTK_EDITABLE(dns), 4); // after "10.0"
    keys(k, pad, {"button_key_erase", "button_key_7"});
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "10.7.0.5");
    EXPECT_EQ(inserts, 2); // the set_text and the key

    gtk_editable_select_region(GTK_EDITABLE(dns), 0, 3);
    keys(k, pad, {"button_key_9"});
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "97.0.5");
    g_signal_handler_disconnect(dns, id);

    // The Save rule: off once the entry is empty, on again with one key.
    widget_set_sensitive(config_screen, "button_config_ok", false);
    gtk_editable_set_position(GTK_EDITABLE(dns), -1);
    keys(k, pad, {"button_key_period"});
    EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));
    for (int i = 0; i < 10; ++i)
        keys(k, pad, {"button_key_erase"});
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "");
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
    keys(k, pad, {"button_key_1"});
    EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));

    gtk_entry_set_max_length(GTK_ENTRY(dns), 3);
    keys(k, pad, {"button_key_2", "button_key_3", "button_key_4", "button_key_5"});
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "123");
    gtk_entry_set_max_length(GTK_ENTRY(dns), 0);

    // Use DHCP makes the address entries insensitive: the panel goes and
    // its keys type nothing.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(k.w(config_screen, "checkbutton_use_dhcp")),
                                 TRUE);
    k.pump();
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(pad));
    EXPECT_EQ(keyboard_entry(), nullptr);
    keys(k, pad, {"button_key_6"});
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "123");
}

// Shift for one letter, the symbols page, space, the close key; OK is Enter.
TEST(Keyboard, FullLayoutShiftSymbolsAndOk) {
    SimBox box({.touch = true});
    Kiosk k(box);
    GtkWidget* kb = keyboard_panel(KeyboardPad::Letters);
    k.click(window_main, "button_config");
    ASSERT_EQ(current_screen, window_password);
    ASSERT_EQ(keyboard_entry(), k.w(window_password, "entry_password"));
    ASSERT_TRUE(GTK_WIDGET_VISIBLE(kb));

    keys(k, kb,
         {"button_key_shift", "button_key_q", "button_key_q", "button_key_symbols", "button_key_1",
          "button_key_z", "button_key_a", "button_key_symbols", "button_key_space",
          "button_key_minus", "button_key_shift", "button_key_minus"});
    EXPECT_EQ(k.text(window_password, "entry_password"), "Qq!/\\ -_");
    // On the symbols page the keys without a symbol are off.
    k.click(kb, "button_key_symbols");
    EXPECT_FALSE(k.sensitive(kb, "button_key_m"));
    EXPECT_FALSE(k.sensitive(kb, "button_key_shift"));
    k.click(kb, "button_key_symbols");
    EXPECT_TRUE(k.sensitive(kb, "button_key_m"));
    EXPECT_EQ(std::string(gtk_button_get_label(GTK_BUTTON(k.w(kb, "button_key_m")))), "m");

    k.click(kb, "button_key_close");
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(kb));
    EXPECT_EQ(current_screen, window_password);

    // OK acts as Enter: the right password opens the configuration.
    show_with_focus(k, window_password, k.w(window_password, "entry_password"));
    screen_show(window_main);
    k.click(window_main, "button_config");
    for (const char* key : {"button_key_o", "button_key_m", "button_key_b", "button_key_r",
                            "button_key_i", "button_key_x", "button_key_ok"})
        k.click(kb, key);
    EXPECT_EQ(current_screen, config_screen);
    EXPECT_FALSE(GTK_WIDGET_VISIBLE(kb));
    EXPECT_EQ(k.output().find("ombrix"), std::string::npos);
}

// Over a hidden entry no key shows itself lit or pressed: the pointer of a
// touch display stays on the last key touched. Over a plain entry they do.
TEST(Keyboard, KeysOfAPasswordNeverShowWhichWasTouched) {
    SimBox box({.touch = true});
    Kiosk k(box);
    GtkWidget* kb = keyboard_panel(KeyboardPad::Letters);
    GtkWidget* key = k.w(kb, "button_key_s");
    k.click(window_main, "button_config");
    ASSERT_EQ(keyboard_entry(), k.w(window_password, "entry_password"));
    for (GtkStateType s : {GTK_STATE_PRELIGHT, GTK_STATE_ACTIVE}) {
        gtk_widget_set_state(key, s);
        EXPECT_EQ(GTK_WIDGET_STATE(key), GTK_STATE_NORMAL);
    }
    show_with_focus(k, config_screen, k.w(config_screen, "entry_essid"));
    ASSERT_EQ(keyboard_entry(), k.w(config_screen, "entry_essid"));
    gtk_widget_set_state(key, GTK_STATE_PRELIGHT);
    EXPECT_EQ(GTK_WIDGET_STATE(key), GTK_STATE_PRELIGHT);
    gtk_widget_set_state(key, GTK_STATE_NORMAL);
}
