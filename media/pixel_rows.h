// Where a decoder puts the rows of a whole picture when they go straight to
// the X server: a band of rows at a time, in the pixels of the upload.
#pragma once

#include <cstddef>
#include <functional>

// Rows of 32-bit pixels 0x00RRGGBB in the host's byte order (the top byte
// may hold anything), `stride` bytes apart: the decoder fills a band from
// its first row, then calls `put` with the picture row of the band's first
// row and the number of rows filled, and fills the band that `put` gives
// back (the same or another one of band_rows rows).
struct PixelRows {
    unsigned char* band = nullptr; // the first band
    std::size_t stride = 0;
    int band_rows = 0;
    std::function<unsigned char*(int y, int rows)> put;
};
