// The main screen's status panel on boxes with and without the wireless side.
#include "app/main_screen.h"
#include "tests/support/kiosk.h"
#include "ui/navigation.h"

#include <gtest/gtest.h>

namespace {
// Gives the two interfaces different addresses, so the label tells which one was read. It has to
// run before the Kiosk is made, since the panel is filled during start-up.
void distinct_addresses(const SimBox& box) {
    box.write("/etc/sim/interfaces", "eth0 10.0.0.5 255.0.0.0\nbr0 10.0.0.9 255.0.0.0\n");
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
    // A lone 0xE9 byte is not valid UTF-8; the label shows U+FFFD, the bytes EF BF BD, in its
    // place.
    box.write("/etc/sim/hostname", "Caf\xe9-box\n");
    // 62 letters and a two-byte character make 64 bytes. The label shows just the 62 letters,
    // since the limit falls inside the character and it is dropped whole.
    box.write("/etc/sysconfig/wlan",
              "MODE=\"Master\"\nESSID=\"" + std::string(62, 'e') + "\xc3\xa9\"\nCHANNEL=\"6\"\n");
    box.write("/etc/sim/df", "/dev/x 1 2 " + std::string(110, '4') + "\xc3\xa9 7% /slides\n");
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_info"),
              "Host Name: Caf\xef\xbf\xbd-box      IP: 10.0.0.9");
    EXPECT_EQ(k.text(window_main, "label_wlan"),
              "ESSID: " + std::string(62, 'e') + "      WEP: Off      ");
    EXPECT_EQ(k.text(window_main, "label_memory"),
              "Memory Status: Available " + std::string(110, '4') + "K, Use 7%");
    for (const char* label : {"label_info", "label_wlan", "label_memory"})
        EXPECT_TRUE(g_utf8_validate(k.text(window_main, label).c_str(), -1, nullptr)) << label;
    // Gives the main loop time to draw, so that a complaint about bad text would be among the
    // warnings checked next.
    k.pump(100);
    for (const std::string& w : k.warnings())
        EXPECT_EQ(w.find("UTF-8"), std::string::npos) << w;
}
