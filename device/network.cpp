#include "device/network.h"

#include "device/box.h"
#include "device/command.h"
#include "device/device_info.h"
#include "device/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

const char* const interface_table[] = {"eth0", "eth1"};
const char* const IFCFG_DIR = "/etc/sysconfig/ifcfg";
const char* const RESOLV_CONF = "/etc/resolv.conf";
const char* const DHCPD_FILE = "/etc/sysconfig/dhcpd";

bool index_ok(int index) {
    return index >= 0 && index <= 1;
}

// Indexes interface_table unchecked, so callers pass the index through index_ok first.
std::string interface_file(int index) {
    return std::string(IFCFG_DIR) + "/" + interface_table[index];
}

// The callers pass fixed words; anything else would still reach the shell
// as one word.
std::string shell_word(const char* text) {
    // An empty text is not plain: left unquoted it would vanish from the command line instead of
    // standing as an empty argument.
    std::string_view t(text);
    bool plain =
        !t.empty() && t.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789._-") == std::string_view::npos;
    return plain ? std::string(t) : shell_quote(t);
}

} // namespace

std::string ip_format(PackedAddress a) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]);
    return buf;
}

namespace {

// One number of an address text as a formatted scan of "%d" reads it: blanks
// skipped, an optional sign, decimal digits. Its value is kept as the lowest
// eight bits and whether it lies in 0..255, so that no number of digits can
// overflow into an acceptable value.
struct AddressNumber {
    std::uint8_t low = 0; // the value's lowest eight bits (two's complement)
    bool in_range = false;
};

// The numbers of "%d.%d.%d.%d" in order, as many as could be read (0 to 4).
int address_numbers(const std::string& text, AddressNumber (&n)[4]) {
    std::size_t i = 0, size = text.size();
    for (int k = 0; k < 4; ++k) {
        // The dot must follow the number directly, while blanks may follow the dot: "1. 2" goes on
        // to the second number, "1 .2" stops after one.
        if (k > 0) {
            if (i >= size || text[i] != '.')
                return k;
            ++i;
        }
        while (i < size && is_blank(text[i]))
            ++i;
        bool negative = i < size && text[i] == '-';
        if (i < size && (text[i] == '-' || text[i] == '+'))
            ++i;
        // A sign without a digit ends the scan too, and this entry keeps its defaults.
        if (i >= size || text[i] < '0' || text[i] > '9')
            return k;
        // For 3001 the magnitude goes 3, 30, 300 and then stays, at most 2559 for any input, while
        // low goes 3, 30, 44, 185, which is 3001 modulo 256.
        unsigned magnitude = 0; // stops growing past 255
        unsigned low = 0;
        for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
            unsigned digit = static_cast<unsigned>(text[i] - '0');
            low = (low * 10 + digit) & 0xff;
            if (magnitude <= 255)
                magnitude = magnitude * 10 + digit;
        }
        // A minus sign is applied modulo 256: -1 gives 255 and is out of range, -0 gives 0 and is
        // in range.
        n[k].low = static_cast<std::uint8_t>(negative ? (256 - low) & 0xff : low);
        n[k].in_range = magnitude <= 255 && (!negative || magnitude == 0);
    }
    return 4;
}

} // namespace

int ip_text_check(const std::string& text) {
    AddressNumber n[4];
    if (address_numbers(text, n) < 4)
        return 1;
    for (const AddressNumber& v : n)
        if (!v.in_range)
            return 1;
    return 0;
}

PackedAddress ip_text_parse(const std::string& text) {
    AddressNumber n[4];
    int count = address_numbers(text, n);
    PackedAddress a;
    for (int i = 0; i < count; ++i)
        a.bytes[i] = n[i].low;
    return a;
}

int ifconfig_line_parse(const std::string& line, std::string& address, std::string& mask) {
    address.clear();
    mask.clear();
    int result = 0;
    auto at = line.find("addr:");
    if (at != std::string::npos) {
        std::size_t start = at + 5, end = start;
        while (end < line.size() && !is_blank(line[end]))
            ++end;
        address = line.substr(start, end - start);
    } else {
        // The mask is still looked for, so it can be filled although the result is 1.
        result = 1;
    }
    at = line.find("Mask:");
    if (at == std::string::npos)
        return 1;
    // The mask is taken to the end of the line, where ifconfig prints it last.
    mask = line.substr(at + 5);
    return result;
}

int interface_address_get(const char* interface, std::string& address, std::string& mask) {
    address.clear();
    mask.clear();
    std::string line;
    // Both the grep and the line parser depend on ifconfig's English words, hence ChildLocale::c
    // for the child.
    std::string command = box::cmd_path("/sbin/ifconfig") + " " + shell_word(interface) +
                          " 2>/dev/null | grep \"inet addr\"";
    if (!command_first_line(command, line, 1024, ChildLocale::c))
        return 1;
    return ifconfig_line_parse(line, address, mask);
}

int route_line_parse(const std::string& line, std::string& gateway) {
    gateway.clear();
    auto at = line.find("0.0.0.0");
    if (at == std::string::npos)
        return 1;
    auto words = words_of(std::string_view(line).substr(at));
    if (words.size() >= 2)
        gateway = words[1];
    return 0;
}

