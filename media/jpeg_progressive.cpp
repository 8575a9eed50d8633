#include "media/jpeg_progressive.h"

#include "media/image_check.h"
#include "media/jpeg_common.h"
#include "media/picture_limits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The position in a block (row by row) of each coefficient in scan order.
constexpr std::array<int, 64> NATURAL = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Bytes of the file through a buffer of its own.
class Input {
  public:
    explicit Input(std::FILE* f) : file_(f) {}
    // The next byte, or -1 at the end of the file or on a read error; the two are not told apart.
    int byte() {
        if (pos_ == len_) {
            len_ = std::fread(buf_.data(), 1, buf_.size(), file_);
            pos_ = 0;
            if (len_ == 0)
                return -1;
        }
        return buf_[pos_++];
    }
    // Goes through byte() rather than seeking the file, because part of what is skipped may
    // already sit in the buffer. A count of zero or less skips nothing.
    bool skip(long n) {
        for (; n > 0; --n)
            if (byte() < 0)
                return false;
        return true;
    }

  private:
    std::FILE* file_;
    std::array<unsigned char, 16384> buf_{};
    std::size_t pos_ = 0, len_ = 0;
};

// One canonical Huffman table, indexed by code length from 1 to 16. A maxcode of -1 marks a length
// without codes, and a zero in fast means that no code of up to 8 bits matches; a real entry
// cannot be zero because its length is at least 1.
struct Huffman {
    bool defined = false;
    std::array<int, 18> maxcode{};
    std::array<int, 17> valptr{}, mincode{};
    std::array<unsigned char, 256> values{};
    std::array<std::uint16_t, 256> fast{}; // (length << 8 | value) for codes of up to 8 bits
};

// Codes are given out in order of length, the running code doubling at each step. With no code of
// length 1, two of length 2 and one of length 3, the codes are 00, 01 and 100: mincode[2] is 0,
// maxcode[2] is 1, and both are 4 for length 3.
bool build_huffman(Huffman& t, const unsigned char* counts, const unsigned char* values,
                   int total) {
    int code = 0, k = 0;
    t.fast.fill(0);
    for (int len = 1; len <= 16; ++len) {
        t.valptr[len] = k;
        t.mincode[len] = code;
        code += counts[len - 1];
        k += counts[len - 1];
        if (code > (1 << len))
            return false; // more codes than the length allows
        t.maxcode[len] = counts[len - 1] ? code - 1 : -1;
        // A short code fills every slot that begins with it, so one lookup of 8 bits finds it
        // whatever follows. The code 100 of length 3 fills slots 128 to 159.
        if (len <= 8)
            for (int c = t.mincode[len]; c < code; ++c)
                for (int j = 0; j < 1 << (8 - len); ++j)
                    t.fast[std::size_t((c << (8 - len)) | j)] =
                        std::uint16_t(len << 8 | values[t.valptr[len] + c - t.mincode[len]]);
        code <<= 1;
    }
    t.maxcode[17] = 0x7fffffff;
    if (k != total)
        return false;
    std::copy(values, values + total, t.values.begin());
    t.defined = true;
    return true;
}

// The entropy-coded bits of a scan. Past a marker the bits are zeros; using
// any of them means the data was cut short, and the decode gives up.
class Bits {
  public:
    explicit Bits(Input& in) : in_(in) {}
    // Once set it stays set, even through reset(), so testing it at the end of a block is enough
    // to catch a failure anywhere in that block.
    bool failed = false;
    int marker = 0; // the marker that ended the data, 0 while there is none

