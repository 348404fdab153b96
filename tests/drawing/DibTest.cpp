/*
 * Tests CDib, which loads bitmaps from scrambled logo files and from plain BMP bytes, together
 * with XorDescramble, DecodeDib, MatchesFilePattern, FindFirmenlogo and LoadFirmenlogo. Sound
 * files are built byte by byte with MakeBmp or taken from dibforms::kForms. They are scrambled
 * with XorDescramble, written into a TempDir, and loaded through both LoadScrambledFile and
 * ReadFromHandle, so both paths are held to the same expectations. Table-driven cases then change
 * header fields at fixed offsets and require that nothing loads and that any earlier bitmap is
 * dropped. Drawing is checked through the calls RecordingDc records, and writing by reading the
 * output back.
 */
#include "drawing/Dib.h"

#include "platform/gdi/RecordingDc.h"
#include "tests/TestFiles.h"
#include "tests/drawing/DibForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Building BMP files ----

struct BmpForm {
    // Describes one file for MakeBmp. The defaults give an 8-bit 5×3 image with a 40-byte header
    // and a stated 4-entry table, and each case overrides only the fields it varies, through
    // designated initialisers.
    std::int32_t width = 5; // 5 pixels of 8 bits: rows padded from 5 to 8 bytes
    std::int32_t height = 3;
    std::uint16_t bitCount = 8;
    // 0 leaves the rows uncompressed; the cases use 3 for bit-field images, together with masks or
    // a header of 52 bytes or more.
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    // The colour count the header states, kept apart from tableEntries so that a file can state 0
    // (implied table) yet hold fewer entries than the implied count.
    std::uint32_t clrUsed = 4;
    std::size_t tableEntries = 4; // colour-table entries in the file
    bool masks = false;           // three colour masks after a 40-byte header
    std::size_t gap = 0;          // bytes between the header part's contents and the pixels
    std::size_t trailing = 0;     // bytes after the pixel rows
};

// Writes v little-endian over two bytes already in b; b must be at least at + 2 long, because
// nothing grows it.
void SetU16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// Writes the four bytes low first, so 70 at offset 10 becomes 46 00 00 00 (hex), the layout the
// BMP headers use.
void SetU32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Folds the bytes from the highest address down, so each shift moves earlier bytes up; 46 00 00 00
// reads back as 70.
std::uint32_t GetU32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

// Rows are padded to whole 32-bit words. With 1 bit and 40 pixels: (40 + 31) / 32 = 2 words, 8
// bytes. With 24 bits and 5 pixels: (120 + 31) / 32 = 4 words, 16 bytes.
std::size_t Stride(const BmpForm& s) { return (static_cast<std::size_t>(s.bitCount) * s.width + 31) / 32 * 4; }

// Gives each table index its own colour so palette checks can tell entries apart: index 1 is red
// 32, green 21, blue 10. The uint8 casts wrap large indices, so index 15 has red 452 − 256 = 196.
PALETTEENTRY TableColour(std::size_t i)
{
    return {static_cast<std::uint8_t>(30 * i + 2), static_cast<std::uint8_t>(20 * i + 1), static_cast<std::uint8_t>(10 * i),
            0};
}

