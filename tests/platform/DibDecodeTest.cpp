/*
 * Tests DecodeDib, which turns a device-independent bitmap given as a DibView into a DecodedDib of
 * 0xAARRGGBB pixels, top row first. A DibView holds two blocks: the header with its masks or
 * colour table, and the pixel bits. DibBytes and CoreBytes build these blocks byte by byte in
 * little-endian order, so that a case can change exactly one field. View must be called after the
 * last change, because it rebuilds info from the fields. The tests cover each bit depth,
 * run-length streams, the 12-byte core header, and headers and buffers that must be refused, where
 * CheckDib is expected to agree with DecodeDib.
 */
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A bitmap as the drawing calls take it, built field by field so that each test can damage one.
struct DibBytes {
    // Written at offset 0; View also sizes the info block by it when it lies in 40..124, otherwise
    // the block is 40 bytes and the field alone is wrong.
    std::uint32_t headerSize = 40;
    // Signed, like the header fields: a negative height marks a top-down bitmap, and the refused
    // cases use negative and extreme values.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    // Written at offset 32; the 1-bit case leaves it at zero with a two-entry palette, while the
    // 4- and 8-bit cases give the size of their table.
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks;   // after a 40-byte header (BI_BITFIELDS)
    std::vector<std::uint32_t> headerMasks; // inside a larger header, at offset 40
    std::vector<std::uint32_t> palette; // 0x00RRGGBB, written as RGBQUAD
    std::vector<std::uint8_t> bits;

    // Rebuilt by each View call; the returned DibView points into info and bits, so it is only
    // usable while this DibBytes lives and is not changed.
    std::vector<std::uint8_t> info;

