// The configuration screen in both variants: what it shows when it opens,
// and when its save button may be pressed.
#include "tests/screen/netconfig_support.h"

#include "app/startup.h"

#include <gdk/gdkkeysyms.h>

#include <functional>

namespace {
// The position matters: the tests compare address_entries[i] with expected[i], so each expected
// array lists address, mask, gateway and DNS in this order. Those loops run to a literal 4, so a
// fifth name needs that bound and both arrays changed too. SaveButtonRule copies the names as its
// required entries.
const char* const address_entries[] = {"entry_ip", "entry_mask", "entry_gateway", "entry_dns"};
}

// Walks the real way in, by button and password, where the other tests here use
// open_config_after_gate. The file then stays free to change stored settings without repeating the
// gate.
TEST(ConfigScreen, AdministratorGateOpensTheWirelessScreenWithTheStoredStaticSettings) {
    SimBox box;
    Kiosk k(box);
    k.click(window_main, "button_config");
    ASSERT_EQ(current_screen, window_password);
    k.set_text(window_password, "entry_password", "ombrix");
    k.click(window_password, "button_password_ok");
    ASSERT_EQ(current_screen, config_screen);

    // The widget name tells the two variants apart: this default box gives window_config_200, a
    // box without eth1 gives window_config_100.
    EXPECT_STREQ(gtk_widget_get_name(config_screen), "window_config_200");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(config_screen)), "config");
    EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(config_screen)));
    EXPECT_FALSE(active(k, "checkbutton_use_dhcp"));
    const char* expected[] = {"192.168.100.1", "255.255.255.0", "192.168.100.254",
                              "192.168.100.254"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k.text(config_screen, address_entries[i]), expected[i]);
        EXPECT_TRUE(k.sensitive(config_screen, address_entries[i])) << address_entries[i];
    }
    // The stored ESSID is c_str encoded; the screen shows it decoded.
    EXPECT_EQ(k.text(config_screen, "entry_essid"), "Ombrix Room");
    EXPECT_EQ(k.text(config_screen, "entry_channel"), "6");
    // The channel cannot be typed; it changes through the combo's list.
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(k.w(config_screen, "entry_channel"))));
    EXPECT_TRUE(active(k, "radiobutton_wep_off"));
    EXPECT_FALSE(active(k, "radiobutton_wep_on"));
    EXPECT_TRUE(active(k, "radiobutton_dhcp_off"));
    EXPECT_FALSE(active(k, "radiobutton_dhcp_on"));
    // Filling the entries on opening must not count as an edit: all required texts are present,
    // yet the button starts disabled.
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
    EXPECT_EQ(k.text(config_screen, "label_version"), "2.0-117-en");

    // The combo offers the channels 1 to 11, in order.
    GList* items =
        gtk_container_get_children(GTK_CONTAINER(GTK_COMBO(k.w(config_screen, "combo2"))->list));
    // Each list item is a bin whose child is the label, so the channel text is read one level
    // below the item.
    std::vector<std::string> channels;
    for (GList* i = items; i; i = i->next)
        channels.push_back(gtk_label_get_text(GTK_LABEL(GTK_BIN(i->data)->child)));
    // gtk_container_get_children returns a new list, so its nodes are freed here; the item widgets
    // still belong to the combo.
    g_list_free(items);
    EXPECT_EQ(channels,
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));

    k.click(config_screen, "button_back");
    EXPECT_EQ(current_screen, window_main);
}

TEST(ConfigScreen, DhcpConfigurationShowsTheLiveAddressesWithTheEntriesDisabled) {
    SimBox box;
    box.write("/etc/sysconfig/ifcfg/eth0", "DEVICE=\"eth0\"\nIPADDR=\"10.0.0.7\"\n"
                                           "NETMASK=\"255.0.0.0\"\nBOOTPROTO=\"dhcp\"\n"
                                           "GATEWAY=\"10.0.0.1\"\n");
    box.write("/etc/sim/interfaces", "eth0 192.168.7.20 255.255.254.0\n"
                                     "br0 192.168.7.21 255.255.255.128\n");
    box.write("/etc/sim/gateway", "192.168.7.1\n");
    // With two nameserver lines the screen shows the last one, 192.168.7.3.
    box.write("/etc/resolv.conf", "search lan\nnameserver 192.168.7.2\nnameserver 192.168.7.3\n");
    // This file drives the DHCP server's radio buttons. The check box is a separate setting and
    // follows BOOTPROTO in the interface file.
    box.write("/etc/sysconfig/dhcpd", "on\n");
    box.write("/etc/sysconfig/wlan.wep", "dot11PrivacyInvoked=true\n");
    Kiosk k(box);
    open_config_after_gate();

    EXPECT_TRUE(active(k, "checkbutton_use_dhcp"));
    // The bridge's live address comes first on a box with the second interface.
    const char* expected[] = {"192.168.7.21", "255.255.255.128", "192.168.7.1", "192.168.7.3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k.text(config_screen, address_entries[i]), expected[i]);
        EXPECT_FALSE(k.sensitive(config_screen, address_entries[i])) << address_entries[i];
    }
    EXPECT_TRUE(active(k, "radiobutton_wep_on"));
    EXPECT_TRUE(active(k, "radiobutton_dhcp_on"));
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));

    // Switching DHCP off enables the entries, which keep their texts.
    set_active(k, "checkbutton_use_dhcp", false);
    for (const char* name : address_entries)
        EXPECT_TRUE(k.sensitive(config_screen, name)) << name;
    // The live address stays in the entry; switching DHCP off does not bring back the stored
    // 10.0.0.7.
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "192.168.7.21");
}

