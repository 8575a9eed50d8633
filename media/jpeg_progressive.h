// The part of a progressive JPEG that a region needs, without keeping the
// whole picture's coefficients.
#pragma once

#include <string>
#include <vector>

// A progressive JPEG cut to the blocks around a region, as a baseline JPEG.
struct ProgressiveCut {
    std::vector<unsigned char> jpeg; // the baseline file
    int x = 0, y = 0;                // where the region starts in it
};

// Reads every scan of a progressive (Huffman-coded) JPEG file, keeping the
// coefficients of the blocks that cover the region (x, y, w, h) and a margin
// for the chroma upsampling, and of every other block only which
// coefficients are non-zero (what the refinement scans need): 8 bytes a
// block. The kept blocks are written as a baseline JPEG with the same tables
// and colour space, whose decode gives the region's pixels exactly as a
// decode of the whole file does. False when the file is not progressive,
// leaves any coefficient incomplete, deviates from the standard in any way,
// keeps a coefficient that baseline's standard tables cannot code (the
// library's own decode then handles it), has more than JPEG_SCANS_MAX scans,
// or needs more memory than the working budget.
bool progressive_cut(const std::string& path, int x, int y, int w, int h, ProgressiveCut& cut);
