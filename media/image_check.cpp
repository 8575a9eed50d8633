#include "media/image_check.h"

#include "device/handle.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// Reads a file in small pieces at known offsets; nothing it holds grows with
// what the file says.
class Reader {
  public:
    explicit Reader(const std::string& path) : file_(std::fopen(path.c_str(), "rbe")) {
        struct stat st {};
        if (file_ && fstat(fileno(file_.get()), &st) == 0 && S_ISREG(st.st_mode))
            size_ = st.st_size;
        else
            file_.reset();
    }
    // The first `size` bytes of a file of `file_size` bytes, read already.
    Reader(const unsigned char* data, std::size_t size, long long file_size)
        : data_(data), size_((long long)size), file_size_(file_size) {}
    bool ok() const { return file_ != nullptr || (data_ != nullptr && size_ <= file_size_); }
    long long size() const { return size_; }
    // Whether the reader holds the whole file: when it does not, a check that
    // runs out of bytes says nothing of the file.
    bool whole() const { return !data_ || size_ == file_size_; }
    long long file_size() const { return data_ ? file_size_ : size_; }
    long long pos() const { return pos_; }

    bool seek(long long offset) {
        if (offset < 0 || offset > size_ ||
            (file_ && std::fseek(file_.get(), long(offset), SEEK_SET) != 0))
            return false;
        pos_ = offset;
        return true;
    }
    bool skip(long long n) { return seek(pos_ + n); }
    bool read(void* buf, std::size_t n) {
        if (data_) {
            if ((long long)n > size_ - pos_)
                return false;
            std::memcpy(buf, data_ + pos_, n);
        } else if (std::fread(buf, 1, n, file_.get()) != n) {
            return false;
        }
        pos_ += (long long)n;
        return true;
    }
    int byte() {
        unsigned char c = 0;
        return read(&c, 1) ? c : -1;
    }

  private:
    File file_;
    const unsigned char* data_ = nullptr;
    long long size_ = 0;
    long long file_size_ = 0;
    long long pos_ = 0;
};

unsigned le16(const unsigned char* p) {
    return p[0] | unsigned(p[1]) << 8;
}
unsigned long le32(const unsigned char* p) {
    return le16(p) | (unsigned long)le16(p + 2) << 16;
}
unsigned be16(const unsigned char* p) {
    return unsigned(p[0]) << 8 | p[1];
}
unsigned long be32(const unsigned char* p) {
    return (unsigned long)be16(p) << 16 | be16(p + 2);
}

constexpr unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int SIDE_CAP = 1 << 30; // any side above this is a lie, not a picture

bool set_size(ImageFacts& f, unsigned long w, unsigned long h, long long bytes_per_pixel) {
    if (w == 0 || h == 0 || w > SIDE_CAP || h > SIDE_CAP)
        return false;
    f.width = int(w);
    f.height = int(h);
    f.decode_bytes = (long long)w * (long long)h * bytes_per_pixel;
    return true;
}

// The scans of a JPEG after its frame header, read through a buffer of its
// own: the entropy-coded data between them is passed over a block at a
// time. Counts the scans and holds every coefficient to the progression the
// standard allows (each refinement follows the scan before it), so that a
// file which would make a decoder run over the picture without end is
// refused first. False for too many scans or a progression off the
// standard; a file cut short or damaged past its frame header is left to
// the decoders. Of the first bytes of a file only, false as well when the
// walk runs past them: the scans after them are not seen.
class ScanWalk {
  public:
    ScanWalk(Reader& r, long long from, const int* ids, int components, bool progressive)
        : r_(r), at_(from), ids_(ids), components_(components), progressive_(progressive) {
        for (auto& c : bits_)
            c.fill(-1);
    }
    bool run() {
        for (;;) {
            int marker = next_marker();
            if (marker < 0)
                return ended();
            if (marker == 0xd9)
                return true;
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
                continue;
            unsigned char len[2];
            if (!read(len, 2))
                return ended();
            long long length = be16(len);
            if (length < 2)
                return true;
            if (marker != 0xda) {
                at_ += length - 2;
                continue;
            }
            unsigned char h[4 + 2 * 4 + 3];
            int n = 0;
            if (length < 6)
                return true; // the decoders refuse it
            if (!read(h, 1))
                return ended();
            if ((n = h[0]) < 1 || n > 4 || length != 6 + 2 * n)
                return true;
            if (!read(h + 1, std::size_t(n) * 2 + 3))
                return ended();
            if (++scans_ > JPEG_SCANS_MAX || !progression(h, n))
                return false;
        }
    }

