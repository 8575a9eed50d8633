// The wireless settings: read through the settings store, written through
// the box's setconf and c_str.
#include "device/command.h"
#include "device/wireless.h"
#include "tests/support/sim_box.h"
#include "tests/unit/device_test_util.h"

#include <gtest/gtest.h>

namespace {
const char* const WEP = "/etc/sysconfig/wlan.wep";
const char* const WLAN = "/etc/sysconfig/wlan";
} // namespace

TEST(Wireless, ReadsTheSimulatedBox) {
    SimBox box;
    WirelessSettings w = wireless_settings_read();
    EXPECT_EQ(w.mode, "Master");
    EXPECT_EQ(w.essid, "Ombrix Room");
    EXPECT_EQ(w.channel, "6");
    EXPECT_EQ(w.wep, "Off");
}

// Just the lower-case word true counts as on, bare or in double quotes. Another case, a trailing
// blank or a carriage return before the newline makes it Off.
TEST(Wireless, WepStateValues) {
    SimBox box;
    struct Case {
        const char* line;
        const char* state;
    } cases[] = {
        {"dot11PrivacyInvoked=true\n", "On"},    {"dot11PrivacyInvoked=\"true\"\n", "On"},
        {"dot11PrivacyInvoked=TRUE\n", "Off"},   {"dot11PrivacyInvoked=yes\n", "Off"},
        {"dot11PrivacyInvoked=1\n", "Off"},      {"dot11PrivacyInvoked=true \n", "Off"},
        {"dot11PrivacyInvoked=true\r\n", "Off"}, {"dot11PrivacyInvoked=false\n", "Off"},
    };
    for (const auto& c : cases) {
        box.write(WEP, c.line);
        EXPECT_EQ(wep_state_read(), c.state) << c.line;
    }
    // With the file gone and no environment variable of that name left to supply a value, the
    // state falls back to Off.
    box.remove(WEP);
    unsetenv("dot11PrivacyInvoked");
    EXPECT_EQ(wep_state_read(), "Off");
}

TEST(Wireless, WepStateWrite) {
    SimBox box;
    // Each round starts from the opposite state, so the read back passes only if the write changed
    // the file. Case does not matter here, but the whole word does: onn and the empty string
    // switch WEP off.
    for (const char* on : {"ON", "On", "on"}) {
        box.write(WEP, "dot11PrivacyInvoked=\"false\"\n");
        wep_state_write(on);
        EXPECT_EQ(wep_state_read(), "On") << on;
    }
    for (const char* off : {"off", "", "onn", "yes"}) {
        box.write(WEP, "dot11PrivacyInvoked=\"true\"\n");
        wep_state_write(off);
        EXPECT_EQ(wep_state_read(), "Off") << off;
    }
    // These calls belong to the first round, with ON: setconf runs between readonly stop and
    // readonly start, and gets true, not the word passed in.
    auto calls = box.call_lines();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "readonly stop");
    EXPECT_EQ(calls[1], "setconf /etc/sysconfig/wlan.wep dot11PrivacyInvoked true");
    EXPECT_EQ(calls[2], "readonly start");
}

TEST(Wireless, HostileEssidsAndChannelsArriveUnchanged) {
    SimBox box;
    std::string marker = box.path("/tmp/injected");
    for (const auto& text : hostile_texts(marker)) {
        // The loader reads at most 1023 characters a line; these are short.
        box.clear_calls();
        essid_write(text);
        auto calls = box.calls();
        ASSERT_EQ(calls.size(), 4u) << text;
        // Encoding comes before readonly stop, so a failure of c_str can end the write before
        // setconf is reached. The text travels as one argument, whatever it contains.
        EXPECT_EQ(calls[0], (std::vector<std::string>{"c_str", "enc", text}));
        EXPECT_EQ(calls[1], (std::vector<std::string>{"readonly", "stop"}));
        EXPECT_EQ(calls[2],
                  (std::vector<std::string>{"setconf", WLAN, "ESSID", c_str_encode(text)}));
        EXPECT_EQ(calls[3], (std::vector<std::string>{"readonly", "start"}));
        EXPECT_EQ(wireless_settings_read().essid, text.substr(0, 63)) << text;

        box.clear_calls();
        // The channel is not encoded, so there is one call fewer and setconf gets the raw text in
        // the middle one.
        channel_write(text);
        calls = box.calls();
        ASSERT_EQ(calls.size(), 3u) << text;
        EXPECT_EQ(calls[1], (std::vector<std::string>{"setconf", WLAN, "CHANNEL", text}));
    }
    EXPECT_FALSE(box.exists("/tmp/injected"));
}

