#include "device/text.h"

#include "device/format.h"
#include "device/trace.h"

#include <cstdarg>

std::string shell_quote(std::string_view text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    q += '\'';
    return q;
}

std::string utf8_cut(std::string_view text, std::size_t size) {
    if (size == 0)
        return {};
    std::size_t n = size - 1;
    if (text.size() <= n)
        return std::string(text);
    // Step back over at most three continuation bytes to the start of the
    // character that does not fit whole.
    for (int i = 0; i < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80; ++i)
        --n;
    if ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        n = size - 1; // not UTF-8 here: a plain byte cut
    return std::string(text.substr(0, n));
}

std::string format_cut(std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return utf8_cut(text, size);
}

std::optional<std::string> path_format(std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    if (size == 0 || text.size() > size - 1) {
        trace_stderr("path too long: %s\n", text.c_str());
        return std::nullopt;
    }
    return text;
}
