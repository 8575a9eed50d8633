/*
 * Formats printf-style text for the console and for strings of limited size. vformat makes a
 * string of exactly the needed length, on which trace_line, format_cut and path_format build,
 * while trace prints directly. A size counts the closing null as a C buffer would, so size - 1
 * bytes are usable and a size of 0 holds nothing.
 */
#include "device/trace.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up the list it is given, so it works on a copy and leaves args for the second
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    // One byte more for the null that vsnprintf writes; the resize below drops it again.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace

void trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void trace_line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void trace_error(const char* what) {
    // Taken before the output call, which may itself change errno.
    const char* reason = std::strerror(errno);
    std::fprintf(stderr, "%s: %s\n", what, reason);
}

std::string utf8_cut(std::string_view text, std::size_t size) {
    if (size == 0)
        return {};
    // n is the first byte that does not fit. With "aé" (three bytes) and size 3, n is 2, a
    // continuation byte; one step back reaches the start of "é", and "a" is left.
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
        std::fprintf(stderr, "path too long: %s\n", text.c_str());
        return std::nullopt;
    }
    return text;
}
