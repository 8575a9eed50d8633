#include "device/box.h"

#include "device/command.h"

#include <cstdlib>
#include <sys/stat.h>

namespace box {

const std::string& sysroot() {
    static const std::string root = [] {
        const char* r = std::getenv("OMBRIX_SYSROOT");
        std::string s = r ? r : "";
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    }();
    return root;
}

std::string fs(std::string_view box_path) {
    // Relative paths and /dev/null are the process's own, not the box's.
    if (sysroot().empty() || box_path.empty() || box_path[0] != '/' || box_path == "/dev/null")
        return std::string(box_path);
    return sysroot() + std::string(box_path);
}

std::string cmd_path(std::string_view box_path, std::string_view tail) {
    if (sysroot().empty())
        return std::string(box_path) + std::string(tail);
    return shell_quote(fs(box_path)) + std::string(tail);
}

std::string tool_path(std::string_view name) {
    if (sysroot().empty())
        return std::string(name);
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/"}) {
        std::string p = sysroot() + dir + std::string(name);
        struct stat st;
        if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return p;
    }
    return sysroot() + "/usr/bin/" + std::string(name);
}

std::string cmd_tool(std::string_view name) {
    if (sysroot().empty())
        return std::string(name);
    return shell_quote(tool_path(name));
}

} // namespace box
