// Picture files made by the media tests: JPEG and PNG written with their
// libraries in every layout the decoders meet, and raw bytes for crafted ones.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

struct MediaTempDir {
    std::string path;
    MediaTempDir();
    ~MediaTempDir();
    MediaTempDir(const MediaTempDir&) = delete;
    MediaTempDir& operator=(const MediaTempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// The value of channel c of a photograph-like test picture at (x, y).
int test_pattern(int x, int y, int c, int w, int h);

struct JpegOptions {
    bool progressive = false;
    bool grey = false;
    int h_sampling = 2, v_sampling = 2; // of the luminance: 2 x 2 is 4:2:0
    int restart_interval = 0;           // in units of the largest blocks
};
void write_jpeg(const std::string& path, int w, int h, const JpegOptions& options);

struct PngOptions {
    int colour = 2; // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int depth = 8;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk
};
void write_png(const std::string& path, int w, int h, const PngOptions& options);

void write_bytes(const std::string& path, const std::string& bytes);
std::string read_bytes(const std::string& path);

// The largest difference of any channel of two pixbufs of the same size;
// 256 when their sizes or channels differ.
int max_difference(GdkPixbuf* a, GdkPixbuf* b);

// max_difference of `part` against the region (x, y, w, h) of `whole`.
int region_difference(GdkPixbuf* part, GdkPixbuf* whole, int x, int y, int w, int h);
