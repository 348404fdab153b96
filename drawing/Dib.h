// A device-independent bitmap held in memory, and the company logo.
//
// The laboratory's logo is a BMP file beside the program, stored scrambled ("kuv.sys" or another
// match of "kuv????.sys"). `CDib` keeps a bitmap as the drawing calls take it: the header block
// (BITMAPINFOHEADER or a larger header, colour masks and colour table, with room for a full
// 256-entry table) and the pixel data: rows bottom-up or top-down (negative height), or a BI_RLE8
// or BI_RLE4 stream. A file with the old 12-byte BITMAPCOREHEADER is kept as the equivalent
// 40-byte header with an RGBQUAD table. It also reads and writes plain BMP files.
//
// Every bitmap is checked before it is kept: a file whose headers, colour table or pixel data do
// not add up, or whose run-length stream leaves a row or the bitmap or ends before its
// end-of-bitmap mark, loads nothing, and the caller goes on as with a missing file.
#pragma once

#include "foundation/Dateizugriff.h"
#include "platform/gdi/Dc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---- Scrambling of the logo file ----

// The key of the logo file. Whatever writes a logo file (tools/kuvscramble) uses this constant.
inline constexpr std::string_view kLogoKey = "Ks7#bodenLabor!";
static_assert(kLogoKey.size() == 15, "the logo key has 15 characters");

// XORs byte i with key character i mod 15, counting from the buffer's first byte. The same call
// scrambles and unscrambles.
void XorDescramble(std::uint8_t* buffer, std::size_t length);

// ---- Files ----

// What the bitmap needs of an open file: sequential reading and writing, and its length.
class CFile {
public:
    virtual ~CFile() = default;
    // Bytes read; fewer at the end of the file or on an error.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // False when not every byte was written.
    virtual bool Write(const void* buffer, std::size_t count) = 0;
    // The whole file's length in bytes.
    virtual std::uint64_t GetLength() const = 0;
};

// A file on disk.
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    ~CStdioFile() override { Close(); }
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // mode as for std::fopen ("rb", "wb").
    bool Open(const std::string& path, const char* mode);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    // Whether a read or write has failed (as opposed to reaching the end of the file).
    bool HasError() const { return m_file != nullptr && std::ferror(m_file) != 0; }

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override;

private:
    std::FILE* m_file = nullptr;
};

// A file in memory. Written data grows the buffer in steps of `growBytes`.
class CMemFile : public CFile {
public:
    explicit CMemFile(std::size_t growBytes = 4096) : m_growBytes(growBytes == 0 ? 1 : growBytes) {}
    // Reads (and may write over) a copy of `data`, starting at its first byte.
    explicit CMemFile(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    bool Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return m_data.size(); }

    // Hands the contents over; the file is empty afterwards.
    std::vector<std::uint8_t> Detach();

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0;
    std::size_t m_growBytes = 4096;
};

// An archive: a file and the direction of the transfer.
class CArchive {
public:
    enum Mode { load, store };
    CArchive(CFile& file, Mode mode) : m_file(file), m_mode(mode) {}
    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return &m_file; }

private:
    CFile& m_file;
    Mode m_mode;
};

// ---- Palette ----

struct PALETTEENTRY {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
    friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};

// The colours of a bitmap's colour table. Kept with the bitmap; the device contexts draw in true
// colour and do not use it.
class CPalette {
public:
    // False (and nothing created) for an empty list.
    bool CreatePalette(std::vector<PALETTEENTRY> entries);
    void DeleteObject() { m_entries.clear(); }
    bool IsCreated() const { return !m_entries.empty(); }
    const std::vector<PALETTEENTRY>& GetEntries() const { return m_entries; }

private:
    std::vector<PALETTEENTRY> m_entries;
};

// ---- Bitmap ----

class CDib {
public:
    CDib() = default;
    virtual ~CDib() { Free(); }
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Drops the bits, the header block and the palette.
    void Free();
    bool IsEmpty() const { return m_header.empty(); }

    // biWidth, and the number of rows (biHeight, positive for a top-down bitmap too, so that
    // (0, 0, GetWidth(), GetHeight()) is the whole picture); 0 when empty.
    int GetWidth() const;
    int GetHeight() const;
    // Whether the rows are stored top row first (negative biHeight).
    bool IsTopDown() const;
    // biClrUsed when not 0, else 2, 16 or 256 for 1, 4 or 8 bits per pixel, else 0; 0 when empty.
    int NumColors() const;
    // 4 bytes per colour.
    int PaletteSize() const;
    // Builds the palette from the colour table. False when empty; true and no palette when the
    // bitmap has no colours.
    bool CreatePalette();

