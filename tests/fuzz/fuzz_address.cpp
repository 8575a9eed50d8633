// The address text check and parse against the formatted scan they follow:
// where no number overflows an int, both agree with sscanf("%d.%d.%d.%d");
// an accepted text formats back to a text that parses to the same address.
#include "device/network.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void require(bool ok) {
    if (!ok)
        std::abort();
}

// True when no run of digits is longer than nine: sscanf cannot overflow.
bool short_numbers(const std::string& text) {
    int run = 0;
    for (char c : text) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run > 9)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int check = ip_text_check(text);
    PackedAddress a = ip_text_parse(text);
    require(check == 0 || check == 1);

    if (short_numbers(text)) {
        int n[4] = {0, 0, 0, 0};
        int count = std::sscanf(text.c_str(), "%d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]);
        bool ok = count == 4;
        PackedAddress b;
        for (int i = 0; i < 4; ++i) {
            ok = ok && n[i] >= 0 && n[i] <= 255;
            b.bytes[i] = static_cast<std::uint8_t>(static_cast<unsigned>(n[i]) & 0xff);
        }
        require((check == 0) == ok);
        require(a == b);
    }
    if (check == 0) {
        std::string formatted = ip_format(a);
        require(ip_text_check(formatted) == 0 && ip_text_parse(formatted) == a);
    }
    return 0;
}
