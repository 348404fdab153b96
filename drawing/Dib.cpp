#include "drawing/Dib.h"

#include "foundation/Codepage.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
// Room for a full 256-entry colour table beyond the file's header part.
constexpr std::size_t kColorTableReserve = 1024;
constexpr std::uint16_t kBmpType = 0x4D42; // "BM"

constexpr std::uint64_t kMaxColors = INT32_MAX / 4;

// Offsets in the BITMAPINFOHEADER.
constexpr std::size_t kBiSize = 0;
constexpr std::size_t kBiWidth = 4;
constexpr std::size_t kBiHeight = 8;
constexpr std::size_t kBiPlanes = 12;
constexpr std::size_t kBiBitCount = 14;
constexpr std::size_t kBiCompression = 16;
constexpr std::size_t kBiSizeImage = 20;
constexpr std::size_t kBiClrUsed = 32;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bytes of one pixel row, padded to four bytes.
std::uint64_t RowStride(std::uint32_t bitCount, std::int64_t width)
{
    return (static_cast<std::uint64_t>(bitCount) * static_cast<std::uint64_t>(width) + 31) / 32 * 4;
}

bool IsRle(std::uint32_t compression) { return compression == BI_RLE8 || compression == BI_RLE4; }

// The header part of a file with a BITMAPCOREHEADER as the equivalent BITMAPINFOHEADER with an
// RGBQUAD table, so that everything after loading (sizes, colours, palette, Write) reads one
// layout. The core header has no colour count: its full table must be in the file.
bool CoreToInfoHeader(const std::uint8_t* core, std::size_t size, std::vector<std::uint8_t>& info)
{
    if (size < kCoreHeaderSize) return false;
    const std::uint16_t width = U16(core + 4);
    const std::uint16_t height = U16(core + 6);
    const std::uint16_t planes = U16(core + 8);
    const std::uint16_t bitCount = U16(core + 10);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
    const std::size_t colors = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
    if (size - kCoreHeaderSize < 3 * colors) return false;

    info.assign(kInfoHeaderSize + 4 * colors, 0);
    PutU32(info.data() + kBiSize, kInfoHeaderSize);
    PutU32(info.data() + kBiWidth, width);
    PutU32(info.data() + kBiHeight, height);
    PutU16(info.data() + kBiPlanes, planes);
    PutU16(info.data() + kBiBitCount, bitCount);
    PutU32(info.data() + kBiSizeImage, static_cast<std::uint32_t>(RowStride(bitCount, width) * height));
    for (std::size_t i = 0; i < colors; ++i) // RGBTRIPLE to RGBQUAD: blue, green, red (, 0)
        std::memcpy(info.data() + kInfoHeaderSize + 4 * i, core + kCoreHeaderSize + 3 * i, 3);
    return true;
}

// What the file's header part must hold beyond what the decoder checks: a header of a known
// Windows size inside the header part, and a stated colour count whose table is in the file.
bool IsKnownInfoHeader(const std::uint8_t* header, std::size_t headerSize)
{
    if (headerSize < kInfoHeaderSize) return false;
    const std::uint32_t biSize = U32(header + kBiSize);
    // BITMAPINFOHEADER, the 52- and 56-byte forms with colour masks, V4 and V5.
    if (biSize != 40 && biSize != 52 && biSize != 56 && biSize != 108 && biSize != 124) return false;
    if (biSize > headerSize) return false; // bfOffBits lies inside the info header

    // A 40-byte header keeps the three colour masks after itself; larger ones hold them.
    const bool bitfields = U32(header + kBiCompression) == BI_BITFIELDS;
    const std::uint64_t tableOffset = biSize + (bitfields && biSize == kInfoHeaderSize ? 12 : 0);
    if (tableOffset > headerSize) return false;

    const std::uint64_t clrUsed = U32(header + kBiClrUsed);
    if (clrUsed > kMaxColors) return false; // PaletteSize counts in int
    // A table of the implied size may be short in the file: the zero-filled reserve of the header
    // block covers it. A stated count must be in the file.
    return tableOffset + 4 * clrUsed <= headerSize;
}

