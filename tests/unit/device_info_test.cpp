// Facts about the box and its actions, from the box's own tools.
#include "device/device_info.h"
#include "device/text.h"
#include "tests/support/sim_box.h"
#include "tests/unit/device_test_util.h"

#include <gtest/gtest.h>

namespace {
// Builds a shell script that prints the text byte for byte. shell_quote keeps the text one word,
// and the '%s' format keeps percent signs and backslashes literal. No newline is added, so a
// caller that wants one puts it in the text.
std::string printing(const std::string& text) {
    return "#!/bin/sh\nprintf '%s' " + shell_quote(text) + "\n";
}
} // namespace

TEST(DeviceInfo, HostName) {
    SimBox box;
    EXPECT_EQ(host_name_get(), "ombrix-room");
    // Only the first line of the tool's output becomes the name, without its newline.
    box.tool("/bin/hostname", printing("box1\nsecond\n"));
    EXPECT_EQ(host_name_get(), "box1");
    box.tool("/bin/hostname", printing(""));
    EXPECT_EQ(host_name_get(), "");
    // 300 letters are cut to 255 bytes, while a missing tool, checked below, gives an empty name.
    box.tool("/bin/hostname", printing(std::string(300, 'h') + "\n"));
    EXPECT_EQ(host_name_get(), std::string(255, 'h'));
    box.remove("/bin/hostname");
    EXPECT_EQ(host_name_get(), "");
}

// The whole output of a hostname tool, NUL bytes included, and the name read.
TEST(DeviceInfo, HostNameOutputTable) {
    struct Case {
        std::string output;
        std::string name;
    } cases[] = {
        {"box1\n", "box1"},
        {"box1", "box1"},
        {"\n", ""},
        {"\n\nbox1\n", ""},
        {std::string("\0", 1), ""},
        {std::string("\0box1\n", 6), ""},
        {std::string("\0\n", 2), ""},
        {std::string("bo\0x1\n", 6), "bo"},
        {"box 1\r\n", "box 1\r"},
        {std::string(1023, 'h'), std::string(255, 'h')},
    };
    SimBox box;
    for (const auto& c : cases) {
        std::string script = "#!/bin/sh\nprintf '";
        // Each byte becomes a three-digit octal escape, so NUL and carriage return reach the
        // tool's printf unharmed: 'b' is 98, which gives 1, 4 and 2, hence \142. The unsigned char
        // keeps bytes above 127 from turning negative before the shifts.
        for (unsigned char ch : c.output)
            script += "\\" + std::to_string(ch >> 6) + std::to_string((ch >> 3) & 7) +
                      std::to_string(ch & 7);
        box.tool("/bin/hostname", script + "'\n");
        EXPECT_EQ(host_name_get(), c.name) << testing::PrintToString(c.output);
    }
}

TEST(DeviceInfo, MemoryStatus) {
    SimBox box;
    EXPECT_EQ(memory_status_get(), "Available 450560K, Use 12%");
    // With three words on the line the fourth and fifth are missing, so the status text keeps its
    // frame and leaves both values blank.
    box.write("/etc/sim/df", "/dev/slides 512000 61440\n");
    EXPECT_EQ(memory_status_get(), "Available K, Use ");
    // No line here belongs to the slides disk, and then the whole text is empty, frame included.
    box.write("/etc/sim/df",
              "Filesystem 1K-blocks Used Available Use% Mounted on\n/dev/root 1 2 3 4% /\n");
    EXPECT_EQ(memory_status_get(), "");
    // The overlong fourth word is cut to 111 bytes by itself; the fifth still reads as 5%, its
    // percent sign coming from df.
    box.write("/etc/sim/df", "/dev/x 1 2 " + std::string(200, '9') + " 5% /slides\n");
    EXPECT_EQ(memory_status_get(), "Available " + std::string(111, '9') + "K, Use 5%");
    box.remove("/bin/df");
    EXPECT_EQ(memory_status_get(), "");
}

