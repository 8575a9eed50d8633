// What the JPEG region decoders share: the error manager that jumps back out
// of libjpeg, the margin around a region, the colour spaces they handle, and
// the opening of the file.
#pragma once

#include "device/handle.h"

#include <csetjmp>
#include <cstdio>
#include <string>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

// The pixels around a region that a decode keeps: the largest block size of
// a JPEG, past the reach of the chroma upsampling, so the region's pixels are
// the ones a decode of the whole picture gives.
constexpr int EDGE_MARGIN = 16;

// An error manager whose errors jump to `escape` (set it with setjmp in the
// frame that owns the libjpeg objects) and whose warnings stay quiet, as in
// gdk-pixbuf.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};
// Sets `errors` up and returns the manager to give the libjpeg objects.
jpeg_error_mgr* jpeg_errors_init(JpegErrors& errors);

// Whether the decoders handle the file's colour space: YCbCr, grey or RGB.
bool jpeg_colour_handled(J_COLOR_SPACE space);

// The file (a file-system path) opened for reading, closed with its scope.
File jpeg_file_open(const std::string& path);