TEST(Wireless, MissingStringToolChangesNothing) {
    SimBox box;
    box.remove("/usr/bin/c_str");
    std::string before = box.read(WLAN);
    essid_write("Other Room");
    EXPECT_EQ(box.read(WLAN), before);
    for (const auto& call : box.call_lines())
        EXPECT_EQ(call.rfind("setconf", 0), std::string::npos) << call;
}

TEST(Wireless, MissingSetconfChangesNothing) {
    SimBox box;
    box.remove("/usr/bin/setconf");
    std::string before = box.read(WLAN);
    channel_write("11");
    essid_write("Other Room");
    wep_state_write("on");
    EXPECT_EQ(box.read(WLAN), before);
    EXPECT_EQ(wep_state_read(), "Off");
    EXPECT_TRUE(no_children_left());
}

// The writes report whether the tool took the value.
TEST(Wireless, WritesReportARefusingOrMissingTool) {
    SimBox box;
    EXPECT_TRUE(essid_write("Room"));
    EXPECT_TRUE(channel_write("11"));
    EXPECT_TRUE(wep_state_write("on"));
    box.tool("/usr/bin/setconf", "#!/bin/sh\nexit 3\n");
    EXPECT_FALSE(essid_write("Room"));
    EXPECT_FALSE(channel_write("11"));
    EXPECT_FALSE(wep_state_write("on"));
    box.remove("/usr/bin/setconf");
    EXPECT_FALSE(channel_write("11"));
    box.remove("/usr/bin/c_str");
    EXPECT_FALSE(essid_write("Room"));
}

TEST(Wireless, KeysOfAnEarlierLoadStay) {
    SimBox box;
    ASSERT_EQ(wireless_settings_read().channel, "6");
    // The new file has no CHANNEL line, yet the 6 read before remains: a load replaces the keys it
    // finds and does not clear the others.
    box.write(WLAN, "MODE=\"Master\"\nESSID=\"plain\"\n");
    WirelessSettings w = wireless_settings_read();
    EXPECT_EQ(w.essid, "plain");
    EXPECT_EQ(w.channel, "6");

    box.write(WLAN, "ESSID=\"" + std::string(100, 'e') + "\"\n");
    EXPECT_EQ(wireless_settings_read().essid, std::string(63, 'e'));
}

// The limit is 63 bytes, but a two-byte character is kept whole or dropped. After 62 letters
// e_acute would take bytes 63 and 64, so 62 bytes remain; after 61 it fits exactly and the x goes.
// The lone byte e9 is not valid UTF-8, but in a text of four bytes nothing is cut and it stays.
TEST(Wireless, EssidCutEndsWhereACharacterEnds) {
    SimBox box;
    const std::string e_acute = "\xc3\xa9";
    struct Case {
        std::string essid;
        std::string expected; // at most 63 bytes
    } cases[] = {
        {std::string(62, 'e') + e_acute, std::string(62, 'e')},
        {std::string(61, 'e') + e_acute + "x", std::string(61, 'e') + e_acute},
        {std::string(70, 'e'), std::string(63, 'e')},
        {"Caf\xe9", "Caf\xe9"},
    };
    for (const Case& c : cases) {
        box.write(WLAN, "MODE=\"Master\"\nESSID=\"" + c.essid + "\"\nCHANNEL=\"6\"\n");
        EXPECT_EQ(wireless_settings_read().essid, c.expected) << c.essid.size();
    }
}
