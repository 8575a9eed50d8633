// The console trace: diagnostics for whoever watches the box's console, on
// standard output (line-buffered), never shown to the user.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// printf to standard output.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What went wrong in the last call that set errno, on standard error, as
// perror prints it: "what: reason".
void trace_error(const char* what);
// Like trace, and a newline is added when the text does not end in one.
void trace_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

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
