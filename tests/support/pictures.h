// Picture files made by the tests: JPEG and PNG written with their libraries
// in every layout the decoders meet, pictures saved by gdk-pixbuf, and raw
// bytes for crafted ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The value of channel c of a photograph-like test picture at (x, y).
int test_pattern(int x, int y, int c, int w, int h);

// One scan of a progressive JPEG: its components (indexes), its band of
// coefficients Ss..Se and its successive approximation bits Ah, Al.
struct JpegScan {
    std::vector<int> components;
    int ss, se, ah, al;
};

struct JpegOptions {
    bool progressive = false;
    bool grey = false;
    int h_sampling = 2, v_sampling = 2; // of the luminance: 2 x 2 is 4:2:0
    int restart_interval = 0;           // in units of the largest blocks
    bool cmyk = false;                  // four components, Adobe's inverted CMYK
    bool optimize = false;              // Huffman tables made for the picture
    // A progressive file's scans; none: libjpeg's simple progression.
    // (libjpeg makes the tables of every progressive file for its picture.)
    std::vector<JpegScan> scans = {};
};
void write_jpeg(const std::string& path, int w, int h, const JpegOptions& options);

// A file's bytes with the last scan of the JPEG in them (its header and data,
// up to the end of image) repeated `times` times more.
std::string repeat_last_scan(const std::string& jpeg, int times);

// Every block of a JPEG's component `c`, at (bx, by) in blocks, as its 64
// quantized coefficients in natural order.
using CoefficientEdit = std::function<void(int c, int bx, int by, short* block)>;
// Re-writes the JPEG at `path` from its coefficients, each block passed to
// `edit` first, as a progressive file of the given scans.
void rewrite_jpeg(const std::string& path, const std::vector<JpegScan>& scans,
                  const CoefficientEdit& edit);
// The scans of every coefficient of `components` components at once, first
// at `al` bits dropped and then refined a bit a scan: values up to
// 1023 << al fit the standard tables.
std::vector<JpegScan> refined_scans(int components, int al);
// The scans of a one-component progressive JPEG, `count` of them (64 to 127)
// in the progression the standard allows: a DC scan, then each AC
// coefficient in a scan of its own, the first count - 64 of them in two
// steps of successive approximation.
std::vector<JpegScan> scans_of_one_component(int count);
// A grey progressive 1024 x 768 JPEG in the scans of
// scans_of_one_component(count), every coefficient noise, so that its scans
// lie far into the file: the 65th one well past the first 64 kB.
void write_jpeg_of_long_scans(const std::string& path, int count);
// Where the n-th scan header (counted from 1) of a JPEG's bytes starts; -1
// when it has fewer.
long long jpeg_scan_offset(const std::string& jpeg, int n);

struct PngOptions {
    int colour = 2; // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int depth = 8;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk
    int compression_level = -1; // zlib's, -1 for its default
};
void write_png(const std::string& path, int w, int h, const PngOptions& options);

// A picture of w x h whose every byte varies with its place, saved by
// gdk-pixbuf in `format` ("png", "jpeg", ...); false when it cannot save it.
bool write_saved_picture(const std::string& path, int w, int h, bool alpha, const char* format);

void write_bytes(const std::string& path, const std::string& bytes);
std::string read_bytes(const std::string& path);

// A w x h PNG whose every pixel says where it is: red the column and green
// the row (their low bytes), blue their high bits.
void write_position_png(const std::string& path, int w, int h);

// Only the start of a PNG: the signature and a header that claims w x h.
std::string png_header(std::uint32_t w, std::uint32_t h);
