/*
 * Builds a bold variant of a TrueType font taken from a QRawFont by widening each simple glyph's
 * outline sideways and writing out a whole new font file. EmboldenedTrueType walks the glyphs
 * through their loca offsets. It parses each simple glyph with ReadSimpleGlyph, moves its points
 * with Embolden, writes it again with WriteSimpleGlyph and corrects its left side bearing in hmtx.
 * Composite glyphs only lose their instructions. The result gets a loca with long offsets and a
 * new name table, then a header, a sorted table directory, padded tables and checksums. When a
 * bounded read fails, the function returns an empty array rather than a partial font.
 */
#include "platform/qt/QtFettSchrift.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Big-endian reading with bounds: a table too short for what it claims makes the whole copy fail.
class Reader {
public:
    // Only a reference is kept, so the array must outlive the reader and keep its size while being
    // read.
    explicit Reader(const QByteArray& data) : m_data(data) {}
    // Negative positions or lengths fail; for a 10-byte array, Has(8, 2) is true and Has(9, 2) is
    // false.
    bool Has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at + n <= m_data.size(); }
    std::optional<std::uint16_t> U16(qsizetype at) const
    {
        if (!Has(at, 2)) return std::nullopt;
        return static_cast<std::uint16_t>((Byte(at) << 8) | Byte(at + 1));
    }
    std::optional<std::int16_t> I16(qsizetype at) const
    {
        const auto v = U16(at);
        if (!v) return std::nullopt;
        return static_cast<std::int16_t>(*v);
    }
    std::optional<std::uint32_t> U32(qsizetype at) const
    {
        if (!Has(at, 4)) return std::nullopt;
        return (static_cast<std::uint32_t>(Byte(at)) << 24) | (static_cast<std::uint32_t>(Byte(at + 1)) << 16) |
               (static_cast<std::uint32_t>(Byte(at + 2)) << 8) | Byte(at + 3);
    }
    // Byte checks no bounds; each caller checks with Has first.
    std::uint8_t Byte(qsizetype at) const { return static_cast<std::uint8_t>(m_data[at]); }

private:
    const QByteArray& m_data;
};

// Only the low 16 bits are written, high byte first.
void PutU16(QByteArray& out, std::uint32_t v)
{
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v)
{
    PutU16(out, v >> 16);
    PutU16(out, v & 0xFFFF);
}

// Overwrites bytes in place; the caller must keep at + 1 inside the array.
void SetU16(QByteArray& data, qsizetype at, std::uint32_t v)
{
    data[at] = static_cast<char>((v >> 8) & 0xFF);
    data[at + 1] = static_cast<char>(v & 0xFF);
}

void SetU32(QByteArray& data, qsizetype at, std::uint32_t v)
{
    SetU16(data, at, v >> 16);
    SetU16(data, at + 2, v & 0xFFFF);
}

// Coordinates are in font units and held as doubles, so moved points keep their fractions until
// they are written.
struct Point {
    double x;
    double y;
    bool onCurve;
};

// Flags of a simple glyph's points.
constexpr std::uint8_t kOnCurve = 0x01;
constexpr std::uint8_t kXShort = 0x02;
constexpr std::uint8_t kYShort = 0x04;
constexpr std::uint8_t kRepeat = 0x08;
// With neither its short bit nor its same bit set, an axis reads a signed 16-bit delta; with only
// the same bit set, it repeats the previous value and reads no bytes.
constexpr std::uint8_t kXSame = 0x10; // with kXShort: positive
constexpr std::uint8_t kYSame = 0x20; // with kYShort: positive