  private:
    // The data ended (or a length points past it): a file cut short, or
    // bytes read so far that do not settle the file.
    bool ended() const { return r_.whole() || at_ < r_.size(); }
    bool progression(const unsigned char* h, int n) {
        int ss = h[1 + 2 * n], se = h[2 + 2 * n], ah = h[3 + 2 * n] >> 4, al = h[3 + 2 * n] & 15;
        if (!progressive_)
            return true;
        if (se > 63 || ss > se || al > 13 || (ah != 0 && al != ah - 1))
            return false;
        for (int i = 0; i < n; ++i) {
            int c = 0;
            while (c < components_ && ids_[c] != h[1 + 2 * i])
                ++c;
            if (c == components_)
                return false;
            if (ss > 0 && bits_[std::size_t(c)][0] < 0)
                return false; // AC before DC
            for (int k = ss; k <= se; ++k) {
                int& b = bits_[std::size_t(c)][std::size_t(k)];
                if (b != (ah == 0 ? -1 : ah))
                    return false; // a scan again, or a refinement out of turn
                b = al;
            }
        }
        return true;
    }
    // The bytes at at_, through the buffer.
    bool fill() {
        if (at_ >= start_ && at_ < start_ + len_)
            return true;
        if (!r_.seek(at_))
            return false;
        start_ = at_;
        len_ = (long long)std::min<long long>(r_.size() - at_, (long long)buf_.size());
        return len_ > 0 && r_.read(buf_.data(), std::size_t(len_));
    }
    int byte() {
        if (!fill())
            return -1;
        return buf_[std::size_t(at_++ - start_)];
    }
    bool read(unsigned char* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            int c = byte();
            if (c < 0)
                return false;
            out[i] = (unsigned char)c;
        }
        return true;
    }
    // The next marker: anything before it (entropy-coded data, its stuffed
    // zeros, padding or garbage) is passed over, as libjpeg does.
    int next_marker() {
        for (;;) {
            if (!fill())
                return -1;
            const unsigned char* from = buf_.data() + (at_ - start_);
            const void* ff = std::memchr(from, 0xff, std::size_t(start_ + len_ - at_));
            if (!ff) {
                at_ = start_ + len_;
                continue;
            }
            at_ += static_cast<const unsigned char*>(ff) - from + 1;
            int c = byte();
            while (c == 0xff)
                c = byte();
            if (c < 0)
                return -1;
            if (c != 0 && !(c >= 0xd0 && c <= 0xd7))
                return c;
        }
    }

    Reader& r_;
    long long at_, start_ = 0, len_ = 0;
    const int* ids_;
    int components_;
    bool progressive_;
    int scans_ = 0;
    std::array<std::array<int, 64>, 4> bits_{};
    std::array<unsigned char, 65536> buf_{};
};

