// The locale of the box's tools: the commands whose output is parsed run
// with LC_ALL=C, the others and the program itself keep the user's locale.
#include "device/command.h"
#include "device/device_info.h"
#include "device/network.h"
#include "device/string_tool.h"
#include "device/text.h"
#include "tests/support/sim_box.h"

#include <clocale>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A stand-in that prints `plain` in the C locale and `translated` in any other.
std::string translating(const std::string& plain, const std::string& translated) {
    return "#!/bin/sh\nif [ \"$LC_ALL\" = C ]; then printf '%s\\n' " + shell_quote(plain) +
           "; else printf '%s\\n' " + shell_quote(translated) + "; fi\n";
}

const char* const USER_LOCALE = "de_DE.UTF-8";

} // namespace

TEST(ChildLocale, ParsedToolsRunInTheCLocale) {
    SimBox box;
    setenv("LC_ALL", USER_LOCALE, 1);
    const std::string program_locale = std::setlocale(LC_ALL, nullptr);

    struct Case {
        const char* tool;
        std::string plain, translated;
        std::function<std::string()> read;
        std::string expected;
    } cases[] = {
        {"/sbin/ifconfig",
         "          inet addr:192.168.0.5  Bcast:192.168.0.255  Mask:255.255.255.0",
         "          inet Adresse:192.168.0.5  Bcast:192.168.0.255  Maske:255.255.255.0",
         [] {
             std::string address, mask;
             int r = interface_address_get("eth0", address, mask);
             return std::to_string(r) + " " + address + " " + mask;
         },
         "0 192.168.0.5 255.255.255.0\n"},
        {"/sbin/route",
         "0.0.0.0         192.168.0.1     0.0.0.0         UG    0      0        0 eth0",
         "Standard        192.168.0.9     0.0.0.0         UG    0      0        0 eth0",
         [] {
             std::string gateway;
             int r = default_gateway_get(gateway);
             return std::to_string(r) + " " + gateway;
         },
         "0 192.168.0.1"},
        {"/bin/df", "/dev/slides 512000 61440 450560 12% /slides",
         "/dev/slides 512000 61440 440,0K 12\xc2\xa0% /slides", [] { return memory_status_get(); },
         "Available 450560K, Use 12%"},
        {"/bin/ping", "192.168.0.7 is alive!", "192.168.0.7 ist erreichbar!",
         [] { return std::string(host_is_alive("192.168.0.7") ? "alive" : "not alive"); }, "alive"},
        {"/bin/hostname", "meeting-room", "Rechnername: meeting-room",
         [] { return host_name_get(); }, "meeting-room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        box.tool(c.tool, translating(c.plain, c.translated));
        EXPECT_EQ(c.read(), c.expected);
        // The program's own environment and locale are untouched.
        EXPECT_STREQ(std::getenv("LC_ALL"), USER_LOCALE);
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), program_locale);
    }
}

TEST(ChildLocale, OtherToolsKeepTheUsersLocale) {
    SimBox box;
    setenv("LC_ALL", USER_LOCALE, 1);
    const std::string env_tool = "#!/bin/sh\nprintf '%s\\n' \"${LC_ALL-unset}\"\n";
    box.tool("/usr/bin/hex", env_tool);
    box.tool("/usr/bin/c_str", env_tool);
    std::string text;
    ASSERT_TRUE(hex_name_decode("41", text));
    EXPECT_EQ(text, std::string(USER_LOCALE) + "\n");
    EXPECT_EQ(c_str_decode("x"), std::string(USER_LOCALE) + "\n");
    EXPECT_EQ(command_output("printf '%s' \"$LC_ALL\"", 64), USER_LOCALE);
    EXPECT_EQ(command_output("printf '%s' \"$LC_ALL\"", 64, ChildLocale::c), "C");

    // Without an LC_ALL of the user's the parsed tools still get C, and
    // the others none.
    unsetenv("LC_ALL");
    EXPECT_EQ(c_str_decode("x"), "unset\n");
    EXPECT_EQ(command_output("printf '%s' \"$LC_ALL\"", 64, ChildLocale::c), "C");
    EXPECT_EQ(std::getenv("LC_ALL"), nullptr);
    // The rest of the environment reaches both kinds of child.
    setenv("OMBRIX_TEST_KEY", "kept", 1);
    EXPECT_EQ(command_output("printf '%s' \"$OMBRIX_TEST_KEY\"", 64, ChildLocale::c), "kept");
}
