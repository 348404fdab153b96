/*
 * Checks that CProtokollBlatt draws sheet 10011 into a RecordingDc with the expected texts, fonts,
 * rule pens and diagram calls. Reihe and DreiVersuche build block 1, where most sub-values name
 * their own field and index, so a value in the wrong cell shows at once. Formel, PruefeFormel and
 * PruefeTexteFett find drawn texts by placement code and grid point, and Merkmale reduces calls to
 * comparable tuples for matching two recordings. Each test first draws through Zeichne and then
 * reads dc; the share test sets anteilAlsProzent before each draw.
 */
#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Proctor.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace blatttest;

// Block origins of the sheet.
constexpr double kGeraetY = 17, kTabelle1Y = 21, kTabelle2Y = 26, kUeberkornY = 34, kKorrigiertY = 37,
                 kDiagrammY = 40, kErgebnisY = 58;

// The thin grey pen, width 1, that the rules test expects on inner dividing rules; kPen1 below,
// width 20 in black, is expected on frames and main rules.
const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// `anzahl` sub-values "<n>,<j>" of field n: every value names its field and test, so a value in the
// wrong cell shows.
std::string Reihe(int feld, int anzahl)
{
    // Example: Reihe(4, 3) gives "4,0@4,1@4,2"; anzahl 0 gives an empty string.
    std::string s;
    for (int j = 0; j < anzahl; ++j) {
        // '@' goes only between sub-values, never before the first or after the last.
        if (j > 0) s += '@';
        s += std::to_string(feld) + "," + std::to_string(j);
    }
    return s;
}

// Three single tests with their shares as fractions, the oversize grain, the results and the
// cylinder data.
std::string DreiVersuche()
{
    // All 36 fields start as empty strings; only those set below carry data.
    std::vector<std::string> f(36);
    for (int n : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 15}) f[static_cast<std::size_t>(n)] = Reihe(n, 3);
    // Field 3 holds the water contents, read back in row 5.3 of table 1 and scaled by the share
    // test.
    f[3] = "0,081@0,102@0,123";
    // Field 14 holds the corrected water contents, shown in row 2.5 of the corrected block.
    f[14] = "0,071@0,092@0,113";
    // Fields 11, 12 and 13 hold the oversize share, its water content and its grain density, so
    // the share test can tell scaled values from unscaled ones.
    f[11] = "0,15";
    f[12] = "0,021";
    f[13] = "2,65";
    // Field 16 is the grain density printed beside the diagram, at column 7 of the block at column
    // 22.
    f[16] = "2,68";
    // Sub-values 7 and 8 of the half-cell rows have no cell and must not print.
    f[19] = "0,101@0,082@0,121@0,078@0,125@0,071@0,131@0,5@0,6";
    // Field 20 gives one density per head of the results table, five in all.
    f[20] = "1,95@1,911@1,892@1,853@1,8";
    // Field 21 gives one pore share per head, printed in row 5 of the results table.
    f[21] = "0,271@0,285@0,292@0,306@0,31";
    // Field 22 lays out air voids like field 19: nine sub-values, of which the last two must not
    // print.
    f[22] = "0,031@0,045@0,052@0,058@0,061@0,064@0,07@0,8@0,9";
    f[25] = "Zylinder A / Fallgewicht 2,5 kg";
    // Fields 26 to 35 become "g0" to "g9", the value row of the cylinder block.
    for (int i = 0; i < 10; ++i) f[static_cast<std::size_t>(26 + i)] = "g" + std::to_string(i);
    return Block(f);
}

// A Proctor diagram string with axes and three test points.
const std::string kDiagramm = "0,06@0,08@0,10@0,12@0,14|1,80@1,90@2,00|0,08@0,10@0,12|1,90@1,95@1,88||||";

// The characters of a mark-up text as drawn, tags left out; `tags` counts the tags.
std::string OhneTags(std::string text, int* tags = nullptr)
{
    // n counts every single removal, so a tag that occurs twice counts twice.
    int n = 0;
    for (const std::string tag : {"<t>", "<h>", "<n>", "<fs>", "<fn>"})
        for (std::size_t p; (p = text.find(tag)) != std::string::npos; ++n) text.erase(p, tag.size());
    if (tags != nullptr) *tags = n;
    return text;
}

// The length by which code 32 moves a mark-up text left: characters, and two for each tag.
int Schaetzlaenge(const std::string& text)
{
    int tags = 0;
    int n = 0;
    // Only bytes that do not start with the bits 10 are counted, so each multi-byte UTF-8
    // character such as "ü" counts once.
    for (unsigned char c : OhneTags(text, &tags))
        if ((c & 0xC0) != 0x80) ++n;
    // Example: "d<t>1" leaves "d1", two characters, plus one tag worth 2, giving 4.
    return n + 2 * tags;
}

