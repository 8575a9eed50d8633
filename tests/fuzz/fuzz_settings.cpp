// The settings loader and its lookups on any file: no lookup gives more than
// its size allows, and a key whose last line sets a plain value (no quotes,
// no dollar form) reads back as exactly that value.
#include "device/settings.h"
#include "tests/fuzz/fuzz_box.h"

#include <map>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::box_make(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::box_write("/etc/sysconfig/fuzz", data, size);
    if (!settings_load("/etc/sysconfig/fuzz"))
        std::abort();

    // The file's lines as the loader reads them, while each is read whole:
    // shorter than one read and without a NUL byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> last; // key -> raw value of its last line
    bool whole_lines = true;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        std::size_t stop = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, stop - start);
        start = stop + 1;
        if (line.size() >= 1000 || line.find('\0') != std::string::npos)
            whole_lines = false;
        std::size_t key_start = line.find_first_not_of('=');
        std::size_t eq = key_start == std::string::npos ? key_start : line.find('=', key_start);
        if (eq == std::string::npos || eq + 1 >= line.size())
            continue;
        last[line.substr(key_start, eq - key_start)] = line.substr(eq + 1);
    }
    for (const auto& [key, raw] : last) {
        for (std::size_t cap :
             {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(1024)}) {
            std::string value = settings_get(key.c_str(), cap);
            if (value.size() > (cap > 0 ? cap - 1 : 0) || value.find('\0') != std::string::npos)
                std::abort();
        }
        bool plain = raw.find_first_of("'\"$") == std::string::npos;
        if (whole_lines && plain && key.find('\0') == std::string::npos &&
            settings_get(key.c_str(), 4096) != raw)
            std::abort();
    }
    return 0;
}
