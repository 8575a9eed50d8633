// Bounds on the time libjpeg spends on one file, whatever the file says.
#pragma once

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

// The progress monitor and warnings of a decompression: more scans than
// JPEG_SCANS_MAX, or a scan that repeats or skips a step of the progression
// (which libjpeg only warns about), end the decode through the error manager's
// error_exit. The guard must live as long as the decompression.
struct JpegGuard {
    jpeg_progress_mgr progress{};
};
void jpeg_guard_install(jpeg_decompress_struct& cinfo, JpegGuard& guard);
