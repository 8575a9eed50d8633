// The main screen's status panel on boxes with and without the wireless side.
#include "app/main_screen.h"
#include "tests/support/kiosk.h"
#include "ui/navigation.h"

#include <gtest/gtest.h>

#include <string>

namespace {
void distinct_addresses(const SimBox& box) {
    box.write("/etc/sim/interfaces", "eth0 10.0.0.5 255.0.0.0\nbr0 10.0.0.9 255.0.0.0\n");
}

// The width of a text in a label's font, against the label's own width.
int width_in(GtkWidget* label, const std::string& text) {
    PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
    int w = 0;
    pango_layout_get_pixel_size(layout, &w, nullptr);
    g_object_unref(layout);
    return w;
}
int room_of(GtkWidget* label) {
    int w = 0;
    gtk_widget_get_size_request(label, &w, nullptr);
    return w;
}

// The label shows HEAD, a shortened PIECE (its first characters and an
// ellipsis) and TAIL, fits its width, and keeps as much of PIECE as fits:
// one character more (with any blanks before it) would not.
void expect_shortened(Kiosk& k, const char* name, const std::string& head, const std::string& piece,
                      const std::string& tail) {
    SCOPED_TRACE(name);
    GtkWidget* label = k.w(window_main, name);
    const std::string text = k.text(window_main, name);
    EXPECT_LE(width_in(label, text), room_of(label)) << text;
    ASSERT_GT(text.size(), head.size() + tail.size()) << text;
    ASSERT_EQ(text.substr(0, head.size()), head) << text;
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    std::string shown = text.substr(head.size(), text.size() - head.size() - tail.size());
    const std::string ellipsis = "\u2026";
    ASSERT_GE(shown.size(), ellipsis.size()) << text;
    ASSERT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << text;
    shown.resize(shown.size() - ellipsis.size());
    ASSERT_LT(shown.size(), piece.size());
    EXPECT_EQ(piece.substr(0, shown.size()), shown) << text;
    EXPECT_NE(shown.back(), ' ') << text; // no blank before the ellipsis
    const char* next = piece.c_str() + shown.size();
    while (*next == ' ')
        ++next;
    next = g_utf8_next_char(next);
    const std::string longer = head + std::string(piece.c_str(), next) + ellipsis + tail;
    EXPECT_GT(width_in(label, longer), room_of(label)) << longer;
}
} // namespace

TEST(Status, WirelessBoxShowsTheBridgeAddressAndTheWirelessLine) {
    SimBox box;
    distinct_addresses(box);
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_info"), "Host Name: ombrix-room      IP: 10.0.0.9");
    // Without the DHCP server the line ends in the six blanks.
    EXPECT_EQ(k.text(window_main, "label_wlan"), "ESSID: Ombrix Room      WEP: Off      ");
    EXPECT_EQ(k.text(window_main, "label_memory"), "Memory Status: Available 450560K, Use 12%");
}

TEST(Status, RunningDhcpServerAndWepShowInTheWirelessLine) {
    SimBox box({.dhcp_server = true});
    box.write("/etc/sysconfig/wlan.wep", "dot11PrivacyInvoked=true\n");
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_wlan"),
              "ESSID: Ombrix Room      WEP: On      Private DHCP Service");
}

TEST(Status, PlainBoxShowsEth0AndNoWirelessLine) {
    SimBox box({.eth1 = false});
    distinct_addresses(box);
    Kiosk k(box);
    // br0 is still in the interfaces file, so eth0's address shows that the missing second
    // interface decides the choice.
    EXPECT_EQ(k.text(window_main, "label_info"), "Host Name: ombrix-room      IP: 10.0.0.5");
    EXPECT_EQ(k.text(window_main, "label_wlan"), "");
}

TEST(Status, MissingFactsLeaveTheFormatsWithEmptyPieces) {
    SimBox box({.eth1 = false});
    box.write("/etc/sim/interfaces", "");
    // Only the heading is left, with no data row to read. The memory line then loses its whole
    // inner text, not just the numbers, while the host line keeps its blanks and IP label.
    box.write("/etc/sim/df", "Filesystem 1K-blocks Used Available Use% Mounted on\n");
    box.remove("/bin/hostname");
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_info"), "Host Name:       IP: ");
    EXPECT_EQ(k.text(window_main, "label_memory"), "Memory Status: ");
}

// Pieces that are not UTF-8 are shown with the bad bytes replaced; a piece
// cut at its limit never shows half a character.
TEST(Status, TextsThatAreNotUtf8ReachTheLabelsReplaced) {
    SimBox box;
    distinct_addresses(box);
    box.write("/etc/sim/hostname", "Caf\xe9-box\n");
    box.write("/etc/sysconfig/wlan",
              "MODE=\"Master\"\nESSID=\"" + std::string(62, 'i') + "\xc3\xa9\"\nCHANNEL=\"6\"\n");
    box.write("/etc/sim/df", "/dev/x 1 2 " + std::string(110, '4') + "\xc3\xa9 7% /slides\n");
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_info"),
              "Host Name: Caf\xef\xbf\xbd-box      IP: 10.0.0.9");
    EXPECT_EQ(k.text(window_main, "label_wlan"),
              "ESSID: " + std::string(62, 'i') + "      WEP: Off      ");
    EXPECT_EQ(k.text(window_main, "label_memory"),
              "Memory Status: Available " + std::string(110, '4') + "K, Use 7%");
    for (const char* label : {"label_info", "label_wlan", "label_memory"})
        EXPECT_TRUE(g_utf8_validate(k.text(window_main, label).c_str(), -1, nullptr)) << label;
    k.pump(100);
    for (const std::string& w : k.warnings())
        EXPECT_EQ(w.find("UTF-8"), std::string::npos) << w;
}

// The longest pieces a box has: a host name of 56 characters, an ESSID of
// 32 bytes (with two-byte letters), a free space of nine digits, the DHCP
// note. The host name and the ESSID give way; the address, the WEP state,
// the note and the free space stay whole.
TEST(Status, LongestPiecesShortenTheNamesAndKeepTheRestWhole) {
    const std::string host = "meeting-room-4-north-wing-building-b-floor-3-ombrix-0042";
    const std::string essid = "Salle r\xc3\xa9union \xc3\xa9tage 3 c\xc3\xb4t\xc3\xa9 N";
    ASSERT_EQ(host.size(), 56u);
    ASSERT_EQ(essid.size(), 32u);
    SimBox box({.dhcp_server = true});
    distinct_addresses(box);
    box.write("/etc/sim/hostname", host + "\n");
    box.write("/etc/sysconfig/wlan", "MODE=\"Master\"\nESSID=\"" + essid + "\"\nCHANNEL=\"6\"\n");
    box.write("/etc/sysconfig/wlan.wep", "dot11PrivacyInvoked=true\n");
    box.write("/etc/sim/df", "/dev/hda3 1953514584 1946514584 987654321 100% /slides\n");
    Kiosk k(box);
    expect_shortened(k, "label_info", "Host Name: ", host, "      IP: 10.0.0.9");
    expect_shortened(k, "label_wlan", "ESSID: ", essid, "      WEP: On      Private DHCP Service");
    EXPECT_EQ(k.text(window_main, "label_memory"), "Memory Status: Available 987654321K, Use 100%");

    // The next refresh, on a box whose names fit again, shows them whole.
    box.write("/etc/sim/hostname", "ombrix-room\n");
    status_refresh();
    EXPECT_EQ(k.text(window_main, "label_info"), "Host Name: ombrix-room      IP: 10.0.0.9");
}
