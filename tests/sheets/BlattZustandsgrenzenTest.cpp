#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Konsistenzgrenzen.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Block origins of the five tables.
constexpr double kAX = 0, kAY = 17;  // liquid limit
constexpr double kBX = 0, kBY = 34;  // plastic limit
constexpr double kCX = 19, kCY = 17; // natural water content
constexpr double kDX = 19, kDY = 23; // oversize grain
constexpr double kEX = 19, kEY = 45; // results

const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// Sub-value k of determination field f: "f,kk", so a value in the wrong cell shows.
std::string Wert(int f, int k) { return std::to_string(f) + "," + (k < 10 ? "0" : "") + std::to_string(k); }

// Sheet block 1 with fifteen determinations in fields 0 to 4 and every single value; the fields
// the sheet does not print hold texts that must not appear.
std::string Block1()
{
    std::vector<std::string> f(20);
    for (int feld = 0; feld < 5; ++feld) {
        std::string s;
        for (int k = 0; k < 15; ++k) s.append(k > 0 ? "@" : "").append(Wert(feld, k));
        f[static_cast<std::size_t>(feld)] = s;
    }
    f[5] = "0,205";
    f[6] = "frei6";
    f[7] = "0,207";
    f[8] = "0,408";
    f[9] = "0,209";
    f[10] = "0,210";
    f[11] = "0,911";
    f[12] = "0,112";
    f[13] = "frei13";
    f[14] = "frei14";
    f[15] = "215,5";
    f[16] = "16,5";
    f[17] = "0,117";
    f[18] = "0,118";
    f[19] = "0,219";
    return Block(f);
}

// A consistency diagram string that every diagram draws from.
const std::string kDiagramm = "10@15@20@25@30@40@50|0,30@0,34@0,38@0,42@0,46|0@16@31@62|0,450@0,412@0,372@0,338|"
                              "10@0,430@50@0,350|0,384||0@10@20@30@40@50@60|0,192|0,384|0,192||"
                              "2,00@1,75@1,50@1,25@1,00@0,75@0,50@0,25@0,00@-0,25@-0,50|0,88||0,384|0,192";

class Zustandsgrenzen : public BlattTest {
protected:
    void Zeichne(const std::string& b1, const std::string& b2 = kDiagramm) { ZeichneBlatt(10061, {"|", b1, b2}, kTitel); }

    static constexpr const char* kTitel = "Zustandsgrenzen nach DIN 18122 Teil 1";
};