TEST(DeviceInfo, VersionText) {
    SimBox box;
    EXPECT_EQ(version_text_get(), "2.0-117-en");
    // Only the first word of the build file enters the version text.
    box.write("/etc/ver/BUILD", "118 extra words\n");
    box.write("/etc/sysconfig/i18n", "OTHER=1\n");
    // With no language in the i18n file and none in the environment, the last part is empty but
    // its dash stays.
    unsetenv("OMBRIX_LANG");
    EXPECT_EQ(version_text_get(), "2.0-118-");
    box.remove("/etc/ver/VERSION");
    EXPECT_EQ(version_text_get(), "");
    // VERSION is put back so that the next check depends on the missing BUILD file alone.
    box.write("/etc/ver/VERSION", "2.0\n");
    box.remove("/etc/ver/BUILD");
    EXPECT_EQ(version_text_get(), "");
}

TEST(DeviceInfo, AdminPassword) {
    SimBox box;
    EXPECT_TRUE(admin_password_check("ombrix"));
    EXPECT_FALSE(admin_password_check("Ombrix"));
    EXPECT_FALSE(admin_password_check("ombrix "));
    EXPECT_FALSE(admin_password_check(""));
    // Blanks at the end of the stored line are not part of the password, and the second line is
    // never a password.
    box.write("/etc/sysconfig/admin_pw", "s3cret   \nombrix\n");
    EXPECT_TRUE(admin_password_check("s3cret"));
    EXPECT_FALSE(admin_password_check("ombrix"));
    // A blank first line lets nobody in: the empty password fails, and the check does not move on
    // to the second line.
    box.write("/etc/sysconfig/admin_pw", "   \nombrix\n");
    EXPECT_FALSE(admin_password_check(""));
    EXPECT_FALSE(admin_password_check("ombrix"));
    box.remove("/etc/sysconfig/admin_pw");
    EXPECT_FALSE(admin_password_check(""));
}

TEST(DeviceInfo, AdminPasswordNeverAppearsOutside) {
    SimBox box;
    OutputCapture out;
    admin_password_check("ombrix");
    admin_password_check("wrong");
    EXPECT_EQ(out.finish(), "");
    EXPECT_TRUE(box.call_lines().empty());
}

TEST(DeviceInfo, HostIsAlive) {
    SimBox box;
    EXPECT_TRUE(host_is_alive("192.168.100.254"));
    EXPECT_FALSE(host_is_alive("192.168.100.7"));
    EXPECT_FALSE(host_is_alive(" 192.168.100.254"));
    EXPECT_FALSE(host_is_alive("192.168.100.254x"));
    // All four questions reached ping, and the third kept its leading space, so the text is
    // neither trimmed nor checked beforehand.
    auto calls = box.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], (std::vector<std::string>{"ping", " 192.168.100.254"}));

    // An answer for another text does not count.
    box.tool("/bin/ping", printing("10.0.0.1 is alive!\n"));
    EXPECT_FALSE(host_is_alive("10.0.0.01"));
    EXPECT_TRUE(host_is_alive("10.0.0.1"));
    box.remove("/bin/ping");
    EXPECT_FALSE(host_is_alive("10.0.0.1"));
}