// The frame header (SOFn) of a JPEG, walking the marker segments before it,
// then its scans.
bool check_jpeg(Reader& r, ImageFacts& f) {
    unsigned char seg[8];
    if (!r.seek(2))
        return false;
    for (;;) {
        int c = r.byte();
        if (c != 0xff)
            return false;
        int marker = 0xff;
        while (marker == 0xff)
            marker = r.byte();
        if (marker < 0)
            return false;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // no length
        if (marker == 0xd9 || marker == 0xda)
            return false; // end of image or scan data before any frame header
        if (!r.read(seg, 2))
            return false;
        unsigned length = be16(seg);
        if (length < 2)
            return false;
        bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (!frame) {
            if (!r.skip(length - 2))
                return false;
            continue;
        }
        long long frame_start = r.pos();
        if (length < 8 || !r.read(seg, 6))
            return false;
        int components = seg[5];
        if (components < 1 || components > 4)
            return false;
        int ids[4] = {};
        for (int i = 0; i < components; ++i) {
            unsigned char comp[3];
            if (!r.read(comp, 3))
                return false;
            ids[i] = comp[0];
        }
        bool progressive = (marker & 0x03) == 0x02; // SOF2, SOF6, SOF10, SOF14
        // The output, and for a progressive file every coefficient (two bytes
        // a sample) until the last scan is in.
        long long per_pixel = 4 + (progressive ? 2LL * components : 0);
        f.progressive = progressive;
        if (!set_size(f, be16(seg + 3), be16(seg + 1), per_pixel))
            return false;
        // Then every scan: their number and their progression.
        auto walk =
            std::make_unique<ScanWalk>(r, frame_start + length - 2, ids, components, progressive);
        return walk->run();
    }
}

bool check_png(Reader& r, ImageFacts& f) {
    unsigned char h[33];
    if (!r.seek(0) || !r.read(h, sizeof h) || be32(h + 8) != 13 ||
        std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    return set_size(f, be32(h + 16), be32(h + 20), 4);
}

// Skips a chain of GIF data sub-blocks up to its terminator, counting the
// bytes they carry.
bool skip_sub_blocks(Reader& r, long long* bytes = nullptr) {
    for (;;) {
        int n = r.byte();
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!r.skip(n))
            return false;
        if (bytes)
            *bytes += n;
    }
}

} // namespace

long long gif_frame_data_max(long long pixels) {
    // Every code but a clear or the end gives at least one pixel, and a code
    // has at most 12 bits: with a clear code before each one, 3 bytes a
    // pixel. Beyond that a stream only repeats clear codes.
    return pixels * 3 + GIF_FRAME_DATA_SLACK;
}

