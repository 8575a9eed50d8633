// Small slide stores built by the tests inside a SimBox. Directory names are
// what the box keeps: the hex of the display name (the sim's hex tool
// decodes them).
#pragma once

#include "tests/support/box_text.h"
#include "tests/support/pictures.h"
#include "tests/support/process.h"
#include "tests/support/sim_box.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The PNGs of tests/support/pictures.h at a box path, its folders made.
inline void write_position_png(const SimBox& box, const std::string& box_path, int w, int h) {
    box.write(box_path, "");
    write_position_png(box.path(box_path), w, h);
}

inline void write_png_header(const SimBox& box, const std::string& box_path, uint32_t w,
                             uint32_t h) {
    box.write(box_path, png_header(w, h));
}

// A project folder at `dir` (a box path): prj.prj with one CR LF line per
// slide, each slide a small PNG, thumbnails for the names in `thumbs`.
inline void make_project(const SimBox& box, const std::string& dir,
                         const std::vector<std::string>& slides,
                         const std::vector<std::string>& thumbs = {}) {
    std::string file;
    for (const std::string& s : slides) {
        file += s + "\r\n";
        write_position_png(box, dir + "/slides/" + s, 16, 12);
    }
    for (const std::string& t : thumbs)
        write_position_png(box, dir + "/slides/.thumb/" + t, 6, 4);
    box.write(dir + "/prj.prj", file);
}

inline void make_dir(const SimBox& box, const std::string& dir) {
    box.mkdir(dir);
}

// A directory under /slides whose box path is exactly `length` characters,
// its parts of at most 253 characters of `fill`. Returns the box path.
inline std::string make_deep_dir(const SimBox& box, std::size_t length, char fill) {
    std::string path = "/slides";
    std::size_t rest = length - path.size();
    while (rest > 0) {
        std::size_t n = std::min<std::size_t>(253, rest - 1);
        if (rest - 1 - n == 1)
            --n; // leave room for a last part of one character
        path += "/" + std::string(n, fill);
        rest -= n + 1;
    }
    make_dir(box, path);
    return path;
}

// The visible subdirectories of a box directory in the file system's order.
inline std::vector<std::string> listing_order(const SimBox& box, const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& name : box.listing(dir)) {
        struct stat st;
        if (lstat(box.path(dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            out.push_back(name);
    }
    return out;
}