    // The next n bits (at most 16), first bit highest.
    unsigned peek(int n) {
        // n must be at least 1: for zero the shift below would be by 64, which is undefined. Bits
        // seen here may be made-up zeros; that counts as a failure only when they are dropped.
        if (count_ < n)
            fill();
        return unsigned(buf_ >> (64 - n));
    }
    // The made-up zeros lie below the real bits, so a count under fake_ means that some were used.
    // With 20 bits held, 16 of them made up, dropping 4 is fine and dropping 5 fails.
    void drop(int n) {
        buf_ <<= n;
        count_ -= n;
        if (count_ < fake_)
            failed = true;
    }
    unsigned get(int n) {
        if (n == 0)
            return 0;
        unsigned v = peek(n);
        drop(n);
        return v;
    }
    // Looks 16 bits ahead, which may reach past the end of the data, but drops only the length of
    // the code found.
    int decode(const Huffman& t) {
        unsigned look = peek(16);
        if (std::uint16_t f = t.fast[look >> 8]) {
            drop(f >> 8);
            return f & 0xff;
        }
        // Lengths up to 8 were settled by the fast table. At each longer length, a value not above
        // maxcode is a code of that length, as a smaller one would have matched a shorter code
        // already.
        for (int len = 9; len <= 16; ++len) {
            int code = int(look >> (16 - len));
            if (code <= t.maxcode[len]) {
                drop(len);
                return t.values[std::size_t(t.valptr[len] + code - t.mincode[len])];
            }
        }
        failed = true;
        return 0;
    }
    // Reads an s-bit number whose lower half stands for negative values. For s = 3, the bits 101
    // give 5, while 010 gives 2 - 8 + 1 = -5.
    int receive_extend(int s) {
        if (s == 0)
            return 0;
        // A DC symbol can be any byte of the table, but peek() delivers 16 bits at most.
        if (s > 16) {
            failed = true;
            return 0;
        }
        int v = int(get(s));
        return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
    }
    // Drops what is left of the current byte, as at a restart or the end of
    // a scan; the next bits come from after the marker.
    void reset() {
        // The marker is left alone: fill() may have met it already while reading ahead, and
        // next_marker() still has to report it.
        count_ = 0;
        fake_ = 0;
        buf_ = 0;
    }
    // The marker that follows the data: the one already met, or the next in
    // the file after any padding.
    int next_marker() {
        // Clearing the marker lets fill() read from the file again. Until then it adds zeros
        // without reading, so the input stays just behind the marker and its segment can be read
        // straight from in_.
        if (marker) {
            int m = marker;
            marker = 0;
            return m;
        }
        for (;;) {
            int c = in_.byte();
            if (c < 0)
                return -1;
            if (c != 0xff)
                continue;
            do
                c = in_.byte();
            while (c == 0xff);
            if (c < 0)
                return -1;
            // A 0xff followed by zero is a data byte, not a marker, so the search goes on.
            if (c != 0)
                return c;
        }
    }

  private:
    // Tops the buffer up to at least 56 bits; the bits sit at its top.
    void fill() {
        // Bytes are added while a whole one fits, which leaves 57 to 64 bits held.
        while (count_ <= 56) {
            int c = 0;
            if (!marker) {
                c = in_.byte();
                if (c == 0xff) {
                    do
                        c = in_.byte();
                    while (c == 0xff);
                    // Inside the data a 0xff byte is written as 0xff 0x00; any other byte after
                    // 0xff is a marker and ends the data.
                    if (c == 0) {
                        c = 0xff;
                    } else {
                        // The end of the file is kept as marker -1, which next_marker() later
                        // returns as its own failure value.
                        marker = c < 0 ? -1 : c;
                        c = 0;
                    }
                } else if (c < 0) {
                    marker = -1;
                    c = 0;
                }
            }
            if (marker)
                fake_ += 8;
            buf_ |= std::uint64_t(c) << (56 - count_);
            count_ += 8;
        }
    }
    Input& in_;
    std::uint64_t buf_ = 0;
    int count_ = 0, fake_ = 0;
};

// A colour component with its block grid and two stores. A block costs 8 bytes in nonzero, and 128
// more in kept if it lies in the window. The mask counts coefficients in scan order, while kept
// uses natural order, so an index needs NATURAL to go from one to the other.
struct Component {
    int id = 0, h = 1, v = 1, quant = 0;
    int blocks_w = 0, blocks_h = 0;       // of the whole picture
    int kx0 = 0, ky0 = 0, kw = 0, kh = 0; // the kept blocks
    std::vector<std::int16_t> kept;       // kw * kh blocks of 64, in natural order
    std::vector<std::uint64_t> nonzero;   // every block: its non-zero coefficients in scan order
    std::array<int, 64> bits{};           // the successive-approximation state, -1 before any scan
    int dc_table = 0, ac_table = 0, last_dc = 0;
};

