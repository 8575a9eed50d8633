// The main screen's status panel on boxes with and without the wireless side.
#include "app/main_screen.h"
#include "ui/navigation.h"
#include "tests/support/kiosk.h"

#include <gtest/gtest.h>

namespace {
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
    EXPECT_EQ(k.text(window_main, "label_wlan"), "ESSID: Ombrix Room      WEP: On      Private DHCP Service");
}

TEST(Status, PlainBoxShowsEth0AndNoWirelessLine) {
    SimBox box({.eth1 = false});
    distinct_addresses(box);
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_info"), "Host Name: ombrix-room      IP: 10.0.0.5");
    EXPECT_EQ(k.text(window_main, "label_wlan"), "");
}

TEST(Status, MissingFactsLeaveTheFormatsWithEmptyPieces) {
    SimBox box({.eth1 = false});
    box.write("/etc/sim/interfaces", "");
    box.write("/etc/sim/df", "Filesystem 1K-blocks Used Available Use% Mounted on\n");
    box.remove("/bin/hostname");
    Kiosk k(box);
    EXPECT_EQ(k.text(window_main, "label_info"), "Host Name:       IP: ");
    EXPECT_EQ(k.text(window_main, "label_memory"), "Memory Status: ");
}
