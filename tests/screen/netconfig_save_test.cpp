// The save of the configuration screen: the address check, the confirmation,
// the files and tool calls it writes in their order, and the restart.
#include "device/settings.h"
#include "tests/screen/netconfig_support.h"
#include "tests/support/box_text.h"

#include "ui/dialogs.h"

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The interface file of a box whose settings no save has touched; expect_nothing_written compares
// the whole file with it, so quoting and line order count as well as the values.
const char* const stored_ifcfg =
    "DEVICE=\"eth0\"\nIPADDR=\"192.168.100.1\"\nNETMASK=\"255.255.255.0\"\n"
    "BOOTPROTO=\"none\"\nGATEWAY=\"192.168.100.254\"\n";

// Picks out the calls of one tool in the order they ran. The tool is the first word of a call, so
// a call without words would break the index here.
Calls calls_named(const Calls& calls, const std::string& tool) {
    Calls out;
    for (const auto& c : calls)
        if (c[0] == tool)
            out.push_back(c);
    return out;
}

// Holds only for a box whose three files were not changed by the test itself, and only after
// box.clear_calls(), since a call recorded earlier would count as one of the save's.
void expect_nothing_written(const SimBox& box) {
    EXPECT_EQ(box.read("/etc/sysconfig/ifcfg/eth0"), stored_ifcfg);
    EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 192.168.100.254\n");
    EXPECT_EQ(box.read("/etc/sysconfig/dhcpd"), "off\n");
    EXPECT_EQ(save_calls(box), Calls{});
}

} // namespace

// The parameter says whether the box has eth1: true is the wireless variant, whose save also
// writes the ESSID, channel, WEP and DHCP server settings.
class StaticSave : public ::testing::TestWithParam<bool> {};

TEST_P(StaticSave, WritesTheFiveLinesAndTheNameServerThenReboots) {
    const bool wireless = GetParam();
    SimBox box({.eth1 = wireless});
    // The search line and the two name servers are there to be lost: the save replaces the file,
    // and one nameserver line is all that may remain.
    box.write("/etc/resolv.conf", "search lan\nnameserver 192.168.100.254\nnameserver 10.0.0.53\n");
    Kiosk k(box);
    open_config_after_gate();
    set_static(k, "192.168.1.10", "255.255.255.0", "192.168.1.1", "192.168.1.1");
    // Calls and output from opening the screen are dropped here, so the exact counts and the empty
    // output checked below belong to the save alone.
    box.clear_calls();
    k.new_output();

    EXPECT_EQ(press_save(k, true), "Are you sure to save change?");

    EXPECT_EQ(box.read("/etc/sysconfig/ifcfg/eth0"),
              "DEVICE=\"eth0\"\nIPADDR=\"192.168.1.10\"\nNETMASK=\"255.255.255.0\"\n"
              "BOOTPROTO=\"none\"\nGATEWAY=\"192.168.1.1\"\n");
    EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 192.168.1.1\n");
    // The confirmation stayed up with "In process..." and no buttons to press
    // until the information dialog replaced it.
    EXPECT_EQ(k.text(window_check_message, "label_check_message"), "In process...");
    // The dialog is still there to be asked after another screen has replaced it, which is how its
    // last state can be checked once the save is over.
    EXPECT_FALSE(k.sensitive(window_check_message, "button_check_ok"));
    EXPECT_FALSE(k.sensitive(window_check_message, "button_check_cancel"));
    EXPECT_EQ(current_screen, window_info_message);
    EXPECT_EQ(k.text(window_info_message, "label_info_message"), "System reboot now.");

    Calls calls = save_calls(box);
    // Must stop the test when it fails: the lines below index the first four calls.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"readonly", "stop"}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"mount", "-o", "remount,rw", "/"}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"mount", "-o", "remount,ro", "/"}));
    EXPECT_EQ(calls.back(), std::vector<std::string>{"reboot"});
    EXPECT_EQ(calls_named(calls, "reboot").size(), 1u);
    // The plain variant writes nothing else.
    EXPECT_EQ(calls_named(calls, "setconf").size(), wireless ? 3u : 0u);
    // Wireless: 3 calls for the interface file and resolv.conf, 1 c_str, 3 setconf each between
    // readonly stop and start (9), 2 around the DHCP server file and 1 reboot make 16. Plain: the
    // first 3 and the reboot make 4.
    EXPECT_EQ(calls.size(), wireless ? 16u : 4u);
    EXPECT_EQ(k.new_output(), "");
}

