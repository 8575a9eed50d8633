#include "media/gif_decode.h"

#include "media/gobject_handle.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct GifFile {
    GifFileType* gif = nullptr;
    explicit GifFile(const std::string& path) {
        int error = 0;
        gif = DGifOpenFileName(path.c_str(), &error);
    }
    ~GifFile() {
        if (gif)
            DGifCloseFile(gif, nullptr);
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
};

// Skips the sub-blocks of an extension, keeping the transparent colour of a
// graphic control block. False on a read error.
bool read_extension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
            transparent = gcb.TransparentColor;
    }
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    return true;
}

// The frame's rows, in file order, to the rows of the picture: interlaced
// files store every 8th row from 0, every 8th from 4, every 4th from 2, then
// every 2nd from 1.
std::vector<int> row_order(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr int start[] = {0, 4, 2, 1};
    constexpr int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

// The bytes of a frame's data sub-blocks, read through giflib a block at a
// time as the decode needs them: nothing is collected.
class CodeBlocks {
  public:
    CodeBlocks(GifFileType* gif, GifByteType* first) : gif_(gif) { take(first); }
    int byte() {
        while (pos_ == len_) {
            if (!block_ || DGifGetCodeNext(gif_, &block_) == GIF_ERROR || !block_) {
                block_ = nullptr;
                return -1;
            }
            take(block_);
        }
        return block_[1 + pos_++];
    }
    // Reads the blocks the decode left (its end code, padding) up to the
    // terminator, as giflib needs before the next record.
    bool finish() {
        while (block_)
            if (DGifGetCodeNext(gif_, &block_) == GIF_ERROR)
                return false;
        return true;
    }

  private:
    void take(GifByteType* block) {
        block_ = block;
        pos_ = 0;
        len_ = block ? block[0] : 0;
    }
    GifFileType* gif_;
    GifByteType* block_ = nullptr;
    int pos_ = 0, len_ = 0;
};

// GIF's LZW: codes of code_size + 1 bits, growing to 12, least significant
// bit first; a clear code empties the table and the end code ends the data.
// Each table entry is kept as where its string already stands in the output
// and how long it is, so a code is one copy from earlier output instead of a
// walk down its chain of prefixes. Writes `count` indexes; false when the data
// is damaged or ends (or its end code comes) before they are all there.
bool lzw_decode(CodeBlocks& data, int code_size, std::size_t count, GifByteType* out) {
    if (code_size < 2 || code_size > 8)
        return false;
    constexpr int max_codes = 4096;
    const int clear = 1 << code_size;
    const int end = clear + 1;
    std::vector<std::size_t> at(max_codes);
    std::vector<std::size_t> length(max_codes);
    int width = code_size + 1;
    int next = clear + 2;
    bool after_clear = true;
    std::size_t prev_at = 0, prev_length = 0; // the string written last
    std::size_t o = 0;
    std::uint32_t bits = 0;
    int bit_count = 0;
    while (o < count) {
        while (bit_count < width) {
            const int c = data.byte();
            if (c < 0)
                return false;
            bits |= std::uint32_t(c) << bit_count;
            bit_count += 8;
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bit_count -= width;
        if (code == clear) {
            width = code_size + 1;
            next = clear + 2;
            after_clear = true;
            continue;
        }
        if (code == end)
            return false;
        std::size_t n = 0;
        if (code < clear) {
            out[o] = GifByteType(code);
            n = 1;
        } else if (!after_clear && code < next) {
            n = std::min(length[std::size_t(code)], count - o);
            std::memcpy(out + o, out + at[std::size_t(code)], n);
        } else if (!after_clear && code == next && next < max_codes) {
            // The entry being made: the last string and its own first index.
            n = std::min(prev_length + 1, count - o);
            std::memcpy(out + o, out + prev_at, std::min(prev_length, n));
            if (n > prev_length)
                out[o + prev_length] = out[prev_at];
        } else {
            return false; // past the table, or a string first in a new table
        }
        if (!after_clear && next < max_codes) {
            // The last string and the first index of this one, which follows
            // it in the output.
            at[std::size_t(next)] = prev_at;
            length[std::size_t(next)] = prev_length + 1;
            if (++next == (1 << width) && width < 12)
                ++width;
        }
        after_clear = false;
        prev_at = o;
        prev_length = n;
        o += n;
    }
    return true;
}

// The colour indexes of the frame (its descriptor read) in file order,
// decompressed as its data blocks are read.
bool frame_indexes(GifFileType* gif, std::vector<GifByteType>& indexes) {
    int code_size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &code_size, &block) == GIF_ERROR)
        return false;
    CodeBlocks data(gif, block);
    indexes.resize(std::size_t(gif->Image.Width) * std::size_t(gif->Image.Height));
    return lzw_decode(data, code_size, indexes.size(), indexes.data()) && data.finish();
}

// The picture of the frame of `gif` (its descriptor read) on a screen of
// w x h: transparent where the frame does not reach and where its
// transparent colour is. Null on a read error.
GdkPixbuf* read_frame(GifFileType* gif, int w, int h, int transparent) {
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors)
        return nullptr;
    std::vector<GifByteType> indexes;
    if (!frame_indexes(gif, indexes))
        return nullptr;
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
    if (!picture)
        return nullptr;
    if (d.Left > 0 || d.Top > 0 || d.Width < w || d.Height < h)
        gdk_pixbuf_fill(picture, 0);
    // Each index's RGBA bytes: indexes past the colour map come out opaque
    // black and the transparent one all zero, as gdk-pixbuf gives them.
    guint8 rgba[256][4]{};
    for (int i = 0; i < 256; ++i) {
        if (i < map->ColorCount) {
            rgba[i][0] = map->Colors[i].Red;
            rgba[i][1] = map->Colors[i].Green;
            rgba[i][2] = map->Colors[i].Blue;
        }
        rgba[i][3] = 255;
    }
    if (transparent >= 0 && transparent < 256)
        std::memset(rgba[transparent], 0, 4);
    guchar* pixels = gdk_pixbuf_get_pixels(picture);
    const std::ptrdiff_t stride = gdk_pixbuf_get_rowstride(picture);
    const auto fw = std::size_t(d.Width);
    const GifByteType* line = indexes.data();
    for (int y : row_order(d.Height, d.Interlace)) {
        guchar* row = pixels + std::ptrdiff_t(d.Top + y) * stride + std::ptrdiff_t(d.Left) * 4;
        for (std::size_t x = 0; x < fw; ++x)
            std::memcpy(row + x * 4, rgba[line[x]], 4);
        line += fw;
    }
    return picture;
}

} // namespace

GdkPixbuf* gif_decode(const std::string& path, int max_side, long long max_pixels) {
    GifFile file(path);
    GifFileType* gif = file.gif;
    if (!gif)
        return nullptr;
    int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0 || w > max_side || h > max_side || (long long)w * h > max_pixels)
        return nullptr;
    GObjectRef<GdkPixbuf> picture;
    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return nullptr;
        if (record == EXTENSION_RECORD_TYPE && !read_extension(gif, transparent))
            return nullptr;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (picture || DGifGetImageDesc(gif) == GIF_ERROR)
                return nullptr; // a second frame: an animation
            const GifImageDesc& d = gif->Image;
            if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 || d.Left + d.Width > w ||
                d.Top + d.Height > h)
                return nullptr;
            picture.reset(read_frame(gif, w, h, transparent));
            if (!picture)
                return nullptr;
        }
    } while (record != TERMINATE_RECORD_TYPE);
    return picture.release();
}