// A mark-up text placed with code 22 or 32 at the grid point: the characters drawn one after the
// other from where it starts, with the font of its first character; nothing when none starts there.
std::optional<std::pair<std::string, LOGFONT>> Formel(const RecordingDc& dc, int code, double x, double y,
                                                      double ox, double oy, const std::string& erwartet)
{
    const CPoint p = Device(x, y, ox, oy);
    // For FormelRechtsUnten the start is moved left by 47 per unit of estimated length; for
    // "d<t>1" that is 4 × 47 = 188 left of p.x + 100. Any other code starts at p.x + 100.
    const int start = p.x + 100 - (code == Platz::FormelRechtsUnten ? 47 * Schaetzlaenge(erwartet) : 0);
    const auto texte = dc.TextOuts();
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // The first piece must start exactly at the computed point and be bottom-aligned on p.y +
        // 50; otherwise the next recorded text is tried.
        if (texte[i].points[0] != CPoint{start, p.y + 50} || texte[i].align != TA_BOTTOM) continue;
        std::string text = texte[i].text;
        for (std::size_t k = i + 1; k < texte.size(); ++k) {
            // Where the previous piece ends: its start x plus its drawn width.
            const int weiter = texte[k - 1].points[0].x + texte[k - 1].extent.cx;
            const int dx = texte[k].points[0].x - weiter;
            // A following piece joins the text only if it is bottom-aligned, starts exactly at
            // that end or 25 beyond it, and sits within 50 of the baseline; the first piece that
            // fails ends the text.
            if (texte[k].align != TA_BOTTOM || (dx != 0 && dx != 25) || std::abs(texte[k].points[0].y - (p.y + 50)) > 50)
                break;
            text += texte[k].text;
        }
        // Only the font of the first piece is returned; later pieces may use another font without
        // failing the check.
        return std::pair{text, texte[i].logFont};
    }
    return std::nullopt;
}

// Expects the mark-up text at its place in the normal Tahoma 300.
void PruefeFormel(const RecordingDc& dc, int code, double x, double y, double ox, double oy, const std::string& text)
{
    // The expected text is passed in as well, because code 32 needs its estimated length to find
    // the start point.
    const auto f = Formel(dc, code, x, y, ox, oy, text);
    ASSERT_TRUE(f.has_value()) << text << " at " << x << ", " << y;
    EXPECT_EQ(f->first, OhneTags(text)) << "at " << x << ", " << y;
    // Weight 400 is the normal face; PruefeTexteFett expects 700 for bold texts.
    EXPECT_TRUE(SameFont(f->second, "Tahoma", 300, 400)) << text;
}

// A plain text with its font weight.
struct TextFett {
    // Origin of the block. x and y below are relative to it, and the failure messages print their
    // sums.
    double ox, oy;
    int code;
    double x, y;
    std::string text;
    // True expects weight 700, false expects weight 400, both in Tahoma 300.
    bool fett;
};

void PruefeTexteFett(const RecordingDc& dc, const std::vector<TextFett>& erwartet)
{
    for (const TextFett& e : erwartet) {
        const auto texte = TextsAt(dc, e.code, e.x, e.y, e.ox, e.oy);
        // Exactly one text must stand at the point, so a text drawn there twice fails as well as a
        // missing one.
        ASSERT_EQ(texte.size(), 1u) << e.text << " at " << e.ox + e.x << ", " << e.oy + e.y;
        EXPECT_EQ(texte[0].text, e.text) << "at " << e.ox + e.x << ", " << e.oy + e.y;
        EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, e.fett ? 700 : 400)) << e.text;
    }
}

// What a call draws and with what, for comparing two recordings: the font and alignment of texts,
// the pen of everything else.
auto Merkmale(const RecordingDc::Call& c)
{
    // Texts are compared without a pen and other calls without font or alignment, so the pen
    // selected while a text is drawn has no effect on the match.
    const bool text = c.kind == RecordingDc::Kind::TextOut || c.kind == RecordingDc::Kind::DrawText;
    return std::make_tuple(static_cast<int>(c.kind), c.points, c.text, c.rect, text ? LOGPEN{} : c.pen.GetLogPen(),
                           text ? c.logFont : LOGFONT{}, text ? c.align : 0u);
}

