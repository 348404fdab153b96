// Small BMP files in every form the bitmap takes, built from a picture written as text: one letter
// per pixel, top row first (R red, G green, B blue, Y yellow, C cyan, M magenta, W white, K black,
// '.' a pixel a run-length stream leaves undrawn). The drawing and the Qt tests share them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace dibforms {

using Picture = std::vector<std::string>;

// A distinct colour in each corner, runs of one colour and stretches of different ones.
inline const Picture kPicture = {
    "RKCWG",
    "WWWKK",
    "BWWMY",
};
// The same for one bit per pixel: two colours, no two corners alike that a flip would swap.
inline const Picture kTwoColours = {
    "KWWWW",
    "WKWKW",
    "WWKWW",
};
// Gaps that a run-length stream skips: a delta along a row, a delta up and right, an end of line
// before the row's end and an end of bitmap before the last pixel.
inline const Picture kWithGaps = {
    "RK.W.",
    "..K..",
    "....K",
    ".WW..",
};

// 0xRRGGBB.
inline std::uint32_t Colour(char letter)
{
    switch (letter) {
    case 'R': return 0xFF0000;
    case 'G': return 0x00FF00;
    case 'B': return 0x0000FF;
    case 'Y': return 0xFFFF00;
    case 'C': return 0x00FFFF;
    case 'M': return 0xFF00FF;
    case 'W': return 0xFFFFFF;
    case 'K': return 0x000000;
    default: throw std::invalid_argument(std::string("no colour for ") + letter);
    }
}

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

struct DibForm {
    const char* name;
    int bitCount = 8;
    std::uint32_t compression = kRgb;
    std::uint32_t headerSize = 40; // 12: BITMAPCOREHEADER
    bool topDown = false;
    Picture picture = kPicture;
};

inline const std::vector<DibForm> kForms = {
    {"1 bit", 1, kRgb, 40, false, kTwoColours},
    {"4 bit", 4},
    {"8 bit", 8},
    {"16 bit 5-5-5", 16},
    {"16 bit bit fields 5-6-5", 16, kBitfields},
    {"24 bit", 24},
    {"32 bit, fourth byte 0", 32},
    {"32 bit bit fields in R, G, B order", 32, kBitfields},
    {"RLE8", 8, kRle8},
    {"RLE4", 4, kRle4},
    {"RLE8 with gaps", 8, kRle8, 40, false, kWithGaps},
    {"RLE4 with gaps", 4, kRle4, 40, false, kWithGaps},
    {"core header, 1 bit", 1, kRgb, 12, false, kTwoColours},
    {"core header, 4 bit", 4, kRgb, 12},
    {"core header, 8 bit", 8, kRgb, 12},
    {"core header, 24 bit", 24, kRgb, 12},
    {"56-byte header, 32 bit bit fields with alpha mask", 32, kBitfields, 56},
    {"V4 header, 16 bit bit fields", 16, kBitfields, 108},
    {"V4 header, RLE8", 8, kRle8, 108},
    {"V5 header, 8 bit", 8, kRgb, 124},
    {"V5 header, 24 bit", 24, kRgb, 124},
    {"top-down 24 bit", 24, kRgb, 40, true},
    {"top-down 8 bit", 8, kRgb, 40, true},
    {"top-down V5 header, 32 bit bit fields", 32, kBitfields, 124, true},
};

inline bool IsRle(const DibForm& f) { return f.compression == kRle8 || f.compression == kRle4; }

// The colours of an indexed form, in the order the picture first uses them.
inline std::string Letters(const Picture& picture)
{
    std::string letters;
    for (const std::string& row : picture)
        for (char c : row)
            if (c != '.' && letters.find(c) == std::string::npos) letters += c;
    return letters;
}

// Entries of the colour table the file holds: the stated count, or all of them after a core header.
inline int TableEntries(const DibForm& f)
{
    if (f.bitCount > 8) return 0;
    return f.headerSize == 12 ? 1 << f.bitCount : static_cast<int>(Letters(f.picture).size());
}

