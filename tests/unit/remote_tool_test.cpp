// The remote tool interface without screens: running the tool, its status
// messages, the two list-file readers and the default password setting.
#include "device/settings.h"
#include "remote/remote_tool.h"
#include "tests/support/capture.h"
#include "tests/support/sim_box.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

std::string lines(int count, int first = 1) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += "host" + std::to_string(i) + " 10.0.0." + std::to_string(i) + " 5900 open\n";
    return text;
}

} // namespace

// Runs both list readers through one table of files and checks the count, the leading entries, the
// unused slots and what is printed to stderr.
TEST(RemoteTool, ListReadersFollowTheirLimitsAndWordRules) {
    SimBox box;
    const std::string long_name(300, 'n');
    const std::string long_address(40, '1');
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        // Kept apart from empty content because the results differ: an empty file gives 0 entries,
        // a missing one gives -1.
        bool missing;
        int expected;
        // May be shorter than `expected`, or empty when only the count matters.
        std::vector<std::pair<std::string, std::string>> first; // leading entries
    };
    // A line with fewer than two words ends the reading, so in the second case host4 to host6 are
    // never reached and the count is 2. Over-long fields are cut to 255 characters for the name
    // and 31 for the address, and the entry still counts.
    const Case cases[] = {
        {"31 lines",
         "/tmp/.ombrix/remo_list",
         lines(31),
         false,
         30,
         {{"host1", "10.0.0.1"}, {"host2", "10.0.0.2"}}},
        {"one-word third line",
         "/tmp/.ombrix/remo_list",
         lines(2) + "lonely\n" + lines(3, 4),
         false,
         2,
         {{"host1", "10.0.0.1"}, {"host2", "10.0.0.2"}}},
        {"empty line stops", "/tmp/.ombrix/remo_list", lines(1) + "\n" + lines(1, 2), false, 1, {}},
        {"empty", "/tmp/.ombrix/remo_list", "", false, 0, {}},
        {"missing", "/tmp/.ombrix/remo_list", "", true, -1, {}},
        {"encoded name, two words are enough",
         "/tmp/.ombrix/remo_list",
         "Boardroom\\x20PC 192.168.100.10\n",
         false,
         1,
         {{"Boardroom PC", "192.168.100.10"}}},
        {"over-long fields are cut",
         "/tmp/.ombrix/remo_list",
         long_name + " " + long_address + " 5900 open\n" + lines(1),
         false,
         2,
         {{std::string(255, 'n'), std::string(31, '1')}, {"host1", "10.0.0.1"}}},
        {"a very long line is one entry",
         "/tmp/.ombrix/remo_list",
         std::string(1500, 'x') + " 10.0.0.9\n",
         false,
         1,
         {{std::string(255, 'x'), "10.0.0.9"}}},
        {"history of 301 lines",
         "/tmp/.ombrix/history_list",
         lines(301),
         false,
         300,
         {{"host1", "10.0.0.1"}}},
        {"history missing", "/tmp/.ombrix/history_list", "", true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one box, so a file left by an earlier case has to be removed before a
        // missing one can be tested.
        if (c.missing)
            box.remove(c.file);
        else
            box.write(c.file, c.content);
        const bool history = std::string(c.file).ends_with("history_list");
        static std::array<std::string, HISTORY_LIST_MAX> names, addresses;
        // The arrays are static and keep their strings between cases. Refilling them with a marker
        // shows whether the reader wrote a slot or left it alone.
        names.fill("stale");
        addresses.fill("stale");
        OutputCapture capture(STDERR_FILENO);
        // The remote reader takes spans of exactly REMOTE_LIST_MAX entries, so it is given the
        // front of the larger history arrays.
        int n =
            history
                ? history_list_read(names, addresses)
                : remote_list_read(
                      std::span<std::string, REMOTE_LIST_MAX>(names.data(), REMOTE_LIST_MAX),
                      std::span<std::string, REMOTE_LIST_MAX>(addresses.data(), REMOTE_LIST_MAX));
        // The capture ends before the checks, so that `err` holds only what was printed while it
        // ran around the read.
        std::string err = capture.finish();
        EXPECT_EQ(n, c.expected);
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(names[i], c.first[i].first) << i;
            EXPECT_EQ(addresses[i], c.first[i].second) << i;
        }
        const std::size_t room = history ? HISTORY_LIST_MAX : REMOTE_LIST_MAX;
        if (c.missing) {
            // rfind with position 0 matches only at the start, so this tests for a prefix and
            // leaves the system's error text open.
            EXPECT_EQ(err.rfind("fopen: ", 0), 0u) << err;
            EXPECT_EQ(names[0], "stale"); // the tables are left as they were
        } else {
            EXPECT_EQ(err, "");
            // After a successful read the slots from n up to the reader's limit must be emptied,
            // even when the file had no lines; no marker may survive there.
            for (std::size_t i = n; i < room; ++i) {
                ASSERT_TRUE(names[i].empty() && addresses[i].empty()) << "entry " << i;
            }
            // A full table must end with the entry of its own number: 31 lines give 30 entries and
            // the last is host30, so the extra line neither overwrites it nor shifts the list.
            if (n == static_cast<int>(room)) {
                EXPECT_EQ(names[room - 1], "host" + std::to_string(room));
            }
        }
    }
}