// Lays out the 14-byte file header, the info header, the optional masks, the table as
// blue-green-red-zero quads, the gap and the rows. For the defaults: info 40 + table 16 = 56
// bytes, bfOffBits 70, rows 8 × 3 = 24, file 94 bytes.
std::string MakeBmp(const BmpForm& s)
{
    // Starting from zeros leaves every field not set below at 0, and for 108- and 124-byte headers
    // everything past the masks at 0 too.
    std::string info(s.headerSize, '\0');
    SetU32(info, 0, s.headerSize);
    SetU32(info, 4, static_cast<std::uint32_t>(s.width));
    SetU32(info, 8, static_cast<std::uint32_t>(s.height));
    SetU16(info, 12, 1);
    SetU16(info, 14, s.bitCount);
    SetU32(info, 16, s.compression);
    // Trailing bytes are left out of the image size, which counts only the padded rows.
    const std::size_t imageSize = Stride(s) * static_cast<std::size_t>(s.height);
    SetU32(info, 20, static_cast<std::uint32_t>(imageSize));
    SetU32(info, 32, s.clrUsed);
    if (s.headerSize >= 52) { // V4 and V5 headers hold the masks themselves
        SetU32(info, 40, 0x00FF0000);
        SetU32(info, 44, 0x0000FF00);
        SetU32(info, 48, 0x000000FF);
    }
    // The masks follow the header only when asked, so one test can place them after a 40-byte
    // header while 52-byte and larger headers already hold them.
    if (s.masks) {
        std::string m(12, '\0');
        SetU32(m, 0, 0x00FF0000);
        SetU32(m, 4, 0x0000FF00);
        SetU32(m, 8, 0x000000FF);
        info += m;
    }
    for (std::size_t i = 0; i < s.tableEntries; ++i) {
        const PALETTEENTRY c = TableColour(i);
        // File order within a quad is blue, green, red, reserved, the reverse of PALETTEENTRY's
        // red-first fields.
        info += {static_cast<char>(c.peBlue), static_cast<char>(c.peGreen), static_cast<char>(c.peRed), '\0'};
    }
    // bfOffBits is set from info.size() after this append, so the pixels are still found past the
    // gap.
    info.append(s.gap, '\x55');

    // Each byte gets its own value from (k * 7 + 1) mod 256, the trailing bytes included, so a
    // loader reading from a shifted offset or keeping the tail shows up in byte comparisons.
    std::string pixels(imageSize + s.trailing, '\0');
    for (std::size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<char>((k * 7 + 1) & 0xFF);

    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // bfSize counts everything, trailing bytes included; the loaders' return values, compared
    // below, leave those bytes out.
    SetU32(file, 2, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
    SetU32(file, 10, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + pixels;
}

// XorDescramble is shown below to undo itself, so this one call both scrambles a plain file for
// writing and unscrambles a scrambled one.
std::string Scrambled(std::string bytes)
{
    XorDescramble(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Text(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// ---- Scrambling ----

TEST(XorDescramble, CyclesTheKeyFromTheFirstByteAndUndoesItself)
{
    // XOR onto zero bytes leaves the key bytes themselves, so the loop checks that the key starts
    // at the first byte and repeats every 15 bytes.
    std::vector<std::uint8_t> zeros(40, 0);
    XorDescramble(zeros.data(), zeros.size());
    for (std::size_t i = 0; i < zeros.size(); ++i)
        EXPECT_EQ(zeros[i], static_cast<std::uint8_t>(kLogoKey[i % 15])) << i;

    const std::string bmp = MakeBmp({});
    const std::string once = Scrambled(bmp);
    // Scrambling must change the file, or the round trip below would pass with an XorDescramble
    // that did nothing.
    EXPECT_NE(once, bmp);
    EXPECT_EQ(Scrambled(once), bmp);
}

// ---- Loading bitmaps that are sound ----

struct GoodCase {
    // numColors is what NumColors() must report: the stated count, or for clrUsed 0 the count the
    // bit depth implies.
    const char* name;
    BmpForm form;
    int numColors;
};

// With clrUsed 0, a depth of 1, 4 or 8 bits implies 2, 16 or 256 colours, and 24 bits implies
// none; a stated clrUsed wins, as in the 16-bit case with 2.
const GoodCase kGoodCases[] = {
    {"8 bit, 4 colours stated", {}, 4},
    // A table of the implied size may be short in the file: the zero reserve covers the rest.
    {"8 bit, implied table of 256, 16 in the file", {.clrUsed = 0, .tableEntries = 16}, 256},
    {"1 bit, implied table", {.width = 40, .bitCount = 1, .clrUsed = 0, .tableEntries = 2}, 2},
    {"4 bit, implied table", {.width = 7, .bitCount = 4, .clrUsed = 0, .tableEntries = 16}, 16},
    {"24 bit, no table", {.bitCount = 24, .clrUsed = 0, .tableEntries = 0}, 0},
    {"32 bit with masks after a 40-byte header",
     {.bitCount = 32, .compression = 3, .clrUsed = 0, .tableEntries = 0, .masks = true},
     0},
    {"16 bit with masks and a stated table",
     {.bitCount = 16, .compression = 3, .clrUsed = 2, .tableEntries = 2, .masks = true},
     2},
    {"24 bit, 108-byte header", {.bitCount = 24, .headerSize = 108, .clrUsed = 0, .tableEntries = 0}, 0},
    {"8 bit, 124-byte header", {.headerSize = 124}, 4},
    {"gap before the pixels and bytes after them", {.gap = 6, .trailing = 5}, 4},
};

// Checks the loaded state against the file bytes. The header block runs from byte 14 up to
// bfOffBits, so for the defaults it is 56 + 1024 = 1080 bytes, and the 1024-byte zero reserve
// holds a full 256-entry table of 4-byte entries.
void ExpectHolds(const CDib& dib, const std::string& bmp, const GoodCase& c)
{
    // bfOffBits from the file being loaded, so gap bytes count as part of the header block.
    const std::uint32_t offBits = GetU32(bmp, 10);
    EXPECT_EQ(dib.GetWidth(), c.form.width);
    EXPECT_EQ(dib.GetHeight(), c.form.height);
    EXPECT_EQ(dib.NumColors(), c.numColors);
    EXPECT_EQ(dib.PaletteSize(), 4 * c.numColors);
    // Header block: the file's header part, then 1024 zero bytes.
    const std::vector<std::uint8_t>& block = dib.GetHeaderBlock();
    ASSERT_EQ(block.size(), offBits - 14 + 1024);
    EXPECT_EQ(Text(block).substr(0, offBits - 14), bmp.substr(14, offBits - 14));
    EXPECT_EQ(Text(block).substr(offBits - 14), std::string(1024, '\0'));
    // The rows, without the bytes after them.
    EXPECT_EQ(Text(dib.GetBits()), bmp.substr(offBits, bmp.size() - offBits - c.form.trailing));
    // The palette: the stated or implied colours, missing entries black.
    const std::vector<PALETTEENTRY>& palette = dib.GetPalette().GetEntries();
    ASSERT_EQ(palette.size(), static_cast<std::size_t>(c.numColors));
    for (std::size_t i = 0; i < palette.size(); ++i)
        EXPECT_EQ(palette[i], i < c.form.tableEntries ? TableColour(i) : PALETTEENTRY{}) << i;
}

// Both loaders return the bytes they used, which is the file less its trailing bytes: 94 for the
// defaults.
TEST(Dib, LoadsSoundLogoFilesAndPlainBmps)
{
    TempDir dir;
    for (const GoodCase& c : kGoodCases) {
        SCOPED_TRACE(c.name);
        const std::string bmp = MakeBmp(c.form);

        WriteFileBytes(dir.File("kuv.sys"), Scrambled(bmp));
        CDib logo;
        EXPECT_EQ(logo.LoadScrambledFile(dir.File("kuv.sys")), bmp.size() - c.form.trailing);
        ExpectHolds(logo, bmp, c);

        CDib plain;
        EXPECT_EQ(plain.ReadFromHandle(Bytes(bmp)), bmp.size() - c.form.trailing);
        ExpectHolds(plain, bmp, c);

        RecordingDc dc;
        // A 100×100 box differs from every bitmap's size here, so this takes the stretching path,
        // and Draw returns the number of rows, which is the height.
        EXPECT_EQ(logo.Draw(&dc, {0, 0, 100, 100}, {0, 0, logo.GetWidth(), logo.GetHeight()}), c.form.height);
    }
}

// Each name must leave an empty bitmap: a file that does not exist, a directory, and a plain BMP
// read as if scrambled.
TEST(Dib, FilesThatCannotBeReadLoadNothing)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder.sys"));
    WriteFileBytes(dir.File("plain.sys"), MakeBmp({})); // not scrambled: its headers read as noise
    for (const char* name : {"missing.sys", "folder.sys", "plain.sys"}) {
        SCOPED_TRACE(name);
        CDib dib;
        EXPECT_EQ(dib.LoadScrambledFile(dir.File(name)), 0u);
        EXPECT_TRUE(dib.IsEmpty());
    }
}

// ---- Every form of the file ----

// The picture as DecodeDib gives it: top row first, opaque, undrawn pixels 0.
std::vector<std::uint32_t> Expected(const dibforms::Picture& picture)
{
    std::vector<std::uint32_t> out;
    for (const std::string& row : picture)
        for (char c : row)
            out.push_back(c == '.' ? 0u : 0xFF000000u | dibforms::Colour(c));
    return out;
}

// An empty result on a failed decode makes the comparison with Expected fail instead of reading
// stale pixels.
std::vector<std::uint32_t> Decoded(const CDib& dib)
{
    DecodedDib out;
    if (!DecodeDib(dib.GetDibView(), out)) return {};
    return out.pixels;
}

TEST(Dib, LoadsAndWritesEveryFormOfTheFile)
{
    TempDir dir;
    for (const dibforms::DibForm& form : dibforms::kForms) {
        SCOPED_TRACE(form.name);
        const std::string bmp = dibforms::MakeDibFile(form);
        const int width = static_cast<int>(form.picture[0].size());
        const int height = static_cast<int>(form.picture.size());
        // The expected colour count comes from dibforms rather than from the header, so implied
        // and stated tables are both covered.
        const int colors = dibforms::TableEntries(form);
        const std::string letters = dibforms::Letters(form.picture);

        WriteFileBytes(dir.File("kuv.sys"), Scrambled(bmp));
        CDib logo;
        // The forms have no trailing bytes, so the whole file must be used.
        ASSERT_EQ(logo.LoadScrambledFile(dir.File("kuv.sys")), bmp.size());
        CDib plain;
        ASSERT_EQ(plain.ReadFromHandle(Bytes(bmp)), bmp.size());

        for (const CDib* dib : {&logo, &plain}) {
            EXPECT_EQ(dib->GetWidth(), width);
            EXPECT_EQ(dib->GetHeight(), height);
            EXPECT_EQ(dib->IsTopDown(), form.topDown);
            EXPECT_EQ(dib->NumColors(), colors);
            EXPECT_EQ(dib->PaletteSize(), 4 * colors);
            // The palette holds the table's colours, whatever the size of its entries in the file.
            const std::vector<PALETTEENTRY>& palette = dib->GetPalette().GetEntries();
            ASSERT_EQ(palette.size(), static_cast<std::size_t>(colors));
            // The bound on both lengths stops at whichever runs out first, the letters or the
            // palette.
            for (std::size_t i = 0; i < letters.size() && i < palette.size(); ++i) {
                const std::uint32_t rgb = dibforms::Colour(letters[i]);
                // The RGB value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
                // and peFlags is expected 0.
                EXPECT_EQ(palette[i], (PALETTEENTRY{static_cast<std::uint8_t>(rgb >> 16),
                                                    static_cast<std::uint8_t>(rgb >> 8),
                                                    static_cast<std::uint8_t>(rgb), 0}))
                    << i;
            }
            EXPECT_EQ(Decoded(*dib), Expected(form.picture));
        }

        // Written out, it is a BMP file that reads back as the same picture.
        const std::vector<std::uint8_t> written = plain.CopyToHandle();
        ASSERT_FALSE(written.empty());
        // bfSize at offset 2 must match the written length, or a reader that trusts it would stop
        // short or read past the end.
        EXPECT_EQ(GetU32(Text(written), 2), written.size());
        CDib back;
        ASSERT_EQ(back.ReadFromHandle(written), written.size());
        EXPECT_EQ(back.GetWidth(), width);
        EXPECT_EQ(back.GetHeight(), height);
        EXPECT_EQ(back.NumColors(), colors);
        EXPECT_EQ(back.GetPalette().GetEntries(), plain.GetPalette().GetEntries());
        EXPECT_EQ(Decoded(back), Expected(form.picture));
    }
}

// Draws each form twice: first into a page box, which stretches, then into a box of the bitmap's
// own size, which copies one to one.
TEST(Dib, DrawsEveryFormWholeOnEitherPath)
{
    using Kind = RecordingDc::Kind;
    for (const dibforms::DibForm& form : dibforms::kForms) {
        SCOPED_TRACE(form.name);
        CDib dib;
        ASSERT_GT(dib.ReadFromHandle(Bytes(dibforms::MakeDibFile(form))), 0u);
        const int width = dib.GetWidth();
        const int height = dib.GetHeight();
        // The source the sheets pass selects the whole picture.
        const CRect whole{0, 0, width, height};
        RecordingDc dc;
        // This box is 4000 wide and −1300 high, which never matches a bitmap size, so
        // StretchDIBits is expected.
        EXPECT_EQ(dib.Draw(&dc, {2500, -1620, 6500, -2920}, whole), height);
        EXPECT_EQ(dib.Draw(&dc, {100, 200, 100 + width, 200 + height}, whole), height);
        ASSERT_EQ(dc.Calls().size(), 2u);
        for (const RecordingDc::Call& call : dc.Calls()) {
            EXPECT_EQ(call.source, whole);
            EXPECT_EQ(call.bitmapWidth, width);
            // A core header is kept as a 40-byte header: bottom-up, positive.
            EXPECT_EQ(call.bitmapHeight, form.topDown ? -height : height);
        }
        EXPECT_EQ(dc.Calls()[0].kind, Kind::StretchDIBits);
        EXPECT_EQ(dc.Calls()[1].kind, Kind::SetDIBitsToDevice);
        EXPECT_EQ(dc.Calls()[1].startScan, 0);
        EXPECT_EQ(dc.Calls()[1].scanLines, height);
    }
}

// The file of a form with its pixel data replaced.
std::string WithBits(std::string file, const std::string& bits)
{
    const std::uint32_t offBits = GetU32(file, 10);
    file.resize(offBits);
    file += bits;
    SetU32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

// Builds raw bytes from ints so RLE codes can be written as numbers; each value is cast to char,
// so only values up to 255 keep their meaning.
std::string Stream(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// Throws on an unknown name, so a renamed form fails its case loudly instead of yielding an empty
// file that would reject for the wrong reason.
std::string FormFile(const char* name)
{
    for (const dibforms::DibForm& form : dibforms::kForms)
        if (std::string(form.name) == name) return dibforms::MakeDibFile(form);
    throw std::invalid_argument(name);
}

// file builds the bytes when the test calls it, so each case starts from a fresh copy of its form.
struct DamagedForm {
    const char* name;
    std::function<std::string()> file;
};

// Offsets in a file with a BITMAPCOREHEADER.
constexpr std::size_t kCoreWidth = 18;
// Width and height in a core header are 16-bit fields, hence SetU16 for them below.
constexpr std::size_t kCoreHeight = 20;
constexpr std::size_t kCoreBitCount = 24;

// RLE codes used below: a count then a value is a run, 0 0 ends a line, 0 1 ends the bitmap, 0 2
// dx dy moves, and 0 n with n ≥ 3 begins n literal pixels.
const DamagedForm kDamagedForms[] = {
    {"RLE8 stream cut before its end-of-bitmap mark",
     [] {
         std::string b = FormFile("RLE8");
         // Removing two bytes takes off the stream's final 0 1 pair.
         b.resize(b.size() - 2);
         return b;
     }},
    {"RLE4 stream cut inside an absolute run",
     [] {
         std::string b = FormFile("RLE4");
         b.resize(b.size() - 4);
         return b;
     }},
    {"RLE8 run past the row", [] { return WithBits(FormFile("RLE8"), Stream({6, 0, 0, 1})); }},
    {"RLE4 absolute run past the row",
     [] { return WithBits(FormFile("RLE4"), Stream({0, 6, 0x12, 0x34, 0x56, 0, 0, 1})); }},
    {"RLE8 delta past the bitmap", [] { return WithBits(FormFile("RLE8"), Stream({0, 2, 0, 3, 0, 1})); }},
    {"RLE8 pixels above the last row",
     [] { return WithBits(FormFile("RLE8"), Stream({0, 0, 0, 0, 0, 0, 1, 0, 0, 1})); }},
    {"RLE8 stream without any mark", [] { return WithBits(FormFile("RLE8"), Stream({5, 0})); }},
    {"RLE8 stream empty", [] { return WithBits(FormFile("RLE8"), ""); }},
    {"top-down RLE8",
     [] {
         std::string b = FormFile("RLE8");
         // Height at offset 22 becomes −3, marking the compressed file as top-down.
         SetU32(b, 22, static_cast<std::uint32_t>(-3));
         return b;
     }},
    {"RLE8 on 4 bits",
     [] {
         std::string b = FormFile("RLE8");
         // Compression stays RLE8 while the bit count at offset 28 becomes 4.
         SetU16(b, 28, 4);
         return b;
     }},
    {"colour count beyond the table in the file",
     [] {
         std::string b = FormFile("8 bit");
         // Offset 46 is the stated colour count, raised to 9 while the table in the file stays
         // unchanged.
         SetU32(b, 46, 9);
         return b;
     }},
    {"colour count beyond the bit depth",
     [] {
         std::string b = FormFile("1 bit");
         // Three colours cannot be addressed by 1-bit pixels, which reach only 2.
         SetU32(b, 46, 3);
         return b;
     }},
    {"core header with a short colour table",
     [] {
         // 255 of the 256 RGBTRIPLEs before the pixels.
         std::string b = FormFile("core header, 8 bit");
         // The last triple starts at 14 + 12 + 255 × 3 = 791; after erasing it, bfOffBits is
         // lowered by 3 so that the rows are still found and only the table is short.
         b.erase(14 + 12 + 255 * 3, 3);
         SetU32(b, 10, GetU32(b, 10) - 3);
         return b;
     }},
    {"core header with 16 bits",
     [] {
         std::string b = FormFile("core header, 24 bit");
         SetU16(b, kCoreBitCount, 16);
         return b;
     }},
    {"core header with zero width",
     [] {
         std::string b = FormFile("core header, 24 bit");
         SetU16(b, kCoreWidth, 0);
         return b;
     }},
    {"core header with zero height",
     [] {
         std::string b = FormFile("core header, 24 bit");
         SetU16(b, kCoreHeight, 0);
         return b;
     }},
    {"core header 65535 pixels wide",
     [] {
         std::string b = FormFile("core header, 24 bit");
         // 65535 × 3 bytes per row needs far more pixel data than the 24-bit form holds.
         SetU16(b, kCoreWidth, 65535);
         return b;
     }},
    {"core header cut inside",
     [] {
         std::string b = FormFile("core header, 24 bit");
         // bfOffBits 25 ends the file header part inside the 12-byte core header that runs from
         // byte 14 to 26.
         SetU32(b, 10, 14 + 11);
         return b;
     }},
    {"32768 × 32768 pixels",
     [] {
         std::string b = FormFile("24 bit");
         // 24-bit rows of 32768 pixels are 98304 bytes, and 32768 of them come to 3 GiB, far
         // beyond the form's data.
         SetU32(b, 18, 32768);
         SetU32(b, 22, 32768);
         return b;
     }},
    {"top-down 32768 × 32768 pixels",
     [] {
         std::string b = FormFile("top-down 24 bit");
         SetU32(b, 18, 32768);
         SetU32(b, 22, static_cast<std::uint32_t>(-32768));
         return b;
     }},
    {"top-down rows cut short",
     [] {
         std::string b = FormFile("top-down 8 bit");
         b.pop_back();
         return b;
     }},
    {"V5 header with a split colour mask",
     [] {
         std::string b = FormFile("top-down V5 header, 32 bit bit fields");
         // Offset 54 is the first mask in the V5 header; 0x00F0F000 has two runs of set bits with
         // a gap between them.
         SetU32(b, 14 + 40, 0x00F0F000);
         return b;
     }},
    {"56-byte header cut by bfOffBits",
     [] {
         std::string b = FormFile("56-byte header, 32 bit bit fields with alpha mask");
         // bfOffBits 66 leaves 52 bytes for a header that states 56.
         SetU32(b, 10, 14 + 52);
         return b;
     }},
};

// Every damaged form must be refused by both loaders, scrambled and plain.
TEST(Dib, DamagedFormsLoadNothing)
{
    TempDir dir;
    for (const DamagedForm& c : kDamagedForms) {
        SCOPED_TRACE(c.name);
        const std::string bmp = c.file();
        WriteFileBytes(dir.File("kuv.sys"), Scrambled(bmp));
        CDib logo;
        EXPECT_EQ(logo.LoadScrambledFile(dir.File("kuv.sys")), 0u);
        EXPECT_TRUE(logo.IsEmpty());
        CDib plain;
        EXPECT_EQ(plain.ReadFromHandle(Bytes(bmp)), 0u);
        EXPECT_TRUE(plain.IsEmpty());
    }
}

// ---- Hostile files ----

struct HostileCase {
    // damage edits a copy of MakeBmp's default 94-byte file, whose fields sit at 14 header size,
    // 18 width, 22 height, 26 planes, 28 bit count, 30 compression and 46 clrUsed.
    const char* name;
    std::function<void(std::string&)> damage;
};

const HostileCase kHostileCases[] = {
    {"empty file", [](std::string& b) { b.clear(); }},
    {"only the file header", [](std::string& b) { b.resize(14); }},
    {"one byte short of the headers", [](std::string& b) { b.resize(53); }},
    {"bfOffBits beyond the end", [](std::string& b) { SetU32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }},
    {"bfOffBits huge", [](std::string& b) { SetU32(b, 10, 0xFFFFFFFF); }},
    {"bfOffBits 0", [](std::string& b) { SetU32(b, 10, 0); }},
    {"bfOffBits below 54", [](std::string& b) { SetU32(b, 10, 53); }},
    {"bfOffBits inside a 108-byte header", [](std::string& b) { SetU32(b, 14, 108); }},
    {"bfOffBits cuts the stated colour table", [](std::string& b) { SetU32(b, 10, 60); }},
    {"header size 12", [](std::string& b) { SetU32(b, 14, 12); }},
    {"header size 0", [](std::string& b) { SetU32(b, 14, 0); }},
    {"header size 64", [](std::string& b) { SetU32(b, 14, 64); }},
    {"header size huge", [](std::string& b) { SetU32(b, 14, 0xFFFFFFFF); }},
    {"planes 0", [](std::string& b) { SetU16(b, 26, 0); }},
    {"bit count 3", [](std::string& b) { SetU16(b, 28, 3); }},
    {"bit count 0", [](std::string& b) { SetU16(b, 28, 0); }},
    {"bit count 64", [](std::string& b) { SetU16(b, 28, 64); }},
    {"rows read as an RLE8 stream", [](std::string& b) { SetU32(b, 30, 1); }},
    {"RLE4 on 8 bits", [](std::string& b) { SetU32(b, 30, 2); }},
    {"compression JPEG", [](std::string& b) { SetU32(b, 30, 4); }},
    {"compression PNG", [](std::string& b) { SetU32(b, 30, 5); }},
    {"bit fields on 8 bits", [](std::string& b) { SetU32(b, 30, 3); }},
    {"clrUsed huge", [](std::string& b) { SetU32(b, 46, 0xFFFFFFFF); }},
    {"clrUsed 257 on 8 bits", [](std::string& b) { SetU32(b, 46, 257); }},
    {"clrUsed beyond the header part", [](std::string& b) { SetU32(b, 46, 200); }},
    {"width × height more than the data", [](std::string& b) { SetU32(b, 22, 4); }},
    {"wider rows than the data", [](std::string& b) { SetU32(b, 18, 9); }},
    {"pixel data one byte short", [](std::string& b) { b.pop_back(); }},
    {"negative width", [](std::string& b) { SetU32(b, 18, static_cast<std::uint32_t>(-5)); }},
    {"zero width", [](std::string& b) { SetU32(b, 18, 0); }},
    {"zero height", [](std::string& b) { SetU32(b, 22, 0); }},
    {"most negative height", [](std::string& b) { SetU32(b, 22, 0x80000000u); }},
    {"width × height overflows",
     [](std::string& b) {
         SetU32(b, 18, 0x7FFFFFFF);
         SetU32(b, 22, 0x7FFFFFFF);
     }},
    {"width × height overflows 32 bits",
     [](std::string& b) {
         // 65536 × 65536 is 2^32, which wraps to 0 in 32-bit arithmetic.
         SetU32(b, 18, 65536);
         SetU32(b, 22, 65536);
     }},
    {"row length overflows 32 bits",
     [](std::string& b) {
         // 32 bits × 0x40000000 pixels is 2^35 bits, a row of 2^32 bytes.
         SetU16(b, 28, 32);
         SetU32(b, 18, 0x40000000);
         SetU32(b, 22, 1);
     }},
};

// Each case first loads the sound file into the same object, so a rejected load must also clear
// what was there.
TEST(Dib, HostileFilesLoadNothing)
{
    TempDir dir;
    const std::string good = MakeBmp({});
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        std::string bmp = good;
        c.damage(bmp);

        // A bitmap loaded before is dropped, not kept.
        WriteFileBytes(dir.File("kuv.sys"), Scrambled(good));
        CDib logo;
        ASSERT_GT(logo.LoadScrambledFile(dir.File("kuv.sys")), 0u);
        WriteFileBytes(dir.File("kuv.sys"), Scrambled(bmp));
        EXPECT_EQ(logo.LoadScrambledFile(dir.File("kuv.sys")), 0u);
        EXPECT_TRUE(logo.IsEmpty());
        EXPECT_EQ(logo.GetWidth(), 0);
        EXPECT_EQ(logo.GetHeight(), 0);
        // LoadFirmenlogo picks the same damaged kuv.sys in this directory and must report no logo.
        EXPECT_FALSE(LoadFirmenlogo(logo, dir.Path().string()));

        CDib plain;
        EXPECT_EQ(plain.ReadFromHandle(Bytes(bmp)), 0u);
        EXPECT_TRUE(plain.IsEmpty());

        RecordingDc dc;
        // The source rectangle covers the old 5×3 image, so any recorded call would mean the old
        // bitmap survived.
        EXPECT_EQ(logo.Draw(&dc, {0, 0, 10, 10}, {0, 0, 5, 3}), 0);
        EXPECT_TRUE(dc.Calls().empty());
    }
}

// The bytes this thread has had from read calls so far (the kernel's count); -1 where it gives none.
long long GelesenBisher()
{
    std::ifstream io("/proc/thread-self/io");
    std::string name;
    long long wert = -1;
    while (io >> name >> wert)
        if (name == "rchar:") return wert;
    return -1;
}

// A logo file of gigabytes (sparse, so the test costs no disk) is judged by its headers: only the
// bitmap they declare is read, whatever follows it, and headers that declare no bitmap the file
// could hold are damaged before anything more is read. The kernel's count of bytes read shows it.
TEST(Dib, AHugeLogoFileIsJudgedByItsHeadersAndReadNoFurther)
{
    const std::string bmp = MakeBmp({});
    std::string zuGross = MakeBmp({});
    SetU16(zuGross, 28, 32);
    SetU32(zuGross, 18, 30000);
    // Offset 28 becomes 32 bits, so 30000 × 30000 pixels need 30000 × 30000 × 4 = 3.6 × 10^9 bytes
    // of rows.
    SetU32(zuGross, 22, 30000); // 3.4 GB of rows: more than any bitmap drawn here
    std::string rauschen(4096, '\0');
    // Fixed pseudo-random bytes, the same on every run, that are not a bitmap after unscrambling.
    for (std::size_t i = 0; i < rauschen.size(); ++i) rauschen[i] = static_cast<char>((i * 2654435761u) >> 13);
    const struct {
        const char* name;
        std::uint64_t laenge;
        std::string anfang; // unscrambled; empty: nothing but zero bytes
        // bild: whether the default bitmap must load from the start of the file.
        bool bild;
    } faelle[] = {
        {"4 GiB less one byte, a bitmap at its start", (std::uint64_t{4} << 30) - 1, bmp, true},
        {"5 GiB, a bitmap at its start", std::uint64_t{5} << 30, bmp, true},
        {"2 GiB of zero bytes", std::uint64_t{2} << 30, "", false},
        {"2 GiB, noise at its start", std::uint64_t{2} << 30, rauschen, false},
        {"4 GiB less one byte, headers declaring more rows than any bitmap", (std::uint64_t{4} << 30) - 1, zuGross, false},
    };
    TempDir dir;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = dir.File("kuv.sys");
        // An empty start gives an empty file, so truncate below fills all of it with zero bytes.
        WriteFileBytes(pfad, f.anfang.empty() ? std::string() : Scrambled(f.anfang));
        // truncate extends the file with unwritten zero ranges, giving a sparse file of laenge
        // bytes.
        ASSERT_EQ(::truncate(pfad.c_str(), static_cast<off_t>(f.laenge)), 0);
        CDib logo;
        LESEFEHLER fehler;
        const long long vorher = GelesenBisher();
        const std::size_t geladen = logo.LoadScrambledFile(pfad, &fehler);
        // Only this thread's reads are counted, so work on other threads does not disturb the
        // difference.
        const long long gelesen = GelesenBisher() - vorher;
        EXPECT_EQ(geladen, f.bild ? bmp.size() : 0u);
        EXPECT_EQ(logo.IsEmpty(), !f.bild);
        // Each file opens and reads; only its content is wrong, so the read-error slot must stay
        // unset.
        EXPECT_FALSE(fehler) << "damaged, not unreadable";
        // At most a page beyond the bitmap (reading the count takes some bytes itself), not gigabytes.
        if (vorher >= 0) {
            // 94 + 4096 bytes when the bitmap loads, 4096 when it does not.
            EXPECT_LE(gelesen, static_cast<long long>((f.bild ? bmp.size() : 0u) + 4096u));
        }
        std::filesystem::remove(pfad);
    }
}

TEST(Dib, OnlyPlainBmpsNeedTheTypeWord)
{
    const std::string good = MakeBmp({});
    std::string noType = good;
    // The first byte of the 'BM' type word is replaced, and nothing else changes.
    noType[0] = 'X';
    // The logo file is recognised by its name, a plain BMP by its type word.
    TempDir dir;
    WriteFileBytes(dir.File("kuv.sys"), Scrambled(noType));
    CDib logo;
    // The logo loads whole, 94 bytes, though its type word is wrong.
    EXPECT_EQ(logo.LoadScrambledFile(dir.File("kuv.sys")), good.size());

    CDib plain;
    EXPECT_EQ(plain.ReadFromHandle(Bytes(noType)), 0u);
    EXPECT_TRUE(plain.IsEmpty());
}

// ---- Drawing ----

TEST(Dib, EmptyBitmapHasNoSizeAndDrawsNothing)
{
    // A default CDib: every query gives 0 or empty and no output is made.
    CDib dib;
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.NumColors(), 0);
    EXPECT_EQ(dib.PaletteSize(), 0);
    EXPECT_FALSE(dib.CreatePalette());
    RecordingDc dc;
    EXPECT_EQ(dib.Draw(&dc, {0, 0, 10, 10}, {0, 0, 10, 10}), 0);
    EXPECT_TRUE(dc.Calls().empty());
    CMemFile file;
    // Write returns the bytes written, 0 here, and the file must stay empty.
    EXPECT_EQ(dib.Write(file), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_TRUE(dib.CopyToHandle().empty());
}

// The bitmap is 6×4, 8-bit, bottom-up.
TEST(Dib, DrawsOneToOneWhenSizesAgreeAndStretchesOtherwise)
{
    CDib dib;
    ASSERT_GT(dib.ReadFromHandle(Bytes(MakeBmp({.width = 6, .height = 4}))), 0u);
    using Kind = RecordingDc::Kind;
    struct Case {
        const char* name;
        CRect dest;
        CRect src;
        Kind kind;
        // For a bottom-up bitmap ySrc = height − src.bottom: the top two rows give 4 − 2 = 2, and
        // the whole bitmap gives 4 − 4 = 0.
        int ySrc; // SetDIBitsToDevice: source row counted from the bitmap's last row
    };
    const Case cases[] = {
        {"whole bitmap, same size", {100, 200, 106, 204}, {0, 0, 6, 4}, Kind::SetDIBitsToDevice, 0},
        {"top rows, same size", {100, 200, 103, 202}, {2, 0, 5, 2}, Kind::SetDIBitsToDevice, 2},
        {"wider", {100, 200, 112, 204}, {0, 0, 6, 4}, Kind::StretchDIBits, 0},
        {"taller", {100, 200, 106, 208}, {0, 0, 6, 4}, Kind::StretchDIBits, 0},
        // On the page y grows upwards: a box whose top is above its bottom has a negative height.
        {"logo box on the page", {2500, -1620, 6500, -2920}, {0, 0, 6, 4}, Kind::StretchDIBits, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDc dc;
        // Draw returns the bitmap's height even when only two rows are shown, since the whole
        // bitmap of 4 scan lines is handed over.
        EXPECT_EQ(dib.Draw(&dc, c.dest, c.src), 4);
        // Stretching mode must be set before the blit, whichever path is taken.
        EXPECT_EQ(dc.GetStretchBltMode(), COLORONCOLOR);
        ASSERT_EQ(dc.Calls().size(), 1u);
        const RecordingDc::Call& call = dc.Calls()[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.rect, c.dest);
        EXPECT_EQ(call.bitmapWidth, 6);
        EXPECT_EQ(call.bitmapHeight, 4);
        if (c.kind == Kind::SetDIBitsToDevice) {
            // The one-to-one path moves the source rectangle into bottom-up row numbering;
            // StretchDIBits gets it unchanged.
            EXPECT_EQ(call.source, (CRect{c.src.left, c.ySrc, c.src.right, c.ySrc + c.src.Height()}));
            EXPECT_EQ(call.startScan, 0);
            EXPECT_EQ(call.scanLines, 4);
        } else {
            EXPECT_EQ(call.source, c.src);
        }
    }
}

// ---- Writing ----

TEST(Dib, WriteThenReadRoundTrips)
{
    TempDir dir;
    for (const GoodCase& c : kGoodCases) {
        SCOPED_TRACE(c.name);
        const std::string bmp = MakeBmp(c.form);
        CDib dib;
        ASSERT_GT(dib.ReadFromHandle(Bytes(bmp)), 0u);

        // A file in the usual layout (header, masks, stated table, rows) is written back unchanged.
        const std::string written = Text(dib.CopyToHandle());
        // Only a file whose table in the file matches the colour count, with no gap and no tail,
        // is expected back byte for byte; the others are rewritten into that layout.
        const bool usualLayout = c.form.tableEntries == static_cast<std::size_t>(c.numColors) && c.form.gap == 0 &&
                                 c.form.trailing == 0;
        if (usualLayout) {
            EXPECT_EQ(written, bmp);
        }

        CDib back;
        ASSERT_EQ(back.ReadFromHandle(Bytes(written)), written.size());
        EXPECT_EQ(back.GetWidth(), dib.GetWidth());
        EXPECT_EQ(back.GetHeight(), dib.GetHeight());
        EXPECT_EQ(back.GetPalette().GetEntries(), dib.GetPalette().GetEntries());
        // The bits read back must be a prefix of the loaded bits, and the next line pins that
        // prefix to exactly stride × height.
        EXPECT_EQ(Text(back.GetBits()), Text(dib.GetBits()).substr(0, back.GetBits().size()));
        EXPECT_EQ(back.GetBits().size(), Stride(c.form) * static_cast<std::size_t>(c.form.height));

        // The same through a file on disk and through an archive.
        {
            CStdioFile out;
            ASSERT_TRUE(out.Open(dir.File("out.bmp"), "wb"));
            CArchive ar(out, CArchive::store);
            dib.Serialize(ar);
        }
        // Serialize must write the same bytes CopyToHandle returns.
        EXPECT_EQ(ReadFileBytes(dir.File("out.bmp")), written);
        CStdioFile in;
        ASSERT_TRUE(in.Open(dir.File("out.bmp"), "rb"));
        CArchive ar(in, CArchive::load);
        CDib loaded;
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.GetWidth(), dib.GetWidth());
        EXPECT_EQ(Text(loaded.GetBits()), Text(back.GetBits()));
    }
}

TEST(Dib, WriteFailureReturnsZero)
{
    CDib dib;
    ASSERT_GT(dib.ReadFromHandle(Bytes(MakeBmp({}))), 0u);
    CStdioFile readOnly; // writing to a file opened for reading fails
    TempDir dir;
    // The file must exist so that opening it for reading succeeds.
    WriteFileBytes(dir.File("r.bmp"), "x");
    ASSERT_TRUE(readOnly.Open(dir.File("r.bmp"), "rb"));
    EXPECT_EQ(dib.Write(readOnly), 0u);
}

// ---- Finding the logo ----

TEST(FirmenlogoPattern, MatchesAsTheWindowsFileSearch)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // '?' matches one character or none, counting characters rather than bytes ("kuväöüß" has four
    // in eight UTF-8 bytes), case is ignored, and a name with no dot still matches "*.*".
    const Case cases[] = {
        {"kuv????.sys", "kuv.sys", true},
        {"kuv????.sys", "kuv1.sys", true},
        {"kuv????.sys", "kuv1234.sys", true},
        {"kuv????.sys", "kuv12345.sys", false},
        {"kuv????.sys", "KUV1.SYS", true},
        {"kuv????.sys", "Kuv.Sys", true},
        {"kuv????.sys", "kuväöüß.sys", true}, // four characters in eight bytes
        {"kuv????.sys", "kuvääääa.sys", false},
        {"kuv????.sys", "kuv.a.sys", false},
        {"kuv????.sys", "kuv..sys", false},
        {"kuv????.sys", "kuv.sys.bak", false},
        {"kuv????.sys", "xkuv.sys", false},
        {"kuv????.sys", "kuv1.sy", false},
        {"kuv????.sys", "kuv1.syss", false},
        {"kuv????.sys", "kuv", false},
        {"kuv????.sys", "logo.sys", false},
        {"a?", "a", true},
        {"a?", "ab", true},
        {"a?", "abc", false},
        {"*", "a.b.c", true},
        {"*.*", "readme", true},
        {"*.*", "a.b", true},
        {"*.sys", "a.b.sys", true},
        {"*.sys", "a.sys.bak", false},
        {"kuv*.sys", "kuv12345.sys", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Firmenlogo, TakesAnotherMatchBeforeKuvSys)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* expected; // the file loaded; empty: no logo
    };
    // Any match other than kuv.sys wins, and among several the first by name regardless of case:
    // kuva.sys comes before KUVC.SYS although 'K' sorts before 'k' as a byte.
    const Case cases[] = {
        {"kuv.sys alone", {"kuv.sys"}, "kuv.sys"},
        {"kuv.sys and kuv1.sys", {"kuv.sys", "kuv1.sys"}, "kuv1.sys"},
        {"kuv1.sys alone", {"kuv1.sys"}, "kuv1.sys"},
        {"no file", {}, ""},
        {"only names that do not match", {"kuv12345.sys", "logo.sys", "kuv1.sys.bak"}, ""},
        {"kuv.sys beside names that do not match", {"kuv.sys", "kuv12345.sys", "logo.sys"}, "kuv.sys"},
        {"a match in capitals", {"kuv.sys", "KUV2.SYS"}, "KUV2.SYS"},
        {"kuv.sys in capitals differs from kuv.sys", {"KUV.SYS"}, "KUV.SYS"},
        {"several others: the first by name", {"kuvb.sys", "KUVC.SYS", "kuv.sys", "kuva.sys"}, "kuva.sys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::map<std::string, int> widths;
        // Each file gets its own width, from 2 upwards, so the loaded width shows which file was
        // read.
        int width = 2;
        for (const std::string& f : c.files) {
            widths[f] = width;
            WriteFileBytes(dir.File(f), Scrambled(MakeBmp({.width = width++})));
        }
        // With no match FindFirmenlogo still names kuv.sys, the file it would look for.
        const std::string expected = *c.expected ? c.expected : "kuv.sys";
        EXPECT_EQ(FindFirmenlogo(dir.Path().string()), expected);

        CDib logo;
        const bool loaded = LoadFirmenlogo(logo, dir.Path().string());
        EXPECT_EQ(loaded, *c.expected != '\0');
        EXPECT_EQ(logo.GetWidth(), *c.expected ? widths[c.expected] : 0);
    }
}

// kuv1.sys is chosen by its name alone; once it fails to load, kuv.sys is not tried.
TEST(Firmenlogo, UnusableChosenFileMeansNoLogo)
{
    // The other match is taken by its name; when it is no bitmap the program has no logo, as with
    // a missing file.
    TempDir dir;
    WriteFileBytes(dir.File("kuv.sys"), Scrambled(MakeBmp({})));
    WriteFileBytes(dir.File("kuv1.sys"), Scrambled("kein Bild"));
    CDib logo;
    EXPECT_FALSE(LoadFirmenlogo(logo, dir.Path().string()));
    EXPECT_TRUE(logo.IsEmpty());
}

// A logo file is read as every input is: one that is no regular file is never waited on nor read
// without end, and is named with its reason; one that is there but holds no bitmap is called
// damaged, not missing. The program goes on without a logo in every case.
TEST(Firmenlogo, WhyNoLogoWasLoadedIsSaid)
{
    using Art = LOGOFEHLER::Art;
    // One kind of file for each case: none, FIFO, link to a device, directory, or a cut file.
    enum class Datei { Fehlt, Fifo, Geraet, Ordner, Abgeschnitten };
    const struct {
        const char* name;
        Datei datei;
        Art art;
        const char* meldung; // what the message holds after the path, or all of it
    } cases[] = {
        {"fehlt", Datei::Fehlt, Art::Fehlt, "Datei mit Firmenlogo 'kuv.sys' nicht gefunden !!!"},
        {"FIFO", Datei::Fifo, Art::Unlesbar, ": Das ist eine Pipe (FIFO), keine Datei."},
        {"Verknüpfung auf /dev/zero", Datei::Geraet, Art::Unlesbar, ": Das ist ein Gerät, keine Datei."},
        {"Ordner", Datei::Ordner, Art::Unlesbar, ": Das ist ein Ordner."},
        {"auf 100 Bytes gekürzt", Datei::Abgeschnitten, Art::Beschaedigt, "Datei mit Firmenlogo ist beschädigt: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pfad = dir.File("kuv.sys");
        switch (c.datei) {
        case Datei::Fehlt: break;
        // A FIFO with no writer would block a plain open or read.
        case Datei::Fifo: ASSERT_EQ(::mkfifo(pfad.c_str(), 0600), 0); break;
        // The link leads to a device that never ends when read.
        case Datei::Geraet: std::filesystem::create_symlink("/dev/zero", pfad); break;
        case Datei::Ordner: std::filesystem::create_directory(pfad); break;
        // A 40-pixel, 8-bit file is 14 + 56 + 120 = 190 bytes; keeping 100 cuts it inside the
        // rows.
        case Datei::Abgeschnitten: WriteFileBytes(pfad, Scrambled(MakeBmp({.width = 40})).substr(0, 100)); break;
        }
        CDib logo;
        LOGOFEHLER fehler;
        EXPECT_FALSE(LoadFirmenlogo(logo, dir.Path().string(), &fehler));
        EXPECT_TRUE(logo.IsEmpty());
        EXPECT_EQ(fehler.art, c.art);
        const std::string meldung = LogoMeldung(fehler);
        // A missing file has a fixed message; the others must name the path and hold the expected
        // text.
        if (c.art == Art::Fehlt) {
            EXPECT_EQ(meldung, c.meldung);
        } else {
            EXPECT_NE(meldung.find(pfad), std::string::npos) << meldung;
            EXPECT_NE(meldung.find(c.meldung), std::string::npos) << meldung;
        }
    }
}

} // namespace
