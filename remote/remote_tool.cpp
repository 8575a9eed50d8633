#include "remote/remote_tool.h"

#include "device/box.h"
#include "device/box_facts.h"
#include "device/command.h"
#include "device/handle.h"
#include "device/i18n.h"
#include "device/settings.h"
#include "device/string_tool.h"
#include "device/text.h"
#include "device/trace.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

std::string pending_host;

void pending_host_set(std::string_view host) {
    pending_host = utf8_cut(host, PENDING_HOST_SIZE);
}

int remote_tool_run(const std::string& option, const std::vector<std::string>& arguments) {
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(option);
    args.insert(args.end(), arguments.begin(), arguments.end());
    return program_status(box::fs(REMOTE_TOOL), args);
}

const char* remote_tool_message(int status) {
    static const char* const messages[] = {
        nullptr,
        // TRANSLATORS: the messages for the exit statuses of the remote-list
        // tool, shown in the error dialog (a box of 250 x 88 px, lines wrap).
        N_("Can not connect remote computer, try again."),
        N_("Remote screen format unsupported."),
        N_("The network connection breaks unexpectedly."),
        N_("Failed to connect. The network connection or the computer might be down."),
        N_("Unknown hostname."),
        N_("Remote program not ready or not working."),
        N_("Incompatible protocol. Please check the remote-side configuration."),
        N_("Remote program responding time out."),
        N_("Password error."),
        N_("Keyboard setup error."),
        N_("Mouse setup error."),
        N_("I/O setup error."),
        N_("Data error"),
        // One message in two literals.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        N_("The computer is connecting to another Ombrix Gateway, and can't process your request "
           "right now. Please try again later."),
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        N_("Password expire"),
        N_("Open file error."),
        N_("Index out of range"),
        N_("Remote computer not exist."),
        N_("Hostname not found in remote list."),
        // TRANSLATORS: Rivodev and remolist are names of the box's own
        // programs; keep them as they are.
        N_("Rivodev is be locked by another remolist, please try latter."),
        // TRANSLATORS: the character is the apostrophe (').
        N_("Hostname can not contain character '."),
        N_("IP Format error."),
        N_("No Password."),
        N_("No Connetion to disconnect."),
        N_("Can not disconnect since the name is not owner of the connection."),
    };
    constexpr int count = sizeof messages / sizeof messages[0];
    const char* text = status > 0 && status < count ? messages[status] : nullptr;
    // TRANSLATORS: the message for every other exit status of the remote-list
    // tool; it means the same as "Can not connect remote computer, try again."
    return _(text ? text : "Can't not connect remote computer, try again.");
}

namespace {

// The words of a line, as many as `limits` has, each cut to its own limit.
std::vector<std::string> line_words(const std::string& line, std::span<const std::size_t> limits) {
    std::vector<std::string> words = words_of(line);
    if (words.size() > limits.size())
        words.resize(limits.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i].resize(std::min(words[i].size(), limits[i]));
    return words;
}

// Both list files: name (encoded) and address, then words of the tool's own.
int list_file_read(const char* box_path, std::span<const std::size_t> limits,
                   std::span<std::string> names, std::span<std::string> addresses) {
    File file = box::open(box_path, "r");
    if (!file) {
        trace_error("fopen");
        return -1;
    }
    std::size_t n = 0;
    CBuffer raw;
    // Whole lines: a line longer than any word limit stays one entry.
    while (n < names.size() && getline(&raw.data, &raw.size, file.get()) != -1) {
        std::vector<std::string> words = line_words(raw.data, limits);
        // The first word is decoded before the line is judged: a line of
        // one word still reaches the string tool, then ends the reading.
        std::string name = words.empty() ? std::string() : c_str_decode(words[0], 1024);
        if (words.size() < 2)
            break;
        names[n] = utf8_cut(name, HOST_NAME_SIZE);
        addresses[n] = utf8_cut(words[1], ADDRESS_SIZE);
        ++n;
    }
    for (std::size_t i = n; i < names.size(); ++i) {
        names[i].clear();
        addresses[i].clear();
    }
    return static_cast<int>(n);
}

// As read from a line: the encoded name, the address and two more words.
constexpr std::size_t remo_limits[] = {1023, 63, 63, 63};
constexpr std::size_t history_limits[] = {1023, 63};

} // namespace

int remote_list_read(std::span<std::string, REMOTE_LIST_MAX> names,
                     std::span<std::string, REMOTE_LIST_MAX> addresses) {
    return list_file_read("/tmp/.ombrix/remo_list", remo_limits, names, addresses);
}

int history_list_read(std::span<std::string, HISTORY_LIST_MAX> names,
                      std::span<std::string, HISTORY_LIST_MAX> addresses) {
    return list_file_read("/tmp/.ombrix/history_list", history_limits, names, addresses);
}

std::optional<std::string> default_remote_password() {
    std::ifstream file(box::fs("/etc/sysconfig/remote"));
    std::optional<std::string> value;
    std::string text;
    while (std::getline(file, text)) {
        std::optional<SettingLine> line = setting_line_parse(text);
        if (line && line->key == "DEFAULT_REMOTE_PASSWORD")
            value = setting_value(*line); // a later line replaces an earlier one
    }
    if (value && value->empty())
        value.reset();
    return value;
}

int remote_password_check(const std::string& host, bool typed_given) {
    if (use_default_password && !typed_given) {
        // Without the setting no password is given: the tool then asks.
        if (std::optional<std::string> password = default_remote_password())
            remote_tool_run("-p", {host, *password});
    }
    return remote_tool_run("-cp", {host});
}

int remote_session_start(const std::string& host) {
    return remote_tool_run("-c", {host});
}
