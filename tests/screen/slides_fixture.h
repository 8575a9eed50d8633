// Small slide stores built by the tests inside a SimBox. Directory names are
// what the box keeps: the hex of the display name (the sim's hex tool
// decodes them).
#pragma once

#include "tests/support/box_text.h"
#include "tests/support/process.h"
#include "tests/support/sim_box.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A PNG of w x h whose pixel (x, y) encodes its position: red x & 255,
// green y & 255, blue (x >> 8) << 4 | (y >> 8) & 15.
inline void write_position_png(const SimBox& box, const std::string& box_path, int w, int h) {
    box.write(box_path, "");
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    guchar* px = gdk_pixbuf_get_pixels(p);
    int stride = gdk_pixbuf_get_rowstride(p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            guchar* q = px + y * stride + x * 3;
            q[0] = x & 255;
            q[1] = y & 255;
            q[2] = ((x >> 8) << 4 | (y >> 8)) & 255;
        }
    gdk_pixbuf_save(p, box.path(box_path).c_str(), "png", nullptr, nullptr);
    g_object_unref(p);
}

// Only the start of a PNG: the signature and a header claiming w x h.
inline void write_png_header(const SimBox& box, const std::string& box_path, uint32_t w,
                             uint32_t h) {
    auto crc32 = [](const std::string& bytes) {
        uint32_t c = 0xffffffffu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
        }
        return c ^ 0xffffffffu;
    };
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string chunk = "IHDR" + be32(w) + be32(h) + std::string("\x08\x02\x00\x00\x00", 5);
    box.write(box_path,
              std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc32(chunk)));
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