// The most a bitmap's pixel data may take: the largest picture the decoder draws (64 Mi pixels)
// at four bytes a pixel. Its header part (info header, masks, colour table) takes at most 1 MiB,
// far more than the largest colour table.
constexpr std::uint64_t kMaxBits = std::uint64_t{256} << 20;
constexpr std::uint64_t kMaxHeaderPart = std::uint64_t{1} << 20;

// Whether the pixel data's offset leaves room for a file header and the smallest info header,
// a header part of at most kMaxHeaderPart, and lies within the file's `length`.
bool OffBitsPasst(std::uint64_t offBits, std::uint64_t length)
{
    return offBits >= kFileHeaderSize + kCoreHeaderSize && offBits <= length && offBits - kFileHeaderSize <= kMaxHeaderPart;
}

// How far the bitmap file whose first `offBits` bytes are `head` (file header and header part)
// reaches by what its headers declare: to the end of its pixel rows, or of its run-length stream
// (as long as the larger of biSizeImage and bfSize says; without either, the rest of the file),
// never beyond the file's `length`. Bytes after that are no part of the bitmap and are not read.
// 0 where the headers declare no bitmap that could be read: no size, or rows larger than any
// bitmap drawn here or than the file. What the bytes hold is judged when they are kept (Attach).
std::uint64_t DeclaredLength(const std::uint8_t* head, std::uint32_t offBits, std::uint64_t length)
{
    if (!OffBitsPasst(offBits, length)) return 0;
    const std::uint8_t* info = head + kFileHeaderSize;
    const std::size_t infoSize = offBits - kFileHeaderSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    if (U32(info + kBiSize) == kCoreHeaderSize) {
        width = U16(info + 4);
        height = U16(info + 6);
        bitCount = U16(info + 10);
    } else {
        if (infoSize < kInfoHeaderSize) return 0;
        width = I32(info + kBiWidth);
        height = I32(info + kBiHeight);
        if (height < 0) height = -height;
        bitCount = U16(info + kBiBitCount);
        compression = U32(info + kBiCompression);
        sizeImage = U32(info + kBiSizeImage);
    }
    if (width <= 0 || height <= 0) return 0;
    const std::uint64_t rest = length - offBits;
    if (IsRle(compression)) {
        // The stream ends at its end-of-bitmap mark; the headers say how long it is at most.
        const std::uint64_t fileSize = U32(head + 2);
        std::uint64_t bits = std::max<std::uint64_t>(sizeImage, fileSize > offBits ? fileSize - offBits : 0);
        if (bits == 0) bits = rest;
        return offBits + std::min({bits, rest, kMaxBits});
    }
    const std::uint64_t stride = RowStride(bitCount, width);
    if (stride == 0 || static_cast<std::uint64_t>(height) > kMaxBits / stride) return 0;
    const std::uint64_t bits = stride * static_cast<std::uint64_t>(height);
    return bits <= rest ? offBits + bits : 0;
}

} // namespace

// ---- Scrambling ----

void XorDescramble(std::uint8_t* buffer, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] ^= static_cast<std::uint8_t>(kLogoKey[i % kLogoKey.size()]);
}

// ---- Files ----

bool CStdioFile::Open(const std::string& path, const char* mode)
{
    Close();
    m_file = std::fopen(path.c_str(), mode);
    return m_file != nullptr;
}

void CStdioFile::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

std::size_t CStdioFile::Read(void* buffer, std::size_t count)
{
    if (!m_file || count == 0) return 0;
    return std::fread(buffer, 1, count, m_file);
}

bool CStdioFile::Write(const void* buffer, std::size_t count)
{
    if (!m_file) return false;
    return count == 0 || std::fwrite(buffer, 1, count, m_file) == count;
}