INSTANTIATE_TEST_SUITE_P(BothVariants, StaticSave, ::testing::Values(true, false), variant_name);

// The rows spoil one field at a time: three numbers instead of four, a number above 255, a minus
// sign, a name. One row spoils all four fields and must still give a single error dialog.
TEST(ConfigSave, FirstFailingAddressShowsTheFormatErrorAndWritesNothing) {
    SimBox box({.eth1 = false});
    Kiosk k(box);
    open_config_after_gate();
    const struct {
        const char* ip;
        const char* mask;
        const char* gateway;
        const char* dns;
    } cases[] = {
        {"192.168.1.10", "255.255.255", "192.168.1.1", "192.168.1.1"},
        {"192.168.1", "255.255.255.0", "192.168.1.1", "192.168.1.1"},
        {"192.168.1.10", "255.255.255.0", "256.1.1.1", "192.168.1.1"},
        {"192.168.1.10", "255.255.255.0", "192.168.1.1", "-1.2.3.4"},
        {"x", "y", "z", "w"},
        {"10.0.0.1", "255.0.0.0", "10.0.0.254", "name.server"},
    };
    // Cleared once, before the loop: a call made by one row would also fail the check in the rows
    // after it.
    box.clear_calls();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gateway + " " + c.dns);
        set_static(k, c.ip, c.mask, c.gateway, c.dns);
        // Clicked directly, not through press_save: a bad address must lead to the error dialog
        // without the confirmation being asked.
        k.click(config_screen, "button_config_ok");
        ASSERT_EQ(current_screen, window_error_message);
        EXPECT_EQ(k.text(window_error_message, "label_error_message"), "Enter IP format error.");
        expect_nothing_written(box);
        // OK leads back to the screen as it was typed.
        k.click(window_error_message, "button_dlg_ok");
        // The next row types into this screen, so the test cannot go on from any other.
        ASSERT_EQ(current_screen, config_screen);
        EXPECT_EQ(k.text(config_screen, "entry_ip"), c.ip);
        EXPECT_EQ(k.text(config_screen, "entry_mask"), c.mask);
        EXPECT_EQ(k.text(config_screen, "entry_gateway"), c.gateway);
        EXPECT_EQ(k.text(config_screen, "entry_dns"), c.dns);
        // The button stays usable after an error, which the next round of the loop also relies on
        // to press it again.
        EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));
    }
    // Back on the error dialog leads there too.
    set_static(k, "1.2.3.4", "bad", "1.2.3.4", "1.2.3.4");
    k.click(config_screen, "button_config_ok");
    k.click(window_error_message, "button_back");
    ASSERT_EQ(current_screen, config_screen);
    EXPECT_EQ(k.text(config_screen, "entry_mask"), "bad");
}

// With DHCP on, the save takes its addresses from the files and neither checks nor writes the
// entries. The file still gets all five lines, with BOOTPROTO set to dhcp.
TEST(ConfigSave, DhcpKeepsTheStoredAddressesWhateverTheEntriesHold) {
    SimBox box({.eth1 = false});
    // Live and stored addresses differ: the stored ones are written back.
    box.write("/etc/sysconfig/ifcfg/eth0", "DEVICE=\"eth0\"\nIPADDR=\"10.0.0.7\"\n"
                                           "NETMASK=\"255.0.0.0\"\nBOOTPROTO=\"dhcp\"\n"
                                           "GATEWAY=\"10.0.0.1\"\nONBOOT=\"yes\"\n");
    box.write("/etc/resolv.conf", "nameserver 10.0.0.2\nsearch lan\nnameserver 10.0.0.3\n");
    Kiosk k(box);
    open_config_after_gate();
    ASSERT_TRUE(active(k, "checkbutton_use_dhcp"));
    // The entry shows the live address, not the stored 10.0.0.7. This makes the check below
    // telling: had the save used the entry, IPADDR would not be 10.0.0.7.
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "192.168.100.1");
    // Texts that would fail the check, typed while static, then DHCP again.
    set_active(k, "checkbutton_use_dhcp", false);
    set_static(k, "not", "an", "address", "");
    set_active(k, "checkbutton_use_dhcp", true);
    ASSERT_TRUE(k.sensitive(config_screen, "button_config_ok"));

    press_save(k, true);

    // ONBOOT is gone: the file is written anew with its five known lines, not edited in place, so
    // other keys do not survive a save.
    EXPECT_EQ(box.read("/etc/sysconfig/ifcfg/eth0"),
              "DEVICE=\"eth0\"\nIPADDR=\"10.0.0.7\"\nNETMASK=\"255.0.0.0\"\n"
              "BOOTPROTO=\"dhcp\"\nGATEWAY=\"10.0.0.1\"\n");
    EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 10.0.0.3\n");
    EXPECT_EQ(save_calls(box).back(), std::vector<std::string>{"reboot"});
}