class Proctor : public BlattTest {
protected:
    // The sheet always gets "|" as its first block, then block 1, then block 2, which defaults to
    // the full diagram string.
    void Zeichne(const std::string& b1, const std::string& b2 = kDiagramm) { ZeichneBlatt(10011, {"|", b1, b2}, kTitel); }

    // The title keeps its leading blank; the same string is drawn and checked by PruefeTitel.
    static constexpr const char* kTitel = " Proctorversuch nach DIN 18127";
};

TEST_F(Proctor, TitleAndCylinderBlock)
{
    Zeichne(DreiVersuche());
    PruefeTitel(dc, kTitel);

    std::vector<TextFett> texte = {
        {0, kGeraetY, 3, 0, 1, "Versuchszylinder / Verdichtungsgerät", true},
        {0, kGeraetY, 6, 14, 1, "Versuchszylinder", false},
        {0, kGeraetY, 6, 20, 1, "Verdichtungsgerät", false},
        {0, kGeraetY, 6, 26, 1, "Versuchsbedingungen", false},
        // The designation beside the captions and in the value row.
        {0, kGeraetY, 3, 0, 2, "Zylinder A / Fallgewicht 2,5 kg", true},
        {0, kGeraetY, 3, 0, 4, "Zylinder A / Fallgewicht 2,5 kg", true},
        // The plain captions of the last four values.
        {0, kGeraetY, 6, 23, 2, "Schichten", false},
        {0, kGeraetY, 6, 25, 2, "Schläge", false},
        {0, kGeraetY, 6, 27, 2, "Größtkorn", false},
        {0, kGeraetY, 6, 29, 2, "Überkorn", false},
    };
    const char* einheiten[10] = {"[mm]", "[mm]", "[cm³]", "[g]", "[mm]", "[g]", "[Stk]", "[Stk]", "[mm]", "[%]"};
    for (int i = 0; i < 10; ++i) {
        // Each of the ten value columns sits at x = 11 + 2i: its unit in row 3 and its value
        // "g<i>", from field 26 + i, in row 4.
        texte.push_back({0, kGeraetY, 6, 11.0 + 2 * i, 3, einheiten[i], false});
        texte.push_back({0, kGeraetY, 6, 11.0 + 2 * i, 4, "g" + std::to_string(i), false});
    }
    PruefeTexteFett(dc, texte);

    // The first six captions carry mark-up and are set right by their estimated length.
    const char* formeln[6] = {"d<t>1", "h<t>1", "<fn>V", "m<t>1", "h<t>2", "m<t>2"};
    // Placed with code 32 in row 2, so each caption is checked at a start moved left by its
    // estimated length.
    for (int i = 0; i < 6; ++i) PruefeFormel(dc, Platz::FormelRechtsUnten, 11 + 2 * i, 2, 0, kGeraetY, formeln[i]);
}