TEST_F(Zustandsgrenzen, LabelsAndHeadingsInTheirFonts)
{
    Zeichne(Block1());
    PruefeTitel(dc, kTitel);
    // Plain labels (code 3), bold where they are headings.
    const struct {
        double ox, oy, x, y;
        const char* text;
        int gewicht;
    } labels[] = {
        {kAX, kAY, 0, 5, "w", 400},
        {kAX, kAY, 0, 6, "Schlagzahl", 400},
        {kBX, kBY, 0, 1, "Ausrollgrenze wp", 700},
        {kBX, kBY, 0, 2, "mT (Taramasse)", 400},
        {kBX, kBY, 0, 5, "w", 400},
        {kCX, kCY, 0.2, 2, "mT (Taramasse)", 400},
        {kDX, kDY, 0.2, 1.25, "Überkorn [<25%]", 700},
        {kEX, kEY, 0.2, 1.25, kTitel, 700},
        {kEX, kEY, 0.2, 2.25, "nat. Wassergehalt", 400},
        {kEX, kEY, 0.2, 3.25, "Fließgrenze", 400},
        {kEX, kEY, 0.2, 4.25, "Ausrollgrenze", 400},
        {kEX, kEY, 0.2, 5.25, "Plastizitätszahl", 400},
        {kEX, kEY, 0.2, 6.25, "Konsistenzzahl", 400},
        {kEX, kEY, 0.2, 7.25, "Liquiditätszahl", 400},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        const auto texte = TextsAt(dc, Platz::LinksUnten, l.x, l.y, l.ox, l.oy);
        ASSERT_EQ(texte.size(), 1u);
        EXPECT_EQ(texte[0].text, l.text);
        EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, l.gewicht));
    }
    // Mark-up labels (code 22, or 32 for the symbol of w_nat), always in the regular mark-up font.
    const struct {
        double ox, oy, x, y;
        int code;
        const char* text;
    } formeln[] = {
        {kAX, kAY, 0, 1, 22, "Fließgrenze wl"},
        {kAX, kAY, 0, 2, 22, "mT (Taramasse)"},
        {kAX, kAY, 0, 3, 22, "mT + m<t>f"},
        {kAX, kAY, 0, 4, 22, "mT + m<t>d"},
        {kBX, kBY, 0, 3, 22, "mT + m<t>f"},
        {kBX, kBY, 0, 4, 22, "mT + m<t>d"},
        {kCX, kCY, 0.2, 1, 22, "natürlicher Wassergehalt  w<t>nat"},
        {kCX, kCY, 0.2, 3, 22, "mT + m<t>f"},
        {kCX, kCY, 0.2, 4, 22, "mT + m<t>d"},
        {kCX, kCY, 0.2, 5, 22, "w<t>nat"},
        {kCX, kCY, 0.2, 6, 22, "w<t>nat <n> i.M."},
        {kDX, kDY, 0.2, 2.25, 22, "m<t>d"},
        {kDX, kDY, 0.2, 3.25, 22, "m<t>ü <n>> 0,4 mm"},
        {kDX, kDY, 0.2, 4.25, 22, "w<t>ü <n>> 0,4 mm"},
        {kDX, kDY, 0.2, 5.25, 22, "ü    > 0,4 mm"},
        {kDX, kDY, 0.2, 6.25, 22, "w<t>nat <n>< 0,4 mm"},
        {kEX, kEY, 6, 2.25, 32, "w<t>nat"},
    };
    for (const auto& f : formeln)
        EXPECT_TRUE(MarkupAn(f.code, f.x, f.y, f.ox, f.oy, f.text, /*mitSchrift=*/true)) << f.text << " at " << f.oy;
    // A caption without tags is one run of mark-up, drawn where the mark-up places it (above).
    EXPECT_TRUE(HasText(dc, "Fließgrenze wl"));
    // Symbols of the results.
    PruefeTexte(dc, kEX, kEY, {{6, 6, 3.25, "wl"}, {6, 6, 4.25, "wp"}, {6, 6, 5.25, "Ip"}, {6, 6, 6.25, "Ic"}, {6, 6, 7.25, "IL"}});
    // Fields the sheet does not print.
    for (const char* frei : {"frei6", "frei13", "frei14"}) EXPECT_FALSE(HasText(dc, frei)) << frei;
}

TEST_F(Zustandsgrenzen, UnitsAndValuesWithSharesOnAndOff)
{
    for (const bool prozent : {false, true}) {
        SCOPED_TRACE(prozent ? "percent" : "shares");
        anteilAlsProzent = prozent;
        Zeichne(Block1());
        const std::string anteil = prozent ? "[%]" : "[-]";
        const auto a = [&](const char* roh, const char* inProzent) { return std::string(prozent ? inProzent : roh); };
        // Units at 4.55 and the single values, all centred on their points.
        PruefeTexte(dc, kAX, kAY, {{6, 4.55, 2, "[g]"}, {6, 4.55, 3, "[g]"}, {6, 4.55, 4, "[g]"}, {6, 4.55, 5, anteil},
                                   {6, 4.55, 6, "[Stk]"}, {6, 4.55, 1, std::nullopt}});
        PruefeTexte(dc, kBX, kBY, {{6, 4.55, 2, "[g]"}, {6, 4.55, 3, "[g]"}, {6, 4.55, 4, "[g]"}, {6, 4.55, 5, anteil}});
        PruefeTexte(dc, kCX, kCY, {{6, 4.55, 2, "[g]"}, {6, 4.55, 3, "[g]"}, {6, 4.55, 4, "[g]"}, {6, 4.55, 5, anteil},
                                   {6, 4.55, 6, anteil}, {6, 8, 6, a("0,205", "20.5")}});
        PruefeTexte(dc, kDX, kDY, {{6, 4.55, 2.25, "[g]"}, {6, 6.2, 2.25, "215,5"},
                                   {6, 4.55, 3.25, "[g]"}, {6, 6.2, 3.25, "16,5"},
                                   {6, 4.55, 4.25, anteil}, {6, 6.2, 4.25, a("0,117", "11.7")},
                                   {6, 4.55, 5.25, anteil}, {6, 6.2, 5.25, a("0,118", "11.8")},
                                   {6, 4.55, 6.25, anteil}, {6, 8, 6.25, a("0,219", "21.9")}});
        // Results: Ic and IL are no shares, neither unit nor value.
        PruefeTexte(dc, kEX, kEY, {{6, 4.55, 2.25, anteil}, {6, 9, 2.25, a("0,207", "20.7")},
                                   {6, 4.55, 3.25, anteil}, {6, 9, 3.25, a("0,408", "40.8")},
                                   {6, 4.55, 4.25, anteil}, {6, 9, 4.25, a("0,209", "20.9")},
                                   {6, 4.55, 5.25, anteil}, {6, 9, 5.25, a("0,210", "21.0")},
                                   {6, 4.55, 6.25, "[-]"}, {6, 9, 6.25, "0,911"},
                                   {6, 4.55, 7.25, "[-]"}, {6, 9, 7.25, "0,112"},
                                   {6, 9, 8.25, std::nullopt}, {6, 4.55, 8.25, std::nullopt}});

        // The determinations: each table takes its own run of sub-values; only the water
        // contents are shares.
        const struct {
            double ox, oy;
            int erste, anzahl;
        } tabellen[] = {{kAX, kAY, 0, 7}, {kBX, kBY, 10, 5}, {kCX, kCY, 7, 3}};
        for (const auto& t : tabellen) {
            const int zeilen = t.erste == 0 ? 5 : 4; // only the liquid limit has blow counts
            for (int feld = 0; feld < zeilen; ++feld)
                for (int k = 0; k < t.anzahl; ++k) {
                    std::string soll = Wert(feld, t.erste + k);
                    if (feld == 3 && prozent) soll = std::to_string(300 + t.erste + k) + ".0"; // "3,07" is 307 %
                    EXPECT_EQ(TextAt(dc, 6, 6 + 2 * k, feld + 2, t.ox, t.oy), soll) << "field " << feld << ", column " << k;
                }
            // Nothing right of the table's last column.
            EXPECT_EQ(TextAt(dc, 6, 6 + 2 * t.anzahl, 2, t.ox, t.oy), std::nullopt);
        }
        EXPECT_TRUE(SameFont(dc.FindText(Wert(0, 3))->logFont, "Tahoma", 300, 400));
    }
}

