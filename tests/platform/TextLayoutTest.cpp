// DrawText and GetTextExtent on both device contexts from one table: every expectation is written
// in the context's own measure (line texts, positions from its GetTextExtent), so the table
// proves that what a sheet test sees on RecordingDc is what the Qt device context prints. Then
// the Qt side's glyphs: one per character, as measured.
#include "platform/gdi/RecordingDc.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtFonts.h"

#include "tests/TestFiles.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

CFont MakeFont(const char* face, int height, int weight = FW_NORMAL)
{
    CFont font;
    font.CreateFont(height, 0, 0, 0, weight, false, false, false, face);
    return font;
}

constexpr int kLeft = 1000;
constexpr int kTop = -1000;

struct LayoutCase {
    const char* name;
    std::string text;
    unsigned format;
    // The rectangle is as wide as this text measures in the context, plus `extra` units, and
    // `rows` line heights high.
    const char* widthOf;
    int extra;
    std::vector<std::string> lines; // as drawn
    int mnemonicLine = -1;          // the line and character underlined, if any
    int mnemonicChar = -1;
    int rows = 4;
};

const std::vector<LayoutCase>& Cases()
{
    static const std::vector<LayoutCase> cases = {
        {"empty text: one empty line", "", 0, "HHHH", 0, {""}},
        {"single ampersand: a mnemonic", "A&B", DT_SINGLELINE, "HHHHHH", 0, {"AB"}, 0, 1},
        {"double ampersand: one drawn", "A&&B", DT_SINGLELINE, "HHHHHH", 0, {"A&B"}},
        {"trailing ampersand dropped", "AB&", DT_SINGLELINE, "HHHHHH", 0, {"AB"}},
        {"no prefixes", "A&B", DT_SINGLELINE | DT_NOPREFIX, "HHHHHH", 0, {"A&B"}},
        {"line ends CR LF, CR, LF", "AB\r\nCD\rEF\nGH", 0, "HHHHHH", 0, {"AB", "CD", "EF", "GH"}},
        {"empty paragraph", "AB\n\nCD", 0, "HHHHHH", 0, {"AB", "", "CD"}},
        {"single line leaves out line ends", "AB\nCD\r\nEF", DT_SINGLELINE, "HH", 0, {"ABCDEF"}},
        {"without word break a paragraph is one line", "HH II EE", 0, "HH", 0, {"HH II EE"}},
        {"a word wider than the rectangle stands alone", "HEIZ UNTERBODENSCHICHT HI", DT_WORDBREAK, "HEIZ", 0,
         {"HEIZ", "UNTERBODENSCHICHT", "HI"}},
        {"a line as wide as the rectangle fits", "  HH   II  EE", DT_WORDBREAK, "  HH   II", 0, {"  HH   II", "EE"}},
        {"one unit less breaks; blanks at breaks dropped, leading kept", "  HH   II  EE", DT_WORDBREAK, "  HH   II", -1,
         {"  HH", "II  EE"}},
        {"blanks ending a paragraph go, a paragraph of blanks stays", "HH  \n   ", DT_WORDBREAK, "HHHHHH", 0,
         {"HH", "   "}},
        {"centred lines", "HH II EE", DT_WORDBREAK | DT_CENTER, "HH IIII", 0, {"HH II", "EE"}},
        {"right-aligned lines", "HH II EE", DT_WORDBREAK | DT_RIGHT, "HH IIII", 0, {"HH II", "EE"}},
        {"a mnemonic on a wrapped line", "HH &IE", DT_WORDBREAK, "HHH", 0, {"HH", "IE"}, 1, 0},
        {"vertically centred single line", "HEIZUNG", DT_SINGLELINE | DT_VCENTER | DT_CENTER, "HEIZUNGHEIZUNG", 0,
         {"HEIZUNG"}, -1, -1, 3},
        {"single line on the bottom", "HEIZUNG", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, "HEIZUNGHEIZUNG", 0,
         {"HEIZUNG"}, -1, -1, 3},
        {"vertical placement needs a single line", "HEIZUNG", DT_VCENTER | DT_BOTTOM, "HEIZUNGHEIZUNG", 0,
         {"HEIZUNG"}, -1, -1, 3},
    };
    return cases;
}

// A line where the case says the context must put it.
struct ExpectedLine {
    std::string text;
    double left = 0.0;
    double top = 0.0;
    int width = 0;
};

struct Expected {
    CRect rect;
    int lineHeight = 0;
    std::vector<ExpectedLine> lines;
    int height = 0;
    CRect calcRect;
};