// A box without eth1 gets the other variant, which has a host name entry and no wireless widgets.
// The address entries and the save button start just as on the wireless one.
TEST(ConfigScreen, PlainVariantShowsTheHostNameReadOnly) {
    SimBox box({.eth1 = false});
    box.remove("/etc/ver/BUILD");
    Kiosk k(box);
    open_config_after_gate();

    EXPECT_STREQ(gtk_widget_get_name(config_screen), "window_config_100");
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(config_screen)), "config_100");
    EXPECT_FALSE(gtk_window_get_modal(GTK_WINDOW(config_screen)));
    EXPECT_EQ(k.text(config_screen, "entry_hostname"), "ombrix-room");
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(k.w(config_screen, "entry_hostname"))));
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "192.168.100.1");
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "192.168.100.254");
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
    // Without the build file the version label stays empty.
    EXPECT_EQ(k.text(config_screen, "label_version"), "");
    // The screen's widgets are looked up in its object data, so nullptr means this variant
    // registered nothing under that name.
    EXPECT_EQ(g_object_get_data(G_OBJECT(config_screen), "entry_essid"), nullptr);
    EXPECT_EQ(g_object_get_data(G_OBJECT(config_screen), "combo2"), nullptr);
}

// The save button's rule on both variants.
class SaveButtonRule : public ::testing::TestWithParam<bool> {};

// The steps share one screen and build on each other's state: a typed character, emptied entries,
// the check box, then a new visit that discards all of it.
TEST_P(SaveButtonRule, FollowsTheRequiredEntriesAndTheCheckBox) {
    const bool wireless = GetParam();
    SimBox box({.eth1 = wireless});
    Kiosk k(box);
    open_config_after_gate();
    ASSERT_FALSE(k.sensitive(config_screen, "button_config_ok"));

    // One typed character enables it.
    GtkWidget* ip = k.w(config_screen, "entry_ip");
    gtk_widget_grab_focus(ip);
    gtk_editable_set_position(GTK_EDITABLE(ip), -1);
    k.key(config_screen, GDK_0);
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "192.168.100.10");
    EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));

    // Each required entry emptied disables it; its text back enables it.
    std::vector<const char*> required(std::begin(address_entries), std::end(address_entries));
    // The ESSID is required only where it exists; the plain variant has no such entry.
    if (wireless)
        required.push_back("entry_essid");
    for (const char* name : required) {
        // The text is kept so that each turn can put it back, and the steps after the loop start
        // from a filled form.
        std::string was = k.text(config_screen, name);
        k.set_text(config_screen, name, "");
        EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok")) << name;
        k.set_text(config_screen, name, "x"); // the form plays no part
        EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok")) << name;
        k.set_text(config_screen, name, was.c_str());
    }

    // The check box on enables it even with empty entries; off applies the rule.
    k.set_text(config_screen, "entry_dns", "");
    ASSERT_FALSE(k.sensitive(config_screen, "button_config_ok"));
    // The DNS entry is still empty here, so it is the check box alone that makes saving possible.
    set_active(k, "checkbutton_use_dhcp", true);
    EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));
    for (const char* name : address_entries)
        EXPECT_FALSE(k.sensitive(config_screen, name)) << name;
    // The rule is applied again to the texts as they are: DNS is empty, so the button goes off
    // although the check box itself was just changed.
    set_active(k, "checkbutton_use_dhcp", false);
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
    for (const char* name : address_entries)
        EXPECT_TRUE(k.sensitive(config_screen, name)) << name;

    // A new visit reloads everything and starts with the button disabled.
    k.click(config_screen, "button_home");
    open_config_after_gate();
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "192.168.100.1");
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "192.168.100.254");
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
}

// variant_name turns true into the suffix Wireless and false into Plain, so a failure names its
// variant.
INSTANTIATE_TEST_SUITE_P(BothVariants, SaveButtonRule, ::testing::Values(true, false),
                         variant_name);

