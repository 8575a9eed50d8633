// What the program makes of the first line of ifconfig, route, hostname and
// df, for any line: the results are parts of the line, within their sizes.
#include "device/device_info.h"
#include "device/network.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void require(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // command_first_line gives at most 1023 characters, cut at a NUL byte.
    std::string raw(reinterpret_cast<const char*>(data), size > 1023 ? 1023 : size);
    std::string line = raw.substr(0, raw.find('\0'));

    std::string address = "x", mask = "x";
    int r = ifconfig_line_parse(line, address, mask);
    require(r == 0 || r == 1);
    require(line.find(address) != std::string::npos && line.find(mask) != std::string::npos);
    require(r == 1 || line.find("addr:" + address) != std::string::npos);
    require(mask.empty() || line.find("Mask:" + mask) != std::string::npos);

    std::string gateway = "x";
    r = route_line_parse(line, gateway);
    require(r == 0 || r == 1);
    require(line.find(gateway) != std::string::npos);
    require(r == 0 || gateway.empty());

    std::string name = host_name_from_line(line);
    require(name.size() <= 255 && line.compare(0, name.size(), name) == 0);

    std::string status = memory_status_from_line(line);
    require(status.size() <= 1023);
    return 0;
}