Expected Expect(const CDC& dc, const LayoutCase& c)
{
    Expected e;
    e.lineHeight = dc.GetTextExtent("").cy;
    const int h = e.lineHeight;
    e.rect = {kLeft, kTop, kLeft + dc.GetTextExtent(c.widthOf).cx + c.extra, kTop - c.rows * h};
    const bool single = (c.format & DT_SINGLELINE) != 0;
    double top = e.rect.top;
    if (single && (c.format & DT_VCENTER))
        top = (e.rect.top + e.rect.bottom) / 2.0 + h / 2.0;
    else if (single && (c.format & DT_BOTTOM))
        top = e.rect.bottom + h;
    int widest = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        ExpectedLine line;
        line.text = c.lines[i];
        line.width = dc.GetTextExtent(line.text).cx;
        line.top = top - static_cast<double>(i) * h;
        line.left = e.rect.left;
        if (c.format & DT_CENTER)
            line.left = (e.rect.left + e.rect.right) / 2.0 - line.width / 2.0;
        else if (c.format & DT_RIGHT)
            line.left = e.rect.right - line.width;
        widest = std::max(widest, line.width);
        e.lines.push_back(line);
    }
    e.height = static_cast<int>(c.lines.size()) * h;
    e.calcRect = {e.rect.left, e.rect.top, e.rect.left + widest, e.rect.top - e.height};
    return e;
}

// DT_CALCRECT and the returned height, the same on every context.
void CheckMeasuring(CDC& dc, const LayoutCase& c, const Expected& e)
{
    CRect rect = e.rect;
    EXPECT_EQ(dc.DrawText(c.text, rect, c.format | DT_CALCRECT), e.height);
    EXPECT_EQ(rect, e.calcRect);
}

TEST(TextLayout, RecordingDcPlacesTheLinesOfTheTable)
{
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RecordingDc dc;
        dc.SelectObject(MakeFont("Tahoma", 300));
        const Expected e = Expect(dc, c);
        CheckMeasuring(dc, c, e);
        EXPECT_TRUE(dc.Calls().empty()); // measuring records nothing

        CRect rect = e.rect;
        EXPECT_EQ(dc.DrawText(c.text, rect, c.format), e.height);
        EXPECT_EQ(rect, e.rect);
        ASSERT_EQ(dc.Calls().size(), 1u);
        const RecordingDc::Call& call = dc.Calls()[0];
        EXPECT_EQ(call.text, c.text);
        ASSERT_EQ(call.lines.size(), e.lines.size());
        for (std::size_t i = 0; i < e.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(call.lines[i].text, e.lines[i].text);
            EXPECT_NEAR(call.lines[i].topLeft.x, e.lines[i].left, 0.5);
            EXPECT_NEAR(call.lines[i].topLeft.y, e.lines[i].top, 0.5);
            const std::vector<int> underlined =
                static_cast<int>(i) == c.mnemonicLine ? std::vector<int>{c.mnemonicChar} : std::vector<int>{};
            EXPECT_EQ(call.lines[i].underlined, underlined);
        }
    }
}

constexpr double kDpi = 300.0;
double Px(double logical) { return logical * kDpi / 2540.0; }

// Ink (pixels darker than mid grey) in a region: its columns and lowest row.
struct Ink {
    int left = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int count = 0;
};