TEST_F(Proctor, RulesOfEveryBlockInTheirPens)
{
    // An empty block 1 is drawn so that only the rules and fixed texts are on the sheet.
    Zeichne("");
    // p11 expects the same rule twice in the thick pen.
    const std::vector<LOGPEN> p0{kPen0}, p1{kPen1}, p11{kPen1, kPen1};
    const struct {
        double oy, x1, y1, x2, y2;
        std::vector<LOGPEN> pens;
    } linien[] = {
        // Cylinder block; its bottom rule is drawn over the frame once more.
        {kGeraetY, 0, 0, 30, 0, p1}, {kGeraetY, 0, 0, 0, 4, p1}, {kGeraetY, 30, 0, 30, 4, p1},
        {kGeraetY, 0, 4, 30, 4, p11}, {kGeraetY, 10, 1, 30, 1, p1}, {kGeraetY, 10, 2, 30, 2, p0},
        {kGeraetY, 0, 3, 30, 3, p1}, {kGeraetY, 10, 0, 10, 4, p1}, {kGeraetY, 12, 1, 12, 4, p0},
        {kGeraetY, 16, 1, 16, 4, p0}, {kGeraetY, 18, 1, 18, 4, p0}, {kGeraetY, 28, 1, 28, 4, p0},
        {kGeraetY, 18, 0, 18, 4, p1}, {kGeraetY, 22, 0, 22, 4, p1}, {kGeraetY, 14, 0, 14, 4, {}},
        // Table 1.
        {kTabelle1Y, 0, 0.3, 30, 0.3, p1}, {kTabelle1Y, 0, 5.3, 30, 5.3, p1}, {kTabelle1Y, 0, 0.3, 0, 5.3, p1},
        {kTabelle1Y, 30, 0.3, 30, 5.3, p1}, {kTabelle1Y, 0, 1.3, 30, 1.3, p1}, {kTabelle1Y, 0, 2.3, 30, 2.3, p0},
        {kTabelle1Y, 0, 3.3, 30, 3.3, p0}, {kTabelle1Y, 0, 4.3, 30, 4.3, p1}, {kTabelle1Y, 10, 0.3, 10, 5.3, p1},
        {kTabelle1Y, 20, 0.3, 20, 5.3, p1}, {kTabelle1Y, 28, 0.3, 28, 5.3, p1},
        // Table 2.
        {kTabelle2Y, 0, 0.6, 30, 0.6, p1}, {kTabelle2Y, 0, 7.6, 30, 7.6, p1}, {kTabelle2Y, 0, 0.6, 0, 7.6, p1},
        {kTabelle2Y, 30, 0.6, 30, 7.6, p1}, {kTabelle2Y, 0, 1.6, 30, 1.6, p0}, {kTabelle2Y, 0, 2.6, 30, 2.6, p0},
        {kTabelle2Y, 0, 3.6, 30, 3.6, p0}, {kTabelle2Y, 0, 4.6, 30, 4.6, p0}, {kTabelle2Y, 0, 5.6, 30, 5.6, p0},
        {kTabelle2Y, 0, 6.6, 30, 6.6, p1}, {kTabelle2Y, 10, 0.6, 10, 7.6, p1}, {kTabelle2Y, 28, 0.6, 28, 7.6, p1},
        // Oversize block.
        {kUeberkornY, 0, 0, 12, 0, p1}, {kUeberkornY, 0, 3, 12, 3, p1}, {kUeberkornY, 0, 0, 0, 3, p1},
        {kUeberkornY, 12, 0, 12, 3, p1}, {kUeberkornY, 0, 1, 12, 1, p0}, {kUeberkornY, 0, 2, 12, 2, p0},
        {kUeberkornY, 10, 0, 10, 3, p1},
        // Corrected block.
        {kKorrigiertY, 0, 0.5, 30, 0.5, p1}, {kKorrigiertY, 0, 2.5, 30, 2.5, p1}, {kKorrigiertY, 0, 0.5, 0, 2.5, p1},
        {kKorrigiertY, 30, 0.5, 30, 2.5, p1}, {kKorrigiertY, 0, 1.5, 30, 1.5, p0}, {kKorrigiertY, 10, 0.5, 10, 2.5, p1},
        {kKorrigiertY, 28, 0.5, 28, 2.5, p1},
        // Results table: the half cells are divided in the thin pen between rows 2 and 4 only.
        {kErgebnisY, 0, 0, 30, 0, p1}, {kErgebnisY, 0, 5, 30, 5, p1}, {kErgebnisY, 0, 0, 0, 5, p1},
        {kErgebnisY, 30, 0, 30, 5, p1}, {kErgebnisY, 0, 1, 30, 1, p1}, {kErgebnisY, 0, 3, 30, 3, p1},
        {kErgebnisY, 0, 2, 30, 2, p0}, {kErgebnisY, 0, 4, 30, 4, p0}, {kErgebnisY, 10, 0, 10, 5, p1},
        {kErgebnisY, 14, 0, 14, 5, p1}, {kErgebnisY, 18, 0, 18, 5, p1}, {kErgebnisY, 22, 0, 22, 5, p1},
        {kErgebnisY, 26, 0, 26, 5, p1}, {kErgebnisY, 16, 2, 16, 4, p0}, {kErgebnisY, 20, 2, 20, 4, p0},
        {kErgebnisY, 24, 2, 24, 4, p0}, {kErgebnisY, 28, 2, 28, 4, p0}, {kErgebnisY, 12, 0, 12, 5, {}},
        {kErgebnisY, 16, 0, 16, 5, {}},
        // Diagram frame, rows 40 to 57.6.
        {kDiagrammY, 0, 0, 30, 0, p1}, {kDiagrammY, 0, 17.6, 30, 17.6, p1}, {kDiagrammY, 0, 0, 0, 17.6, p1},
        {kDiagrammY, 30, 0, 30, 17.6, p1},
    };
    // LinesBetween returns the pens of the lines it finds between the two points, so both the
    // number of lines and their pens must match.
    for (const auto& l : linien)
        EXPECT_EQ(LinesBetween(dc, l.x1, l.y1, l.x2, l.y2, 0, l.oy), l.pens)
            << l.oy << ": " << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2;
    // Every inner column edge of the four test tables.
    for (int x = 12; x <= 28; x += 2) {
        EXPECT_EQ(LinesBetween(dc, x, 1, x, 4, 0, kGeraetY).size(), 1u) << x;
        EXPECT_EQ(LinesBetween(dc, x, 0.3, x, 5.3, 0, kTabelle1Y), p1) << x;
        EXPECT_EQ(LinesBetween(dc, x, 0.6, x, 7.6, 0, kTabelle2Y), p1) << x;
        EXPECT_EQ(LinesBetween(dc, x, 0.5, x, 2.5, 0, kKorrigiertY), p1) << x;
    }
}

