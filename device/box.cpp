#include "device/box.h"

#include "device/handle.h"
#include "device/text.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace box {

const std::string& sysroot() {
    // Read at the first box path, which start-up meets before it changes the
    // working directory: a relative R is taken from where the program was
    // started, and the environment is given the absolute path, so that the
    // tools started later find the same box from wherever they run.
    static const std::string root = [] {
        const char* r = std::getenv("OMBRIX_SYSROOT");
        std::string s = r ? r : "";
        if (!s.empty() && s[0] != '/') {
            // As getcwd will name it later ("./box", "../x/box" resolved).
            Malloced<char> abs(realpath(s.c_str(), nullptr));
            char cwd[4096];
            if (abs)
                s = abs.get();
            else if (getcwd(cwd, sizeof cwd))
                s = std::string(cwd) + (cwd[1] ? "/" : "") + s;
            setenv("OMBRIX_SYSROOT", s.c_str(), 1);
        }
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
    if (sysroot().empty()) {
        // On the box: the command search path, as the shell would look.
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin:/usr/sbin:/sbin";
        for (std::size_t start = 0; start <= dirs.size();) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            std::string p =
                (end > start ? dirs.substr(start, end - start) : ".") + "/" + std::string(name);
            if (access(p.c_str(), X_OK) == 0)
                return p;
            start = end + 1;
        }
        return std::string(name);
    }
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

File open(std::string_view box_path, const char* mode) {
    return File(std::fopen(fs(box_path).c_str(), mode));
}

} // namespace box