class ByteWriter {
public:
    void U8(unsigned v) { m_bytes += static_cast<char>(v & 0xFF); }
    void U16(std::uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void Bytes(const std::string& b) { m_bytes += b; }
    void PadTo(std::size_t size) { m_bytes.resize(std::max(m_bytes.size(), size), '\0'); }
    std::string& Text() { return m_bytes; }

private:
    std::string m_bytes;
};

struct Masks {
    std::uint32_t red, green, blue;
};

inline Masks MasksOf(const DibForm& f)
{
    if (f.bitCount == 16) return {0xF800, 0x07E0, 0x001F};
    return {0x000000FF, 0x0000FF00, 0x00FF0000}; // red in the first byte: not BGRX
}

inline std::uint32_t Pack(std::uint32_t rgb, const Masks& m)
{
    const auto channel = [](std::uint32_t value, std::uint32_t mask) {
        const int shift = std::countr_zero(mask);
        const std::uint32_t max = mask >> shift;
        return ((value * max + 127) / 255) << shift;
    };
    return channel(rgb >> 16 & 0xFF, m.red) | channel(rgb >> 8 & 0xFF, m.green) | channel(rgb & 0xFF, m.blue);
}

// The run-length stream of an indexed picture: runs of one colour encoded, stretches of three or
// more different colours in absolute mode (padded to 16 bits), gaps by delta, end of line and end
// of bitmap.
inline std::string EncodeRle(const Picture& picture, bool four)
{
    const std::string letters = Letters(picture);
    const int w = static_cast<int>(picture[0].size());
    const int h = static_cast<int>(picture.size());
    const auto row = [&](int y) -> const std::string& { return picture[static_cast<std::size_t>(h - 1 - y)]; };
    const auto index = [&](char c) { return static_cast<unsigned>(letters.find(c)); };
    ByteWriter out;
    int x = 0;
    int y = 0;
    for (;;) {
        // The next pixel to draw, in stream order.
        int tx = x;
        int ty = y;
        while (ty < h && (tx >= w || row(ty)[static_cast<std::size_t>(tx)] == '.')) {
            if (tx >= w) {
                tx = 0;
                ++ty;
            } else {
                ++tx;
            }
        }
        if (ty >= h) break;
        if (ty > y && tx < x) { // end of line
            out.U8(0);
            out.U8(0);
            x = 0;
            ++y;
        }
        if (tx != x || ty != y) { // delta
            out.U8(0);
            out.U8(2);
            out.U8(static_cast<unsigned>(tx - x));
            out.U8(static_cast<unsigned>(ty - y));
            x = tx;
            y = ty;
        }
        const std::string& r = row(y);
        int end = x;
        while (end < w && r[static_cast<std::size_t>(end)] != '.') ++end;
        while (x < end) {
            const auto at = [&](int i) { return r[static_cast<std::size_t>(i)]; };
            int run = 1;
            while (x + run < end && at(x + run) == at(x)) ++run;
            if (run >= 2) {
                out.U8(static_cast<unsigned>(run));
                out.U8(four ? index(at(x)) * 17 : index(at(x)));
                x += run;
                continue;
            }
            int literal = 1;
            while (x + literal < end && !(x + literal + 1 < end && at(x + literal) == at(x + literal + 1))) ++literal;
            if (literal >= 3) {
                std::string data;
                for (int k = 0; k < literal; ++k) {
                    if (!four) {
                        data += static_cast<char>(index(at(x + k)));
                    } else if (k % 2 == 0) {
                        data += static_cast<char>(index(at(x + k)) << 4);
                    } else {
                        data.back() = static_cast<char>(data.back() | index(at(x + k)));
                    }
                }
                if (data.size() % 2 != 0) data += '\0';
                out.U8(0);
                out.U8(static_cast<unsigned>(literal));
                out.Bytes(data);
            } else {
                for (int k = 0; k < literal; ++k) {
                    out.U8(1);
                    out.U8(four ? index(at(x + k)) * 17 : index(at(x + k)));
                }
            }
            x += literal;
        }
    }
    out.U8(0); // end of bitmap
    out.U8(1);
    return out.Text();
}

// The pixel rows of an uncompressed form, in file order, each padded to four bytes.
inline std::string EncodeRows(const DibForm& f)
{
    const Picture& p = f.picture;
    const std::string letters = Letters(p);
    const int h = static_cast<int>(p.size());
    const Masks masks = MasksOf(f);
    ByteWriter out;
    for (int i = 0; i < h; ++i) {
        const std::string& r = p[static_cast<std::size_t>(f.topDown ? i : h - 1 - i)];
        const std::size_t start = out.Text().size();
        unsigned acc = 0;
        int filled = 0; // bits in acc
        for (char c : r) {
            const std::uint32_t rgb = Colour(c);
            switch (f.bitCount) {
            case 1:
            case 4:
            case 8:
                acc = (acc << f.bitCount) | static_cast<unsigned>(letters.find(c));
                filled += f.bitCount;
                if (filled == 8) {
                    out.U8(acc);
                    acc = 0;
                    filled = 0;
                }
                break;
            case 16:
                if (f.compression == kBitfields)
                    out.U16(Pack(rgb, masks));
                else
                    out.U16((rgb >> 19 & 0x1F) << 10 | (rgb >> 11 & 0x1F) << 5 | (rgb >> 3 & 0x1F));
                break;
            case 24:
                out.U8(rgb);
                out.U8(rgb >> 8);
                out.U8(rgb >> 16);
                break;
            default:
                out.U32(f.compression == kBitfields ? Pack(rgb, masks) : rgb); // fourth byte 0
                break;
            }
        }
        if (filled > 0) out.U8(acc << (8 - filled));
        out.PadTo(start + (r.size() * static_cast<std::size_t>(f.bitCount) + 31) / 32 * 4);
    }
    return out.Text();
}

// The whole BMP file of a form.
inline std::string MakeDibFile(const DibForm& f)
{
    const Picture& p = f.picture;
    const std::string letters = Letters(p);
    const auto width = static_cast<std::uint32_t>(p[0].size());
    const auto height = static_cast<std::uint32_t>(p.size());
    const std::string bits = IsRle(f) ? EncodeRle(p, f.compression == kRle4) : EncodeRows(f);

    ByteWriter info;
    if (f.headerSize == 12) {
        info.U32(12);
        info.U16(width);
        info.U16(height);
        info.U16(1);
        info.U16(static_cast<std::uint32_t>(f.bitCount));
        for (int i = 0; i < TableEntries(f); ++i) { // RGBTRIPLE: blue, green, red
            const std::uint32_t rgb = static_cast<std::size_t>(i) < letters.size() ? Colour(letters[i]) : 0;
            info.U8(rgb);
            info.U8(rgb >> 8);
            info.U8(rgb >> 16);
        }
    } else {
        const Masks masks = MasksOf(f);
        const bool bitfields = f.compression == kBitfields;
        info.U32(f.headerSize);
        info.U32(width);
        info.U32(f.topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
        info.U16(1);
        info.U16(static_cast<std::uint32_t>(f.bitCount));
        info.U32(f.compression);
        info.U32(static_cast<std::uint32_t>(bits.size()));
        info.U32(3780); // 96 dpi
        info.U32(3780);
        info.U32(static_cast<std::uint32_t>(TableEntries(f)));
        info.U32(0);
        if (bitfields && f.headerSize > 40) {
            info.U32(masks.red);
            info.U32(masks.green);
            info.U32(masks.blue);
            info.U32(f.bitCount == 32 ? 0xFF000000 : 0); // alpha: never drawn
        }
        info.PadTo(f.headerSize);
        if (bitfields && f.headerSize == 40) {
            info.U32(masks.red);
            info.U32(masks.green);
            info.U32(masks.blue);
        }
        for (char c : letters.substr(0, static_cast<std::size_t>(TableEntries(f)))) // RGBQUAD
            info.U32(Colour(c));
    }

    ByteWriter file;
    file.U8('B');
    file.U8('M');
    file.U32(static_cast<std::uint32_t>(14 + info.Text().size() + bits.size()));
    file.U32(0);
    file.U32(static_cast<std::uint32_t>(14 + info.Text().size()));
    return file.Text() + info.Text() + bits;
}

} // namespace dibforms
