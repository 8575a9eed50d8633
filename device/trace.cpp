#include "device/trace.h"

#include "device/format.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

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

void trace_stderr(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void trace_error(const char* what) {
    // Taken before the output call, which may itself change errno.
    const char* reason = std::strerror(errno);
    std::fprintf(stderr, "%s: %s\n", what, reason);
}