// One block of a component during a scan.
struct BlockRef {
    std::int16_t* coef = nullptr;  // kept, or null
    std::uint64_t* mask = nullptr; // the non-zero coefficients, or null for a padding block
    // A block that is not kept is answered from its mask, so coef and mask must not both be null
    // here.
    bool nonzero(int k) const {
        return coef ? coef[NATURAL[std::size_t(k)]] != 0 : (*mask >> k) & 1;
    }
    // The mask bit follows the value after narrowing, so it agrees with what is stored. Bits are
    // never cleared. The DC coefficient does not pass through here, and AC bands start at 1, so
    // its bit is not needed.
    void set(int k, int value) {
        auto v = std::int16_t(value);
        if (coef)
            coef[NATURAL[std::size_t(k)]] = v;
        if (mask && v)
            *mask |= std::uint64_t(1) << k;
    }
};

class Decoder {
  public:
    explicit Decoder(Input& in) : in_(in), bits_(in) {}
    bool run(int x, int y, int w, int h);
    std::vector<Component> comps;
    int width = 0, height = 0, max_h = 1, max_v = 1;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the kept pixels

  private:
    int next_marker();
    bool segment(int marker, long length, int x, int y, int w, int h);
    bool frame(long length);
    bool keep_region(int x, int y, int w, int h);
    bool tables(long length);
    bool scan(long length);
    bool scan_header(long length, std::vector<Component*>& in_scan);
    bool progression_allows(const std::vector<Component*>& in_scan);
    bool unit_start(const std::vector<Component*>& in_scan);
    template <bool (Decoder::*Routine)(Component&, BlockRef)>
    bool scan_blocks(const std::vector<Component*>& in_scan);
    bool complete() const;
    BlockRef ref(Component& c, int bx, int by);

    bool dc_first(Component& c, BlockRef b);
    bool dc_refine(Component& c, BlockRef b);
    bool ac_first(Component& c, BlockRef b);
    bool ac_refine(Component& c, BlockRef b);
    bool refine_coded(const Huffman& t, BlockRef b, int& k);
    int correct_run(BlockRef b, int k, int r);
    void correct(BlockRef b, int k);
    void refine_rest(BlockRef b, int k);

    Input& in_;
    Bits bits_;
    std::array<Huffman, 4> dc_{}, ac_{};
    int restart_ = 0, ss_ = 0, se_ = 0, ah_ = 0, al_ = 0;
    long eobrun_ = 0;
    int restarts_left_ = 0, next_restart_ = 0;
    int scans_ = 0;
    bool framed_ = false, seen_scan_ = false;
    std::uint64_t scratch_mask_ = 0;
};

// The high byte comes first. Two separate initialisers fix the order of the reads, which operands
// of one expression would not.
int read16(Input& in) {
    int a = in.byte(), b = in.byte();
    return a < 0 || b < 0 ? -1 : a << 8 | b;
}

