#include "media/gif_decode.h"

#include <gif_lib.h>

#include <cstring>
#include <utility>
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

struct Pixbuf {
    GdkPixbuf* p = nullptr;
    ~Pixbuf() {
        if (p)
            g_object_unref(p);
    }
    GdkPixbuf* release() { return std::exchange(p, nullptr); }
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

// The picture of the frame of `gif` (its descriptor read) on a screen of
// w x h: transparent where the frame does not reach and where its
// transparent colour is. Null on a read error.
GdkPixbuf* read_frame(GifFileType* gif, int w, int h, int transparent) {
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors)
        return nullptr;
    const auto fw = std::size_t(d.Width);
    std::vector<GifPixelType> line(fw);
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
    int stride = gdk_pixbuf_get_rowstride(picture);
    for (int y : row_order(d.Height, d.Interlace)) {
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
            g_object_unref(picture);
            return nullptr;
        }
        guchar* out = pixels + std::ptrdiff_t(d.Top + y) * stride + std::ptrdiff_t(d.Left) * 4;
        for (GifPixelType index : line) {
            std::memcpy(out, rgba[index], 4);
            out += 4;
        }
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
    Pixbuf picture;
    int transparent = NO_TRANSPARENT_COLOR;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return nullptr;
        if (record == EXTENSION_RECORD_TYPE && !read_extension(gif, transparent))
            return nullptr;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (picture.p || DGifGetImageDesc(gif) == GIF_ERROR)
                return nullptr; // a second frame: an animation
            const GifImageDesc& d = gif->Image;
            if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 || d.Left + d.Width > w ||
                d.Top + d.Height > h)
                return nullptr;
            picture.p = read_frame(gif, w, h, transparent);
            if (!picture.p)
                return nullptr;
        }
    } while (record != TERMINATE_RECORD_TYPE);
    return picture.release();
}
