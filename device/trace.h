// The console trace: diagnostics for whoever watches the box's console, on
// standard output (line-buffered), never shown to the user.
#pragma once

#include <cstdarg>
#include <cstdio>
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