    DibView View()
    {
        // The block is as long as a plausible header says; a damaged size claims more or less.
        info.assign(headerSize >= 40 && headerSize <= 124 ? headerSize : 40, 0);
        // Fields go at the offsets of the 40-byte header: width at 4, height at 8, planes at 12,
        // bit count at 14, compression at 16 and colours used at 32; bytes 20 to 31 and 36 to 39
        // stay zero.
        Put32(0, headerSize);
        Put32(4, static_cast<std::uint32_t>(width));
        Put32(8, static_cast<std::uint32_t>(height));
        info[12] = static_cast<std::uint8_t>(planes);
        info[13] = static_cast<std::uint8_t>(planes >> 8);
        info[14] = static_cast<std::uint8_t>(bitCount);
        info[15] = static_cast<std::uint8_t>(bitCount >> 8);
        Put32(16, compression);
        Put32(32, colorsUsed);
        // A header mask is written only when its 4-byte slot ends inside info, so a 40-byte header
        // gets none; the 124-byte case places three masks at 40, 44 and 48.
        for (std::size_t i = 0; i < headerMasks.size() && 44 + 4 * i <= info.size(); ++i)
            Put32(40 + 4 * i, headerMasks[i]);
        // Masks and then the palette are appended right after the header, so a 40-byte header with
        // masks is 52 bytes long.
        for (std::uint32_t m : masks) Append32(m);
        for (std::uint32_t c : palette) Append32(c); // RGBQUAD is B, G, R, 0: the same bytes
        return DibView{info.data(), info.size(), bits.data(), bits.size()};
    }

private:
    void Put32(std::size_t at, std::uint32_t v)
    {
        // Little-endian, lowest byte first: 40 becomes 28 00 00 00.
        for (int i = 0; i < 4; ++i) info[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Append32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) info.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// 2 × 2 pixels, 24 bits, bottom-up: bottom row blue, green; top row red, white.
DibBytes Sample24()
{
    // Each row is 6 bytes of B, G, R padded to 8, since rows take a multiple of 4 bytes; FF 00 00
    // is therefore blue.
    DibBytes d;
    d.width = 2;
    d.height = 2;
    d.bits = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, // bottom row, padded to 8 bytes
              0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    return d;
}

// Expected pixels carry a full alpha byte, so every opaque colour starts with FF.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

TEST(DecodeDib, DecodesEachBitDepthTopRowFirst)
{
    struct Case {
        std::string name;
        DibBytes dib;
        std::vector<std::uint32_t> expected; // top row first
    };
    std::vector<Case> cases;

    // Bottom-up, the second row in the buffer is the top one, so red and white come first.
    cases.push_back({"24 bit", Sample24(), {kRed, kWhite, kBlue, kGreen}});

    DibBytes top = Sample24();
    top.height = -2; // top-down: the first row in the buffer is the top one
    cases.push_back({"24 bit top-down", top, {kBlue, kGreen, kRed, kWhite}});

    DibBytes one;
    one.bitCount = 1;
    one.width = 10;
    one.height = 1;
    one.palette = {0x000000, 0xFFFFFF};
    // The most significant bit is the first pixel: 1011 0000 sets pixels 0, 2 and 3, and 0100 0000
    // in the second byte sets pixel 9; four bytes make one padded row.
    one.bits = {0b10110000, 0b01000000, 0, 0}; // pixels 0, 2, 3 and 9 are set
    cases.push_back({"1 bit", one, {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}});

    DibBytes four;
    four.bitCount = 4;
    four.width = 3;
    four.height = 1;
    four.colorsUsed = 3;
    four.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    // The high nibble is the first pixel; index 7 lies outside the three-entry table and is
    // expected as opaque black.
    four.bits = {0x21, 0x70, 0, 0}; // indices 2, 1, 7; 7 lies beyond the table
    cases.push_back({"4 bit", four, {kBlue, kGreen, kBlack}});

    DibBytes eight;
    eight.bitCount = 8;
    eight.width = 2;
    eight.height = 2;
    eight.colorsUsed = 2;
    eight.palette = {0x123456, 0xFFFFFF};
    // The buffer's first row, indices 1 and 0, is the bottom row, so the top row reads 0 then 1.
    eight.bits = {1, 0, 0, 0, 0, 1, 0, 0};
    cases.push_back({"8 bit", eight, {0xFF123456, kWhite, kWhite, 0xFF123456}});

    DibBytes rgb555;
    rgb555.bitCount = 16;
    rgb555.width = 2;
    rgb555.height = 1;
    // Without compression, 16 bits are read as 5-5-5, and a full 5-bit field widens to FF.
    rgb555.bits = {0x00, 0x7C, 0x1F, 0x00}; // 0x7C00 red, 0x001F blue
    cases.push_back({"16 bit 5-5-5", rgb555, {kRed, kBlue}});

    DibBytes rgb565 = rgb555;
    // Compression 3 takes the masks that follow the header, here 5-6-5, so 0x07E0 is a full green
    // and 0xF800 a full red.
    rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    rgb565.bits = {0xE0, 0x07, 0x00, 0xF8}; // 0x07E0 green, 0xF800 red
    cases.push_back({"16 bit bitfields", rgb565, {kGreen, kRed}});

    DibBytes bgrx;
    bgrx.bitCount = 32;
    bgrx.width = 2;
    bgrx.height = 1;
    bgrx.bits = {0x30, 0x20, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}; // the fourth byte is not alpha
    // The bytes 30 20 10 are blue, green and red, giving 0xFF102030; the 0x7F in the fourth byte
    // does not make the white pixel transparent.
    cases.push_back({"32 bit", bgrx, {0xFF102030, kWhite}});

    DibBytes v5 = bgrx; // a larger header carries its masks inside
    v5.headerSize = 124;
    v5.compression = 3;
    v5.headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Read as little-endian words, the first pixel is 0x00FF0000, the red mask from the header,
    // and the second is 0x0000FF00, the green mask.
    v5.bits = {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00};
    cases.push_back({"32 bit bitfields in a V5 header", v5, {kRed, kGreen}});

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedDib out;
        // View is called only here, after every change to the case, so the info block matches the
        // final fields.
        ASSERT_TRUE(DecodeDib(c.dib.View(), out));
        EXPECT_EQ(out.width, c.dib.width);
        // The decoded height is positive whichever way the rows were stored.
        EXPECT_EQ(out.height, c.dib.height < 0 ? -c.dib.height : c.dib.height);
        EXPECT_EQ(out.pixels, c.expected);
    }
}

// Each case damages one field of the valid 24-bit sample, so a refusal can only come from that
// field.
TEST(DecodeDib, RejectsHostileHeaders)
{
    struct Case {
        std::string name;
        void (*damage)(DibBytes&);
    };
    // The cases cover header size, planes, bit count, compressions that do not fit the depth,
    // masks that are missing or not one run of bits, sizes that are zero, negative, overflowing or
    // too large, bits too short for the rows, and colour tables too large for the depth or the
    // info block.
    const Case cases[] = {
        {"header size 12 before the fields of a 40-byte header", [](DibBytes& d) { d.headerSize = 12; }},
        {"header size 0", [](DibBytes& d) { d.headerSize = 0; }},
        {"header size beyond the info block", [](DibBytes& d) { d.headerSize = 0xFFFFFFF0u; }},
        {"two planes", [](DibBytes& d) { d.planes = 2; }},
        {"bit count 3", [](DibBytes& d) { d.bitCount = 3; }},
        {"bit count 0", [](DibBytes& d) { d.bitCount = 0; }},
        {"RLE8 on 24 bits", [](DibBytes& d) { d.compression = 1; }},
        {"RLE4 on 24 bits", [](DibBytes& d) { d.compression = 2; }},
        {"JPEG", [](DibBytes& d) { d.compression = 4; }},
        {"bitfields on 24 bits", [](DibBytes& d) { d.compression = 3; }},
        {"bitfields without masks", [](DibBytes& d) {
             d.bitCount = 32;
             d.compression = 3;
             d.bits.assign(16, 0);
         }},
        {"split mask", [](DibBytes& d) {
             d.bitCount = 32;
             d.compression = 3;
             // The red mask 0x00F0F000 has a gap between its two runs of ones.
             d.masks = {0x00F0F000, 0x0000FF00, 0xFF};
             d.bits.assign(16, 0);
         }},
        {"zero width", [](DibBytes& d) { d.width = 0; }},
        {"negative width", [](DibBytes& d) { d.width = -2; }},
        {"zero height", [](DibBytes& d) { d.height = 0; }},
        {"most negative height", [](DibBytes& d) { d.height = INT32_MIN; }},
        {"width beyond the limit", [](DibBytes& d) { d.width = 40000; }},
        {"width × height overflows", [](DibBytes& d) {
             d.width = 0x7FFFFFFF;
             d.height = 0x7FFFFFFF;
         }},
        {"pixel count beyond the limit", [](DibBytes& d) {
             d.width = 30000;
             d.height = 30000;
         }},
        {"rows longer than the bits", [](DibBytes& d) { d.width = 3; }},
        {"more rows than the bits", [](DibBytes& d) { d.height = 3; }},
        {"bits cut short", [](DibBytes& d) { d.bits.pop_back(); }},
        {"no bits", [](DibBytes& d) { d.bits.clear(); }},
        {"colour count beyond the bit depth", [](DibBytes& d) {
             d.bitCount = 1;
             d.colorsUsed = 3;
             d.palette = {0, 0, 0};
         }},
        {"colour table beyond the info block", [](DibBytes& d) {
             // Two hundred entries of 4 bytes need 800 bytes after the header, but info holds only
             // 40 + 8.
             d.bitCount = 8;
             d.colorsUsed = 200;
             d.palette = {0, 0};
         }},
        {"huge colour count", [](DibBytes& d) {
             d.bitCount = 8;
             // 0xFFFFFFFF entries of 4 bytes each are more than a 32-bit size can hold.
             d.colorsUsed = 0xFFFFFFFFu;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibBytes dib = Sample24();
        c.damage(dib);
        DecodedDib out;
        // The output holds junk before the call, so the checks below show that a refusal clears
        // width, height and pixels.
        out.width = 7;
        out.pixels = {1};
        EXPECT_FALSE(DecodeDib(dib.View(), out));
        EXPECT_EQ(out.width, 0);
        EXPECT_EQ(out.height, 0);
        EXPECT_TRUE(out.pixels.empty());
    }
}

// A 6 × 3 bitmap of four colours (0 red, 1 green, 2 blue, 3 white) around a run-length stream.
DibBytes Rle(std::uint32_t compression, std::vector<std::uint8_t> stream)
{
    DibBytes d;
    d.width = 6;
    d.height = 3;
    d.compression = compression;
    d.bitCount = compression == 2 ? 4 : 8;
    d.colorsUsed = 4;
    d.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    d.bits = std::move(stream);
    return d;
}

// Pixels from letters, top row first; '.' is a pixel the stream leaves undrawn.
std::vector<std::uint32_t> Pixels(const std::vector<std::string>& rows)
{
    std::vector<std::uint32_t> out;
    for (const std::string& row : rows)
        for (char c : row)
            out.push_back(c == 'R'   ? kRed
                          : c == 'G' ? kGreen
                          : c == 'B' ? kBlue
                          : c == 'W' ? kWhite
                          : c == 'K' ? kBlack
                                     : 0u);
    return out;
}

TEST(DecodeDib, DecodesRunLengthStreams)
{
    struct Case {
        std::string name;
        DibBytes dib;
        std::vector<std::string> expected; // top row first
    };
    // Streams start at the bottom row: a pair count, index draws a run, 0 0 ends the line, 0 1
    // ends the bitmap, 0 2 dx dy moves, and 0 n with n of 3 or more starts n literal indices
    // padded to an even byte count.
    const Case cases[] = {
        {"RLE8 runs, end of line after every row",
         Rle(1, {6, 0, 0, 0, 3, 1, 3, 2, 0, 0, 6, 3, 0, 0, 0, 1}),
         {"WWWWWW", "GGGBBB", "RRRRRR"}},
        {"RLE8 absolute run of five and its pad byte",
         Rle(1, {0, 5, 0, 1, 2, 3, 0, 0, 1, 1, 0, 1}),
         {"......", "......", "RGBWRG"}},
        {"RLE8 delta up and right, end of line before the row's end",
         Rle(1, {0, 2, 2, 1, 2, 2, 0, 0, 1, 3, 0, 1}),
         {"W.....", "..BB..", "......"}},
        {"RLE8 index beyond the table", Rle(1, {1, 9, 0, 1}), {"......", "......", "K....."}},
        {"RLE4 run alternates its two indices", Rle(2, {5, 0x01, 0, 0, 6, 0x23, 0, 1}), {"......", "BWBWBW", "RGRGR."}},
        {"RLE4 absolute run of five and its pad byte",
         Rle(2, {0, 5, 0x01, 0x23, 0x00, 0x00, 1, 0x33, 0, 1}),
         {"......", "......", "RGBWRW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibBytes dib = c.dib;
        DecodedDib out;
        ASSERT_TRUE(DecodeDib(dib.View(), out));
        // CheckDib must accept each stream that DecodeDib decodes.
        EXPECT_TRUE(CheckDib(dib.View()));
        EXPECT_EQ(out.width, 6);
        EXPECT_EQ(out.height, 3);
        const std::vector<std::uint32_t> expected = Pixels(c.expected);
        EXPECT_EQ(out.pixels, expected);
        // transparent is expected exactly when some pixel was left undrawn as 0.
        EXPECT_EQ(out.transparent, std::count(expected.begin(), expected.end(), 0u) > 0);
    }
}

TEST(DecodeDib, RefusesRunLengthStreamsThatLeaveTheBitmap)
{
    struct Case {
        std::string name;
        DibBytes dib;
    };
    // A top-down run-length bitmap and RLE8 with a 4-bit count are refused although their streams
    // are valid.
    DibBytes topDown = Rle(1, {6, 0, 0, 1});
    topDown.height = -3;
    DibBytes rle8On4 = Rle(1, {6, 0, 0, 1});
    rle8On4.bitCount = 4;
    // A run of 7 or a delta of 7 overruns the 6-wide row, a delta of 3 rows leaves the 3-row
    // bitmap, and the cut-short cases end in the middle of a code or before 0 1.
    const Case cases[] = {
        {"run past the row", Rle(1, {7, 0, 0, 1})},
        {"RLE4 run past the row", Rle(2, {7, 0x11, 0, 1})},
        {"run after a full row", Rle(1, {6, 0, 1, 0, 0, 1})},
        {"absolute run past the row", Rle(1, {0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"absolute run cut short", Rle(1, {0, 5, 1, 2})},
        {"absolute run without its pad byte", Rle(1, {0, 5, 0, 1, 2, 3, 0})},
        {"RLE4 absolute run cut short", Rle(2, {0, 5, 0x01, 0x23})},
        {"delta past the row", Rle(1, {0, 2, 7, 0, 0, 1})},
        {"delta past the last row", Rle(1, {0, 2, 0, 3, 0, 1})},
        {"delta cut short", Rle(1, {0, 2, 1})},
        {"end of line past the last row", Rle(1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"pixels above the last row", Rle(1, {0, 0, 0, 0, 0, 0, 1, 0, 0, 1})},
        {"no end-of-bitmap mark", Rle(1, {6, 0})},
        {"a lone escape byte", Rle(1, {0})},
        {"empty stream", Rle(1, {})},
        {"top-down", topDown},
        {"RLE8 on 4 bits", rle8On4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibBytes dib = c.dib;
        DecodedDib out;
        EXPECT_FALSE(DecodeDib(dib.View(), out));
        // A refused stream leaves no pixels, not a partly drawn image.
        EXPECT_TRUE(out.pixels.empty());
        EXPECT_FALSE(CheckDib(dib.View()));
    }
}

// A BITMAPCOREHEADER: 16-bit sides, a colour table of RGBTRIPLEs.
struct CoreBytes {
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> bits;
    // Width and height go into 16-bit fields at offsets 4 and 6, planes at 8 and bit count at 10;
    // each table entry is three bytes, with no fourth.
    CoreBytes(int width, int height, int bitCount, std::vector<std::uint32_t> table, std::vector<std::uint8_t> pixels)
        : bits(std::move(pixels))
    {
        info = {12, 0, 0, 0, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 1, 0,
                static_cast<std::uint8_t>(bitCount), 0};
        for (std::uint32_t c : table) // blue, green, red
            info.insert(info.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c >> 16)});
    }
    DibView View() const { return DibView{info.data(), info.size(), bits.data(), bits.size()}; }
};

TEST(DecodeDib, DecodesCoreHeaders)
{
    // 1 bit, 3 × 2: bottom row 1 0 1, top row 0 1 1; the table's entries are three bytes apart.
    const CoreBytes oneBit(3, 2, 1, {0x0000FF, 0xFF0000}, {0b10100000, 0, 0, 0, 0b01100000, 0, 0, 0});
    DecodedDib out;
    ASSERT_TRUE(DecodeDib(oneBit.View(), out));
    // Blue is index 0 and red index 1: the top row 0 1 1 gives blue, red, red, then the bottom row
    // 1 0 1 gives red, blue, red.
    EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{kBlue, kRed, kRed, kRed, kBlue, kRed}));
    DibHeader header;
    ASSERT_TRUE(ReadDibHeader(oneBit.View(), header));
    EXPECT_EQ(header.headerSize, 12u);
    EXPECT_EQ(header.width, 3);
    EXPECT_EQ(header.height, 2);
    EXPECT_FALSE(header.topDown);

    // Each one-pixel row is 3 bytes padded to 4.
    const CoreBytes rgb(1, 2, 24, {}, {0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0}); // bottom green, top white
    ASSERT_TRUE(DecodeDib(rgb.View(), out));
    EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{kWhite, kGreen}));

    struct Case {
        std::string name;
        CoreBytes dib;
    };
    // shortTable loses the last byte of its second entry; twoPlanes sets the planes field at
    // offset 8 to 2.
    CoreBytes shortTable = oneBit;
    shortTable.info.pop_back();
    CoreBytes twoPlanes = rgb;
    twoPlanes.info[8] = 2;
    const Case refused[] = {
        {"table cut short", shortTable},
        {"two planes", twoPlanes},
        {"16 bits", CoreBytes(1, 2, 16, {}, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"zero width", CoreBytes(0, 2, 24, {}, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"65535 rows", CoreBytes(1, 65535, 24, {}, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"rows beyond the bits", CoreBytes(1, 3, 24, {}, {0, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeDib(c.dib.View(), out));
        EXPECT_FALSE(CheckDib(c.dib.View()));
    }
    DibView cut = oneBit.View();
    // An info block of 11 bytes cannot hold the 12-byte core header.
    cut.infoSize = 11;
    EXPECT_FALSE(DecodeDib(cut, out));
}

TEST(DecodeDib, RejectsMissingOrShortBuffers)
{
    DibBytes dib = Sample24();
    DibView view = dib.View();
    DecodedDib out;

    // Each view differs from the good one in one point, and the good view still decodes at the
    // end, so each refusal comes from that point.
    DibView noInfo = view;
    noInfo.info = nullptr;
    EXPECT_FALSE(DecodeDib(noInfo, out));

    DibView shortInfo = view;
    // 39 bytes are one short of the 40-byte header that the size field claims.
    shortInfo.infoSize = 39;
    EXPECT_FALSE(DecodeDib(shortInfo, out));

    DibView noBits = view;
    noBits.bits = nullptr;
    EXPECT_FALSE(DecodeDib(noBits, out));

    EXPECT_TRUE(DecodeDib(view, out));
}

} // namespace