TEST_F(Proctor, QuantityRowsOfTheTablesWithBoldWaterContentAndDryDensity)
{
    Zeichne(DreiVersuche());
    PruefeTexteFett(dc, {
        {0, kTabelle1Y, 3, 0, 2.3, "Taramasse", false},
        {0, kTabelle1Y, 3, 6, 2.3, "mT", false}, // plain, not mark-up
        {0, kTabelle1Y, 3, 0, 3.3, "Taramasse + Feuchtmasse", false},
        {0, kTabelle1Y, 3, 0, 4.3, "Taramasse + Trockenmasse", false},
        {0, kTabelle1Y, 3, 0, 5.3, "Wassergehalt", true},
        {0, kTabelle1Y, 9, 10, 2.3, "[g]", false},
        {0, kTabelle1Y, 9, 10, 3.3, "[g]", false},
        {0, kTabelle1Y, 9, 10, 4.3, "[g]", false},
        {0, kTabelle1Y, 9, 10, 5.3, "[-]", false},
        {0, kTabelle2Y, 3, 0, 1.6, "Zylindermasse", false},
        {0, kTabelle2Y, 3, 0, 2.6, "Höhe der Probe", false},
        {0, kTabelle2Y, 3, 0, 3.6, "Volumen der Probe", false},
        {0, kTabelle2Y, 3, 0, 6.6, "Feuchtdichte", false},
        {0, kTabelle2Y, 3, 0, 7.6, "Trockendichte", true},
        {0, kTabelle2Y, 9, 10, 1.6, "[g]", false},
        {0, kTabelle2Y, 9, 10, 2.6, "[mm]", false},
        {0, kTabelle2Y, 9, 10, 3.6, "[cm³]", false},
        {0, kTabelle2Y, 9, 10, 4.6, "[g]", false},
        {0, kTabelle2Y, 9, 10, 5.6, "[g]", false},
        {0, kTabelle2Y, 9, 10, 6.6, "[g/cm³]", false},
        {0, kTabelle2Y, 9, 10, 7.6, "[g/cm³]", false},
        {0, kUeberkornY, 3, 0, 1, "Überkornanteil", false},
        {0, kUeberkornY, 3, 0, 2, "Wassergehalt ü", false},
        {0, kUeberkornY, 3, 0, 3, "Korndichte ü", false},
        {0, kUeberkornY, 9, 10, 3, "[g/cm³]", false},
        {0, kKorrigiertY, 3, 0, 1.5, "Trockendichte '", true},
        {0, kKorrigiertY, 3, 0, 2.5, "Wassergehalt '", true},
        {0, kKorrigiertY, 9, 10, 1.5, "[g/cm³]", false},
        {22, kDiagrammY, 3, 0, 1.1, "Korndichte", false},
        {22, kDiagrammY, 9, 6, 1.1, "[g/cm³]", false},
        {22, kDiagrammY, 6, 7, 1.1, "2,68", false},
    });
    const struct {
        double ox, oy, x, y;
        const char* text;
    } formeln[] = {
        {0, kTabelle1Y, 6, 3.3, "mT + m<t>f"},
        {0, kTabelle1Y, 6, 4.3, "mT + m<t>d"},
        {0, kTabelle1Y, 6, 5.3, "w"},
        {0, kTabelle2Y, 6, 1.6, "m<t>z"},
        {0, kTabelle2Y, 6, 2.6, "h"},
        {0, kTabelle2Y, 6, 3.6, "V"},
        // The mass labels keep their runs of blanks.
        {0, kTabelle2Y, 0, 4.6, "Feuchtmasse    + m<t>z"},
        {0, kTabelle2Y, 6, 4.6, "m<t>z<n> + m<t>f"},
        {0, kTabelle2Y, 0, 5.6, "Trockenmasse  + m<t>z"},
        {0, kTabelle2Y, 6, 5.6, "m<t>z<n> + m<t>d"},
        {0, kTabelle2Y, 6, 6.6, "<fs>r<fn><t>f"},
        {0, kTabelle2Y, 6, 7.6, "<fs>r<fn><t>d"},
        {0, kUeberkornY, 6, 1, "ü"},
        {0, kUeberkornY, 6, 2, "wü"},
        {0, kKorrigiertY, 6, 2.5, "w'"},
        {0, kErgebnisY, 6, 1, "D<t>Pr"},
        {0, kErgebnisY, 6, 4, "na"},
        {0, kErgebnisY, 6, 5, "n"},
    };
    for (const auto& f : formeln) {
        // Only the characters are checked here, not the font.
        const auto gefunden = Formel(dc, Platz::FormelLinksUnten, f.x, f.y, f.ox, f.oy, f.text);
        ASSERT_TRUE(gefunden.has_value()) << f.text;
        EXPECT_EQ(gefunden->first, OhneTags(f.text));
    }
}