// Codes without a text of their own, negative ones included, must give the general message; the
// others are matched by their wording.
TEST(RemoteTool, StatusMessages) {
    const std::string fallback = "Can't not connect remote computer, try again.";
    for (int status : {0, 15, 16, 19, 31, 255, -1})
        EXPECT_EQ(remote_tool_message(status), fallback) << status;
    EXPECT_EQ(std::string(remote_tool_message(1)), "Can not connect remote computer, try again.");
    EXPECT_EQ(std::string(remote_tool_message(9)), "Password error.");
    // Only a part of this message is fixed by the test; the rest of its wording may change.
    EXPECT_NE(std::string(remote_tool_message(14)).find("another Ombrix Gateway"),
              std::string::npos);
    EXPECT_EQ(std::string(remote_tool_message(20)), "Password expire");
    EXPECT_EQ(std::string(remote_tool_message(30)),
              "Can not disconnect since the name is not owner of the connection.");
}

TEST(RemoteTool, RunsWithoutAShellAndReportsSignalsAndMissingTool) {
    SimBox box;
    // Texts that a shell would take apart reach the tool unchanged.
    const std::string host = "it's $(touch /tmp/x) `a` b;c";
    EXPECT_EQ(remote_tool_run("-a", {host, "10.0.0.1"}), 0);
    // Depends on the call before it, which added this host; a name that was not added gives 24
    // below.
    EXPECT_EQ(remote_tool_run("-cp", {host}), 0);
    auto calls = box.calls();
    ASSERT_EQ(calls.size(), 2u);
    // The recorded call starts with the tool's name, and the host is still a single argument.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"remolist", "-a", host, "10.0.0.1"}));
    EXPECT_EQ(remote_tool_run("-cp", {"nobody"}), 24);

    // The replacement tool kills itself with signal 9, which is reported the way shells do it, as
    // 128 + 9 = 137. A tool that can't be started gives 1.
    box.tool("/var/.ap/bin/remolist", "#!/bin/sh\nkill -KILL $$\n");
    EXPECT_EQ(remote_tool_run("-c", {"x"}), 128 + 9);
    box.remove("/var/.ap/bin/remolist");
    EXPECT_EQ(remote_tool_run("-c", {"x"}), 1);
}

TEST(RemoteTool, DefaultPasswordComesFromTheBoxFileOnly) {
    SimBox box;
    EXPECT_EQ(default_remote_password(), std::optional<std::string>("123456"));
    // Reading the password must not leave it in the process environment.
    EXPECT_EQ(std::getenv("DEFAULT_REMOTE_PASSWORD"), nullptr);
    box.write("/etc/sysconfig/remote", "# deployment\nOTHER=1\nDEFAULT_REMOTE_PASSWORD='654321'\n");
    EXPECT_EQ(default_remote_password(), std::optional<std::string>("654321"));
    // An empty value counts as no password, the same result as a missing file, and not as an empty
    // string.
    box.write("/etc/sysconfig/remote", "DEFAULT_REMOTE_PASSWORD=\"\"\n");
    EXPECT_EQ(default_remote_password(), std::nullopt);
    box.remove("/etc/sysconfig/remote");
    EXPECT_EQ(default_remote_password(), std::nullopt);
}

// The recorded decoder calls show how far a reader went: the name is decoded before the line is
// found to lack a second word, and nothing after that line is touched.
TEST(RemoteTool, ListReadersDecodeTheFirstWordOfTheLineTheyStopAt) {
    SimBox box;
    struct Case {
        const char* file;
        std::string content;
        std::vector<std::string> decoded; // the string tool's calls, in order
    } cases[] = {
        {"/tmp/.ombrix/remo_list",
         "a 10.0.0.1 5900 open\nlonely\nb 10.0.0.2 5900 open\n",
         {"c_str dec a", "c_str dec lonely"}},
        {"/tmp/.ombrix/history_list",
         "a 10.0.0.1\nCaf\\xe9\nb 10.0.0.2\n",
         {"c_str dec a", "c_str dec Caf\\xe9"}},
        // A line without words has no first word to decode.
        {"/tmp/.ombrix/remo_list",
         "a 10.0.0.1 5900 open\n\nb 10.0.0.2 5900 open\n",
         {"c_str dec a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        box.write(c.file, c.content);
        // Clears the record after the file is written, so that it holds only the calls of the read
        // below.
        box.clear_calls();
        static std::array<std::string, HISTORY_LIST_MAX> names, addresses;
        const int n =
            std::string(c.file).ends_with("history_list")
                ? history_list_read(names, addresses)
                : remote_list_read(
                      std::span<std::string, REMOTE_LIST_MAX>(names.data(), REMOTE_LIST_MAX),
                      std::span<std::string, REMOTE_LIST_MAX>(addresses.data(), REMOTE_LIST_MAX));
        // Each file has one good line before the one that stops the reader, so the decoded but
        // incomplete name is not counted.
        EXPECT_EQ(n, 1);
        EXPECT_EQ(names[0], "a");
        EXPECT_EQ(box.call_lines(), c.decoded);
    }
}

TEST(RemoteTool, DefaultPasswordReadsAsTheSettingsStoreDoes) {
    SimBox box;
    // A later line replaces an earlier one; a line with no value sets nothing.
    box.write("/etc/sysconfig/remote",
              "DEFAULT_REMOTE_PASSWORD=first\nDEFAULT_REMOTE_PASSWORD=\"second\"\n"
              "DEFAULT_REMOTE_PASSWORD=\nDEFAULT_REMOTE_PASSWORD_OLD=x\n");
    // The third line is empty and leaves "second" in place; the last has a longer key that merely
    // begins the same way, so it must not match.
    EXPECT_EQ(default_remote_password(), std::optional<std::string>("second"));
    // Loads the same file through the settings store, which does set the environment variable, and
    // expects the same value from it.
    ASSERT_TRUE(settings_load("/etc/sysconfig/remote"));
    EXPECT_STREQ(std::getenv("DEFAULT_REMOTE_PASSWORD"), "second");
}
