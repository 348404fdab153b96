// Decoding of device-independent bitmaps for the device contexts that draw them. Every size in
// the header, every count and every run is checked against the buffers before a byte is read:
// the bitmaps come from files (the company logo) that may be damaged or hostile.
#include "platform/gdi/Gdi.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
// Bounds on what we agree to decode: far beyond any logo, small enough that the decoded pixels
// (4 bytes each) stay a sane allocation.
constexpr std::int64_t kMaxSide = 32768;
constexpr std::int64_t kMaxPixels = std::int64_t{64} * 1024 * 1024;

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t ReadI32(const std::uint8_t* p)
{
    const std::uint32_t u = ReadU32(p);
    std::int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// One colour channel given by a bit mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0; // mask >> shift

    // False for a mask whose bits are not one contiguous run; such a bitmap is not decoded.
    bool Set(std::uint32_t m)
    {
        mask = m;
        if (m == 0) return true;
        shift = std::countr_zero(m);
        max = m >> shift;
        return (max & (max + 1)) == 0;
    }
    std::uint32_t Get(std::uint32_t v) const
    {
        if (max == 0) return 0;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

constexpr std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Everything the pixel loops need, read and checked from the info bytes.
struct Format {
    DibHeader header;
    Channel red, green, blue;
    const std::uint8_t* table = nullptr; // colour table of the indexed formats
    std::uint32_t colors = 0;            // its entries
    std::size_t entrySize = 4;           // RGBQUAD; RGBTRIPLE after a core header
};

bool ReadFormat(const DibView& dib, Format& f)
{
    if (dib.info == nullptr || dib.infoSize < 4) return false;
    const std::uint8_t* info = dib.info;
    const std::uint32_t headerSize = ReadU32(info);
    DibHeader& h = f.header;
    h.headerSize = headerSize;

    std::int64_t width = 0;
    std::int64_t rawHeight = 0;
    std::uint16_t planes = 0;
    std::uint32_t colorsUsed = 0;
    std::size_t tableOffset = 0;
    if (headerSize == kCoreHeaderSize) {
        if (dib.infoSize < kCoreHeaderSize) return false;
        width = ReadU16(info + 4);
        rawHeight = ReadU16(info + 6);
        planes = ReadU16(info + 8);
        h.bitCount = ReadU16(info + 10);
        h.compression = BI_RGB;
        if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24) return false;
        tableOffset = kCoreHeaderSize;
        f.entrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize || headerSize > dib.infoSize) return false;
        width = ReadI32(info + 4);
        rawHeight = ReadI32(info + 8);
        planes = ReadU16(info + 12);
        h.bitCount = ReadU16(info + 14);
        h.compression = ReadU32(info + 16);
        colorsUsed = ReadU32(info + 32);
        tableOffset = headerSize;
        const int bits = h.bitCount;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
        switch (h.compression) {
        case BI_RGB: break;
        case BI_RLE8:
            if (bits != 8) return false;
            break;
        case BI_RLE4:
            if (bits != 4) return false;
            break;
        case BI_BITFIELDS:
            if (bits != 16 && bits != 32) return false;
            break;
        default: return false;
        }
    }
    if (planes != 1) return false;

    h.topDown = rawHeight < 0;
    const std::int64_t height = h.topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return false;
    // A run-length stream has no top-down form.
    if (h.topDown && (h.compression == BI_RLE8 || h.compression == BI_RLE4)) return false;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);

    if (h.compression == BI_BITFIELDS) {
        // The masks follow a 40-byte header; larger headers hold them inside.
        if (headerSize == kInfoHeaderSize) {
            if (dib.infoSize < kInfoHeaderSize + 12) return false;
            tableOffset += 12;
        } else if (headerSize < kInfoHeaderSize + 12) {
            return false;
        }
        if (!f.red.Set(ReadU32(info + 40)) || !f.green.Set(ReadU32(info + 44)) || !f.blue.Set(ReadU32(info + 48)))
            return false;
    } else if (h.bitCount == 16) {
        f.red.Set(0x7C00);
        f.green.Set(0x03E0);
        f.blue.Set(0x001F);
    }

    if (h.bitCount <= 8) {
        const std::uint32_t maxColors = 1u << h.bitCount;
        f.colors = colorsUsed == 0 ? maxColors : colorsUsed;
        if (f.colors > maxColors) return false;
        if (dib.infoSize - tableOffset < std::size_t{f.colors} * f.entrySize) return false;
        f.table = info + tableOffset;
    }
    return true;
}

// Bytes of one uncompressed row, padded to four bytes.
std::size_t Stride(const DibHeader& h)
{
    return (static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.bitCount) + 31) / 32 * 4;
}

bool HasEnoughBits(const DibView& dib, const DibHeader& h)
{
    if (dib.bits == nullptr) return false;
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) return true; // the walk bounds itself
    return Stride(h) * static_cast<std::size_t>(h.height) <= dib.bitsSize;
}