TEST_F(Zustandsgrenzen, MissingValuesLeaveEmptyCells)
{
    // An empty block: every label and unit, every value cell empty.
    Zeichne("", "");
    PruefeTexte(dc, kAX, kAY, {{6, 6, 2, ""}, {6, 18, 6, ""}, {6, 4.55, 5, "[-]"}, {3, 0, 6, "Schlagzahl"}});
    PruefeTexte(dc, kBX, kBY, {{6, 6, 5, ""}, {6, 14, 5, ""}});
    PruefeTexte(dc, kCX, kCY, {{6, 10, 5, ""}, {6, 8, 6, ""}});
    PruefeTexte(dc, kDX, kDY, {{6, 6.2, 2.25, ""}, {6, 8, 6.25, ""}});
    PruefeTexte(dc, kEX, kEY, {{6, 9, 2.25, ""}, {6, 9, 7.25, ""}, {3, 0.2, 7.25, "Liquiditätszahl"}});

    // Three liquid-limit determinations only: their columns filled, the rest empty; the natural
    // water content and plastic limit columns stay empty too.
    Zeichne(Block({"10,1@10,2@10,3", "", "", "0,31@0,32@0,33", "15@25@35"}));
    PruefeTexte(dc, kAX, kAY, {{6, 6, 2, "10,1"}, {6, 10, 2, "10,3"}, {6, 12, 2, ""}, {6, 18, 2, ""},
                               {6, 8, 5, "0,32"}, {6, 12, 5, ""}, {6, 10, 6, "35"}, {6, 12, 6, ""}});
    PruefeTexte(dc, kCX, kCY, {{6, 6, 2, ""}, {6, 6, 5, ""}});
    PruefeTexte(dc, kBX, kBY, {{6, 6, 2, ""}, {6, 6, 5, ""}});
}

TEST_F(Zustandsgrenzen, SingleValuesPrintTheirFirstSubValue)
{
    // A single-value field that holds a list prints its sub-value 0, with and without shares.
    const struct {
        int feld;
        double ox, oy, x, y;
        bool anteil;
    } felder[] = {
        {5, kCX, kCY, 8, 6, true},        {7, kEX, kEY, 9, 2.25, true},      {8, kEX, kEY, 9, 3.25, true},
        {9, kEX, kEY, 9, 4.25, true},     {10, kEX, kEY, 9, 5.25, true},     {11, kEX, kEY, 9, 6.25, false},
        {12, kEX, kEY, 9, 7.25, false},   {15, kDX, kDY, 6.2, 2.25, false},  {16, kDX, kDY, 6.2, 3.25, false},
        {17, kDX, kDY, 6.2, 4.25, true},  {18, kDX, kDY, 6.2, 5.25, true},   {19, kDX, kDY, 8, 6.25, true},
    };
    std::vector<std::string> f(20);
    for (const auto& e : felder) f[static_cast<std::size_t>(e.feld)] = "0,194@0,777";
    for (const bool prozent : {false, true}) {
        SCOPED_TRACE(prozent ? "percent" : "shares");
        anteilAlsProzent = prozent;
        Zeichne(Block(f));
        for (const auto& e : felder)
            EXPECT_EQ(TextAt(dc, 6, e.x, e.y, e.ox, e.oy), e.anteil && prozent ? "19.4" : "0,194") << "field " << e.feld;
        EXPECT_FALSE(HasText(dc, "0,194@0,777"));
    }
}