TEST(DeviceInfo, HostileHostsReachPingAsOneArgument) {
    SimBox box;
    std::string marker = box.path("/tmp/injected");
    auto texts = hostile_texts(marker);
    for (const auto& text : texts)
        EXPECT_FALSE(host_is_alive(text)) << text;
    // The calls are compared as argument lists because a joined line would hide a text that had
    // been split at its spaces.
    auto calls = box.calls();
    ASSERT_EQ(calls.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(calls[i], (std::vector<std::string>{"ping", texts[i]}));
    // The marker would exist if a shell had run one of the embedded touch commands.
    EXPECT_FALSE(box.exists("/tmp/injected"));
}

TEST(DeviceInfo, DhcpServerRunning) {
    SimBox box;
    EXPECT_FALSE(dhcp_server_running());
    // The lock file's existence is the whole sign; it has no content here.
    box.write("/var/lock/subsys/udhcpd", "");
    EXPECT_TRUE(dhcp_server_running());
}

TEST(DeviceInfo, RebootRunsTheBoxTool) {
    SimBox box;
    system_reboot();
    EXPECT_EQ(box.call_lines(), std::vector<std::string>{"reboot"});
    // Without the tool the second call adds nothing, so the list still holds only the first
    // reboot.
    box.remove("/sbin/reboot");
    system_reboot();
    EXPECT_EQ(box.call_lines(), std::vector<std::string>{"reboot"});
}

TEST(DeviceInfo, HexNameDecode) {
    SimBox box;
    std::string out = "untouched";
    ASSERT_TRUE(hex_name_decode("4d656574696e67", out));
    // The newline printed by the tool is kept, unlike in the host name.
    EXPECT_EQ(out, "Meeting\n");
    out = "untouched";
    EXPECT_FALSE(hex_name_decode("xyz", out));
    // A failed decode leaves the caller's string as it was.
    EXPECT_EQ(out, "untouched");

    std::string marker = box.path("/tmp/injected");
    // Drops the two decodes above, so that call i belongs to text i.
    box.clear_calls();
    auto texts = hostile_texts(marker);
    for (const auto& text : texts)
        hex_name_decode(text, out);
    auto calls = box.calls();
    ASSERT_EQ(calls.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(calls[i], (std::vector<std::string>{"hex", "dec", texts[i]}));
    EXPECT_FALSE(box.exists("/tmp/injected"));

    // Prints 1000 letters without a newline, to show the cut at 255 bytes.
    box.tool("/usr/bin/hex", "#!/bin/sh\nhead -c 1000 /dev/zero | tr '\\0' n\n");
    ASSERT_TRUE(hex_name_decode("6e", out));
    EXPECT_EQ(out, std::string(255, 'n'));
}

// A cut that would split a character backs off to the last whole one; bytes
// that are not UTF-8 are kept as they are.
TEST(DeviceInfo, CutsEndWhereACharacterEnds) {
    SimBox box;
    const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac";
    struct Case {
        std::string host;
        std::string expected;
    } hosts[] = {
        {std::string(254, 'h') + e_acute, std::string(254, 'h')},
        {std::string(253, 'h') + e_acute + "x", std::string(253, 'h') + e_acute},
        {std::string(253, 'h') + euro, std::string(253, 'h')},
        {std::string(252, 'h') + euro + "x", std::string(252, 'h') + euro},
        {"Caf\xe9", "Caf\xe9"},
        {std::string(300, '\xe9'), std::string(255, '\xe9')},
    };
    // The limit is 255 bytes. 254 letters and a two-byte character make 256, so the character goes
    // and 254 remain; 253 letters and the same character fit exactly. The lone \xe9 bytes form no
    // UTF-8 character, so 300 of them are cut at 255 without backing off.
    for (const Case& c : hosts) {
        box.tool("/bin/hostname", printing(c.host + "\n"));
        EXPECT_EQ(host_name_get(), c.expected) << c.host.size();
    }
    struct Word {
        std::string word;
        std::string expected;
    } words[] = {
        {std::string(110, '9') + e_acute, std::string(110, '9')},
        {std::string(109, '9') + e_acute + "9", std::string(109, '9') + e_acute},
        {std::string(109, '9') + euro, std::string(109, '9')},
    };
    for (const Word& w : words) {
        // The same word stands in the fourth and fifth places, so both fields are checked against
        // the 111-byte limit: 110 + 2 is too long, 109 + 2 fits, 109 + 3 does not.
        box.write("/etc/sim/df", "/dev/x 1 2 " + w.word + " " + w.word + " /slides\n");
        EXPECT_EQ(memory_status_get(), "Available " + w.expected + "K, Use " + w.expected)
            << w.word.size();
    }
}
