/*
 * Checks what the dynamic plate load sheet draws into a recording device context: three groups of
 * device data lines, two identically ruled tables of five test-point columns each, and that other
 * device codes, titles, page rectangles and a second block leave the layout unchanged. Each test
 * draws through the fixture's Zeichne and then queries the recorded calls at grid positions
 * relative to a block origin: kGeraetY for the device lines, kTabelleY for the tables. Punkte
 * builds block 1 so every value names its field and point. NachTitel and ErsterUnterschied compare
 * two recordings call by call after the title.
 */
#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Grid row origin of the device data lines; the rows 0 to 3 of the expected lines below count from
// it.
constexpr double kGeraetY = 18;
// Top rows of the two point tables: points 0 to 4 go in the first, points 5 to 9 in the second.
constexpr double kTabelleY[2] = {25, 40};

// Thin grey pen of the row lines and the unit column's edge; recorded pens are compared with it
// field by field.
const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
// Strong pen of the frames, the doubled column edges and the heavy row lines.
const LOGPEN kPen1{PS_SOLID, 20, 0};

constexpr const char* kTitel10 = " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3";
// Title of the 15 kg device; the body beneath it must match the one under kTitel10.
constexpr const char* kTitel15 = " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)";

// Block 1 with `punkte` test points. Every value names its field and point, so a value in the
// wrong cell shows: station "S<j>" over "P<j>", layer "H<j>" over "T<j>", the other point fields
// "<field>/<j>", the device fields "F<field>". Without `zweizeilig` station and layer have one line.
std::string Punkte(int punkte, bool zweizeilig = true)
{
    // Fields 0 to 20. The device fields 9 to 19 are filled after the loop, so Punkte(0) still
    // carries them and only the point fields stay empty.
    std::vector<std::string> f(21);
    for (int j = 0; j < punkte; ++j) {
        const std::string p = std::to_string(j);
        const auto add = [&](int n, const std::string& text) {
            std::string& feld = f[static_cast<std::size_t>(n)];
            // Values of the points in one field are joined by '@': with two points, field 2
            // becomes "2/0@2/1".
            if (j > 0) feld += '@';
            feld += text;
        };
        const auto zeilen = [&](const char* oben, const char* unten) {
            std::string text = oben + p;
            // Both lines share one cell through the #CRLF# break: point 3 gives "S3#CRLF#P3", or
            // only "S3" without zweizeilig.
            if (zweizeilig) text.append("#CRLF#").append(unten).append(p);
            return text;
        };
        add(0, zeilen("S", "P"));
        add(1, zeilen("H", "T"));
        // Fields 2 to 8 and field 20 hold one value per point; they are printed in table rows 5 to
        // 11 and row 12.
        for (int n = 2; n <= 8; ++n) add(n, std::to_string(n) + "/" + p);
        add(20, "20/" + p);
    }
    for (int n = 9; n <= 19; ++n) f[static_cast<std::size_t>(n)].append("F").append(std::to_string(n));
    return Block(f);
}

class Lastplatte : public TabellenBlattTest {
protected:
    void Zeichne(const std::string& b1, int code = 10031, const std::string& titel = kTitel10)
    {
        // b1 goes in the middle of the three block strings, between "|" and an empty one; code and
        // title default to the 10 kg device.
        ZeichneBlatt(code, {"|", b1, ""}, titel);
    }

    // The mark-up text drawn from the left/bottom placement (code 22) at the grid point, or "<none>".
    std::string MarkupAt(double x, double y, double oy, const std::string& text, LOGFONT* schrift = nullptr) const
    {
        return GezeichnetIn({0, oy, x, x, y, false, text}, schrift);
    }
};