// The contours of a simple glyph (its point lists); nothing when its data is damaged.
std::optional<std::vector<std::vector<Point>>> ReadSimpleGlyph(const QByteArray& glyph, int contours)
{
    const Reader r(glyph);
    std::vector<int> ends;
    // Starts past the glyph header: the contour count and four bounds, five 16-bit values.
    qsizetype at = 10;
    for (int c = 0; c < contours; ++c, at += 2) {
        const auto end = r.U16(at);
        // End indices must rise strictly; equal or falling ends mark the glyph as damaged.
        if (!end || (!ends.empty() && *end <= ends.back())) return std::nullopt;
        ends.push_back(*end);
    }
    const auto instructions = r.U16(at);
    if (!instructions) return std::nullopt;
    // The instruction bytes are skipped and never copied.
    at += 2 + *instructions;
    // The point count is the last end plus one; ends {3, 9} give 10 points.
    const int points = ends.empty() ? 0 : ends.back() + 1;
    std::vector<std::uint8_t> flags;
    flags.reserve(points);
    while (static_cast<int>(flags.size()) < points) {
        if (!r.Has(at, 1)) return std::nullopt;
        const std::uint8_t flag = r.Byte(at++);
        int repeat = 1;
        if (flag & kRepeat) {
            if (!r.Has(at, 1)) return std::nullopt;
            // A repeat byte adds copies of the flag; flag 0x09 followed by 2 gives three flags.
            // Copies beyond the point count are dropped.
            repeat += r.Byte(at++);
        }
        for (int i = 0; i < repeat && static_cast<int>(flags.size()) < points; ++i) flags.push_back(flag);
    }
    std::vector<Point> all(points);
    // Values are running sums of deltas, so deltas +5 and -3 give 5 and 2. The stored data holds
    // every x delta before any y delta, and `at` carries on between the two passes.
    const auto readAxis = [&](std::uint8_t shortBit, std::uint8_t sameBit, double Point::*axis) {
        int value = 0;
        for (int i = 0; i < points; ++i) {
            const std::uint8_t f = flags[i];
            if (f & shortBit) {
                if (!r.Has(at, 1)) return false;
                const int d = r.Byte(at++);
                value += (f & sameBit) ? d : -d;
            } else if (!(f & sameBit)) {
                const auto d = r.I16(at);
                if (!d) return false;
                at += 2;
                value += *d;
            }
            all[i].*axis = value;
            all[i].onCurve = (f & kOnCurve) != 0;
        }
        return true;
    };
    // x must be read before y because the y data follows the x data.
    if (!readAxis(kXShort, kXSame, &Point::x) || !readAxis(kYShort, kYSame, &Point::y)) return std::nullopt;
    std::vector<std::vector<Point>> result;
    int start = 0;
    for (const int end : ends) {
        // Each contour takes the points from the previous end + 1 up to its own end, inclusive.
        result.emplace_back(all.begin() + start, all.begin() + end + 1);
        start = end + 1;
    }
    return result;
}