TEST_F(Proctor, ThreeTestsFillThreeColumnsWhileAllTenNumbersPrint)
{
    Zeichne(DreiVersuche());
    // Field, block origin, row and whether its values are centred (code 6) or set right (code 9).
    const struct {
        int feld;
        double oy, y;
        bool mitte;
    } reihen[] = {
        {0, kTabelle1Y, 2.3, false}, {2, kTabelle1Y, 3.3, false}, {1, kTabelle1Y, 4.3, false},
        {4, kTabelle2Y, 1.6, false}, {5, kTabelle2Y, 2.6, false}, {6, kTabelle2Y, 3.6, false},
        {7, kTabelle2Y, 4.6, false}, {8, kTabelle2Y, 5.6, false}, {9, kTabelle2Y, 6.6, true},
        {10, kTabelle2Y, 7.6, true}, {15, kKorrigiertY, 1.5, true},
    };
    // All ten columns carry their number 1 to 10 in row 1.3, but only the first three get values,
    // because DreiVersuche gives three sub-values per field.
    for (int j = 0; j < 10; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(TextAt(dc, 6, 11 + 2 * j, 1.3, 0, kTabelle1Y), std::to_string(j + 1));
        for (const auto& r : reihen) {
            // Example: field 4 in column j = 1 expects "4,1"; from j = 3 onward the cell must be
            // empty.
            const std::string wert = j < 3 ? std::to_string(r.feld) + "," + std::to_string(j) : "";
            const int code = r.mitte ? Platz::MitteUnten : Platz::RechtsUnten;
            // Centred values sit at the column middle 11 + 2j, values set right sit at its right
            // edge 12 + 2j.
            const double x = r.mitte ? 11 + 2 * j : 12 + 2 * j;
            EXPECT_EQ(TextAt(dc, code, x, r.y, 0, r.oy), wert) << "field " << r.feld;
        }
        const char* wasser[3] = {"0,081", "0,102", "0,123"};
        const char* korrigiert[3] = {"0,071", "0,092", "0,113"};
        EXPECT_EQ(TextAt(dc, 6, 11 + 2 * j, 5.3, 0, kTabelle1Y), j < 3 ? wasser[j] : "");
        EXPECT_EQ(TextAt(dc, 6, 11 + 2 * j, 2.5, 0, kKorrigiertY), j < 3 ? korrigiert[j] : "");
    }
    // Field 10, sub-value 0, prints in the normal weight, although the caption of its row is bold.
    EXPECT_TRUE(SameFont(dc.FindText("10,0")->logFont, "Tahoma", 300, 400));
}

