// Texts as the box keeps them, made by the tests to lay out a box or to
// check what reached a tool.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A slide folder's name on disk: the hex of its display name (the sim's hex
// tool decodes it).
inline std::string hex(std::string_view name) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// What the string tool's encoding (c_str enc) makes of a text: ASCII
// letters, digits, '.', '_' and '-' as they are, every other byte \xHH.
inline std::string c_str_encoded(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                     c == '.' || c == '_' || c == '-';
        if (plain) {
            out += char(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}
