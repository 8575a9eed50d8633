/*
 * Measures the formatted text, then writes it into a string of that size.
 */
#include "device/format.h"

#include <cstdio>

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // Measuring consumes its list, so args stays unread for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    // Room for the closing NUL: "abc" takes 4 bytes, cut to 3 below.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
    return text;
}
