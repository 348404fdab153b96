// Value types and constants of the drawing layer. The sheets and diagrams draw with the
// semantics of a Windows device context in MM_HIMETRIC: logical units are 0.01 mm, y grows
// upwards, texts are UTF-8. These are our own definitions of what the drawing code needs; the
// numeric values of flags are the documented ones, since stored layouts and tables use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle in logical units. With y growing upwards `top` is usually the larger y.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const CRect&, const CRect&) = default;
};

// Text alignment (SetTextAlign).
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned TA_HORZ_MASK = 6;  // left, right or centre
constexpr unsigned TA_VERT_MASK = 24; // top, bottom or baseline

// Background mode (SetBkMode).
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText format flags.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Font weights.
constexpr int FW_NORMAL = 400;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;

// Stretch mode and raster operation of the bitmap calls.
constexpr int COLORONCOLOR = 3;
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr unsigned DIB_RGB_COLORS = 0;

// A font as the drawing code creates it. Height is the cell height in logical units when
// positive (as Windows takes it); escapement is in tenths of a degree, counter-clockwise.
struct LOGFONT {
    std::string faceName;
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

struct LOGPEN {
    int style = PS_SOLID;
    int width = 0; // logical units; 0 and 1 draw one device pixel
    COLORREF color = RGB(0, 0, 0);
    friend bool operator==(const LOGPEN&, const LOGPEN&) = default;
};

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;

struct LOGBRUSH {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};

// Drawing objects. They are values: a device context keeps a copy of what is selected, so an
// object may be destroyed while selected. An object that was never created is empty; selecting
// an empty object changes nothing and returns an empty object.
class CFont {
public:
    CFont() = default;
    explicit CFont(const LOGFONT& lf) : m_lf(lf), m_created(true) {}
    // The creation call of the sheets: face, cell height, escapement, orientation, weight.
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                    bool strikeOut, const std::string& faceName);
    bool CreateFontIndirect(const LOGFONT& lf);
    void DeleteObject() { *this = CFont(); }
    bool IsCreated() const { return m_created; }
    const LOGFONT& GetLogFont() const { return m_lf; }
    friend bool operator==(const CFont&, const CFont&) = default;

private:
    LOGFONT m_lf;
    bool m_created = false;
};

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color);
    void DeleteObject() { *this = CPen(); }
    bool IsCreated() const { return m_created; }
    const LOGPEN& GetLogPen() const { return m_lp; }
    friend bool operator==(const CPen&, const CPen&) = default;

private:
    LOGPEN m_lp;
    bool m_created = false;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color);
    // The brush that fills nothing.
    static CBrush Null();
    void DeleteObject() { *this = CBrush(); }
    bool IsCreated() const { return m_created; }
    const LOGBRUSH& GetLogBrush() const { return m_lb; }
    friend bool operator==(const CBrush&, const CBrush&) = default;

private:
    LOGBRUSH m_lb;
    bool m_created = false;
};

// A device-independent bitmap as the drawing calls take it: the BITMAPINFO bytes (header and
// colour table) and the pixel data, each row padded to four bytes, or the run-length stream of a
// BI_RLE8 or BI_RLE4 bitmap. The sizes bound every read; a device context draws nothing for a
// bitmap it cannot decode.
struct DibView {
    const std::uint8_t* info = nullptr;
    std::size_t infoSize = 0;
    const std::uint8_t* bits = nullptr;
    std::size_t bitsSize = 0;
};

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;

// What a bitmap's header says, read with the same checks as DecodeDib applies to it.
struct DibHeader {
    std::uint32_t headerSize = 0; // 12 for a BITMAPCOREHEADER, 40 or more for the others
    int width = 0;
    int height = 0;               // rows, always positive
    bool topDown = false;         // the first row of the bits is the picture's top row
    int bitCount = 0;
    std::uint32_t compression = BI_RGB;
};

// A decoded bitmap: width × height pixels 0xAARRGGBB, top row first. Every pixel is opaque except
// those a run-length stream leaves undrawn (skipped by a delta or an early end of line or bitmap):
// they are 0 (transparent), since the device keeps what it shows there.
struct DecodedDib {
    int width = 0;
    int height = 0;
    bool transparent = false; // some pixels are undrawn
    std::vector<std::uint32_t> pixels;
};

// Reads the header: BITMAPCOREHEADER (16-bit sides, 3-byte colour table entries), or
// BITMAPINFOHEADER and the larger headers that begin with it (52, 56, 108, 124 bytes: masks inside
// the header). Checks the header and the colour table against the info bytes, not the bits.
bool ReadDibHeader(const DibView& dib, DibHeader& out);

// Decodes 1, 4, 8, 16, 24 and 32 bit DIBs: BI_RGB, BI_BITFIELDS for 16 and 32 bits, BI_RLE8 for 8
// and BI_RLE4 for 4 bits (bottom-up only), rows bottom-up or top-down (negative height). False,
// with `out` empty, for anything it cannot read safely: short buffers, unsupported formats,
// absurd sizes, and a run-length stream that leaves its row or the bitmap or ends before its
// end-of-bitmap mark.
bool DecodeDib(const DibView& dib, DecodedDib& out);

// Whether DecodeDib would decode the bitmap, without decoding it.
bool CheckDib(const DibView& dib);