// The frame header (T.81 B.2.2): the picture's size and its components'
// sampling factors.
bool Decoder::frame(long length) {
    if (length < 8 || in_.byte() != 8)
        return false;
    height = read16(in_);
    width = read16(in_);
    int n = in_.byte();
    if (height <= 0 || width <= 0 || (n != 1 && n != 3) || length != 8 + 3 * n)
        return false;
    comps.resize(std::size_t(n));
    for (Component& c : comps) {
        c.id = in_.byte();
        int hv = in_.byte();
        c.quant = in_.byte();
        c.h = hv >> 4;
        c.v = hv & 15;
        // A failed read of the sampling byte leaves -1, whose upper half is again -1, so the range
        // test refuses it too.
        if (c.id < 0 || c.quant < 0 || c.quant > 3 || c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
            return false;
        max_h = std::max(max_h, c.h);
        max_v = std::max(max_v, c.v);
        c.bits.fill(-1);
    }
    return true;
}

// The kept pixels: the region and its margin, widened to whole units of the
// largest blocks (the cut's edges fall on them); each component's blocks
// and the kept ones among them. False for the whole picture (nothing to
// leave out) and past the working budget.
bool Decoder::keep_region(int x, int y, int w, int h) {
    if (x == 0 && y == 0 && w == width && h == height)
        return false;
    int uw = 8 * max_h, uh = 8 * max_v;
    x0 = std::max(0, x - EDGE_MARGIN) / uw * uw;
    y0 = std::max(0, y - EDGE_MARGIN) / uh * uh;
    x1 = std::min(width, (x + w + EDGE_MARGIN + uw - 1) / uw * uw);
    y1 = std::min(height, (y + h + EDGE_MARGIN + uh - 1) / uh * uh);
    long long bytes = 0;
    for (Component& c : comps) {
        c.blocks_w = (width * c.h + uw - 1) / uw;
        c.blocks_h = (height * c.v + uh - 1) / uh;
        c.kx0 = x0 * c.h / uw;
        c.ky0 = y0 * c.v / uh;
        c.kw = ((x1 - x0) * c.h + uw - 1) / uw;
        c.kh = ((y1 - y0) * c.v + uh - 1) / uh;
        bytes += (long long)c.blocks_w * c.blocks_h * 8 + (long long)c.kw * c.kh * 128;
    }
    if (bytes > IMAGE_WORK_MAX)
        return false;
    for (Component& c : comps) {
        c.nonzero.assign(std::size_t(c.blocks_w) * std::size_t(c.blocks_h), 0);
        c.kept.assign(std::size_t(c.kw) * std::size_t(c.kh) * 64, 0);
    }
    return true;
}

// The Huffman tables of a segment (T.81 B.2.4.2).
bool Decoder::tables(long length) {
    length -= 2;
    while (length > 0) {
        int tc = in_.byte();
        std::array<unsigned char, 16> counts{};
        int total = 0;
        for (unsigned char& k : counts) {
            int v = in_.byte();
            if (v < 0)
                return false;
            k = static_cast<unsigned char>(v);
            total += v;
        }
        length -= 17 + total;
        // This has to come before the values are read: the limit of 256 keeps them inside the
        // array.
        if (tc < 0 || (tc >> 4) > 1 || (tc & 15) > 3 || total > 256 || length < 0)
            return false;
        std::array<unsigned char, 256> values{};
        for (int i = 0; i < total; ++i) {
            int v = in_.byte();
            if (v < 0)
                return false;
            values[std::size_t(i)] = static_cast<unsigned char>(v);
        }
        Huffman& t = (tc >> 4) ? ac_[std::size_t(tc & 15)] : dc_[std::size_t(tc & 15)];
        if (!build_huffman(t, counts.data(), values.data(), total))
            return false;
    }
    return length == 0;
}

BlockRef Decoder::ref(Component& c, int bx, int by) {
    if (bx >= c.blocks_w || by >= c.blocks_h) // padding of an interleaved scan
        return {nullptr, nullptr};
    BlockRef b;
    b.mask = &c.nonzero[std::size_t(by) * std::size_t(c.blocks_w) + std::size_t(bx)];
    // The window is stored as a grid of its own. With kx0 = 10, ky0 = 4 and kw = 6, block (13, 5)
    // becomes (3, 1), which is block 9 and starts at coefficient 576.
    int kx = bx - c.kx0, ky = by - c.ky0;
    if (kx >= 0 && ky >= 0 && kx < c.kw && ky < c.kh)
        b.coef = &c.kept[(std::size_t(ky) * std::size_t(c.kw) + std::size_t(kx)) * 64];
    return b;
}

// The first scan of the DC coefficients (T.81 G.1.2.1): a difference from
// the previous block's, coded as in the sequential mode, shifted by Al.
bool Decoder::dc_first(Component& c, BlockRef b) {
    int s = bits_.decode(dc_[std::size_t(c.dc_table)]);
    c.last_dc += bits_.receive_extend(s);
    if (c.last_dc > 32767 || c.last_dc < -32768)
        return false;
    if (b.coef)
        b.coef[0] = std::int16_t(unsigned(c.last_dc) << al_);
    return !bits_.failed;
}

// A refinement scan of the DC coefficients (T.81 G.1.2.1): one bit, bit Al,
// of each block's DC, uncoded.
bool Decoder::dc_refine(Component&, BlockRef b) {
    if (bits_.get(1) && b.coef)
        b.coef[0] = std::int16_t(b.coef[0] | (1 << al_));
    return !bits_.failed;
}

// The first scan of a band of AC coefficients (T.81 G.1.2.2): runs of zeros
// and values as in the sequential mode, shifted by Al, and end-of-band runs
// that cover the band of this and the next EOBRUN blocks.
bool Decoder::ac_first(Component& c, BlockRef b) {
    if (!b.mask)
        b.mask = &(scratch_mask_ = 0);
    if (eobrun_ > 0) {
        --eobrun_;
        return true;
    }
    const Huffman& t = ac_[std::size_t(c.ac_table)];
    for (int k = ss_; k <= se_; ++k) {
        int rs = bits_.decode(t), r = rs >> 4, s = rs & 15;
        if (s) {
            k += r;
            if (k > se_)
                return false;
            b.set(k, int(unsigned(bits_.receive_extend(s)) << al_));
        } else if (r == 15) {
            k += 15;
        } else {
            eobrun_ = (1L << r) + long(bits_.get(r)) - 1;
            break;
        }
    }
    return !bits_.failed;
}

// A correction bit for a coefficient already non-zero: adds bit Al to its
// magnitude.
void Decoder::correct(BlockRef b, int k) {
    if (bits_.get(1) && b.coef) {
        int p1 = 1 << al_;
        std::int16_t& v = b.coef[NATURAL[std::size_t(k)]];
        if ((v & p1) == 0)
            v = std::int16_t(v >= 0 ? v + p1 : v - p1);
    }
}

// From k, passes r coefficients that are still zero, correcting the
// non-zero ones on the way; the position of the next zero one (past the
// band when the band ends first).
int Decoder::correct_run(BlockRef b, int k, int r) {
    do {
        if (b.nonzero(k))
            correct(b, k);
        else if (--r < 0)
            break;
        ++k;
    } while (k <= se_);
    return k;
}

// The coded part of a refinement scan's block: new coefficients of the size
// 1 << Al each after its run of zeros, until the band or an end-of-band run
// starts; k is where the coded part ends.
bool Decoder::refine_coded(const Huffman& t, BlockRef b, int& k) {
    const int p1 = 1 << al_, m1 = -p1;
    for (; k <= se_; ++k) {
        int rs = bits_.decode(t), r = rs >> 4, s = rs & 15;
        if (s) {
            if (s != 1)
                return false;
            s = bits_.get(1) ? p1 : m1;
        } else if (r != 15) {
            eobrun_ = (1L << r) + long(bits_.get(r));
            break;
        }
        k = correct_run(b, k, r);
        if (s) {
            if (k > se_)
                return false;
            b.set(k, s);
        }
    }
    return true;
}

// The rest of the band in an end-of-band run: a correction bit for each
// coefficient already non-zero; a block that is not kept passes them over.
void Decoder::refine_rest(BlockRef b, int k) {
    if (b.coef) {
        for (; k <= se_; ++k)
            if (b.nonzero(k))
                correct(b, k);
        return;
    }
    if (k > se_)
        return;
    std::uint64_t band = (se_ == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (se_ + 1)) - 1) &
                         ~((std::uint64_t(1) << k) - 1);
    for (int n = std::popcount(*b.mask & band); n > 0; n -= 16) {
        int m = std::min(n, 16);
        bits_.peek(m);
        bits_.drop(m);
    }
}

