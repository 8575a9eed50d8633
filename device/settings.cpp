#include "device/settings.h"

#include "device/box.h"
#include "device/handle.h"
#include "device/string_tool.h"

#include <cstdlib>
#include <cstring>

std::optional<SettingLine> setting_line_parse(std::string_view line) {
    std::size_t start = line.find_first_not_of('=');
    if (start == std::string_view::npos)
        return std::nullopt;
    std::size_t eq = line.find('=', start);
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::string_view raw = line.substr(eq + 1);
    raw = raw.substr(0, raw.find('\n'));
    if (raw.empty())
        return std::nullopt;
    SettingLine parsed{line.substr(start, eq - start), raw};
    std::size_t n = raw.size();
    if (n >= 3 && raw[0] == '$' && raw[1] == '\'' && raw[n - 1] == '\'') {
        parsed.value = raw.substr(2, n - 3);
        parsed.escaped = true;
    } else if (n >= 2 && (raw[0] == '\'' || raw[0] == '"') && raw[n - 1] == raw[0]) {
        parsed.value = raw.substr(1, n - 2);
    }
    return parsed;
}

std::string setting_value(const SettingLine& line) {
    if (line.escaped)
        return c_str_decode(line.value, 1024);
    return std::string(line.value);
}

bool settings_load(std::string_view box_path) {
    File f = box::open(box_path, "re");
    if (!f)
        return false;
    // A line longer than one piece is read as several; each piece is a line
    // of its own, as the box's loader has it.
    char piece[1024];
    while (std::fgets(piece, sizeof piece, f.get())) {
        if (std::optional<SettingLine> line = setting_line_parse(piece))
            setenv(std::string(line->key).c_str(), setting_value(*line).c_str(), 1);
    }
    return true;
}

std::string settings_get(const char* key, std::size_t size) {
    const char* v = std::getenv(key);
    if (!v || size == 0)
        return {};
    return std::string(v, strnlen(v, size - 1));
}

void setting_line_write(std::FILE* file, const char* key, std::string_view value) {
    std::fputs(key, file);
    std::fputs("=\"", file);
    std::fwrite(value.data(), 1, value.size(), file);
    std::fputs("\"\n", file);
}
