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
    bool cut_short = false;   // a GIF that ends before its trailer
};

// The loader name of gdk-pixbuf for a format ("jpeg", "png", "gif", ...).
const char* image_format_name(ImageFormat format);

// Reads the structure of the file (a file-system path) that decides how much
// a decode allocates or how long it runs: the JPEG frame header and the
// header of every scan (at most JPEG_SCANS_MAX, in the progression the
// standard allows), the PNG header, every GIF frame
// descriptor, the BMP header, every icon of an ICO or CUR file with its own
// header, the XPM values line against the file's size, the PNM header.
// False for any other format, a file whose structure is damaged or lies
// outside the file, or a size of zero; sizes are not checked against limits.
bool image_check(const std::string& path, ImageFacts& facts);
// The same of a file of `file_size` bytes whose first `size` bytes (all of
// them, or fewer) are at `data`. A check that succeeds on the first bytes
// gives what it gives on the whole file; false as well when they do not
// settle it: a JPEG's scans or a GIF's frames that go on past them.
bool image_check(const unsigned char* data, std::size_t size, long long file_size,
                 ImageFacts& facts);

// More scans than encoders write, with room: cjpeg, jpegtran and ImageMagick
// write 10 for a colour photograph (18 for CMYK), mozjpeg a choice among the
// 64 its scan search tries. A JPEG with more is refused, since each scan
// makes the decoder pass over the whole picture again.
constexpr int JPEG_SCANS_MAX = 64;

// The most compressed data a GIF frame of `pixels` pixels can need; a frame
// that carries more is refused as damaged.
long long gif_frame_data_max(long long pixels);
constexpr long long GIF_FRAME_DATA_SLACK = 4096; // the end code, padding, a stray block

// The XPM values line (width, height, colours, characters a pixel) against
// the size of the file that holds it: the pixels and the colour table must
// be in the file, so a short file cannot ask for a large picture.
bool xpm_values_fit(long width, long height, long colours, long chars_per_pixel,
                    long long file_size);
