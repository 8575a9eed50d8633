#include "device/device_info.h"

#include "device/box.h"
#include "device/command.h"
#include "device/i18n.h"
#include "device/settings.h"
#include "device/text.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::string first_word(std::string_view text) {
    auto words = words_of(text);
    return words.empty() ? std::string() : words[0];
}

} // namespace

std::string host_name_from_line(std::string line) {
    // A line that starts with a NUL byte reads as empty.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return utf8_cut(line, 256);
}

std::string host_name_get() {
    std::string line;
    if (!command_first_line(box::cmd_path("/bin/hostname"), line, 1024, ChildLocale::c))
        return {};
    return host_name_from_line(line);
}

std::string memory_status_from_line(const std::string& line) {
    auto words = words_of(line);
    auto word = [&](std::size_t i) {
        return i < words.size() ? utf8_cut(words[i], 112) : std::string();
    };
    std::string available = word(3), use = word(4);
    // TRANSLATORS: the free space of the slide store on the main screen's
    // status line: the free kilobytes (the K follows the number), then the
    // share in use with its % sign. Keep both %s in this order.
    return format_cut(1024, _("Available %sK, Use %s"), available.c_str(), use.c_str());
}

std::string memory_status_get() {
    std::string line;
    if (!command_first_line(box::cmd_tool("df") + " | grep slides", line, 1024, ChildLocale::c))
        return {};
    return memory_status_from_line(line);
}

std::string version_text_get() {
    std::string line;
    if (!command_first_line("cat " + box::cmd_path("/etc/ver/BUILD"), line, 256, ChildLocale::c))
        return {};
    std::string build = first_word(line);
    if (!command_first_line("cat " + box::cmd_path("/etc/ver/VERSION"), line, 256, ChildLocale::c))
        return {};
    std::string version = first_word(line);
    settings_load("/etc/sysconfig/i18n");
    std::string language = settings_get("OMBRIX_LANG", 256);
    return version + "-" + build + "-" + language;
}

bool admin_password_check(const std::string& typed) {
    // Read directly: the secret never appears on a command line.
    File f = box::open("/etc/sysconfig/admin_pw", "re");
    if (!f)
        return false;
    char line[256] = {};
    bool result = false;
    if (std::fgets(line, sizeof line, f.get())) {
        std::string_view text(line);
        std::size_t start = 0;
        while (start < text.size() && is_blank(text[start]))
            ++start;
        std::size_t end = start;
        while (end < text.size() && !is_blank(text[end]))
            ++end;
        result = end > start && text.substr(start, end - start) == typed;
    }
    explicit_bzero(line, sizeof line);
    return result;
}

bool host_is_alive(const std::string& host) {
    std::string line;
    if (!command_first_line(box::cmd_path("/bin/ping") + " " + shell_quote(host), line, 256,
                            ChildLocale::c))
        return false;
    return line == host + " is alive!\n";
}

bool dhcp_server_running() {
    return command_status("test -f " + box::cmd_path("/var/lock/subsys/udhcpd")) == 0;
}

void system_reboot() {
    command_status(box::cmd_tool("reboot"));
}

// Run without a shell (one process per tree node, and every node is decoded
// on each scan): the name reaches the tool as one argument.
bool hex_name_decode(const std::string& name, std::string& out) {
    std::string output = program_output(box::tool_path("hex"), {"dec", name}, 256);
    if (output.empty())
        return false;
    std::size_t newline = output.find('\n');
    out = newline == std::string::npos ? output : output.substr(0, newline + 1);
    return true;
}