std::uint64_t CStdioFile::GetLength() const
{
    if (!m_file) return 0;
    const off_t position = ::ftello(m_file);
    if (position < 0 || ::fseeko(m_file, 0, SEEK_END) != 0) return 0;
    const off_t end = ::ftello(m_file);
    ::fseeko(m_file, position, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    const std::size_t n = m_position < m_data.size() ? std::min(count, m_data.size() - m_position) : 0;
    if (n > 0) std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

bool CMemFile::Write(const void* buffer, std::size_t count)
{
    if (count == 0) return true;
    const std::size_t end = m_position + count;
    if (end > m_data.capacity()) m_data.reserve((end + m_growBytes - 1) / m_growBytes * m_growBytes);
    if (end > m_data.size()) m_data.resize(end);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = end;
    return true;
}

std::vector<std::uint8_t> CMemFile::Detach()
{
    m_position = 0;
    return std::exchange(m_data, {});
}

// ---- Palette ----

bool CPalette::CreatePalette(std::vector<PALETTEENTRY> entries)
{
    m_entries = std::move(entries);
    return !m_entries.empty();
}

// ---- Bitmap ----

void CDib::Free()
{
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_header.clear();
    m_header.shrink_to_fit();
    m_palette.DeleteObject();
}

int CDib::GetWidth() const { return IsEmpty() ? 0 : I32(m_header.data() + kBiWidth); }

int CDib::GetHeight() const
{
    if (IsEmpty()) return 0;
    // A top-down bitmap has a negative biHeight; its rows count all the same. Checked on loading:
    // never INT32_MIN.
    const std::int32_t height = I32(m_header.data() + kBiHeight);
    return height < 0 ? -height : height;
}

bool CDib::IsTopDown() const { return !IsEmpty() && I32(m_header.data() + kBiHeight) < 0; }

int CDib::NumColors() const
{
    if (IsEmpty()) return 0;
    // Bounded by the check on loading: at most 256, or what the header part holds.
    const std::uint32_t clrUsed = U32(m_header.data() + kBiClrUsed);
    if (clrUsed != 0) return static_cast<int>(clrUsed);
    switch (U16(m_header.data() + kBiBitCount)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int CDib::PaletteSize() const { return 4 * NumColors(); }

std::size_t CDib::ColorTableOffset() const
{
    const std::uint32_t biSize = U32(m_header.data() + kBiSize);
    const bool bitfields = U32(m_header.data() + kBiCompression) == BI_BITFIELDS;
    return biSize + (bitfields && biSize == kInfoHeaderSize ? 12 : 0);
}

bool CDib::CreatePalette()
{
    if (IsEmpty()) return false;
    const int colors = NumColors();
    if (colors == 0) return true;
    const std::uint8_t* table = m_header.data() + ColorTableOffset();
    std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(colors));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint8_t* quad = table + 4 * i; // RGBQUAD: blue, green, red, reserved
        entries[i] = {quad[2], quad[1], quad[0], 0};
    }
    m_palette.DeleteObject();
    return m_palette.CreatePalette(std::move(entries));
}

DibView CDib::GetDibView() const
{
    return {m_header.data(), m_header.size(), m_bits.data(), m_bits.size()};
}

int CDib::Draw(CDC* dc, const CRect& dest, const CRect& src)
{
    if (IsEmpty() || !dc) return 0;
    // The palette stays unselected: every device context here draws in true colour.
    dc->SetStretchBltMode(COLORONCOLOR);
    const DibView view = GetDibView();
    if (dest.Width() == src.Width() && dest.Height() == src.Height()) {
        // `src` counts rows from the picture's top. The source rows of a bitmap stored bottom-up
        // count from its last row, those of a top-down bitmap from its first.
        const int ySrc = IsTopDown() ? src.top : GetHeight() - src.bottom;
        return dc->SetDIBitsToDevice(dest.left, dest.top, dest.Width(), dest.Height(), src.left, ySrc, 0,
                                     GetHeight(), view, DIB_RGB_COLORS);
    }
    return dc->StretchDIBits(dest.left, dest.top, dest.Width(), dest.Height(), src.left, src.top, src.Width(),
                             src.Height(), view, DIB_RGB_COLORS, SRCCOPY);
}

bool CDib::Attach(const std::uint8_t* headerPart, std::size_t headerPartSize, const std::uint8_t* bits,
                  std::size_t bitsSize)
{
    Free();
    std::vector<std::uint8_t> header;
    if (headerPartSize >= 4 && U32(headerPart) == kCoreHeaderSize) {
        if (!CoreToInfoHeader(headerPart, headerPartSize, header)) return false;
    } else {
        if (!IsKnownInfoHeader(headerPart, headerPartSize)) return false;
        header.assign(headerPart, headerPart + headerPartSize);
    }
    header.resize(header.size() + kColorTableReserve, 0);
    // Kept only when the device contexts can draw it: sizes, colour table, pixel data and every
    // run of a compressed bitmap are checked here once.
    if (!CheckDib(DibView{header.data(), header.size(), bits, bitsSize})) return false;
    m_header = std::move(header);
    m_bits.assign(bits, bits + bitsSize);
    CreatePalette();
    return true;
}

std::size_t CDib::LoadScrambledFile(const std::string& fileName, LESEFEHLER* lesefehler)
{
    Free();
    // The headers first: they say how much of the file is the bitmap, and only that much is read,
    // so a file of gigabytes is judged by its first bytes. A FIFO would be waited on for ever and
    // a device such as /dev/zero read without end: OpenForReading refuses both.
    std::vector<std::uint8_t> buffer;
    LESEFEHLER fehler;
    const int fd = OpenForReading(fileName, &fehler);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0) fehler = LESEFEHLER{errno, 0};
    const std::uint64_t length = fd >= 0 && !fehler ? static_cast<std::uint64_t>(st.st_size) : 0;
    std::uint32_t offBits = 0;
    std::uint64_t declared = 0;
    try {
        // The type word is not tested: the file is recognised by its name.
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, kFileHeaderSize)));
        buffer.resize(fehler ? 0 : LiesAlles(fd, buffer.data(), buffer.size(), fehler));
        std::vector<std::uint8_t> head = buffer;
        XorDescramble(head.data(), head.size());
        offBits = head.size() == kFileHeaderSize ? U32(head.data() + 10) : 0;
        if (!fehler && OffBitsPasst(offBits, length)) {
            buffer.resize(offBits);
            const std::size_t gelesen = LiesAlles(fd, buffer.data() + kFileHeaderSize, offBits - kFileHeaderSize, fehler);
            head = buffer;
            XorDescramble(head.data(), head.size());
            if (!fehler && gelesen == offBits - kFileHeaderSize) declared = DeclaredLength(head.data(), offBits, length);
        }
        if (declared > offBits) {
            buffer.resize(static_cast<std::size_t>(declared));
            buffer.resize(offBits + LiesAlles(fd, buffer.data() + offBits, buffer.size() - offBits, fehler));
        }
    } catch (const std::bad_alloc&) {
        fehler = LESEFEHLER{ENOMEM, 0};
    }
    if (fd >= 0) ::close(fd);
    if (fehler) {
        if (lesefehler != nullptr) *lesefehler = fehler;
        return 0;
    }
    if (declared == 0) return 0;
    XorDescramble(buffer.data(), buffer.size());
    if (!Attach(buffer.data() + kFileHeaderSize, offBits - kFileHeaderSize, buffer.data() + offBits,
                buffer.size() - offBits))
        return 0;
    return buffer.size();
}