// A refinement scan of a band of AC coefficients (T.81 G.1.2.3): a
// correction bit for every coefficient already non-zero, and new
// coefficients of the size 1 << Al.
bool Decoder::ac_refine(Component& c, BlockRef b) {
    if (!b.mask)
        b.mask = &(scratch_mask_ = 0);
    int k = ss_;
    if (eobrun_ == 0 && !refine_coded(ac_[std::size_t(c.ac_table)], b, k))
        return false;
    if (eobrun_ > 0) {
        refine_rest(b, k);
        --eobrun_;
    }
    return !bits_.failed;
}

// The scan header (T.81 B.2.3): its components with their tables, the band
// (Ss, Se) and the bit positions (Ah, Al), within what the progressive mode
// allows.
bool Decoder::scan_header(long length, std::vector<Component*>& in_scan) {
    int n = in_.byte();
    if (n < 1 || n > int(comps.size()) || length != 6 + 2 * n)
        return false;
    for (int i = 0; i < n; ++i) {
        int id = in_.byte(), tables = in_.byte();
        auto it = std::find_if(comps.begin(), comps.end(),
                               [&](const Component& c) { return c.id == id; });
        if (it == comps.end() || tables < 0 || (tables >> 4) > 3 || (tables & 15) > 3)
            return false;
        it->dc_table = tables >> 4;
        it->ac_table = tables & 15;
        in_scan.push_back(&*it);
    }
    ss_ = in_.byte();
    se_ = in_.byte();
    int a = in_.byte();
    ah_ = a >> 4;
    al_ = a & 15;
    if (ss_ < 0 || se_ < 0 || a < 0 || se_ > 63 || ss_ > se_ || al_ > 13)
        return false;
    return !((ss_ == 0 && se_ != 0) || (ss_ > 0 && n != 1) || (ah_ != 0 && al_ != ah_ - 1));
}

