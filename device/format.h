// printf formatting into a text, for the trace and the text helpers.
#pragma once

#include <cstdarg>
#include <string>

// The text a printf format and its arguments make; empty on a format error.
std::string vformat(const char* format, va_list args);
