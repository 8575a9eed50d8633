// What a picture file says about itself, read from its structure without
// decoding it and without allocating anything that grows with what it says.
#pragma once

#include <cstddef>
#include <string>

enum class ImageFormat { Jpeg, Png, Gif, Bmp, Ico, Xpm, Pnm };

struct ImageFacts {
    ImageFormat format = ImageFormat::Jpeg;
    int width = 0, height = 0; // the largest canvas any part of the file asks for
    // Bytes a whole decode by gdk-pixbuf may allocate for the pixels (the
    // canvas, and for GIF the frame it composes from).
    long long decode_bytes = 0;
    bool progressive = false; // a progressive JPEG
};

// The loader name of gdk-pixbuf for a format ("jpeg", "png", "gif", ...).
const char* image_format_name(ImageFormat format);

// Reads the structure of the file (a file-system path) that decides how much
// a decode allocates: the JPEG frame header, the PNG header, every GIF frame
// descriptor, the BMP header, every icon of an ICO or CUR file with its own
// header, the XPM values line against the file's size, the PNM header.
// False for any other format, a file whose structure is damaged or lies
// outside the file, or a size of zero; sizes are not checked against limits.
bool image_check(const std::string& path, ImageFacts& facts);
// The same of a file's bytes, read already.
bool image_check(const unsigned char* data, std::size_t size, ImageFacts& facts);

// The XPM values line (width, height, colours, characters a pixel) against
// the size of the file that holds it: the pixels and the colour table must
// be in the file, so a short file cannot ask for a large picture.
bool xpm_values_fit(long width, long height, long colours, long chars_per_pixel,
                    long long file_size);