std::size_t CDib::Read(CFile& file)
{
    Free();
    std::uint8_t fileHeader[kFileHeaderSize];
    if (file.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || U16(fileHeader) != kBmpType) return 0;
    const std::uint64_t length = file.GetLength();
    const std::uint32_t offBits = U32(fileHeader + 10);
    if (!OffBitsPasst(offBits, length)) return 0;

    // As a logo file: the headers say how much is the bitmap, and no more is read.
    std::vector<std::uint8_t> head(offBits);
    std::memcpy(head.data(), fileHeader, kFileHeaderSize);
    if (file.Read(head.data() + kFileHeaderSize, offBits - kFileHeaderSize) != offBits - kFileHeaderSize) return 0;
    const std::uint64_t declared = DeclaredLength(head.data(), offBits, length);
    if (declared == 0) return 0;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(declared - offBits));
    if (file.Read(bits.data(), bits.size()) != bits.size()) return 0;
    if (!Attach(head.data() + kFileHeaderSize, offBits - kFileHeaderSize, bits.data(), bits.size())) return 0;
    return static_cast<std::size_t>(declared);
}

std::size_t CDib::Write(CFile& file)
{
    if (IsEmpty()) return 0;
    std::uint8_t* info = m_header.data();
    const std::uint32_t compression = U32(info + kBiCompression);
    const std::uint32_t bitCount = U16(info + kBiBitCount);
    // A run-length stream is written as it was read, biSizeImage as it stands; rows in full.
    const std::uint64_t imageSize = IsRle(compression)
                                        ? m_bits.size()
                                        : RowStride(bitCount, GetWidth()) * static_cast<std::uint64_t>(GetHeight());
    if (!IsRle(compression)) PutU32(info + kBiSizeImage, static_cast<std::uint32_t>(imageSize));

    // The header part as the file needs it: the info header (with its masks) and the colour table.
    // bfOffBits counts exactly these bytes, so the file reads back.
    const std::size_t headerPart = ColorTableOffset() + static_cast<std::size_t>(PaletteSize());
    const std::uint32_t offBits = static_cast<std::uint32_t>(kFileHeaderSize + headerPart);
    std::uint8_t fileHeader[kFileHeaderSize] = {};
    PutU16(fileHeader, kBmpType);
    PutU32(fileHeader + 2, static_cast<std::uint32_t>(offBits + imageSize));
    PutU32(fileHeader + 10, offBits);

    if (!file.Write(fileHeader, kFileHeaderSize) || !file.Write(info, headerPart) ||
        !file.Write(m_bits.data(), static_cast<std::size_t>(imageSize)))
        return 0;
    return offBits + static_cast<std::size_t>(imageSize);
}

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Write(*ar.GetFile());
    else
        Read(*ar.GetFile());
}