TEST_F(Lastplatte, DeviceDataLinesStandInThreeGroups)
{
    Zeichne(Punkte(1));
    // One entry per device line. The label is mark-up at labelX, the colon is centred at
    // doppelpunktX, and value and unit meet at wertX. The three x sets are the groups at 0, 11 and
    // 21.8.
    const struct {
        double labelX, doppelpunktX, wertX, y;
        std::string label, wert, einheit;
    } zeilen[] = {
        {0, 5.0, 7.0, 0, "Belastungsvorrichtung", "F9", ""},
        {0, 5.0, 7.0, 1, "Fallgewicht", "F10", "kg"},
        {0, 5.0, 7.0, 2, "Fallhöhe", "F11", "cm"},
        {0, 5.0, 7.0, 3, "Plattendurchmesser", "F12", "mm"},
        {11.0, 15.5, 17.5, 0, "Aufnehmer-Nr.", "F13", ""},
        {11.0, 15.5, 17.5, 1, "Messbereich E<t>vd<n> min", "F14", "MN/m²"},
        {11.0, 15.5, 17.5, 2, "Messbereich E<t>vd<n> max", "F15", "MN/m²"},
        {11.0, 15.5, 17.5, 3, "Setzungsmessbereich", "F16", "mm"},
        {21.8, 26.0, 28.0, 1, "Ausgleichsmaterial", "F17", ""},
        // The two further lines have no label, but a lone colon before their value.
        {21.8, 26.0, 28.0, 2, "", "F18", ""},
        {21.8, 26.0, 28.0, 3, "", "F19", ""},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.wert);
        LOGFONT schrift;
        // Unlabelled lines must draw no mark-up text at the label column at all, not even an empty
        // one.
        if (z.label.empty()) {
            EXPECT_EQ(MarkupAt(z.labelX, z.y, kGeraetY, z.label), "<none>");
        } else {
            EXPECT_EQ(MarkupAt(z.labelX, z.y, kGeraetY, z.label, &schrift), OhneMarkup(z.label));
            // Labels and values share Tahoma at height 300, weight 400.
            EXPECT_TRUE(SameFont(schrift, "Tahoma", 300, 400));
        }
        PruefeTexte(dc, 0, kGeraetY,
                    {{Platz::MitteUnten, z.doppelpunktX, z.y, ":"},
                     {Platz::RechtsUnten, z.wertX, z.y, z.wert},
                     {Platz::LinksUnten, z.wertX, z.y, z.einheit}});
        EXPECT_TRUE(SameFont(dc.FindText(z.wert)->logFont, "Tahoma", 300, 400));
    }
    // Row 0 of the third group stays empty.
    EXPECT_EQ(TextAt(dc, Platz::MitteUnten, 26.0, 0, 0, kGeraetY), std::nullopt);
    EXPECT_EQ(TextAt(dc, Platz::RechtsUnten, 28.0, 0, 0, kGeraetY), std::nullopt);
    EXPECT_EQ(MarkupAt(21.8, 0, kGeraetY, ""), "<none>");
}

TEST_F(Lastplatte, BothTablesAreRuledInTheirPens)
{
    // Empty block: the ruling must not depend on any data.
    Zeichne("");
    for (const double oy : kTabelleY) {
        SCOPED_TRACE(oy);
        const struct {
            double x1, y1, x2, y2;
            std::vector<LOGPEN> pens;
        } linien[] = {
            // Frame.
            {0, 0, 0, 12, {kPen1}}, {30, 0, 30, 12, {kPen1}}, {0, 0, 30, 0, {kPen1}}, {0, 12, 30, 12, {kPen1}},
            // Doubled column edges.
            {5, 0, 5, 12, {kPen1}}, {4.9, 0, 4.9, 12, {kPen1}}, {10, 0, 10, 12, {kPen1}}, {9.9, 0, 9.9, 12, {kPen1}},
            {15, 0, 15, 12, {kPen1}}, {14.9, 0, 14.9, 12, {kPen1}}, {20, 0, 20, 12, {kPen1}},
            {19.9, 0, 19.9, 12, {kPen1}}, {25, 0, 25, 12, {kPen1}}, {24.9, 0, 24.9, 12, {kPen1}},
            // The unit column's edge.
            {3, 5, 3, 12, {kPen0}},
            // Row lines: thin ones, strong ones, and two rows with a strong line over a thin one.
            {0, 2, 30, 2, {kPen0}}, {0, 4, 30, 4, {kPen0}}, {0, 6, 30, 6, {kPen0}}, {0, 7, 30, 7, {kPen0}},
            {0, 10, 30, 10, {kPen0}}, {0, 11, 30, 11, {kPen0}}, {0, 5, 30, 5, {kPen1}},
            {0, 8, 30, 8, {kPen0, kPen1}}, {0, 9, 30, 9, {kPen0, kPen1}},
        };
        // Pens are listed in drawing order, so rows 8 and 9 require the thin line first and the
        // strong one over it.
        for (const auto& l : linien)
            EXPECT_EQ(LinesBetween(dc, l.x1, l.y1, l.x2, l.y2, 0, oy), l.pens)
                << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2;
        // No line at rows 1 and 3 keeps the two-line station and layer cells undivided: S sits on
        // row 1 with P on row 2, and H on row 3 with T on row 4.
        EXPECT_TRUE(LinesBetween(dc, 0, 1, 30, 1, 0, oy).empty());
        EXPECT_TRUE(LinesBetween(dc, 0, 3, 30, 3, 0, oy).empty());
    }
}