TEST_F(Zustandsgrenzen, RulesOfTheTables)
{
    Zeichne(Block1());
    const auto p0 = kPen0, p1 = kPen1;
    const struct {
        double ox, oy, x1, y1, x2, y2;
        std::vector<LOGPEN> pens;
    } linien[] = {
        // A: outline, heading line, rows, columns, the line at 5 again in the frame pen.
        {kAX, kAY, 0, 0, 19, 0, {p1}}, {kAX, kAY, 0, 6, 19, 6, {p1}}, {kAX, kAY, 0, 0, 0, 6, {p1}},
        {kAX, kAY, 19, 0, 19, 6, {p1}}, {kAX, kAY, 0, 1, 19, 1, {p1}},
        {kAX, kAY, 0, 2, 19, 2, {p0}}, {kAX, kAY, 0, 5, 19, 5, {p0}},
        {kAX, kAY, 4, 1, 4, 6, {p0}}, {kAX, kAY, 7, 1, 7, 6, {p0}}, {kAX, kAY, 17, 1, 17, 6, {p0}},
        {kAX, kAY, 5, 1, 5, 6, {p0, p1}},
        // B.
        {kBX, kBY, 0, 0, 15, 0, {p1}}, {kBX, kBY, 0, 5, 15, 5, {p1}}, {kBX, kBY, 0, 0, 0, 5, {p1}},
        {kBX, kBY, 15, 0, 15, 5, {p1}}, {kBX, kBY, 0, 1, 15, 1, {p1}},
        {kBX, kBY, 0, 2, 15, 2, {p0}}, {kBX, kBY, 0, 4, 15, 4, {p0}},
        {kBX, kBY, 4, 1, 4, 5, {p0}}, {kBX, kBY, 13, 1, 13, 5, {p0}}, {kBX, kBY, 5, 1, 5, 5, {p0, p1}},
        // C: the columns of the determinations end above the mean; the line at 5 reaches down.
        {kCX, kCY, 0.2, 0, 11, 0, {p1}}, {kCX, kCY, 0.2, 6, 11, 6, {p1}}, {kCX, kCY, 0.2, 0, 0.2, 6, {p1}},
        {kCX, kCY, 11, 0, 11, 6, {p1}}, {kCX, kCY, 0.2, 1, 11, 1, {p1}},
        {kCX, kCY, 0.2, 2, 11, 2, {p0}}, {kCX, kCY, 0.2, 5, 11, 5, {p0}},
        {kCX, kCY, 5, 1, 5, 5, {p0}}, {kCX, kCY, 7, 1, 7, 5, {p0}}, {kCX, kCY, 9, 1, 9, 5, {p0}},
        {kCX, kCY, 7, 1, 7, 6, {}}, {kCX, kCY, 4, 1, 4, 6, {p0}}, {kCX, kCY, 5, 1, 5, 6, {p1}},
        // D: two boxes; the lower one across the full width.
        {kDX, kDY, 0.2, 0.25, 7, 0.25, {p1}}, {kDX, kDY, 0.2, 5.25, 7, 5.25, {p1}},
        {kDX, kDY, 0.2, 0.25, 0.2, 5.25, {p1}}, {kDX, kDY, 7, 0.25, 7, 5.25, {p1}},
        {kDX, kDY, 0.2, 1.25, 7, 1.25, {p1}},
        {kDX, kDY, 0.2, 2.25, 7, 2.25, {p0}}, {kDX, kDY, 0.2, 4.25, 7, 4.25, {p0}},
        {kDX, kDY, 5, 1.25, 5, 4.25, {p0}}, {kDX, kDY, 4, 1.25, 4, 6.25, {p0}}, {kDX, kDY, 5, 1.25, 5, 6.25, {p1}},
        {kDX, kDY, 0.2, 5.25, 11, 5.25, {p1}}, {kDX, kDY, 0.2, 6.25, 11, 6.25, {p1}},
        {kDX, kDY, 0.2, 5.25, 0.2, 6.25, {p1}}, {kDX, kDY, 11, 5.25, 11, 6.25, {p1}},
        // E: eight row lines, three columns.
        {kEX, kEY, 0.2, 0.25, 11, 0.25, {p1}}, {kEX, kEY, 0.2, 10.25, 11, 10.25, {p1}},
        {kEX, kEY, 0.2, 0.25, 0.2, 10.25, {p1}}, {kEX, kEY, 11, 0.25, 11, 10.25, {p1}},
        {kEX, kEY, 0.2, 1.25, 11, 1.25, {p1}},
        {kEX, kEY, 0.2, 2.25, 11, 2.25, {p0}}, {kEX, kEY, 0.2, 9.25, 11, 9.25, {p0}},
        {kEX, kEY, 4, 1.25, 4, 10.25, {p0}}, {kEX, kEY, 7, 1.25, 7, 10.25, {p0}},
        {kEX, kEY, 5, 1.25, 5, 10.25, {p0, p1}},
    };
    for (const auto& l : linien)
        EXPECT_EQ(LinesBetween(dc, l.x1, l.y1, l.x2, l.y2, l.ox, l.oy), l.pens)
            << l.ox << "/" << l.oy << ": " << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2;
    // Every row line of table E.
    for (double y = 2.25; y < 9.5; y += 1)
        EXPECT_EQ(LinesBetween(dc, 0.2, y, 11, y, kEX, kEY), std::vector<LOGPEN>{kPen0}) << y;
}