std::size_t CDib::ReadFromHandle(const std::vector<std::uint8_t>& handle)
{
    CMemFile file(handle);
    return Read(file);
}

std::vector<std::uint8_t> CDib::CopyToHandle()
{
    CMemFile file(4096);
    if (Write(file) == 0) return {};
    return file.Detach();
}

// ---- The company logo ----

namespace {

// The pattern as the Windows file search rewrites it before matching: '?' becomes the DOS
// question mark, a '*' before a '.' the DOS star, a '.' before '?' or '*' the DOS dot.
enum class Token { Literal, Star, DosStar, DosQm, DosDot };

struct PatternItem {
    Token token;
    char32_t c = 0;
};

std::vector<char32_t> UpperChars(std::string_view text)
{
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < text.size())
        out.push_back(ToUpperChar(Utf8Next(text, pos)));
    return out;
}

std::vector<PatternItem> TranslatePattern(std::string_view pattern)
{
    const std::vector<char32_t> chars = UpperChars(pattern);
    std::vector<PatternItem> items;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t next = i + 1 < chars.size() ? chars[i + 1] : 0;
        if (chars[i] == U'?')
            items.push_back({Token::DosQm});
        else if (chars[i] == U'*')
            items.push_back({next == U'.' ? Token::DosStar : Token::Star});
        else if (chars[i] == U'.' && (next == U'?' || next == U'*'))
            items.push_back({Token::DosDot});
        else
            items.push_back({Token::Literal, chars[i]});
    }
    return items;
}

} // namespace

