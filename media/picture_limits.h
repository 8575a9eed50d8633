// The size limits of one picture, whatever its file says: the loader and the
// region decoders hold every file to them.
#pragma once

// Pictures larger than this are refused before they are decoded.
constexpr long long IMAGE_PIXELS_MAX = 64LL * 1024 * 1024;
constexpr int IMAGE_SIDE_MAX = 32767; // the largest X pixmap side
// What a decode may allocate beyond the pixels it shows, whatever the file
// says: the working memory of the region decoders (a progressive JPEG's
// coefficients) or the whole picture that gdk-pixbuf decodes for the other
// formats.
constexpr long IMAGE_WORK_MAX = 64L * 1024 * 1024;