namespace {

// Every frame descriptor of a GIF: the canvas is as large as the logical
// screen or the farthest frame edge, whichever is larger.
bool check_gif(Reader& r, ImageFacts& f) {
    unsigned char h[13];
    if (!r.seek(0) || !r.read(h, sizeof h))
        return false;
    unsigned long w = le16(h + 6), ht = le16(h + 8);
    if ((h[10] & 0x80) && !r.skip(3LL << ((h[10] & 7) + 1)))
        return false;
    int frames = 0;
    for (;;) {
        int c = r.byte();
        if (c == 0x3b || c < 0) {
            f.cut_short = c < 0; // what was read counts
            break;
        }
        if (c == 0x21) {
            if (r.byte() < 0 || !skip_sub_blocks(r)) {
                f.cut_short = true;
                break;
            }
            continue;
        }
        if (c != 0x2c)
            return false;
        unsigned char d[9];
        if (!r.read(d, sizeof d))
            return false;
        ++frames;
        w = std::max<unsigned long>(w, le16(d) + le16(d + 4));
        ht = std::max<unsigned long>(ht, le16(d + 2) + le16(d + 6));
        if (le16(d + 4) == 0 || le16(d + 6) == 0)
            return false;
        if ((d[8] & 0x80) && !r.skip(3LL << ((d[8] & 7) + 1))) {
            f.cut_short = true;
            break;
        }
        long long data = 0;
        bool whole = r.byte() >= 0 && skip_sub_blocks(r, &data);
        if (data > gif_frame_data_max((long long)le16(d + 4) * le16(d + 6)))
            return false; // more data than any stream of the frame's pixels needs
        if (!whole) {
            f.cut_short = true;
            break;
        }
    }
    // The composed picture and the frame drawn into it, and the file itself:
    // gdk-pixbuf's loader holds all of it while it decodes.
    if (frames == 0 || !set_size(f, w, ht, 8))
        return false;
    if (f.cut_short && !r.whole())
        return false; // the frames go on past the bytes read
    f.decode_bytes += r.file_size();
    return true;
}

bool bmp_depth_ok(unsigned depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

bool check_bmp(Reader& r, ImageFacts& f) {
    unsigned char h[30];
    if (!r.seek(0) || !r.read(h, sizeof h))
        return false;
    unsigned long data_offset = le32(h + 10), info_size = le32(h + 14);
    // gdk-pixbuf buffers the whole header, as long as the file says it is.
    static constexpr unsigned long known[] = {12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(known), std::end(known), info_size) == std::end(known) ||
        data_offset < 14 + info_size || (long long)data_offset > r.size())
        return false;
    long w = 0, ht = 0;
    unsigned depth = 0;
    if (info_size == 12) {
        w = long(le16(h + 18));
        ht = long(le16(h + 20));
        depth = le16(h + 24);
    } else {
        w = long(int32_t(le32(h + 18)));
        ht = long(int32_t(le32(h + 22)));
        depth = le16(h + 28);
    }
    if (ht < 0)
        ht = -ht; // rows top down
    return w > 0 && bmp_depth_ok(depth) && set_size(f, (unsigned long)w, (unsigned long)ht, 4);
}

// Every icon of the directory, with the header of its own picture.
bool check_ico(Reader& r, ImageFacts& f) {
    unsigned char h[6];
    if (!r.seek(0) || !r.read(h, sizeof h))
        return false;
    unsigned count = le16(h + 4);
    if (count == 0)
        return false;
    long long table_end = 6 + 16LL * count;
    unsigned long w = 0, ht = 0;
    for (unsigned i = 0; i < count; ++i) {
        unsigned char e[16];
        if (!r.seek(6 + 16LL * i) || !r.read(e, sizeof e))
            return false;
        long long bytes = (long long)le32(e + 8), offset = (long long)le32(e + 12);
        if (offset < table_end || bytes < 40 || offset + bytes > r.size())
            return false;
        unsigned char p[24];
        if (!r.seek(offset) || !r.read(p, sizeof p))
            return false;
        unsigned long iw = 0, ih = 0;
        if (std::memcmp(p, PNG_SIGNATURE, 8) == 0) {
            iw = be32(p + 16);
            ih = be32(p + 20);
        } else {
            long sw = long(int32_t(le32(p + 4))), sh = long(int32_t(le32(p + 8)));
            unsigned depth = le16(p + 14);
            if (le32(p) < 40 || sw <= 0 || sh <= 0 || !bmp_depth_ok(depth))
                return false;
            iw = (unsigned long)sw;
            ih = (unsigned long)sh / 2; // the colour rows, then the mask's
            // The colour rows and the mask must be in the file.
            long long stride = ((long long)iw * depth + 31) / 32 * 4;
            long long mask = ((long long)iw + 31) / 32 * 4;
            if (ih == 0 || (stride + mask) * (long long)ih > bytes)
                return false;
        }
        if (iw == 0 || ih == 0 || iw > SIDE_CAP || ih > SIDE_CAP)
            return false;
        w = std::max(w, iw);
        ht = std::max(ht, ih);
    }
    return set_size(f, w, ht, 4);
}

// A decimal number of the header, overflow-checked.
bool parse_count(const char*& p, long& out) {
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtol(p, &end, 10);
    if (errno == ERANGE || out > SIDE_CAP)
        return false;
    p = end;
    return true;
}

// The values line of an XPM ("width height colours chars-per-pixel"): every
// pixel takes its characters in the file, so the picture cannot be larger
// than the file allows.
} // namespace

bool xpm_values_fit(long width, long height, long colours, long chars_per_pixel,
                    long long file_size) {
    if (width <= 0 || height <= 0 || colours <= 0 || chars_per_pixel <= 0 || chars_per_pixel > 31)
        return false;
    return (long long)width * height * chars_per_pixel <= file_size &&
           (long long)colours * (chars_per_pixel + 4) <= file_size;
}