// Whether the scan follows the components' progression so far (T.81
// G.1.1.1): DC first, each band's bits from the top down one at a time,
// with the tables its coding needs.
bool Decoder::progression_allows(const std::vector<Component*>& in_scan) {
    for (Component* c : in_scan) {
        if (ss_ > 0 && c->bits[0] < 0)
            return false; // AC before DC
        for (int k = ss_; k <= se_; ++k) {
            if (c->bits[std::size_t(k)] != (ah_ == 0 ? -1 : ah_))
                return false; // a progression the standard does not allow
            c->bits[std::size_t(k)] = al_;
        }
        if (ss_ == 0 && ah_ == 0 && !dc_[std::size_t(c->dc_table)].defined)
            return false;
        if (ss_ > 0 && !ac_[std::size_t(c->ac_table)].defined)
            return false;
        c->last_dc = 0;
    }
    return true;
}

// Before each unit (T.81 E.1.4): at the end of a restart interval the bits
// start afresh after the next restart marker, with the predictions and the
// end-of-band run reset.
bool Decoder::unit_start(const std::vector<Component*>& in_scan) {
    if (!restart_)
        return true;
    if (restarts_left_ == 0) {
        bits_.reset();
        if (bits_.next_marker() != 0xd0 + next_restart_)
            return false;
        next_restart_ = (next_restart_ + 1) & 7;
        restarts_left_ = restart_;
        eobrun_ = 0;
        for (Component* c : in_scan)
            c->last_dc = 0;
    }
    --restarts_left_;
    return true;
}

// Every block of the scan through Routine, in the order of the data (T.81
// A.2): a component alone has its blocks in order, each its own unit; an
// interleaved scan has units of each component's h x v blocks.
template <bool (Decoder::*Routine)(Component&, BlockRef)>
bool Decoder::scan_blocks(const std::vector<Component*>& in_scan) {
    if (in_scan.size() == 1) {
        Component& c = *in_scan[0];
        for (int by = 0; by < c.blocks_h; ++by)
            for (int bx = 0; bx < c.blocks_w; ++bx)
                if (!unit_start(in_scan) || !(this->*Routine)(c, ref(c, bx, by)))
                    return false;
        return true;
    }
    int units_w = (width + 8 * max_h - 1) / (8 * max_h);
    int units_h = (height + 8 * max_v - 1) / (8 * max_v);
    for (int uy = 0; uy < units_h; ++uy)
        for (int ux = 0; ux < units_w; ++ux) {
            if (!unit_start(in_scan))
                return false;
            for (Component* c : in_scan)
                for (int v = 0; v < c->v; ++v)
                    for (int h = 0; h < c->h; ++h)
                        if (!(this->*Routine)(*c, ref(*c, ux * c->h + h, uy * c->v + v)))
                            return false;
        }
    return true;
}

bool Decoder::scan(long length) {
    if (++scans_ > JPEG_SCANS_MAX)
        return false; // each scan passes over the whole picture again
    std::vector<Component*> in_scan;
    if (!scan_header(length, in_scan) || !progression_allows(in_scan))
        return false;
    seen_scan_ = true;
    eobrun_ = 0;
    bits_.reset();
    restarts_left_ = restart_;
    next_restart_ = 0;
    bool done = false;
    if (ss_ == 0)
        done = ah_ == 0 ? scan_blocks<&Decoder::dc_first>(in_scan)
                        : scan_blocks<&Decoder::dc_refine>(in_scan);
    else
        done = ah_ == 0 ? scan_blocks<&Decoder::ac_first>(in_scan)
                        : scan_blocks<&Decoder::ac_refine>(in_scan);
    if (!done)
        return false;
    bits_.reset();
    return true;
}