TEST(ConfigSave, StaticZeroNameServerEmptiesResolvConf) {
    SimBox box({.eth1 = false});
    Kiosk k(box);
    open_config_after_gate();
    set_static(k, "192.168.1.10", "255.255.255.0", "192.168.1.1", "0.0.0.0");
    press_save(k, true);
    EXPECT_EQ(box.read("/etc/resolv.conf"), "");
    EXPECT_EQ(box.read("/etc/sysconfig/ifcfg/eth0"),
              "DEVICE=\"eth0\"\nIPADDR=\"192.168.1.10\"\nNETMASK=\"255.255.255.0\"\n"
              "BOOTPROTO=\"none\"\nGATEWAY=\"192.168.1.1\"\n");
}

TEST(ConfigSave, WirelessWritesRunInOrderEachInItsOwnBracketWithTextsAsOneArgument) {
    SimBox box;
    // Texts from outside that a shell would act on: each must reach c_str and
    // setconf unchanged as one argument and run nothing.
    // The commands run in the working directory /tmp/.ombrix; the channel
    // holds at most 63 characters, so it names its files relative to it.
    const std::string ran = box.root() + "/ran";
    // 36 characters, well under the limit of 63, so the text is not cut and can be compared whole.
    const std::string channel = "6 $(touch ran-c1) ; touch ran-c2 'x\"";
    box.write("/etc/sysconfig/wlan",
              "MODE=\"Master\"\nESSID=\"Room\"\nCHANNEL=\"" + channel + "\"\n");
    Kiosk k(box);
    open_config_after_gate();
    // The loader must take the text literally first, the quote inside it included; otherwise the
    // save would be tested with a harmless channel.
    ASSERT_EQ(k.text(config_screen, "entry_channel"), channel);
    // Both kinds of quotes, a semicolon, $( ), backticks, a line break, a tab and a pipe: each
    // would split the argument or run something if the text passed through a shell unquoted.
    const std::string essid = "Ann's \"room\"; touch " + ran + "-essid $(touch " + ran +
                              "-essid2) `touch " + ran + "-essid3`\nline two\t|x";
    k.set_text(config_screen, "entry_essid", essid.c_str());
    set_active(k, "radiobutton_wep_on", true);
    set_active(k, "radiobutton_dhcp_off", true);
    set_static(k, "192.168.1.10", "255.255.255.0", "192.168.1.1", "192.168.1.1");
    box.clear_calls();

    press_save(k, true);

    const std::string encoded = c_str_encoded(essid);
    // c_str gets the ESSID as typed and setconf gets the encoded form. The channel goes to setconf
    // as it is. The last readonly stop and start have no tool between them, because the program
    // writes the DHCP server file itself; that is why the file is read separately below.
    const Calls expected = {
        {"readonly", "stop"},
        {"mount", "-o", "remount,rw", "/"},
        {"mount", "-o", "remount,ro", "/"},
        {"c_str", "enc", essid},
        {"readonly", "stop"},
        {"setconf", "/etc/sysconfig/wlan", "ESSID", encoded},
        {"readonly", "start"},
        {"readonly", "stop"},
        {"setconf", "/etc/sysconfig/wlan", "CHANNEL", channel},
        {"readonly", "start"},
        {"readonly", "stop"},
        {"setconf", "/etc/sysconfig/wlan.wep", "dot11PrivacyInvoked", "true"},
        {"readonly", "start"},
        {"readonly", "stop"},
        {"readonly", "start"},
        {"reboot"},
    };
    EXPECT_EQ(save_calls(box), expected);
    EXPECT_EQ(box.read("/etc/sysconfig/dhcpd"), "off\n");
    // The channel's files would appear in the working directory, the ESSID's at the top of the
    // box, so both places are searched.
    for (const char* path :
         {"/tmp/.ombrix/ran-c1", "/tmp/.ombrix/ran-c2", "/ran-essid", "/ran-essid2", "/ran-essid3"})
        EXPECT_FALSE(box.exists(path)) << path;

    // Read back through the loader, the box holds what was typed.
    settings_load("/etc/sysconfig/wlan");
    // The encoding must be undone by the loader: the ESSID comes back with its line break and tab,
    // not in the form setconf was given.
    EXPECT_EQ(settings_get("ESSID", 1024), essid);
    EXPECT_EQ(settings_get("CHANNEL", 1024), channel);
    settings_load("/etc/sysconfig/wlan.wep");
    EXPECT_EQ(settings_get("dot11PrivacyInvoked", 64), "true");
}