    // Draws the part `src` of the bitmap (in pixels, rows counted from the picture's top; the
    // callers pass the whole bitmap, 0, 0, width, height) into the destination rectangle, upright:
    // 1:1 when both have the same width and height, stretched otherwise. Returns the number of
    // scan lines drawn; 0 when empty.
    int Draw(CDC* dc, const CRect& dest, const CRect& src);

    // Loads a scrambled logo file, read as every input is (a regular file only, never waited on).
    // Its headers are judged first, and only the bitmap they declare is read: bytes after its
    // pixel rows or run-length stream are no part of it (and do no harm), and a file whose headers
    // declare more than it holds, or more than any bitmap drawn here, is damaged before its data
    // is read. Returns the bitmap's length in the file, 0 when it cannot be read or is no usable
    // bitmap (the bitmap is then empty); `lesefehler`, when given, then says why it could not be
    // read (nothing set: it was read, but holds no bitmap).
    std::size_t LoadScrambledFile(const std::string& fileName, LESEFEHLER* lesefehler = nullptr);

    // Reads a plain BMP file from the file's current position, as far as its headers declare the
    // bitmap (as LoadScrambledFile). Returns the bytes read, 0 on failure (the bitmap is then empty).
    std::size_t Read(CFile& file);
    // Writes the bitmap as a plain BMP file (a run-length stream as it was read). Returns the bytes
    // written, 0 when empty or when writing fails.
    std::size_t Write(CFile& file);
    // Loading: Read of the archive's file; storing: Write.
    virtual void Serialize(CArchive& ar);

    // Read of a BMP file held in memory.
    std::size_t ReadFromHandle(const std::vector<std::uint8_t>& handle);
    // The bitmap as a BMP file in memory; empty when writing fails.
    std::vector<std::uint8_t> CopyToHandle();

    // The header block: the header part of the file (header, masks, colour table; after a core
    // header its 40-byte equivalent) followed by 1024 zero bytes, so that a full 256-entry colour
    // table always fits. Empty when empty.
    const std::vector<std::uint8_t>& GetHeaderBlock() const { return m_header; }
    // The pixel data (rows or run-length stream), from the file's bfOffBits to the end its headers
    // declare.
    const std::vector<std::uint8_t>& GetBits() const { return m_bits; }
    const CPalette& GetPalette() const { return m_palette; }
    // The header block and bits as the device context's bitmap calls take them.
    DibView GetDibView() const;

private:
    // Keeps a checked bitmap: header part (file bytes 14 to bfOffBits - 1) and pixel data.
    bool Attach(const std::uint8_t* headerPart, std::size_t headerPartSize, const std::uint8_t* bits,
                std::size_t bitsSize);
    // Offset of the colour table in the header block (after the masks of a 16 or 32 bit bitmap
    // with a 40-byte header).
    std::size_t ColorTableOffset() const;

    std::vector<std::uint8_t> m_bits;
    std::vector<std::uint8_t> m_header;
    CPalette m_palette;
};

// ---- The company logo ----

// Whether a file name matches a pattern as the Windows file search matches it: without regard
// to case; '?' matches one character, or none before a '.' or at the end of the name (so
// "kuv????.sys" matches "kuv.sys" and "kuv1.sys", not "kuv12345.sys"); '*' matches any run of
// characters, and a '*' before a '.' none that would pass the name's last '.'.
bool MatchesFilePattern(std::string_view pattern, std::string_view name);

// The name of the logo file in `folder`: the first match of "kuv????.sys" other than "kuv.sys"
// (compared byte for byte), else "kuv.sys". Linux lists a folder in no particular order; the
// matches are taken in the order of their upper-cased names (ties by bytes), the order in which
// the Windows file system reports them.
std::string FindFirmenlogo(const std::string& folder);

// Why the logo was not loaded, for the message the caller shows.
struct LOGOFEHLER {
    enum class Art { Keiner, Fehlt, Unlesbar, Beschaedigt };
    Art art = Art::Keiner;
    std::string pfad;
    LESEFEHLER lesefehler; // Unlesbar
};

// Finds the logo file in `folder` (the program folder; empty: the current folder) and loads it
// into `logo`. True when a bitmap was loaded; otherwise `logo` is empty, `fehler` (when given)
// says why, and the caller goes on without a logo.
bool LoadFirmenlogo(CDib& logo, const std::string& folder, LOGOFEHLER* fehler = nullptr);

// The message for a logo that was not loaded: "Datei mit Firmenlogo 'kuv.sys' nicht gefunden !!!"
// where there is no such file; a file that is there but cannot be read, or is damaged, is named
// as such.
std::string LogoMeldung(const LOGOFEHLER& fehler);