// Walks a BI_RLE8 or BI_RLE4 stream and hands every pixel it sets to `put` (x, row counted from
// the bottom, colour index). A pixel is set at most once: the position only moves forward. False
// when a run or a delta would leave its row or the bitmap, or when the data ends before the
// end-of-bitmap mark; the bitmap is then refused whole rather than drawn in part.
template <class Put>
bool WalkRle(const std::uint8_t* data, std::size_t size, const DibHeader& h, Put&& put)
{
    const bool four = h.compression == BI_RLE4;
    const std::int64_t width = h.width;
    const std::int64_t height = h.height;
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (;;) {
        if (size - at < 2) return false;
        const std::uint32_t count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            // Encoded run: one index repeated (RLE4: two indices alternating, high nibble first).
            if (y >= height || x + count > width) return false;
            for (std::uint32_t k = 0; k < count; ++k)
                put(x + k, y, four ? (k % 2 == 0 ? value >> 4 : value & 0xFu) : value);
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            if (++y > height) return false;
            break;
        case 1: // end of bitmap
            return true;
        case 2: { // delta: right and up by two unsigned bytes
            if (size - at < 2) return false;
            const std::int64_t dx = data[at];
            const std::int64_t dy = data[at + 1];
            at += 2;
            if (x + dx > width || y + dy >= height) return false;
            x += dx;
            y += dy;
            break;
        }
        default: { // absolute run of `value` indices, padded to a 16-bit boundary
            const std::uint32_t n = value;
            const std::size_t bytes = four ? (n + 1) / 2 : n;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (size - at < padded) return false;
            if (y >= height || x + n > width) return false;
            for (std::uint32_t k = 0; k < n; ++k) {
                const std::uint32_t index =
                    four ? (data[at + k / 2] >> (k % 2 == 0 ? 4 : 0)) & 0xFu : data[at + k];
                put(x + k, y, index);
            }
            x += n;
            at += padded;
            break;
        }
        }
    }
}

} // namespace

bool ReadDibHeader(const DibView& dib, DibHeader& out)
{
    Format f;
    if (!ReadFormat(dib, f)) {
        out = DibHeader();
        return false;
    }
    out = f.header;
    return true;
}

bool CheckDib(const DibView& dib)
{
    Format f;
    if (!ReadFormat(dib, f) || !HasEnoughBits(dib, f.header)) return false;
    const DibHeader& h = f.header;
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4)
        return WalkRle(dib.bits, dib.bitsSize, h, [](std::int64_t, std::int64_t, std::uint32_t) {});
    return true;
}

bool DecodeDib(const DibView& dib, DecodedDib& out)
{
    out = DecodedDib();
    Format f;
    if (!ReadFormat(dib, f) || !HasEnoughBits(dib, f.header)) return false;
    const DibHeader& h = f.header;

    // Colour table of the indexed formats; an index beyond it draws black.
    std::vector<std::uint32_t> palette;
    palette.reserve(f.colors);
    for (std::uint32_t i = 0; i < f.colors; ++i) {
        const std::uint8_t* q = f.table + std::size_t{i} * f.entrySize; // blue, green, red
        palette.push_back(Opaque(q[2], q[1], q[0]));
    }
    const auto indexed = [&palette](std::uint32_t index) {
        return index < palette.size() ? palette[index] : 0xFF000000u;
    };

    const auto w = static_cast<std::size_t>(h.width);
    const auto ht = static_cast<std::size_t>(h.height);

    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        // Pixels the stream does not set stay 0: transparent, so the device keeps what it shows.
        std::vector<std::uint32_t> pixels(w * ht, 0u);
        std::size_t set = 0;
        const bool ok = WalkRle(dib.bits, dib.bitsSize, h, [&](std::int64_t x, std::int64_t y, std::uint32_t index) {
            pixels[(ht - 1 - static_cast<std::size_t>(y)) * w + static_cast<std::size_t>(x)] = indexed(index);
            ++set;
        });
        if (!ok) return false;
        out.width = h.width;
        out.height = h.height;
        out.transparent = set < pixels.size();
        out.pixels = std::move(pixels);
        return true;
    }

    const std::size_t stride = Stride(h);
    const bool bitfields = h.compression == BI_BITFIELDS;
    std::vector<std::uint32_t> pixels(w * ht);
    for (std::size_t row = 0; row < ht; ++row) {
        const std::size_t fileRow = h.topDown ? row : ht - 1 - row;
        const std::uint8_t* src = dib.bits + fileRow * stride;
        std::uint32_t* dst = pixels.data() + row * w;
        for (std::size_t x = 0; x < w; ++x) {
            switch (h.bitCount) {
            case 1:
                dst[x] = indexed((src[x / 8] >> (7 - x % 8)) & 1u);
                break;
            case 4:
                dst[x] = indexed((src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
                break;
            case 8:
                dst[x] = indexed(src[x]);
                break;
            case 16: {
                const std::uint32_t v = ReadU16(src + x * 2);
                dst[x] = Opaque(f.red.Get(v), f.green.Get(v), f.blue.Get(v));
                break;
            }
            case 24: {
                const std::uint8_t* p = src + x * 3;
                dst[x] = Opaque(p[2], p[1], p[0]);
                break;
            }
            default: { // 32: BGRX, or by masks; the fourth byte is never alpha when drawn
                const std::uint8_t* p = src + x * 4;
                if (bitfields) {
                    const std::uint32_t v = ReadU32(p);
                    dst[x] = Opaque(f.red.Get(v), f.green.Get(v), f.blue.Get(v));
                } else {
                    dst[x] = Opaque(p[2], p[1], p[0]);
                }
                break;
            }
            }
        }
    }

    out.width = h.width;
    out.height = h.height;
    out.pixels = std::move(pixels);
    return true;
}