namespace {

bool check_xpm(Reader& r, ImageFacts& f) {
    char text[4096];
    std::size_t n = std::size_t(std::min<long long>(r.size(), sizeof text - 1));
    if (!r.seek(0) || !r.read(text, n) || (n < sizeof text - 1 && !r.whole()))
        return false; // the first bytes of a file that has more of its header

    text[n] = '\0';
    const char* brace = std::strchr(text, '{');
    const char* quote = brace ? std::strchr(brace, '"') : nullptr;
    if (!quote)
        return false;
    const char* p = quote + 1;
    long w = 0, h = 0, colours = 0, cpp = 0;
    if (!parse_count(p, w) || !parse_count(p, h) || !parse_count(p, colours) ||
        !parse_count(p, cpp))
        return false;
    if (!xpm_values_fit(w, h, colours, cpp, r.size()))
        return false;
    return set_size(f, (unsigned long)w, (unsigned long)h, 4);
}

// The PNM header (P1 to P6): magic, width and height among blanks and
// comments; the samples must be in the file.
bool check_pnm(Reader& r, ImageFacts& f, int kind) {
    if (!r.seek(2))
        return false;
    long values[2] = {0, 0};
    int c = r.byte();
    for (long& v : values) {
        for (int guard = 0; c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n';) {
            if (c == '#')
                while (c != '\n' && c >= 0 && ++guard < 65536)
                    c = r.byte();
            c = r.byte();
        }
        if (c < '0' || c > '9')
            return false;
        while (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            if (v > SIDE_CAP)
                return false;
            c = r.byte();
        }
    }
    long long w = values[0], h = values[1];
    long long least = kind == '4' ? (w + 7) / 8 * h : kind == '6' ? 3 * w * h : w * h;
    if (least > r.size() - r.pos())
        return false;
    return set_size(f, (unsigned long)w, (unsigned long)h, 4);
}

} // namespace

const char* image_format_name(ImageFormat format) {
    switch (format) {
    case ImageFormat::Jpeg:
        return "jpeg";
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Gif:
        return "gif";
    case ImageFormat::Bmp:
        return "bmp";
    case ImageFormat::Ico:
        return "ico";
    case ImageFormat::Xpm:
        return "xpm";
    case ImageFormat::Pnm:
        return "pnm";
    }
    return "";
}

namespace {

bool check(Reader& r, ImageFacts& facts) {
    unsigned char m[9] = {};
    if (!r.ok() || r.size() < 8 || !r.read(m, 8))
        return false;
    auto is = [&](ImageFormat format, bool ok) {
        facts.format = format;
        return ok;
    };
    if (std::memcmp(m, PNG_SIGNATURE, 8) == 0)
        return is(ImageFormat::Png, check_png(r, facts));
    if (m[0] == 0xff && m[1] == 0xd8 && m[2] == 0xff)
        return is(ImageFormat::Jpeg, check_jpeg(r, facts));
    if (std::memcmp(m, "GIF87a", 6) == 0 || std::memcmp(m, "GIF89a", 6) == 0)
        return is(ImageFormat::Gif, check_gif(r, facts));
    if (m[0] == 'B' && m[1] == 'M')
        return is(ImageFormat::Bmp, check_bmp(r, facts));
    if (m[0] == 0 && m[1] == 0 && (m[2] == 1 || m[2] == 2) && m[3] == 0)
        return is(ImageFormat::Ico, check_ico(r, facts));
    if (std::memcmp(m, "/* XPM *", 8) == 0)
        return is(ImageFormat::Xpm, check_xpm(r, facts));
    if (m[0] == 'P' && m[1] >= '1' && m[1] <= '6' && m[2] != 0 && std::strchr(" \t\r\n#", m[2]))
        return is(ImageFormat::Pnm, check_pnm(r, facts, m[1]));
    return false;
}

} // namespace

bool image_check(const std::string& path, ImageFacts& facts) {
    Reader r(path);
    return check(r, facts);
}

bool image_check(const unsigned char* data, std::size_t size, long long file_size,
                 ImageFacts& facts) {
    Reader r(data, size, file_size);
    return check(r, facts);
}