int default_gateway_get(std::string& gateway) {
    gateway.clear();
    std::string line;
    if (!command_first_line(box::cmd_path("/sbin/route") + " -n 2>/dev/null | grep \"UG\"", line,
                            1024, ChildLocale::c))
        return 1;
    return route_line_parse(line, gateway);
}

void interface_settings_read(int index, NetworkSettings& s) {
    if (!index_ok(index))
        return;
    // The static branch at the end still reads from this load, so no other settings file may be
    // loaded in between.
    settings_load(interface_file(index));
    // A substring match, so quotes or other text around the word do not matter, but its case does.
    s.use_dhcp = settings_get("BOOTPROTO", 1024).find("dhcp") != std::string::npos ? 1 : 0;

    std::string address, mask, gateway;
    bool found = false;
    // The bridge comes first, because an interface that has joined a bridge usually leaves the
    // address to it. The first name with both an address and a mask ends the search.
    for (const char* name : {"br0", "eth1", "eth0"})
        if (interface_address_get(name, address, mask) == 0) {
            found = true;
            break;
        }
    if (!found)
        address = mask = "None";
    if (default_gateway_get(gateway) != 0)
        gateway = "None";

    if (s.use_dhcp) {
        s.address = ip_text_parse(address);
        s.mask = ip_text_parse(mask);
        s.gateway = ip_text_parse(gateway);
    } else {
        s.address = ip_text_parse(settings_get("IPADDR", 1024));
        s.mask = ip_text_parse(settings_get("NETMASK", 1024));
        s.gateway = ip_text_parse(settings_get("GATEWAY", 1024));
    }
}

void interface_settings_read_stored(int index, NetworkSettings& s) {
    if (!index_ok(index))
        return;
    // use_dhcp is left as the caller had it; only the three addresses are replaced.
    settings_load(interface_file(index));
    s.address = ip_text_parse(settings_get("IPADDR", 256));
    s.mask = ip_text_parse(settings_get("NETMASK", 256));
    s.gateway = ip_text_parse(settings_get("GATEWAY", 256));
}

namespace {

// The interface file written after rootfs_unlock; false (and the console
// told) when it could not be replaced, the old file then being untouched.
bool interface_file_write(int index, const NetworkSettings& s) {
    rootfs_unlock();
    // The whole file is made in memory and then replaces the old one, so a
    // failed write leaves the old settings in place.
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* mem = open_memstream(&data, &size);
    bool ok = false;
    if (mem) {
        setting_line_write(mem, "DEVICE", interface_table[index]);
        setting_line_write(mem, "IPADDR", ip_format(s.address));
        setting_line_write(mem, "NETMASK", ip_format(s.mask));
        setting_line_write(mem, "BOOTPROTO", s.use_dhcp ? "dhcp" : "none");
        setting_line_write(mem, "GATEWAY", ip_format(s.gateway));
        if (std::fclose(mem) == 0)
            ok = file_replace(interface_file(index), std::string_view(data, size));
        std::free(data);
    }
    if (!ok)
        std::fputs("Can't open config file\n", stdout);
    return ok;
}

} // namespace

int interface_settings_write(int index, const NetworkSettings& s) {
    if (!index_ok(index))
        return -1;
    interface_file_write(index, s);
    return 1;
}

int name_server_read(PackedAddress& a) {
    a = PackedAddress{};
    box::File f = box::open(RESOLV_CONF, "re");
    if (!f)
        return 0;
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, f.get())) {
        auto words = words_of(line);
        if (words.size() >= 2 && strcasecmp(words[0].c_str(), "nameserver") == 0) {
            // Each match overwrites the one before: with several name servers the last is kept,
            // and the count tells how many there were.
            a = ip_text_parse(words[1]);
            ++count;
        }
    }
    return count;
}

int name_server_write(PackedAddress a) {
    rootfs_remount_rw();
    std::string content = a == PackedAddress{} ? "" : "nameserver " + ip_format(a) + "\n";
    bool ok = file_replace(RESOLV_CONF, content);
    rootfs_remount_ro();
    return ok ? 0 : 1;
}

void network_settings_load_current(NetworkSettings& s) {
    s.host_name = host_name_get();
    interface_settings_read(0, s);
    name_server_read(s.name_server);
}

void network_settings_load_stored(NetworkSettings& s) {
    s.host_name = host_name_get();
    // Unlike network_settings_load_current this runs no ifconfig or route, and s.use_dhcp keeps
    // its earlier value.
    interface_settings_read_stored(0, s);
    name_server_read(s.name_server);
}

bool network_settings_save(const NetworkSettings& s) {
    if (!interface_file_write(0, s)) {
        // The name server is not written after a failed interface file; the
        // root that the interface file's bracket made writable is locked.
        rootfs_lock();
        return false;
    }
    return name_server_write(s.name_server) == 0;
}

std::string dhcp_server_setting_get() {
    std::string line;
    if (!command_first_line("cat " + box::cmd_path(DHCPD_FILE), line, 64, ChildLocale::c))
        return {};
    auto words = words_of(line);
    // An empty result can mean a failed command as well as a blank line.
    return words.empty() ? std::string() : words[0].substr(0, 63);
}

bool dhcp_server_setting_set(const char* on_or_off) {
    rootfs_unlock();
    int status =
        command_status("echo " + shell_word(on_or_off) + " > " + box::cmd_path(DHCPD_FILE));
    rootfs_lock();
    return status == 0;
}
