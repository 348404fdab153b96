// Decoding of device-independent bitmaps for the device contexts that draw them. Every size in
// the header is checked against the buffers before a byte is read: the bitmaps come from files
// (the company logo) that may be damaged or hostile.
#include "platform/gdi/Gdi.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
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

} // namespace

bool DecodeDib(const DibView& dib, DecodedDib& out)
{
    out = DecodedDib();
    if (dib.info == nullptr || dib.infoSize < kInfoHeaderSize) return false;

    const std::uint8_t* info = dib.info;
    const std::uint32_t headerSize = ReadU32(info);
    if (headerSize < kInfoHeaderSize || headerSize > dib.infoSize) return false;
    const std::int64_t width = ReadI32(info + 4);
    const std::int64_t rawHeight = ReadI32(info + 8);
    const std::uint16_t planes = ReadU16(info + 12);
    const std::uint16_t bitCount = ReadU16(info + 14);
    const std::uint32_t compression = ReadU32(info + 16);
    const std::uint32_t colorsUsed = ReadU32(info + 32);

    if (planes != 1) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    const bool bitfields = compression == kBiBitfields;
    if (compression != kBiRgb && !(bitfields && (bitCount == 16 || bitCount == 32))) return false;

    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return false;

    // The masks of BI_BITFIELDS follow a 40-byte header; larger headers hold them inside.
    std::size_t tableOffset = headerSize;
    Channel red, green, blue;
    if (bitfields) {
        if (headerSize == kInfoHeaderSize) {
            if (dib.infoSize < kInfoHeaderSize + 12) return false;
            tableOffset += 12;
        } else if (headerSize < kInfoHeaderSize + 12) {
            return false;
        }
        if (!red.Set(ReadU32(info + 40)) || !green.Set(ReadU32(info + 44)) || !blue.Set(ReadU32(info + 48)))
            return false;
    } else if (bitCount == 16) {
        red.Set(0x7C00);
        green.Set(0x03E0);
        blue.Set(0x001F);
    }

    // Colour table of the indexed formats; an index beyond it draws black.
    std::vector<std::uint32_t> palette;
    if (bitCount <= 8) {
        const std::uint32_t maxColors = 1u << bitCount;
        const std::uint32_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
        if (colors > maxColors) return false;
        if (dib.infoSize - tableOffset < std::size_t{colors} * 4) return false;
        palette.reserve(colors);
        for (std::uint32_t i = 0; i < colors; ++i) {
            const std::uint8_t* q = info + tableOffset + std::size_t{i} * 4;
            palette.push_back(Opaque(q[2], q[1], q[0]));
        }
    }

    const std::int64_t stride = ((width * bitCount + 31) / 32) * 4;
    if (dib.bits == nullptr || static_cast<std::uint64_t>(stride * height) > dib.bitsSize) return false;

    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<std::uint32_t> pixels(w * h);
    const auto indexed = [&palette](std::uint32_t index) {
        return index < palette.size() ? palette[index] : 0xFF000000u;
    };
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t fileRow = topDown ? row : h - 1 - row;
        const std::uint8_t* src = dib.bits + fileRow * static_cast<std::size_t>(stride);
        std::uint32_t* dst = pixels.data() + row * w;
        for (std::size_t x = 0; x < w; ++x) {
            switch (bitCount) {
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
                dst[x] = Opaque(red.Get(v), green.Get(v), blue.Get(v));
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
                    dst[x] = Opaque(red.Get(v), green.Get(v), blue.Get(v));
                } else {
                    dst[x] = Opaque(p[2], p[1], p[0]);
                }
                break;
            }
            }
        }
    }

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = std::move(pixels);
    return true;
}
