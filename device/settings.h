// The box's settings files: KEY=value lines, as the box's shell scripts
// source them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// A usable line of a settings file. Leading '=' are skipped, the key runs to
// the next '=', the value from there to the end of the line (a newline and
// what follows it are not part of it). The value's quotes are taken off:
// 'text' and "text" give text; $'text' gives text with `escaped` set, its
// backslash escapes still to be decoded by the string tool.
struct SettingLine {
    std::string_view key;
    std::string_view value;
    bool escaped = false;
};

// The line parsed; none when it has no '=' after its key or its value is
// empty (such a line sets nothing). Pure: no tool runs, nothing is read.
std::optional<SettingLine> setting_line_parse(std::string_view line);

// The stored value of a parsed line: its value, escapes decoded.
std::string setting_value(const SettingLine& line);

// The settings store is the process environment: a load sets one variable
// per usable KEY=value line; a lookup reads the variable.
bool settings_load(std::string_view box_path);
std::string settings_get(const char* key, std::size_t size);

// Appends KEY="value" and a newline; the value is written unchanged.
void setting_line_write(std::FILE* file, const char* key, std::string_view value);