TEST_F(Proctor, SharesFollowTheOptionInTheListedValuesAndUnitsOnly)
{
    const struct {
        bool prozent;
        const char *wasser, *korrigiert, *ueberkorn, *ueberkornWasser, *einheit, *ergebnisWasser, *luft, *gesamt;
    } faelle[] = {
        {false, "0,123", "0,113", "0,15", "0,021", "[-]", "0,101", "0,031", "0,271"},
        {true, "12.3", "11.3", "15.0", "2.1", "[%]", "10.1", "3.1", "27.1"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.prozent);
        // The fixture option is set before each draw, so both cases draw the same data.
        anteilAlsProzent = f.prozent;
        Zeichne(DreiVersuche());
        PruefeTexte(dc, 0, kTabelle1Y, {{6, 15, 5.3, f.wasser}, {9, 10, 5.3, f.einheit}});
        PruefeTexte(dc, 0, kKorrigiertY, {{6, 15, 2.5, f.korrigiert}, {9, 10, 2.5, f.einheit}});
        PruefeTexte(dc, 0, kUeberkornY,
                    {{6, 11, 1, f.ueberkorn}, {9, 10, 1, f.einheit}, {6, 11, 2, f.ueberkornWasser}, {9, 10, 2, f.einheit}});
        PruefeTexte(dc, 0, kErgebnisY,
                    {{9, 10, 3, f.einheit}, {9, 10, 4, f.einheit}, {9, 10, 5, f.einheit}, {6, 12, 3, f.ergebnisWasser},
                     {6, 12, 4, f.luft}, {6, 12, 5, f.gesamt}});
        // Densities, masses, the degree of compaction and the grain densities stay as stored.
        PruefeTexte(dc, 0, kUeberkornY, {{6, 11, 3, "2,65"}, {9, 10, 3, "[g/cm³]"}});
        PruefeTexte(dc, 0, kKorrigiertY, {{6, 11, 1.5, "15,0"}, {9, 10, 1.5, "[g/cm³]"}});
        PruefeTexte(dc, 22, kDiagrammY, {{6, 7, 1.1, "2,68"}});
        PruefeTexte(dc, 0, kErgebnisY, {{6, 12, 2, "1,95"}, {9, 10, 1, "[%]"}, {9, 10, 2, "[g/cm³]"}});
        PruefeTexte(dc, 0, kTabelle2Y, {{6, 11, 7.6, "10,0"}, {9, 12, 1.6, "4,0"}});
        // Field 0, sub-value 0, set right at column 12 of the tare row.
        PruefeTexte(dc, 0, kTabelle1Y, {{9, 12, 2.3, "0,0"}});
    }
}

TEST_F(Proctor, ResultsTableHasABoldFirstColumnAndHalfCellsUnderThreeHeads)
{
    Zeichne(DreiVersuche());
    std::vector<TextFett> texte = {
        {0, kErgebnisY, 3, 0, 1, "Verdichtungsgrad", false},
        {0, kErgebnisY, 3, 0, 2, "Proctordichte", false},
        {0, kErgebnisY, 3, 0, 3, "Wassergehalt", false},
        {0, kErgebnisY, 3, 0, 4, "Luftporenanteil", false},
        {0, kErgebnisY, 3, 0, 5, "Porenanteil", false},
        {0, kErgebnisY, 6, 12, 3, "0,101", true},
        {0, kErgebnisY, 6, 12, 4, "0,031", true},
    };
    // The fifth head is an empty string; its density and pore values below still print.
    const char* koepfe[5] = {"100", "98", "97", "95", ""};
    const char* dichten[5] = {"1,95", "1,911", "1,892", "1,853", "1,8"};
    const char* poren[5] = {"0,271", "0,285", "0,292", "0,306", "0,31"};
    for (int i = 0; i < 5; ++i) {
        // The heads sit at x = 12, 16, 20, 24 and 28; only the first column, i = 0, is bold.
        const double x = 12 + 4 * i;
        texte.push_back({0, kErgebnisY, 6, x, 1, koepfe[i], i == 0});
        texte.push_back({0, kErgebnisY, 6, x, 2, dichten[i], i == 0});
        texte.push_back({0, kErgebnisY, 6, x, 5, poren[i], i == 0});
    }
    // Two values to each of the heads 98, 97 and 95, in the half cells.
    const char* wasser[7] = {"", "0,082", "0,121", "0,078", "0,125", "0,071", "0,131"};
    const char* luft[7] = {"", "0,045", "0,052", "0,058", "0,061", "0,064", "0,07"};
    for (int k = 1; k <= 6; ++k) {
        // Sub-values 1 to 6 of fields 19 and 22 fill the half cells at x = 15 to 25. Sub-value 0
        // sits under the first head at x = 12, checked bold above.
        texte.push_back({0, kErgebnisY, 6, 13.0 + 2 * k, 3, wasser[k], false});
        texte.push_back({0, kErgebnisY, 6, 13.0 + 2 * k, 4, luft[k], false});
    }
    PruefeTexteFett(dc, texte);
    // The half cells under the empty fifth head stay empty, and further sub-values print nowhere.
    PruefeTexte(dc, 0, kErgebnisY,
                {{6, 27, 3, std::nullopt}, {6, 29, 3, std::nullopt}, {6, 27, 4, std::nullopt}, {6, 29, 4, std::nullopt}});
    // Sub-values 7 and 8 of fields 19 and 22 must appear nowhere on the sheet.
    for (const char* t : {"0,5", "0,6", "0,8", "0,9"}) EXPECT_FALSE(HasText(dc, t)) << t;
}