Ink FindInk(const QImage& image, QRect region)
{
    region = region.intersected(image.rect());
    Ink ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

// A white 300 dpi image with the logical origin at (kOx, kOy), painted through CQtDc.
class QtCanvas {
public:
    static constexpr int kOx = 100;
    static constexpr int kOy = 100;

    explicit QtCanvas(int width = 1400, int height = 900) : m_image(width, height, QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_dc = std::make_unique<CQtDc>(m_painter.get(), kDpi, QPointF(kOx, kOy));
        m_dc->SetBkMode(TRANSPARENT);
    }
    CQtDc& Dc() { return *m_dc; }
    // Ends the painting; the device context still measures.
    const QImage& Image()
    {
        if (m_painter->isActive()) m_painter->end();
        return m_image;
    }
    static double DevX(double x) { return kOx + Px(x); }
    static double DevY(double y) { return kOy - Px(y); }

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CQtDc> m_dc;
};

TEST(TextLayout, QtDcDrawsTheLinesOfTheTable)
{
    // Side bearings and antialiasing: the ink of a line lies this close to its advance.
    constexpr double kSlack = 4.0;
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        QtCanvas canvas;
        CQtDc& dc = canvas.Dc();
        dc.SelectObject(MakeFont("Tahoma", 300));
        const Expected e = Expect(dc, c);
        CheckMeasuring(dc, c, e);

        CRect rect = e.rect;
        EXPECT_EQ(dc.DrawText(c.text, rect, c.format | DT_NOCLIP), e.height);
        const QImage& image = canvas.Image();
        int inkInLines = 0;
        for (std::size_t i = 0; i < e.lines.size(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedLine& line = e.lines[i];
            const QRect band(0, static_cast<int>(std::ceil(QtCanvas::DevY(line.top))), image.width(),
                             static_cast<int>(Px(e.lineHeight)) - 1);
            const Ink ink = FindInk(image, band);
            inkInLines += ink.count;
            const std::size_t first = line.text.find_first_not_of(' ');
            if (first == std::string::npos) {
                EXPECT_EQ(ink.count, 0);
                continue;
            }
            const std::size_t last = line.text.find_last_not_of(' ');
            ASSERT_GT(ink.count, 0);
            const double inkFrom = line.left + dc.GetTextExtent(line.text.substr(0, first)).cx;
            const double inkTo = line.left + dc.GetTextExtent(line.text.substr(0, last + 1)).cx;
            EXPECT_NEAR(ink.left, QtCanvas::DevX(inkFrom), kSlack);
            EXPECT_NEAR(ink.right, QtCanvas::DevX(inkTo), kSlack);

            if (static_cast<int>(i) == c.mnemonicLine) {
                // The mnemonic's underline reaches below the capitals beside it.
                const double from = line.left + dc.GetTextExtent(line.text.substr(0, c.mnemonicChar)).cx;
                const double to = line.left + dc.GetTextExtent(line.text.substr(0, c.mnemonicChar + 1)).cx;
                const int split = static_cast<int>(QtCanvas::DevX(c.mnemonicChar == 0 ? to : from));
                const QRect mnemonic = c.mnemonicChar == 0 ? QRect(0, band.top(), split, band.height())
                                                           : QRect(split, band.top(), image.width(), band.height());
                const QRect rest = c.mnemonicChar == 0 ? QRect(split, band.top(), image.width(), band.height())
                                                       : QRect(0, band.top(), split, band.height());
                EXPECT_GT(FindInk(image, mnemonic).bottom, FindInk(image, rest).bottom + 1);
            }
        }
        EXPECT_EQ(FindInk(image, image.rect()).count, inkInLines); // nothing outside the lines
    }
}

// GetTextExtent and TextOut take '&' as it stands; an empty text is one line high.
TEST(TextLayout, ExtentsTakeAmpersandsAsTheyStand)
{
    RecordingDc recording;
    QtCanvas canvas;
    CDC* const contexts[] = {&recording, &canvas.Dc()};
    for (CDC* dc : contexts) {
        dc->SelectObject(MakeFont("Tahoma", 300));
        EXPECT_EQ(dc->GetTextExtent(""), (CSize{0, 300}));
        const int sum = dc->GetTextExtent("A").cx + dc->GetTextExtent("&").cx + dc->GetTextExtent("B").cx;
        EXPECT_NEAR(dc->GetTextExtent("A&B").cx, sum, 1);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(kLeft, kTop, "A&B");
    }
    ASSERT_EQ(recording.TextOuts().size(), 1u);
    EXPECT_EQ(recording.TextOuts()[0].text, "A&B");
    const int width = canvas.Dc().GetTextExtent("A&B").cx;
    const Ink ink = FindInk(canvas.Image(), QRect(0, 0, 1400, 900));
    EXPECT_NEAR(ink.right - ink.left + 1, Px(width), 3.0);
}

// ---- One glyph per character ------------------------------------------------------------------

// The faces the sheets print texts in, regular and bold.
struct FaceCase {
    const char* face;
    int weight;
};
const FaceCase kFaces[] = {
    {"Tahoma", FW_NORMAL}, {"Tahoma", FW_BOLD},          {"Arial", FW_NORMAL},
    {"Arial", FW_BOLD},    {"Courier New", FW_NORMAL},   {"Times New Roman", FW_NORMAL},
};

// Liberation and Tahoma have ligatures for these; a sheet measures them letter by letter.
TEST(QtGlyphs, LigatureLettersMeasureAsTheirLetters)
{
    QtCanvas canvas;
    CQtDc& dc = canvas.Dc();
    for (const FaceCase& f : kFaces) {
        SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.weight));
        dc.SelectObject(MakeFont(f.face, 335, f.weight));
        for (const char* word : {"fi", "fl", "ff", "ffi", "ffl"}) {
            SCOPED_TRACE(word);
            int sum = 0;
            for (const char* letter = word; *letter != '\0'; ++letter) sum += dc.GetTextExtent(std::string(1, *letter)).cx;
            EXPECT_NEAR(dc.GetTextExtent(word).cx, sum, 1);
        }
    }
}

