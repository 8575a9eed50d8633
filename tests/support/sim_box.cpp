/*
 * Lays out a directory tree with the make-box script and lets a test read and change it through
 * box paths, which path() maps below the root. The constructor publishes the root in
 * OMBRIX_SYSROOT, so a SimBox has to exist before the program looks there. Tool calls are read
 * from /var/log/calls, parsed afresh by calls() on each use and emptied by clear_calls().
 */
#include "tests/support/sim_box.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::vector<std::string> split_fields(const std::string& line) {
    // Starts with one field, so an empty line gives one empty field and n tabs give n + 1.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            // An escaped tab or newline stays inside its field, and another escaped character
            // stands for itself. A lone backslash at the end of the line is kept.
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            fields.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}
} // namespace

SimBox::SimBox(BoxOptions o) : dir_("ombrix-box-"), root_(dir_.path()) {
    std::string cmd = "bash '" OMBRIX_SOURCE_DIR "/sim/make-box' '" + root_ + "'";
    if (!o.eth1)
        cmd += " --no-eth1";
    if (!o.skin)
        cmd += " --no-skin";
    if (o.lang)
        cmd += std::string(" --lang '") + o.lang + "'";
    if (o.default_password)
        cmd += " --default-password";
    if (o.dhcp_server)
        cmd += " --dhcp-server";
    if (o.touch)
        cmd += " --touch";
    if (o.demo)
        cmd += " --demo";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("make-box failed: " + cmd);
    // The final 1 replaces a value left by an earlier box.
    setenv("OMBRIX_SYSROOT", root_.c_str(), 1);
}

SimBox::~SimBox() {
    // Only the variable's presence counts, not its value. dir_ is destroyed after this body, so
    // keep() still takes effect.
    if (std::getenv("OMBRIX_KEEP_BOX"))
        dir_.keep();
}

std::string SimBox::path(std::string_view p) const {
    // Plain joining, so p has to begin with a slash.
    return root_ + std::string(p);
}

void SimBox::write(std::string_view p, std::string_view content) const {
    std::string full = path(p);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    std::ofstream f(full, std::ios::binary | std::ios::trunc);
    f << content;
}

std::string SimBox::read(std::string_view p) const {
    std::ifstream f(path(p), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool SimBox::exists(std::string_view p) const {
    struct stat st;
    // lstat does not follow links, so a link with a missing target still exists.
    return lstat(path(p).c_str(), &st) == 0;
}

void SimBox::mkdir(std::string_view p) const {
    std::error_code ec;
    std::filesystem::create_directories(path(p), ec);
}

void SimBox::remove(std::string_view p) const {
    std::error_code ec;
    std::filesystem::remove_all(path(p), ec);
}

std::vector<std::string> SimBox::listing(std::string_view dir) const {
    std::vector<std::string> names;
    std::error_code ec;
    // A directory that cannot be opened sets ec and gives an empty list.
    for (std::filesystem::directory_iterator it(path(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename();
        if (name[0] != '.')
            names.push_back(name);
    }
    return names;
}

void SimBox::tool(std::string_view p, std::string_view script) const {
    write(p, script);
    chmod(path(p).c_str(), 0755);
}

std::vector<std::vector<std::string>> SimBox::calls() const {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(read("/var/log/calls"));
    for (std::string line; std::getline(in, line);)
        out.push_back(split_fields(line));
    return out;
}

std::vector<std::string> SimBox::call_lines() const {
    std::vector<std::string> out;
    for (const auto& fields : calls()) {
        std::string s;
        for (const auto& f : fields)
            s += (s.empty() ? "" : " ") + f;
        out.push_back(s);
    }
    return out;
}

void SimBox::clear_calls() const {
    write("/var/log/calls", "");
}