// Moves the points of every contour outwards along the text by `half` (font units), as a stroke
// of that half width would: a straight vertical edge moves the whole amount, a horizontal one not
// at all. Sharp turns are left in place, and a short edge limits the move, so that thin parts do
// not fold over.
void Embolden(std::vector<std::vector<Point>>& contours, double half)
{
    // TrueType outlines run clockwise around ink; a font drawn the other way round gets the
    // opposite normals.
    double area = 0.0;
    // The shoelace sum over all contours gives twice the signed area; its sign decides which side
    // of an edge is outside.
    for (const auto& contour : contours)
        for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
            const Point& a = contour[i];
            const Point& b = contour[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
    const double side = area <= 0.0 ? -1.0 : 1.0;

    for (auto& contour : contours) {
        const std::size_t n = contour.size();
        // A contour with fewer than two points has no edge to move.
        if (n < 2) continue;
        // Neighbours are read from this copy, so moving one point does not shift the next point's
        // directions.
        const std::vector<Point> original = contour;
        for (std::size_t i = 0; i < n; ++i) {
            // The nearest points before and after that differ from this one.
            const Point& p = original[i];
            std::size_t back = (i + n - 1) % n;
            while (back != i && original[back].x == p.x && original[back].y == p.y) back = (back + n - 1) % n;
            std::size_t ahead = (i + 1) % n;
            while (ahead != i && original[ahead].x == p.x && original[ahead].y == p.y) ahead = (ahead + 1) % n;
            if (back == i || ahead == i) continue;
            double inX = p.x - original[back].x;
            double inY = p.y - original[back].y;
            double outX = original[ahead].x - p.x;
            double outY = original[ahead].y - p.y;
            const double inLength = std::hypot(inX, inY);
            const double outLength = std::hypot(outX, outY);
            // Both lengths are non-zero, because back and ahead were chosen to differ from p.
            inX /= inLength;
            inY /= inLength;
            outX /= outLength;
            outY /= outLength;
            const double d = inX * outX + inY * outY;
            if (d <= -0.9375) continue; // a turn of more than about 160 degrees
            const double bisector = 1.0 + d;
            const double shift = side * (inY + outY);
            const double turn = side * (outX * inY - outY * inX);
            const double shortest = std::min(inLength, outLength);
            // For a straight vertical edge, in = out = (0, -1): d is 1, bisector 2, turn 0, so
            // moved = side·(-2)·half/2, the full half. A horizontal edge has shift 0. At a right
            // angle with in (0, 1), out (1, 0) and side 1, turn is 1 and the move is half, but no
            // more than the shorter adjacent edge.
            const double moved = half * turn <= shortest * bisector ? shift * half / bisector : shift * shortest / turn;
            // Only x changes, so heights and baselines stay as they are.
            contour[i].x = p.x + moved;
        }
    }
}

// A simple glyph written anew from its contours, without instructions.
QByteArray WriteSimpleGlyph(const std::vector<std::vector<Point>>& contours, int& xMin)
{
    std::vector<int> xs;
    std::vector<int> ys;
    std::vector<std::uint8_t> on;
    std::vector<int> ends;
    for (const auto& contour : contours) {
        for (const Point& p : contour) {
            xs.push_back(static_cast<int>(std::lround(p.x)));
            ys.push_back(static_cast<int>(std::lround(p.y)));
            on.push_back(p.onCurve ? kOnCurve : 0);
        }
        ends.push_back(static_cast<int>(xs.size()) - 1);
    }
    // xMin returns the rounded outline's new left edge; the caller uses it to correct the side
    // bearing.
    xMin = xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end());
    QByteArray out;
    // The bounds are written as 16-bit two's complement, so negative coordinates survive the
    // unsigned cast.
    PutU16(out, static_cast<std::uint16_t>(contours.size()));
    const auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.end());
    const auto [yLow, yHigh] = std::minmax_element(ys.begin(), ys.end());
    const bool any = !xs.empty();
    PutU16(out, static_cast<std::uint16_t>(any ? *xLow : 0));
    PutU16(out, static_cast<std::uint16_t>(any ? *yLow : 0));
    PutU16(out, static_cast<std::uint16_t>(any ? *xHigh : 0));
    PutU16(out, static_cast<std::uint16_t>(any ? *yHigh : 0));
    for (const int end : ends) PutU16(out, static_cast<std::uint16_t>(end));
    PutU16(out, 0); // no instructions

    QByteArray flags;
    QByteArray xData;
    QByteArray yData;
    // A zero delta sets only the same bit and writes no bytes. A delta from -255 to 255 writes its
    // magnitude in one byte, with the same bit set for positive values, so -7 writes 7 with the
    // short bit alone. Larger deltas such as 300 write two bytes and return no bits.
    const auto encode = [](int delta, std::uint8_t shortBit, std::uint8_t sameBit, QByteArray& data) -> std::uint8_t {
        if (delta == 0) return sameBit;
        if (delta > -256 && delta < 256) {
            data.append(static_cast<char>(std::abs(delta)));
            return static_cast<std::uint8_t>(shortBit | (delta > 0 ? sameBit : 0));
        }
        PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)));
        return 0;
    };
    int lastX = 0;
    int lastY = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Repeat flags are never used: each point gets one flag byte.
        std::uint8_t flag = on[i];
        flag |= encode(xs[i] - lastX, kXShort, kXSame, xData);
        flag |= encode(ys[i] - lastY, kYShort, kYSame, yData);
        flags.append(static_cast<char>(flag));
        lastX = xs[i];
        lastY = ys[i];
    }
    // Flags, then x data, then y data: the order ReadSimpleGlyph reads them in.
    out += flags + xData + yData;
    return out;
}

// A composite glyph without its instructions; nothing when its data is damaged.
std::optional<QByteArray> StripComposite(const QByteArray& glyph)
{
    constexpr std::uint16_t kArgsAreWords = 0x0001;
    constexpr std::uint16_t kScale = 0x0008;
    constexpr std::uint16_t kMore = 0x0020;
    constexpr std::uint16_t kXYScale = 0x0040;
    constexpr std::uint16_t kTwoByTwo = 0x0080;
    constexpr std::uint16_t kInstructions = 0x0100;
    // The flags are cleared in the copy while the original is read, so the offsets stay those of
    // the input.
    QByteArray out = glyph;
    const Reader r(glyph);
    qsizetype at = 10;
    for (;;) {
        const auto flags = r.U16(at);
        if (!flags) return std::nullopt;
        // Clears the instruction flag on every component, so no reader expects instruction bytes
        // after the last one.
        SetU16(out, at, *flags & ~kInstructions);
        // Skips the flags and glyph index (4 bytes), then two arguments of two bytes each or one
        // byte each.
        at += 4 + ((*flags & kArgsAreWords) ? 4 : 2);
        if (*flags & kScale) at += 2;
        else if (*flags & kXYScale) at += 4;
        else if (*flags & kTwoByTwo) at += 8;
        // The component, with its scale, must lie wholly inside the glyph.
        if (!r.Has(0, at)) return std::nullopt;
        if (!(*flags & kMore)) break;
    }
    // Cutting at the end of the last component drops any instruction bytes after it.
    out.truncate(at);
    return out;
}