// The ESSID and channel are left alone here and are still written: a wireless save makes its three
// setconf calls whatever was edited, in the order ESSID, channel, WEP.
TEST(ConfigSave, WepOffAndDhcpServerOnAreWrittenAsSuch) {
    SimBox box;
    Kiosk k(box);
    open_config_after_gate();
    set_active(k, "radiobutton_wep_off", true);
    set_active(k, "radiobutton_dhcp_on", true);
    press_save(k, true);
    auto setconf = calls_named(save_calls(box), "setconf");
    ASSERT_EQ(setconf.size(), 3u);
    EXPECT_EQ(setconf[0], (std::vector<std::string>{"setconf", "/etc/sysconfig/wlan", "ESSID",
                                                    c_str_encoded("Ombrix Room")}));
    EXPECT_EQ(setconf[1],
              (std::vector<std::string>{"setconf", "/etc/sysconfig/wlan", "CHANNEL", "6"}));
    EXPECT_EQ(setconf[2], (std::vector<std::string>{"setconf", "/etc/sysconfig/wlan.wep",
                                                    "dot11PrivacyInvoked", "false"}));
    EXPECT_EQ(box.read("/etc/sysconfig/dhcpd"), "on\n");
}

// A write that fails ends the save: the files after it stay as they were,
// the error says the settings were not saved, OK leads back to the screen
// with the entries as typed, and the box is not restarted.
struct FailedWrite {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Damages the box before the program starts. A plain function pointer, so the lambdas below
    // capture nothing and take the box as an argument.
    void (*spoil)(const SimBox&);
    bool interface_written;       // the interface file holds the new settings
    // Each entry is one call with its words joined by spaces. Only the tail of the record is
    // compared, so the calls before it may differ from row to row.
    std::vector<std::string> end; // the last calls of the save
    // Counts the calls that were recorded. A setconf that fails before reaching the recording tool
    // is not among them.
    std::size_t setconf_calls;
};

// The rows follow the order of the save: interface file, resolv.conf, channel, DHCP server file.
// The expected tails show that a failed write still closes what was opened, with remount,ro or
// readonly start.
const FailedWrite failed_writes[] = {
    {"InterfaceFolderIsAFile",
     +[](const SimBox& b) {
         // The folder can go only after the file in it. With a plain file in the folder's place,
         // no path below it can be opened.
         b.remove("/etc/sysconfig/ifcfg/eth0");
         b.remove("/etc/sysconfig/ifcfg");
         b.write("/etc/sysconfig/ifcfg", "not a folder\n");
     },
     false,
     {"readonly stop", "readonly start"},
     0},
    {"ResolvConfIsAFolder",
     +[](const SimBox& b) {
         b.remove("/etc/resolv.conf");
         b.mkdir("/etc/resolv.conf");
     },
     true,
     {"readonly stop", "mount -o remount,rw /", "mount -o remount,ro /"},
     0},
    {"ResolvConfLinksIntoAMissingFolder",
     +[](const SimBox& b) {
         b.remove("/etc/resolv.conf");
         // The link is relative, so it stays inside the box; an absolute one would lead into the
         // host's own /run. The ASSERT leaves only this lambda, not the test that calls it.
         ASSERT_EQ(symlink("../run/missing/resolv.conf", b.path("/etc/resolv.conf").c_str()), 0);
     },
     true,
     {"readonly stop", "mount -o remount,rw /", "mount -o remount,ro /"},
     0},
    {"SetconfRefusesTheChannel",
     +[](const SimBox& b) {
         // The real tool moves aside and a script takes its name, refusing CHANNEL and passing
         // everything else on. The refused call never reaches the real tool, so the record shows
         // stop and start with nothing between them, and one setconf: the ESSID's.
         const std::string real = b.path("/usr/bin/setconf");
         ASSERT_EQ(rename(real.c_str(), (real + ".real").c_str()), 0);
         b.tool("/usr/bin/setconf",
                "#!/bin/sh\n[ \"$2\" = CHANNEL ] && exit 1\nexec " + real + ".real \"$@\"\n");
     },
     true,
     {"readonly stop", "readonly start"},
     1},
    {"DhcpServerFileIsAFolder",
     +[](const SimBox& b) {
         b.remove("/etc/sysconfig/dhcpd");
         b.mkdir("/etc/sysconfig/dhcpd");
     },
     true,
     {"setconf /etc/sysconfig/wlan.wep dot11PrivacyInvoked false", "readonly start",
      "readonly stop", "readonly start"},
     3},
};