// A change of these controls does not simply enable the button; it applies the rule. So it can
// turn a disabled button on and, with a required entry empty, an enabled one off.
TEST(ConfigScreen, RadioButtonsAndChannelRunTheRuleInEitherDirection) {
    SimBox box;
    Kiosk k(box);
    open_config_after_gate();
    GtkWidget* ok = k.w(config_screen, "button_config_ok");
    struct Change {
        const char* what;
        std::function<void()> act;
    };
    GtkWidget* combo_list = GTK_COMBO(k.w(config_screen, "combo2"))->list;
    // The order matters, because a toggle signals only a real change. The screen opens with WEP
    // and the DHCP server off, so each "on" must come before its "off"; the other way round the
    // first action would do nothing.
    const Change changes[] = {
        {"WEP on", [&] { set_active(k, "radiobutton_wep_on", true); }},
        {"WEP off", [&] { set_active(k, "radiobutton_wep_off", true); }},
        {"DHCP server on", [&] { set_active(k, "radiobutton_dhcp_on", true); }},
        {"DHCP server off", [&] { set_active(k, "radiobutton_dhcp_off", true); }},
        {"channel from the list",
         [&] {
             // The list counts from zero, so index 10 selects the eleventh channel, "11", in place
             // of the stored "6".
             gtk_list_select_item(GTK_LIST(combo_list), 10);
             k.pump();
         }},
    };
    for (const auto& c : changes) {
        // The button is forced off before every action, so its being on afterwards is the work of
        // that action and not of the one before.
        gtk_widget_set_sensitive(ok, FALSE);
        c.act();
        EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok")) << c.what;
    }
    EXPECT_EQ(k.text(config_screen, "entry_channel"), "11");

    // With the ESSID empty the same changes keep it disabled.
    k.set_text(config_screen, "entry_essid", "");
    // Emptying the ESSID has already turned the button off. It is forced on so that the radio
    // button has something to undo.
    gtk_widget_set_sensitive(ok, TRUE);
    set_active(k, "radiobutton_wep_on", true);
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
}

TEST(ConfigScreen, MissingWirelessSettingsShowTheSubstitutes) {
    SimBox box;
    // The wireless file exists but lacks the ESSID and the channel, while the WEP and DHCP server
    // files are gone altogether. Both kinds of gap must end in a usable screen.
    box.write("/etc/sysconfig/wlan", "MODE=\"Master\"\n");
    box.remove("/etc/sysconfig/wlan.wep");
    box.remove("/etc/sysconfig/dhcpd");
    Kiosk k(box);
    open_config_after_gate();
    EXPECT_EQ(k.text(config_screen, "entry_essid"), "NA");
    EXPECT_EQ(k.text(config_screen, "entry_channel"), "1");
    EXPECT_TRUE(active(k, "radiobutton_wep_off"));
    EXPECT_TRUE(active(k, "radiobutton_dhcp_off"));
    EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok"));
}

// The first word is compared as a whole, ignoring case: "oFf extra" is off, but "offline" is on.
// An empty file counts as off too.
TEST(ConfigScreen, OnlyTheWordOffInAnyCaseMeansTheDhcpServerIsOff) {
    SimBox box;
    Kiosk k(box);
    const struct {
        const char* file;
        bool on;
    } cases[] = {{"ON\n", true},         {"yes\n", true},     {"OFF\n", false}, {"on\n", true},
                 {"oFf extra\n", false}, {"offline\n", true}, {"", false}};
    for (const auto& c : cases) {
        box.write("/etc/sysconfig/dhcpd", c.file);
        // Leaving for the main screen makes every round a new visit, on which the file is read
        // again.
        screen_show(window_main);
        open_config_after_gate();
        EXPECT_EQ(active(k, "radiobutton_dhcp_on"), c.on) << c.file;
        EXPECT_EQ(active(k, "radiobutton_dhcp_off"), !c.on) << c.file;
        // Loading flips the radio buttons between rounds, and that must not enable saving.
        EXPECT_FALSE(k.sensitive(config_screen, "button_config_ok")) << c.file;
    }
}

// The byte e9 is an accented e in Latin-1 but not valid UTF-8 by itself. The entry shows the
// replacement character U+FFFD for it, which is the bytes ef bf bd.
TEST(ConfigScreen, HostNameNotUtf8IsShownReplaced) {
    SimBox box({.eth1 = false});
    box.write("/etc/sim/hostname", "Caf\xe9\n");
    Kiosk k(box);
    open_config_after_gate();
    EXPECT_EQ(k.text(config_screen, "entry_hostname"), "Caf\xef\xbf\xbd");
    // Text that is not UTF-8 draws a warning when GTK lays it out, so the main loop runs on before
    // the warnings are searched.
    k.pump(100);
    for (const std::string& w : k.warnings())
        EXPECT_EQ(w.find("UTF-8"), std::string::npos) << w;
}