// The four diagrams: frame (grid, at the block origin) and plot rectangle (page grid).
struct DIAGRAMM {
    void (*zeichne)(CDC*, CRect, const std::string&, const CBlattTexte&, const CPen&, const CPen&, const CFont&,
                    const CFont&, bool);
    double ox, oy, rx1, ry1, rx2, ry2;
    double links, oben, rechts, unten;
};
const DIAGRAMM kDiagramme[] = {
    {DrawFliessgrenzeDiagramm, 0, 23, 0, 0.25, 19, 10.7, 2.0, 25.5, 18.5, 31.95},
    {DrawAusrollgrenzeDiagramm, 0, 39, 0, 0.25, 15, 6, 0.5, 41.5, 14.5, 42.5},
    {DrawKonsistenzzahlDiagramm, 15, 39, 0.2, 0.25, 15, 6, 15.7, 40.5, 29.5, 42.5},
    {DrawPlastizitaetDiagramm, 0, 45, 0, 0.25, 19, 18.75, 2.0, 46.0, 18.5, 61.25},
};

TEST_F(Zustandsgrenzen, DiagramFrames)
{
    Zeichne(Block1());
    for (const DIAGRAMM& d : kDiagramme) PruefeRechteck(dc, d.rx1, d.ry1, d.rx2, d.ry2, d.ox, d.oy, kPen1);
}

TEST_F(Zustandsgrenzen, DiagramsAreTheDirectCallsWithTheSheetsArguments)
{
    const std::string diagramme[] = {kDiagramm, "", "1|2|3", "10@50|0,2@0,4|20@30|0,3@0,25||0,3"};
    for (const std::string& b2 : diagramme) {
        SCOPED_TRACE(b2);
        Zeichne(Block1(), b2);

        // The sheet's state after its tables: frame pen, font 0, centred texts on their base.
        RecordingDc direkt;
        direkt.SelectObject(blatt->Pen(Stift::Schwarz20));
        direkt.SelectObject(blatt->Font(Schrift::Tahoma300));
        direkt.SetTextAlign(TA_CENTER | TA_BOTTOM);
        CDruckRaster grid;
        grid.Init(2500, -1620, 16800, 26000, 30, 67);
        grid.SetDC(&direkt);
        for (const DIAGRAMM& d : kDiagramme) {
            grid.SetOrigin(d.ox, d.oy);
            direkt.SelectObject(blatt->Pen(Stift::Schwarz20));
            grid.DrawRect(d.rx1, d.ry1, d.rx2, d.ry2);
            d.zeichne(&direkt, GridRect(d.links, d.oben, d.rechts, d.unten), b2, blatt->texte,
                      blatt->Pen(Stift::Schwarz20), blatt->Pen(Stift::SchwarzPunktiert1),
                      blatt->Font(Schrift::Tahoma300), blatt->Font(Schrift::Tahoma300Gedreht), false);
        }

        // The diagrams with their frames are the last thing the sheet draws, right after the
        // last result value.
        const RecordingDc::Call* davor = PruefeSchluss(dc, direkt);
        ASSERT_NE(davor, nullptr);
        EXPECT_EQ(davor->text, "0,112");
    }
}

} // namespace