// Writes a format-0 name table with Windows records for the family (1), subfamily (2), full name
// (4) and PostScript name (6). The PostScript name has its spaces removed, so "Foo Sans" gives
// "FooSans-Bold".
QByteArray NameTable(const QString& family)
{
    const QString style = QStringLiteral("Bold");
    QString postScript = family + QStringLiteral("-Bold");
    postScript.remove(QLatin1Char(' '));
    const std::vector<std::pair<int, QString>> names = {
        {1, family}, {2, style}, {4, family + QLatin1Char(' ') + style}, {6, postScript}};
    QByteArray strings;
    QByteArray records;
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        // Each QChar is one UTF-16 code unit, big-endian; a character outside the BMP arrives as
        // two surrogate units.
        for (const QChar c : text) PutU16(utf16, c.unicode());
        PutU16(records, 3);      // Windows
        PutU16(records, 1);      // Unicode BMP
        PutU16(records, 0x0409); // English (United States)
        PutU16(records, id);
        PutU16(records, static_cast<std::uint32_t>(utf16.size()));
        // Offsets count from the start of the string storage.
        PutU16(records, static_cast<std::uint32_t>(strings.size()));
        strings += utf16;
    }
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, static_cast<std::uint32_t>(names.size()));
    // The storage starts after the 6-byte header and 12 bytes per record.
    PutU16(out, static_cast<std::uint32_t>(6 + records.size()));
    return out + records + strings;
}