// googletest finds this by the type of its argument, so it must stay in the namespace of
// FailedWrite. Without it a failing test would print the struct as raw bytes.
void PrintTo(const FailedWrite& w, std::ostream* os) {
    *os << w.name;
}

class FailedSave : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(FailedSave, StopsThereWithAnErrorAndNoReboot) {
    const FailedWrite& c = GetParam();
    SimBox box;
    c.spoil(box);
    // Taken after the damage and before the save, so a later difference can only come from the
    // program.
    const std::string wlan = box.read("/etc/sysconfig/wlan");
    Kiosk k(box);
    open_config_after_gate();
    set_static(k, "10.1.2.3", "255.255.0.0", "10.1.0.1", "10.1.0.2");
    // Must differ from the stored ESSID, or a successful ESSID write would leave the file
    // unchanged and the comparison with the copy above would miss it.
    k.set_text(config_screen, "entry_essid", "Other Room");
    box.clear_calls();
    k.new_output();

    // The answer is arranged before the click because the confirmation comes up, and the whole
    // save runs, before click returns.
    k.answer_confirmation(true);
    k.click(config_screen, "button_config_ok");

    ASSERT_EQ(current_screen, window_error_message);
    EXPECT_EQ(k.text(window_error_message, "label_error_message"), "The settings were not saved.");
    std::vector<std::string> calls;
    std::size_t setconf = 0;
    for (const auto& call : save_calls(box)) {
        std::string line = call[0];
        for (std::size_t i = 1; i < call.size(); ++i)
            line += " " + call[i];
        calls.push_back(line);
        setconf += call[0] == "setconf";
    }
    // Guards the iterator arithmetic below, which would start before the first call if fewer were
    // recorded than expected.
    ASSERT_GE(calls.size(), c.end.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(c.end.size()), calls.end()),
              c.end);
    EXPECT_EQ(setconf, c.setconf_calls);
    if (c.interface_written) {
        EXPECT_EQ(box.read("/etc/sysconfig/ifcfg/eth0"),
                  "DEVICE=\"eth0\"\nIPADDR=\"10.1.2.3\"\nNETMASK=\"255.255.0.0\"\n"
                  "BOOTPROTO=\"none\"\nGATEWAY=\"10.1.0.1\"\n");
    } else {
        EXPECT_EQ(k.new_output(), "Can't open config file\n");
        EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 192.168.100.254\n");
    }
    // Nothing after the failing write: the ESSID is taken only before it.
    EXPECT_EQ(box.read("/etc/sysconfig/wlan") != wlan, c.setconf_calls > 0);
    // True in every row: either the save stopped before this file, or it wrote the false that was
    // already there.
    EXPECT_EQ(box.read("/etc/sysconfig/wlan.wep"), "dot11PrivacyInvoked=\"false\"\n");
    // With three setconf calls the save got as far as the DHCP server file, which is a folder in
    // that row and has no text to compare.
    if (c.setconf_calls < 3) {
        EXPECT_EQ(box.read("/etc/sysconfig/dhcpd"), "off\n");
    }

    // OK leads back to the screen with the entries as typed.
    k.click(window_error_message, "button_dlg_ok");
    ASSERT_EQ(current_screen, config_screen);
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "10.1.2.3");
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "10.1.0.2");
    EXPECT_EQ(k.text(config_screen, "entry_essid"), "Other Room");
    EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));
    // Lets the program run on for a while, so a reboot put off until after the error dialog would
    // be caught too.
    k.pump(100);
    for (const auto& call : box.calls())
        EXPECT_NE(call[0], "reboot");
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedSave, ::testing::ValuesIn(failed_writes),
                         [](const ::testing::TestParamInfo<FailedWrite>& p) {
                             return std::string(p.param.name);
                         });