TEST_F(Lastplatte, RowLabelsAndUnitsOfBothTables)
{
    Zeichne("");
    for (const double oy : kTabelleY) {
        SCOPED_TRACE(oy);
        // Row labels stand left-bottom in column 0; units are centred at x 4 from row 6 to row 12.
        PruefeTexte(dc, 0, oy,
                    {{Platz::LinksUnten, 0, 1, "Station / Profil"},
                     {Platz::LinksUnten, 0, 3, "Schicht / Höhe"},
                     {Platz::LinksUnten, 0, 5, "Lage zur Achse"},
                     {Platz::LinksUnten, 0, 9, "S  i.M."},
                     {Platz::MitteUnten, 4, 6, "[mm]"},
                     {Platz::MitteUnten, 4, 7, "[mm]"},
                     {Platz::MitteUnten, 4, 8, "[mm]"},
                     {Platz::MitteUnten, 4, 9, "[mm]"},
                     {Platz::MitteUnten, 4, 10, "[MN/m²]"},
                     {Platz::MitteUnten, 4, 11, "[MN/m²]"},
                     {Platz::MitteUnten, 4, 12, "[ms]"}});
        const struct {
            double y;
            std::string text;
        } beschriftungen[] = {
            {6, "S<t>1"}, {7, "S<t>2"}, {8, "S<t>3"}, {10, "E<t>vd <n>IST"}, {11, "E<t>vd <n>SOLL >="}, {12, "tv=s/v*1000"},
        };
        // Each caption must come out as its text with the mark-up removed, as OhneMarkup gives it.
        for (const auto& b : beschriftungen) EXPECT_EQ(MarkupAt(0, b.y, oy, b.text), OhneMarkup(b.text)) << b.y;
        EXPECT_TRUE(SameFont(TextsAt(dc, Platz::MitteUnten, 4, 12, 0, oy).at(0).logFont, "Tahoma", 300, 400));
    }
}

TEST_F(Lastplatte, TenTestPointsFillFiveColumnsOfEachTable)
{
    Zeichne(Punkte(10));
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 5; ++c) {
            const std::string j = std::to_string(5 * k + c);
            // Point 5k + c is centred at 5c + 7.5 between edges five units apart: point 7 gives k
            // 1, c 2, so x 17.5 in the table at row 40.
            const double x = 5 * c + 7.5;
            SCOPED_TRACE("point " + j);
            // Field, row, text, and whether it is bold.
            const struct {
                double y;
                std::string text;
                bool fett;
            } zellen[] = {
                {1, "S" + j, false}, {2, "P" + j, false}, {3, "H" + j, false}, {4, "T" + j, false},
                {5, "2/" + j, false}, {6, "3/" + j, false}, {7, "4/" + j, false}, {8, "5/" + j, false},
                {9, "6/" + j, false}, {10, "7/" + j, true}, {11, "8/" + j, false}, {12, "20/" + j, false},
            };
            for (const auto& z : zellen) {
                const auto texte = TextsAt(dc, Platz::MitteUnten, x, z.y, 0, kTabelleY[k]);
                // Exactly one text per cell, so a value drawn twice or spilled into a neighbouring
                // column fails here.
                ASSERT_EQ(texte.size(), 1u) << z.text;
                EXPECT_EQ(texte[0].text, z.text);
                EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, z.fett ? 700 : 400)) << z.text;
            }
        }
    }
}