// Adds big-endian 32-bit words modulo 2^32, with zeros filling the last short word; 5 bytes give
// one full word plus one word holding a single byte.
std::uint32_t CheckSum(const QByteArray& data)
{
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? static_cast<std::uint8_t>(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Takes exactly four characters, so "OS/2" keeps its slash.
QByteArray Tag(const char* tag) { return QByteArray(tag, 4); }

} // namespace

QByteArray EmboldenedTrueType(const QRawFont& raw, const QString& family, double widening)
{
    if (!raw.isValid()) return {};
    std::map<QByteArray, QByteArray> tables;
    for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "post", "OS/2"}) {
        const QByteArray data = raw.fontTable(tag);
        // OS/2 and post are optional; any other missing table ends the function with an empty
        // result.
        if (data.isEmpty() && std::string_view(tag) != "OS/2" && std::string_view(tag) != "post") return {};
        if (!data.isEmpty()) tables[Tag(tag)] = data;
    }
    // These are references into the std::map, which stay valid when "name" is inserted later.
    QByteArray& head = tables[Tag("head")];
    const QByteArray& glyf = tables[Tag("glyf")];
    const QByteArray& loca = tables[Tag("loca")];
    QByteArray& hmtx = tables[Tag("hmtx")];
    const Reader headR(head);
    const auto unitsPerEm = headR.U16(18);
    const auto locaFormat = headR.I16(50);
    const auto glyphCount = Reader(tables[Tag("maxp")]).U16(4);
    const auto metricsCount = Reader(tables[Tag("hhea")]).U16(34);
    // The metrics count must lie between 1 and the glyph count.
    if (!unitsPerEm || *unitsPerEm == 0 || !locaFormat || !glyphCount || !metricsCount || *metricsCount == 0 ||
        *metricsCount > *glyphCount)
        return {};
    const int glyphs = *glyphCount;
    const int metrics = *metricsCount;
    // hmtx holds 4-byte pairs for the first `metrics` glyphs, then 2-byte bearings for the rest;
    // 10 glyphs with 8 metrics need 36 bytes.
    if (hmtx.size() < 4 * metrics + 2 * (glyphs - metrics)) return {};
    // widening is the added stroke width as a fraction of the em, and each side gets half of it;
    // 0.02 at 2048 units per em gives half = 20.48.
    const double half = widening * *unitsPerEm / 2.0;

    const Reader locaR(loca);
    // Format 0 stores byte offsets halved in 16 bits, any other value full 32-bit offsets; loca
    // has glyphs + 1 entries.
    const auto offset = [&](int i) -> std::optional<qsizetype> {
        if (*locaFormat == 0) {
            const auto v = locaR.U16(2 * i);
            if (!v) return std::nullopt;
            return 2 * static_cast<qsizetype>(*v);
        }
        const auto v = locaR.U32(4 * i);
        if (!v) return std::nullopt;
        return static_cast<qsizetype>(*v);
    };

    QByteArray newGlyf;
    QByteArray newLoca;
    Reader hmtxR(hmtx);
    for (int i = 0; i < glyphs; ++i) {
        // The entry is written before the glyph, so a glyph with no outline gets the same offset
        // as the next one.
        PutU32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        const auto from = offset(i);
        const auto to = offset(i + 1);
        if (!from || !to || *to < *from || *to > glyf.size()) return {};
        if (*to == *from) continue; // no outline (a space)
        const QByteArray glyph = glyf.mid(*from, *to - *from);
        const auto contours = Reader(glyph).I16(0);
        const auto oldXMin = Reader(glyph).I16(2);
        if (!contours || !oldXMin) return {};
        QByteArray written;
        if (*contours >= 0) {
            auto points = ReadSimpleGlyph(glyph, *contours);
            if (!points) return {};
            Embolden(*points, half);
            int xMin = 0;
            written = WriteSimpleGlyph(*points, xMin);
            // The left side bearing follows the outline's new left edge, so the glyph keeps its
            // place against its origin.
            const qsizetype lsbAt = i < metrics ? 4 * i + 2 : 4 * metrics + 2 * (i - metrics);
            const auto lsb = hmtxR.I16(lsbAt);
            if (!lsb) return {};
            // The bearing moves by as much as the left edge did: bearing 100, old xMin 100, new
            // xMin 80 gives 80.
            SetU16(hmtx, lsbAt, static_cast<std::uint16_t>(static_cast<std::int16_t>(*lsb + xMin - *oldXMin)));
        } else {
            const auto stripped = StripComposite(glyph);
            if (!stripped) return {};
            written = *stripped;
        }
        newGlyf += written;
        while (newGlyf.size() % 4 != 0) newGlyf.append('\0');
    }
    // The last entry marks the end of the last glyph.
    PutU32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    tables[Tag("glyf")] = newGlyf;
    tables[Tag("loca")] = newLoca;
    // The new loca holds 32-bit offsets, so the format in head must say so.
    SetU16(head, 50, 1); // long offsets in loca
    SetU32(head, 8, 0);  // the checksum adjustment, set below
    tables[Tag("name")] = NameTable(family);

    // The font file: header, table directory (sorted by tag), tables on four-byte bounds.
    const int count = static_cast<int>(tables.size());
    // power is the largest power of two not above count; 10 tables give power 8, log2 3, a search
    // range of 128 and a range shift of 32.
    int power = 1;
    int log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray font;
    PutU32(font, 0x00010000);
    PutU16(font, count);
    PutU16(font, 16 * power);
    PutU16(font, log2);
    PutU16(font, 16 * count - 16 * power);
    // The first table follows the 12-byte header and 16 bytes per directory entry.
    qsizetype at = 12 + 16 * count;
    QByteArray body;
    qsizetype headAt = 0;
    // The map iterates in byte order of the tags, which gives the sorted directory; "OS/2" sorts
    // before the lowercase tags.
    for (const auto& [tag, data] : tables) {
        if (tag == "head") headAt = at + body.size();
        font += tag;
        // The head checksum is taken while its adjustment field is 0, since that field was zeroed
        // earlier.
        PutU32(font, CheckSum(data));
        PutU32(font, static_cast<std::uint32_t>(at + body.size()));
        PutU32(font, static_cast<std::uint32_t>(data.size()));
        body += data;
        while (body.size() % 4 != 0) body.append('\0');
    }
    font += body;
    // The adjustment is computed over the whole file, directory included, with the field still 0.
    SetU32(font, headAt + 8, 0xB1B0AFBAu - CheckSum(font));
    return font;
}