class RefusedSave : public ::testing::TestWithParam<bool> {};

// A refusal must cost nothing: no file written, no tool run, no edit lost, and the same edits can
// be saved by a second press.
TEST_P(RefusedSave, ReturnsToTheScreenWithTheEditsInPlaceAndWritesNothing) {
    const bool wireless = GetParam();
    SimBox box({.eth1 = wireless});
    Kiosk k(box);
    open_config_after_gate();
    set_static(k, "10.1.2.3", "255.255.0.0", "10.1.0.1", "10.1.0.2");
    if (wireless) {
        k.set_text(config_screen, "entry_essid", "Other Room");
        set_active(k, "radiobutton_wep_on", true);
    }
    ASSERT_TRUE(k.sensitive(config_screen, "button_config_ok"));
    box.clear_calls();

    EXPECT_EQ(press_save(k, false), "Are you sure to save change?");

    ASSERT_EQ(current_screen, config_screen);
    // Shows that the confirmation really came up and was left again, not that the click did
    // nothing.
    EXPECT_EQ(previous_screen, window_check_message);
    EXPECT_EQ(k.text(config_screen, "entry_ip"), "10.1.2.3");
    EXPECT_EQ(k.text(config_screen, "entry_mask"), "255.255.0.0");
    EXPECT_EQ(k.text(config_screen, "entry_gateway"), "10.1.0.1");
    EXPECT_EQ(k.text(config_screen, "entry_dns"), "10.1.0.2");
    if (wireless) {
        EXPECT_EQ(k.text(config_screen, "entry_essid"), "Other Room");
        EXPECT_TRUE(active(k, "radiobutton_wep_on"));
    }
    EXPECT_TRUE(k.sensitive(config_screen, "button_config_ok"));
    expect_nothing_written(box);

    // Asked again, the confirmation can be answered again and the save runs.
    press_save(k, true);
    // The name server typed before the refusal is the one saved now; nothing was typed again in
    // between.
    EXPECT_EQ(box.read("/etc/resolv.conf"), "nameserver 10.1.0.2\n");
    EXPECT_EQ(save_calls(box).back(), std::vector<std::string>{"reboot"});
}

INSTANTIATE_TEST_SUITE_P(BothVariants, RefusedSave, ::testing::Values(true, false), variant_name);

// An ESSID that is not UTF-8 is shown with the bad bytes replaced; a save
// that leaves it alone writes its own bytes back, an edited one what was typed.
void essid_not_utf8_saved(const char* typed, const std::string& written) {
    SimBox box;
    // The file itself is plain ASCII: it holds the escape \xe9 inside $'...', and the single byte
    // appears when the loader decodes it.
    box.write("/etc/sysconfig/wlan", "MODE=\"Master\"\nESSID=$'Caf\\xe9'\nCHANNEL=\"6\"\n");
    Kiosk k(box);
    open_config_after_gate();
    // The one bad byte is shown as U+FFFD, three bytes in UTF-8. Saving the text of the entry
    // would therefore store a different name.
    EXPECT_EQ(k.text(config_screen, "entry_essid"), "Caf\xef\xbf\xbd");
    // A null leaves the entry untouched, which is not the same as typing the shown text again.
    if (typed)
        k.set_text(config_screen, "entry_essid", typed);
    set_static(k, "192.168.1.10", "255.255.255.0", "192.168.1.1", "192.168.1.1");
    box.clear_calls();
    press_save(k, true);
    auto setconf = calls_named(save_calls(box), "setconf");
    ASSERT_FALSE(setconf.empty());
    // The encoding is made from the expected bytes, so for the untouched entry it must match the
    // original byte and not the replacement character on the screen.
    EXPECT_EQ(setconf[0], (std::vector<std::string>{"setconf", "/etc/sysconfig/wlan", "ESSID",
                                                    c_str_encoded(written)}));
    // The toolkit complains about text that is not valid UTF-8; no such warning means the raw
    // bytes were kept out of the widgets.
    for (const std::string& w : k.warnings())
        EXPECT_EQ(w.find("UTF-8"), std::string::npos) << w;
}

TEST(ConfigSave, EssidNotUtf8LeftAloneKeepsItsBytes) {
    essid_not_utf8_saved(nullptr, "Caf\xe9");
}

TEST(ConfigSave, EssidNotUtf8EditedIsWhatWasTyped) {
    essid_not_utf8_saved("Lobby", "Lobby");
}
