// The program's whole interface to the remote-list tool: running it, its
// statuses, its two list files and the steps of a connection. No widgets:
// the screens decide what to show.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* REMOTE_TOOL = "/var/.ap/bin/remolist";
constexpr std::size_t REMOTE_LIST_MAX = 30;
constexpr std::size_t HISTORY_LIST_MAX = 300;
constexpr std::size_t HOST_NAME_SIZE = 256; // at most 255 characters
constexpr std::size_t ADDRESS_SIZE = 32;    // at most 31 characters
constexpr std::size_t PENDING_HOST_SIZE = 256;

// The computer a connection or a password is about to be made for; at most
// 255 characters. Written only through pending_host_set.
extern std::string pending_host;
void pending_host_set(std::string_view host);

// Runs the tool with the option and its arguments as an argument vector,
// no shell; waits for it. Its exit code; 1 when it cannot be executed, and
// non-zero (128 + signal) when a signal ended it.
int remote_tool_run(const std::string& option, const std::vector<std::string>& arguments = {});

// The translated message for an exit status of "-c".
const char* remote_tool_message(int status);

// The list files written by the tool. Entries in file order, host names
// decoded; entries after the last one read are emptied. The number of
// entries, or -1 (and "fopen" on standard error) when the file cannot be
// opened, the tables then untouched.
int remote_list_read(std::span<std::string, REMOTE_LIST_MAX> names,
                     std::span<std::string, REMOTE_LIST_MAX> addresses);
int history_list_read(std::span<std::string, HISTORY_LIST_MAX> names,
                      std::span<std::string, HISTORY_LIST_MAX> addresses);

// The deployment's default remote password (DEFAULT_REMOTE_PASSWORD in
// /etc/sysconfig/remote), read from the file at each use and never kept in
// the environment; none when the file or the key is missing or empty. Its
// lines are read as the settings store reads them (setting_line_parse).
std::optional<std::string> default_remote_password();

// The first steps of a connection: on a box that uses the default password
// it is given first (when the setting has one, and unless `typed_given`: a
// password typed for the computer has just been given, and the default would
// replace it), then "-cp" asks whether the computer still wants a password.
// Its status: 0 when none is needed.
int remote_password_check(const std::string& host, bool typed_given = false);
// "-c": the session itself. Its status (0 connected).
int remote_session_start(const std::string& host);
