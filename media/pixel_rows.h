// Where a decoder puts the rows of a whole picture when they go straight to
// the X server: a band of rows at a time, in the pixels of the upload.
#pragma once

#include <cstddef>
#include <functional>

// Rows of 32-bit pixels 0x00RRGGBB in the host's byte order (the top byte
// may hold anything), `stride` bytes apart: the decoder fills the band from
// its first row, then calls `put` with the picture row of the band's first
// row and the number of rows filled, and starts the band again.
struct PixelRows {
    unsigned char* band = nullptr;
    std::size_t stride = 0;
    int band_rows = 0;
    std::function<void(int y, int rows)> put;
};
