// Small text helpers of the device layer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Blank as the C library's isspace has it in the C locale.
inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The blank-separated words of a text.
inline std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// The text as one word for the POSIX shell: 'it'\''s' form.
std::string shell_quote(std::string_view text);

// A text cut to at most `size - 1` bytes without splitting a UTF-8 character.
std::string utf8_cut(std::string_view text, std::size_t size);
// A printf format filled into a text of at most size - 1 bytes, cut as above.
std::string format_cut(std::size_t size, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// A path made from a printf format, whole when it has at most size - 1
// bytes. A longer one is not cut (that would name another path): the result
// is empty and "path too long: PATH" goes to standard error.
std::optional<std::string> path_format(std::size_t size, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