// The next marker: after a scan the one that ended its data, before the
// first the next in the file; -1 at the file's end or where none is.
int Decoder::next_marker() {
    if (seen_scan_)
        return bits_.next_marker();
    if (in_.byte() != 0xff)
        return -1;
    int marker = 0;
    do
        marker = in_.byte();
    while (marker == 0xff);
    return marker;
}

// One marker segment of `length` bytes after its marker.
bool Decoder::segment(int marker, long length, int x, int y, int w, int h) {
    switch (marker) {
    case 0xc2: // the progressive frame with Huffman coding
        if (framed_ || !frame(length))
            return false;
        framed_ = true;
        return keep_region(x, y, w, h);
    case 0xc4:
        return tables(length);
    case 0xda:
        return framed_ && scan(length);
    case 0xdd: // the restart interval (T.81 B.2.4.4)
        if (length != 4)
            return false;
        restart_ = read16(in_);
        return true;
    default:
        break;
    }
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc8 && marker != 0xcc)
        return false; // another kind of frame: not this decoder's
    // Application data and comments are passed over; so are the
    // quantization tables before the first scan (the library reads them
    // again), new ones between scans are off this path.
    bool passed =
        (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe || (marker == 0xdb && !seen_scan_);
    return passed && in_.skip(length - 2);
}

// Whether every coefficient of every component is complete: an incomplete
// one the library smooths, which the cut would not.
bool Decoder::complete() const {
    if (!framed_ || !seen_scan_)
        return false;
    for (const Component& c : comps)
        for (int b : c.bits)
            if (b != 0)
                return false;
    return true;
}

bool Decoder::run(int x, int y, int w, int h) {
    if (in_.byte() != 0xff || in_.byte() != 0xd8)
        return false;
    for (;;) {
        int marker = next_marker();
        if (marker < 0 || (marker >= 0xd0 && marker <= 0xd7))
            return false;
        if (marker == 0xd9)
            return complete();
        long length = read16(in_);
        if (length < 2 || !segment(marker, length, x, y, w, h))
            return false;
    }
}

// A destination of the encoder that writes into a vector of its own, grown
// as the encoder fills it.
struct VectorDestination {
    jpeg_destination_mgr base{};
    std::vector<unsigned char> bytes;
};

void destination_start(j_compress_ptr c) {
    auto* d = reinterpret_cast<VectorDestination*>(c->dest);
    d->bytes.resize(4096);
    d->base.next_output_byte = d->bytes.data();
    d->base.free_in_buffer = d->bytes.size();
}

boolean destination_full(j_compress_ptr c) {
    auto* d = reinterpret_cast<VectorDestination*>(c->dest);
    std::size_t used = d->bytes.size();
    d->bytes.resize(used * 2);
    d->base.next_output_byte = d->bytes.data() + used;
    d->base.free_in_buffer = d->bytes.size() - used;
    return TRUE;
}

void destination_end(j_compress_ptr c) {
    auto* d = reinterpret_cast<VectorDestination*>(c->dest);
    d->bytes.resize(d->bytes.size() - d->base.free_in_buffer);
}

void destination_set(jpeg_compress_struct& c, VectorDestination& d) {
    d.base.init_destination = destination_start;
    d.base.empty_output_buffer = destination_full;
    d.base.term_destination = destination_end;
    c.dest = &d.base;
}

// The libjpeg objects of the re-encoding, outside the frame that the error
// handler jumps back to.
struct Encode {
    jpeg_decompress_struct src{};
    jpeg_compress_struct dst{};
    JpegErrors err{};
    File file;
    VectorDestination out;
    bool src_created = false, dst_created = false;
    ~Encode() {
        if (dst_created)
            jpeg_destroy_compress(&dst);
        if (src_created)
            jpeg_destroy_decompress(&src);
    }
};

// Whether baseline's standard tables can code every kept coefficient: AC
// sizes go to 10 bits and DC differences to 11. A DC within [-1024, 1023]
// keeps every difference (padding blocks are zero) within 11 bits; an 8-bit
// picture's DC is always there, only a crafted file leaves it.
// Eight coefficients at a time (the compiler's vector types: one SIMD
// instruction a step where the processor has them), since every kept block
// of the picture passes here before the cut is written.
using Lanes = std::int16_t __attribute__((vector_size(16)));