bool MatchesFilePattern(std::string_view pattern, std::string_view name)
{
    const std::vector<PatternItem> items = TranslatePattern(pattern);
    const std::vector<char32_t> chars = UpperChars(name);
    const std::size_t n = chars.size();
    std::size_t lastDot = n;
    for (std::size_t i = 0; i < n; ++i)
        if (chars[i] == U'.') lastDot = i;

    // reachable[k]: the name's first k characters are matched by the items so far. Items that can
    // match nothing are followed within the same step.
    std::vector<char> reachable(n + 1, 0);
    reachable[0] = 1;
    for (const PatternItem& item : items) {
        std::vector<char> next(n + 1, 0);
        for (std::size_t k = 0; k <= n; ++k) {
            if (!reachable[k]) continue;
            switch (item.token) {
            case Token::Literal:
                if (k < n && chars[k] == item.c) next[k + 1] = 1;
                break;
            case Token::Star:
                for (std::size_t j = k; j <= n; ++j)
                    next[j] = 1;
                break;
            case Token::DosStar:
                // Any run of characters that does not take in the name's last '.'.
                next[k] = 1;
                for (std::size_t j = k; j < n && j != lastDot; ++j)
                    next[j + 1] = 1;
                break;
            case Token::DosQm:
                // One character; none at a '.' or at the end of the name.
                if (k == n || chars[k] == U'.')
                    next[k] = 1;
                else
                    next[k + 1] = 1;
                break;
            case Token::DosDot:
                // A '.', or nothing at the end of the name.
                if (k == n)
                    next[k] = 1;
                else if (chars[k] == U'.')
                    next[k + 1] = 1;
                break;
            }
        }
        reachable = std::move(next);
    }
    return reachable[n] != 0;
}

std::string FindFirmenlogo(const std::string& folder)
{
    const std::string standard = "kuv.sys";
    struct Match {
        std::vector<char32_t> key;
        std::string name;
    };
    std::vector<Match> matches;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (MatchesFilePattern("kuv????.sys", name)) matches.push_back({UpperChars(name), std::move(name)});
    }
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });

    if (matches.empty()) return standard;
    if (matches[0].name != standard) return matches[0].name;
    return matches.size() > 1 ? matches[1].name : standard;
}

bool LoadFirmenlogo(CDib& logo, const std::string& folder, LOGOFEHLER* fehler)
{
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    const std::string pfad = (dir / FindFirmenlogo(folder)).string();
    LESEFEHLER lesefehler;
    logo.LoadScrambledFile(pfad, &lesefehler);
    if (!logo.IsEmpty()) return true;
    if (fehler != nullptr) {
        fehler->pfad = pfad;
        fehler->lesefehler = lesefehler;
        fehler->art = !lesefehler                       ? LOGOFEHLER::Art::Beschaedigt
                      : lesefehler.nummer == ENOENT     ? LOGOFEHLER::Art::Fehlt
                                                        : LOGOFEHLER::Art::Unlesbar;
    }
    return false;
}

std::string LogoMeldung(const LOGOFEHLER& fehler)
{
    switch (fehler.art) {
    case LOGOFEHLER::Art::Keiner: return {};
    case LOGOFEHLER::Art::Fehlt: break;
    case LOGOFEHLER::Art::Unlesbar:
        return "Datei mit Firmenlogo kann nicht gelesen werden: " + fehler.pfad + ": " + LesefehlerText(fehler.lesefehler);
    case LOGOFEHLER::Art::Beschaedigt: return "Datei mit Firmenlogo ist beschädigt: " + fehler.pfad;
    }
    return "Datei mit Firmenlogo 'kuv.sys' nicht gefunden !!!";
}