TEST_F(Lastplatte, MissingPointsAndSecondLinesLeaveEmptyCells)
{
    // No data; seven points, which leave three columns of the second table empty; and station and
    // layer without second lines.
    const struct {
        const char* name;
        std::string block;
        int punkte;
        bool zweizeilig;
    } faelle[] = {
        {"no block", "", 0, false},
        {"seven points", Punkte(7), 7, true},
        {"one-line station and layer", Punkte(3, false), 3, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Zeichne(f.block);
        for (int j = 0; j < 10; ++j) {
            const std::string p = std::to_string(j);
            // Cells of absent points are expected empty, and the P and T rows are also empty when
            // station and layer have only one line.
            const bool da = j < f.punkte;
            const double x = 5 * (j % 5) + 7.5;
            const double oy = kTabelleY[j / 5];
            const auto wert = [&](const std::string& text) { return da ? text : std::string(); };
            PruefeTexte(dc, 0, oy,
                        {{Platz::MitteUnten, x, 1, wert("S" + p)},
                         {Platz::MitteUnten, x, 2, da && f.zweizeilig ? "P" + p : ""},
                         {Platz::MitteUnten, x, 3, wert("H" + p)},
                         {Platz::MitteUnten, x, 4, da && f.zweizeilig ? "T" + p : ""},
                         {Platz::MitteUnten, x, 7, wert("4/" + p)},
                         {Platz::MitteUnten, x, 10, wert("7/" + p)},
                         {Platz::MitteUnten, x, 12, wert("20/" + p)}});
        }
        // The tables stand whatever the data.
        EXPECT_EQ(LinesBetween(dc, 0, 12, 30, 12, 0, kTabelleY[1]), std::vector<LOGPEN>{kPen1});
        EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, 9, 0, kTabelleY[1]), "S  i.M.");
    }
}

// What the sheet body draws after its title (the frame before it keeps the device's state from
// the page before).
std::vector<RecordingDc::Call> NachTitel(const RecordingDc& dc, const std::string& titel)
{
    const std::vector<RecordingDc::Call>& alle = dc.Calls();
    std::size_t i = 0;
    while (i < alle.size() && alle[i].text != titel) ++i;
    // If the title is absent, i ends at size and min keeps the start at end, so the result is an
    // empty list rather than a read past the end.
    return {alle.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, alle.size())), alle.end()};
}

// The first call in which two records differ, or "" when they draw the same.
std::string ErsterUnterschied(const std::vector<RecordingDc::Call>& a, const std::vector<RecordingDc::Call>& b)
{
    // Pairs are compared over the common prefix first, so a record that only differs in length
    // reports its counts, as in "calls 40 / 42".
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].points != b[i].points || a[i].text != b[i].text ||
            a[i].logFont != b[i].logFont || a[i].pen != b[i].pen || a[i].align != b[i].align)
            return "call " + std::to_string(i) + ": \"" + a[i].text + "\" / \"" + b[i].text + "\"";
    if (a.size() != b.size()) return "calls " + std::to_string(a.size()) + " / " + std::to_string(b.size());
    return {};
}

TEST_F(Lastplatte, BothDevicesAndTheOlderCodePrintTheSameLayoutUnderTheirTitles)
{
    // Eight points reach into the second table.
    const std::string b1 = Punkte(8);
    Zeichne(b1, 10031, kTitel10);
    PruefeTitel(dc, kTitel10);
    const auto zehn = NachTitel(dc, kTitel10);
    // Guards against comparing two empty drawings: point 7's field 7 must be in the reference.
    ASSERT_TRUE(HasText(dc, "7/7"));

    const struct {
        int code;
        const char* titel;
    } varianten[] = {{10121, kTitel15}, {12, kTitel10}};
    for (const auto& v : varianten) {
        SCOPED_TRACE(v.code);
        Zeichne(b1, v.code, v.titel);
        PruefeTitel(dc, v.titel);
        EXPECT_EQ(ErsterUnterschied(NachTitel(dc, v.titel), zehn), "");
    }
}

TEST_F(Lastplatte, PageRectangleAndSecondBlockChangeNothing)
{
    const std::string b1 = Punkte(6);
    Zeichne(b1);
    // Clearing drops the fixture's drawing, so vorher holds only this direct call.
    dc.Clear();
    blatt->DrawLastplatteBlatt(&dc, kSeite, b1, "", kTitel10);
    const auto vorher = dc.Calls();
    // F19 is the last device field; finding it shows the reference drawing is not empty.
    ASSERT_TRUE(HasText(dc, "F19"));

    const struct {
        CRect rect;
        std::string b2;
    } faelle[] = {
        {{0, 0, 0, 0}, ""},
        {{5000, -3000, 9000, -8000}, "1|2|3@4"},
        {kSeite, "0,1@10|0@50@100"},
    };
    for (const auto& f : faelle) {
        dc.Clear();
        blatt->DrawLastplatteBlatt(&dc, f.rect, b1, f.b2, kTitel10);
        EXPECT_EQ(ErsterUnterschied(dc.Calls(), vorher), "") << f.b2;
    }
}

} // namespace