// What is printed is what is measured: a text's last letter lands where the extent of the text
// before it puts that letter drawn alone, ligature letters and characters from a fallback font
// included.
TEST(QtGlyphs, TextEndsWhereItsMeasureSays)
{
    const std::string texts[] = {
        "fi fl ffl Griff Auffüllung ",
        "ÄÖÜäöüß ° ² ³ µ ρ ≤ ≥ √ Ø € – · ",
    };
    for (const FaceCase& f : kFaces) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.weight) + ": " + text);
            QtCanvas canvas(2400, 400);
            CQtDc& dc = canvas.Dc();
            dc.SelectObject(MakeFont(f.face, 335, f.weight));
            dc.SetTextAlign(TA_LEFT | TA_BASELINE);
            dc.TextOut(0, -500, text + "H");
            dc.TextOut(dc.GetTextExtent(text).cx, -2000, "H");
            const QImage& image = canvas.Image();
            const int split = static_cast<int>(QtCanvas::DevY(-1250));
            const Ink whole = FindInk(image, QRect(0, 0, image.width(), split));
            const Ink alone = FindInk(image, QRect(0, split, image.width(), image.height() - split));
            ASSERT_GT(whole.count, 0);
            ASSERT_GT(alone.count, 0);
            EXPECT_NEAR(whole.right, alone.right, 1);
            EXPECT_NEAR(whole.left, QtCanvas::DevX(0), 4.0);
        }
    }
}

// The characters the sheets print have a glyph, in the stand-in or in a fallback font: none
// prints as the missing-glyph box.
TEST(QtGlyphs, SheetCharactersHaveGlyphs)
{
    const QString characters = QString::fromUtf8("ÄÖÜäöüß°²³µρ≤≥√Ø€–·");
    for (const FaceCase& f : kFaces) {
        SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.weight));
        QFont font(ResolveFace(f.face).family);
        font.setPixelSize(2048);
        font.setWeight(static_cast<QFont::Weight>(f.weight));
        const std::shared_ptr<const QtGlyphFont> glyphs = GlyphFontFor(font);
        for (const QChar c : characters) {
            SCOPED_TRACE(QString(c).toStdString());
            double advance = 0.0;
            const QList<QGlyphRun> runs = glyphs->Runs(QString(c), &advance);
            ASSERT_EQ(runs.size(), 1);
            ASSERT_EQ(runs.front().glyphIndexes().size(), 1);
            EXPECT_NE(runs.front().glyphIndexes().front(), 0u);
            EXPECT_GT(advance, 0.0);
        }
        // Control characters take no room and draw nothing.
        double advance = -1.0;
        EXPECT_TRUE(glyphs->Runs(QStringLiteral("\t\r\n"), &advance).isEmpty());
        EXPECT_EQ(advance, 0.0);
    }
}

// A PDF holds the letters, never the ligature characters U+FB01, U+FB02, U+FB04, and a bold text
// once.
TEST(QtGlyphs, PdfTextReadsLetterByLetter)
{
    const TempDir dir;
    const std::string pdf = dir.File("ligaturen.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(1200);
        QPainter painter(&writer);
        CQtDc dc(&painter, writer.resolution());
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.SelectObject(MakeFont("Tahoma", 335));
        dc.TextOut(2500, -2000, "fi fl ffl Griff");
        dc.SelectObject(MakeFont("Arial", 335));
        dc.TextOut(2500, -4000, "fi fl ffl Griff");
        dc.SelectObject(MakeFont("Arial", 335, FW_BOLD));
        CRect rect{2500, -6000, 12000, -8000};
        dc.DrawText("fi fl ffl Griff", rect, DT_WORDBREAK);
        // Thickened by copies of its glyphs a hair to either side: a reader takes them for one.
        dc.SelectObject(MakeFont("Tahoma", 335, FW_BOLD));
        dc.TextOut(2500, -10000, "fi fl ffl Griff");
    }
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000)) << "pdftotext (poppler-utils, scripts/deps) did not run";
    ASSERT_EQ(process.exitCode(), 0);
    const std::string text = process.readAllStandardOutput().toStdString();
    std::size_t found = 0;
    for (std::size_t at = text.find("fi fl ffl Griff"); at != std::string::npos;
         at = text.find("fi fl ffl Griff", at + 1))
        ++found;
    EXPECT_EQ(found, 4u) << text;
    for (const char* ligature : {"\xEF\xAC\x81", "\xEF\xAC\x82", "\xEF\xAC\x84"})
        EXPECT_EQ(text.find(ligature), std::string::npos) << text;
}

} // namespace