bool baseline_codes(const Decoder& d) {
    const Lanes low = {-1024, -1024, -1024, -1024, -1024, -1024, -1024, -1024};
    const Lanes high = {1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023};
    const Lanes ac = {0, -1, -1, -1, -1, -1, -1, -1}; // the first lane of a block is its DC
    Lanes refused = {};
    for (const Component& c : d.comps)
        for (std::size_t b = 0; b < c.kept.size(); b += 64)
            for (int k = 0; k < 64; k += 8) {
                Lanes v;
                std::memcpy(&v, &c.kept[b + std::size_t(k)], sizeof v);
                // Outside DC's range; and -1024, which DC takes and AC does not.
                refused |= (v < low) | (v > high) | ((v == low) & (k == 0 ? ac : ~Lanes{}));
            }
    for (int lane = 0; lane < 8; ++lane)
        if (refused[lane] != 0)
            return false;
    return true;
}

bool encode_into(Encode& e, Decoder& d, ProgressiveCut& cut) {
    if (!baseline_codes(d))
        return false; // the library decodes the file itself

    jpeg_stdio_src(&e.src, e.file.get());
    if (jpeg_read_header(&e.src, TRUE) != JPEG_HEADER_OK || !e.src.progressive_mode ||
        e.src.arith_code || int(e.src.image_width) != d.width ||
        int(e.src.image_height) != d.height || e.src.num_components != int(d.comps.size()))
        return false;
    if (!jpeg_colour_handled(e.src.jpeg_color_space))
        return false;
    jpeg_copy_critical_parameters(&e.src, &e.dst);
    e.dst.image_width = JDIMENSION(d.x1 - d.x0);
    e.dst.image_height = JDIMENSION(d.y1 - d.y0);
    std::vector<jvirt_barray_ptr> arrays(d.comps.size());
    for (std::size_t i = 0; i < d.comps.size(); ++i) {
        const Component& c = d.comps[i];
        arrays[i] = e.dst.mem->request_virt_barray(
            reinterpret_cast<j_common_ptr>(&e.dst), JPOOL_IMAGE, TRUE,
            JDIMENSION((c.kw + c.h - 1) / c.h * c.h), JDIMENSION((c.kh + c.v - 1) / c.v * c.v),
            JDIMENSION(c.v));
    }
    destination_set(e.dst, e.out);
    jpeg_write_coefficients(&e.dst, arrays.data());
    for (std::size_t i = 0; i < d.comps.size(); ++i) {
        const Component& c = d.comps[i];
        for (int row = 0; row < c.kh; row += c.v) {
            JBLOCKARRAY rows =
                e.dst.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&e.dst), arrays[i],
                                              JDIMENSION(row), JDIMENSION(c.v), TRUE);
            for (int r = 0; r < c.v && row + r < c.kh; ++r)
                for (int bx = 0; bx < c.kw; ++bx) {
                    const std::int16_t* from =
                        &c.kept[(std::size_t(row + r) * std::size_t(c.kw) + std::size_t(bx)) * 64];
                    std::copy(from, from + 64, rows[r][bx]);
                }
        }
    }
    jpeg_finish_compress(&e.dst);
    cut.jpeg = std::move(e.out.bytes);
    cut.x -= d.x0;
    cut.y -= d.y0;
    return true;
}

} // namespace

bool progressive_cut(const std::string& path, int x, int y, int w, int h, ProgressiveCut& cut) {
    File file = jpeg_file_open(path);
    if (!file || x < 0 || y < 0 || w <= 0 || h <= 0)
        return false;
    Input in(file.get());
    Decoder d(in);
    if (!d.run(x, y, w, h) || x + w > d.width || y + h > d.height)
        return false;
    Encode e;
    e.file = jpeg_file_open(path);
    if (!e.file)
        return false;
    e.src.err = e.dst.err = jpeg_errors_init(e.err);
    if (setjmp(e.err.escape))
        return false;
    jpeg_create_decompress(&e.src);
    e.src_created = true;
    jpeg_create_compress(&e.dst);
    e.dst_created = true;
    cut.x = x;
    cut.y = y;
    return encode_into(e, d, cut);
}
