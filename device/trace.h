// The console trace: diagnostics for whoever watches the box's console, on
// standard output (line-buffered), never shown to the user. Everything the
// program prints, on standard output or standard error, goes through here.
#pragma once

// printf to standard output.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Like trace, and a newline is added when the text does not end in one.
void trace_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf to standard error.
void trace_stderr(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What went wrong in the last call that set errno, on standard error, as
// perror prints it: "what: reason".
void trace_error(const char* what);