// The calls drawn inside the plot rectangle (rows 41.2 to 54.6, columns 2.5 to 29).
std::vector<RecordingDc::Call> ImPlot(const RecordingDc& dc)
{
    // Device y falls as rows grow, so row 41.2 gives the upper bound and row 54.6 the lower bound
    // of the check below.
    const CPoint lo = Device(2.5, 41.2), ru = Device(29, 54.6);
    std::vector<RecordingDc::Call> innen;
    for (const RecordingDc::Call& c : dc.Calls())
        for (const CPoint& p : c.points)
            if (p.x >= lo.x && p.x <= ru.x && p.y <= lo.y && p.y >= ru.y) {
                // A call counts once as soon as any one of its points lies inside; the break stops
                // it from being added again.
                innen.push_back(c);
                break;
            }
    return innen;
}

TEST_F(Proctor, DiagramIsDrawnFromBlockTwoInThePlotRectangleUnlessItBeginsWithThreeEmptyFields)
{
    // Three cases: the full diagram, an empty block 2, and a block 2 that begins with three empty
    // fields.
    const char* faelle[] = {kDiagramm.c_str(), "", "|||1,9@2,0||||"};
    for (const char* b2 : faelle) {
        SCOPED_TRACE(b2);
        Zeichne(DreiVersuche(), b2);
        // The diagram is the last thing on the sheet: everything after the frame's last rule.
        const auto& calls = dc.Calls();
        const CPoint rahmen = Device(0, 0, 0, kDiagrammY);
        std::size_t ende = calls.size();
        // Searches backwards for the last LineTo that ends at the origin of the diagram block;
        // every call after it is taken to be the diagram.
        while (ende > 0 && !(calls[ende - 1].kind == RecordingDc::Kind::LineTo && calls[ende - 1].points[1] == rahmen))
            --ende;
        ASSERT_GT(ende, 0u);

        // What the diagram draws with the sheet's plot rectangle, pens and fonts.
        RecordingDc erwartet;
        // starts_with on std::string_view needs C++20.
        const bool leer = std::string_view(b2).starts_with("|||");
        // When block 2 begins with "|||", the expected recording stays empty, so nothing may
        // follow that rule.
        if (!leer) {
            const CRect plot{Device(2.5, 41.2).x, Device(2.5, 41.2).y, Device(29, 54.6).x, Device(29, 54.6).y};
            // The expected calls come from calling the diagram routine directly with the same plot
            // rectangle and with the sheet's own texts, pens and fonts.
            DrawProctorDiagramm(&erwartet, plot, b2, blatt->texte, blatt->Pen(Stift::Schwarz20), RGB(0, 0, 0),
                                blatt->Pen(Stift::SchwarzPunktiert1), blatt->Font(Schrift::Tahoma300),
                                blatt->Font(Schrift::Tahoma300Gedreht), false);
        }
        ASSERT_EQ(calls.size() - ende, erwartet.Calls().size());
        for (std::size_t i = 0; i < erwartet.Calls().size(); ++i)
            EXPECT_EQ(Merkmale(calls[ende + i]), Merkmale(erwartet.Calls()[i])) << i;
        // An empty block 2 is still passed to the diagram routine, but whatever it draws must stay
        // outside the plot rectangle.
        if (leer || std::string_view(b2).empty()) {
            EXPECT_TRUE(ImPlot(dc).empty());
        }
    }
    // A block 2 with axes puts the diagram into the plot rectangle.
    Zeichne(DreiVersuche(), kDiagramm);
    // The full diagram, by contrast, must put at least one call inside it.
    EXPECT_FALSE(ImPlot(dc).empty());
}

TEST_F(Proctor, RectangleArgumentHasNoEffect)
{
    Zeichne(DreiVersuche());
    const std::vector<RecordingDc::Call> aufSeite = dc.Calls();
    // A zero rectangle and an unrelated one are both tried.
    for (const CRect rect : {CRect{0, 0, 0, 0}, CRect{500, -700, 10000, -12000}}) {
        const DruckOptionen optionen(false, false);
        RecordingDc anders;
        // A fresh sheet, set up with Init(nullptr), is drawn with the same blocks and title that
        // Zeichne(DreiVersuche()) uses.
        CProtokollBlatt zweites;
        zweites.Init(nullptr);
        zweites.DrawBlatt(&anders, rect, 10011, {"|", DreiVersuche(), kDiagramm}, {}, "", kTitel);
        // The number of calls and each call, reduced by Merkmale, must match the recording made by
        // the fixture.
        ASSERT_EQ(anders.Calls().size(), aufSeite.size());
        for (std::size_t i = 0; i < aufSeite.size(); ++i) EXPECT_EQ(Merkmale(anders.Calls()[i]), Merkmale(aufSeite[i])) << i;
    }
}

} // namespace
