/*
 * Checks the soil density and compaction sheet as it is drawn into the fixture's recording device
 * context. Punkte builds block 1 from per-point field strings plus a method code, Zeichne draws
 * the sheet, and each test then inspects the recorded text and line calls against block origins
 * and rows. FesteZeilen lists the rows whose label, symbol, unit and value column stay the same
 * whatever the method. The fixture flags protokollnrDrucken and anteilAlsProzent are set before
 * Zeichne, because they change what the next drawing prints.
 */
#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// kPen0 is the thin grey pen of inner rules and point columns; kPen1, width 20 in black, draws
// block frames.
const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// Passed unchanged to ZeichneBlatt and compared as drawn by PruefeTitel, so the leading space is
// part of the expected text.
constexpr const char* kTitel = " Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2";

// Block origins, from top to bottom.
constexpr double kBeschreibungY = 21;
constexpr double kWassergehaltY = 27;
constexpr double kVolumenY = 32;
constexpr double kBodenprobeY = 37;
constexpr double kKennwerteY = 43;
constexpr double kProctorY = 50;
constexpr double kUeberkornY = 54;
// A row position is its block origin plus the row offset, e.g. the first Verdichtungsgrad row lies
// at 62 + 0 and the second at 62 + 1.
constexpr double kVerdichtungY = 62;

// Block 1 with `punkte` test points and the method code in field 37. Every value names its field
// and point ("<field>/<point>"), so a value in the wrong cell shows; station and layer have two
// lines, "S<point>" over "P<point>" and "H<point>" over "T<point>".
std::string Punkte(int punkte, const std::string& verfahren = "3001")
{
    // Fields 0 to 36 carry per-point values, and field 37 carries the volume method code; with
    // punkte 0 all value fields stay empty.
    std::vector<std::string> f(38);
    for (int c = 0; c < punkte; ++c) {
        const std::string p = std::to_string(c);
        for (int n = 0; n <= 36; ++n) {
            std::string& feld = f[static_cast<std::size_t>(n)];
            // Points are joined with '@', so Punkte(2) gives field 3 as "3/0@3/1" and point c is
            // the c-th item.
            if (c > 0) feld += '@';
            // "#CRLF#" splits the cell into two lines, which the description block draws in rows 0
            // and 1 (and 2 and 3 for the layer).
            if (n == 0) feld += "S" + p + "#CRLF#P" + p;
            else if (n == 1) feld += "H" + p + "#CRLF#T" + p;
            else feld += std::to_string(n) + "/" + p;
        }
    }
    // Set after the loop, which stops at field 36, so the method code is never mixed with point
    // values.
    f[37] = verfahren;
    return Block(f);
}

// One label row: block origin, row, label, symbol and its code, unit, field, bold value, and
// whether unit and value are shares.
struct Zeile {
    // oy is the block origin and y the row offset within it; helpers take both and add them.
    double oy, y;
    std::string label, symbol;
    // Rows whose code equals Platz::FormelLinksUnten are checked as mark-up text, the others as
    // plain text.
    int symbolCode;
    std::string einheit;
    int feld;
    // fett expects the value in weight 700; anteil makes unit and values switch to percent when
    // anteilAlsProzent is set.
    bool fett, anteil;
};

const std::vector<Zeile>& FesteZeilen()
{
    // Built once and returned by reference, so every test iterates the same rows.
    static const std::vector<Zeile> zeilen = {
        {kWassergehaltY, 0.25, "Taramasse", "mT", 22, "[g]", 3, false, false},
        {kWassergehaltY, 1.25, "Taramasse + Feuchtmasse", "mT + m<t>f", 22, "[g]", 4, false, false},
        {kWassergehaltY, 2.25, "Taramasse + Trockenmasse", "mT + m<t>d", 22, "[g]", 5, false, false},
        {kWassergehaltY, 3.25, "Wassergehalt", "w", 22, "[-]", 6, true, true},
        {kVolumenY, 3.5, "Volumen", "V", 3, "[cm³]", 10, false, false},
        {kBodenprobeY, 0.75, "Taramasse", "mT", 22, "[g]", 11, false, false},
        {kBodenprobeY, 1.75, "Taramasse + Feuchtmasse", "mT + m<t>f", 22, "[g]", 34, false, false},
        {kBodenprobeY, 2.75, "Feuchtdichte", "<fs>r<fn><t>f", 22, "[g/cm³]", 13, false, false},
        {kBodenprobeY, 3.75, "Trockendichte", "<fs>r<fn><t>d", 22, "[g/cm³]", 14, true, false},
        {kKennwerteY, 0, "Korndichte", "<fs>r<fn><t>s", 22, "[g/cm³]", 17, false, false},
        {kKennwerteY, 1, "Porenanteil", "n", 22, "[-]", 18, false, true},
        {kKennwerteY, 2, "Luftporenanteil", "n<t>a", 22, "[-]", 19, false, true},
        {kKennwerteY, 3, "Wasserporenanteil", "n<t>w", 22, "[-]", 20, false, true},
        {kKennwerteY, 4, "Porenzahl", "e", 22, "[-]", 21, false, false},
        {kKennwerteY, 5, "Sättigungszahl", "S<t>r", 22, "[-]", 22, false, false},
        {kProctorY, 1.25, "Proctordichte", "<fs>r<fn><t>Pr", 22, "[g/cm³]", 25, false, false},
        {kProctorY, 2.25, "optimaler Wassergehalt", "w<t>opt", 22, "[-]", 26, false, true},
        {kUeberkornY, 0.5, "Überkornanteil", "ü", 22, "[-]", 27, false, true},
        {kUeberkornY, 1.5, "Wassergehalt ü", "w<t>ü", 22, "[-]", 28, false, true},
        {kUeberkornY, 2.5, "Korndichte ü", "<fs>r<fn><t>ü", 22, "[g/cm³]", 29, false, false},
        {kUeberkornY, 3.5, "Proctordichte '", "<fs>r<fn><t>Pr '", 22, "[g/cm³]", 30, false, false},
        {kUeberkornY, 4.5, "optimaler Wassergehalt '", "w<t>opt '", 22, "[-]", 31, false, true},
        {kVerdichtungY, 0, "Verdichtungsgrad", "DPr IST", 3, "[%]", 32, true, false},
        {kVerdichtungY, 1, "Verdichtungsgrad", "DPr SOLL >=", 3, "[%]", 33, false, false},
    };
    return zeilen;
}

class Verdichtung : public TabellenBlattTest {
protected:
    // b1 becomes the second data item; code 20 is the other code that OlderCodeDrawsTheSameSheet
    // draws with.
    void Zeichne(const std::string& b1, int code = 10021) { ZeichneBlatt(code, {"|", b1, ""}, kTitel); }

    // The mark-up text drawn from the left/bottom placement (code 22) at the grid point, or "<none>".
    std::string MarkupAt(double x, double y, double oy, const std::string& text) const
    {
        return GezeichnetIn({0, oy, x, x, y, false, text});
    }

    // The one value text at the decimal placement of test point c in row y, with its font.
    std::optional<RecordingDc::Call> WertIn(int c, double y, double oy, const std::string& text) const
    {
        // DezimalAn first confirms the placement; the loop then fetches the matching call so its
        // font can be checked, returning the first call with that text.
        if (!DezimalAn(dc, Platz::DezimalUnten, 12 + 4 * c, y, 0, oy, text)) return std::nullopt;
        for (const RecordingDc::Call& call : dc.TextOuts())
            if (call.text == text) return call;
        return std::nullopt;
    }

    // A non-empty text whose reference point lies inside the columns of test points `ab` to 4, in
    // the rows of the blocks.
    bool TextInSpalten(int ab) const
    {
        // The left edge is the column of point ab, e.g. ab 3 gives x 22; rows 18.5 to 63.5 span
        // every block from the description frame (19) to the compaction frame (63).
        const CPoint links = Device(10 + 4 * ab, 18.5);
        const CPoint unten = Device(30, 63.5);
        // Device y falls as sheet rows grow, so a point inside the rows has y at most links.y and
        // at least unten.y.
        for (const RecordingDc::Call& c : dc.TextOuts())
            if (!c.text.empty() && c.points[0].x >= links.x && c.points[0].y <= links.y && c.points[0].y >= unten.y)
                return true;
        return false;
    }
};

TEST_F(Verdichtung, TitleHeadingsAndDescriptionLabels)
{
    Zeichne(Punkte(1));
    PruefeTitel(dc, kTitel);
    // The sub-title is centred at x 15 on row 0.25 below origin 18; method 3001 appends " durch
    // Ausmessen".
    const auto unter = TextsAt(dc, Platz::MitteUnten, 15.0, 0.25, 0, 18);
    ASSERT_EQ(unter.size(), 1u);
    EXPECT_EQ(unter[0].text, "Bestimmung der Dichte des Bodens durch Ausmessen");
    EXPECT_TRUE(SameFont(unter[0].logFont, "Tahoma", 335, 700));

    const struct {
        double oy, y;
        std::string titel;
    } ueberschriften[] = {
        {kBeschreibungY, -1, "Prüfpunktbeschreibung"},
        {kWassergehaltY, -0.75, "Bestimmung des Wassergehaltes"},
        {kVolumenY, -0.5, "Bestimmung des Volumens"},
        {kBodenprobeY, -0.25, "Bodenprobe"},
        {kKennwerteY, -1, "Bodenkennwerte"},
        {kProctorY, -0.75, "Bezugsproctor"},
        {kUeberkornY, -0.5, "Überkorn"},
        {kVerdichtungY, -1, "Berechnung des Verdichtungsgrades"},
    };
    // Each heading stands in the top row of its block, on the first inner rule, e.g. the water
    // content heading at 27 - 0.75.
    for (const auto& u : ueberschriften) {
        const auto texte = TextsAt(dc, Platz::LinksUnten, 0, u.y, 0, u.oy);
        ASSERT_EQ(texte.size(), 1u) << u.titel;
        EXPECT_EQ(texte[0].text, u.titel);
        EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, 700)) << u.titel;
    }

    const struct {
        double y;
        std::string label;
    } beschreibung[] = {{0, "Station / Profil"}, {2, "Schicht / Höhe"}, {4, "Lage zur Achse"}};
    for (const auto& b : beschreibung) {
        const auto texte = TextsAt(dc, Platz::LinksUnten, 0, b.y, 0, kBeschreibungY);
        ASSERT_EQ(texte.size(), 1u) << b.label;
        EXPECT_EQ(texte[0].text, b.label);
        EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, 400)) << b.label;
    }
}

TEST_F(Verdichtung, LabelRowsStandInTheirColumns)
{
    Zeichne(Punkte(1));
    for (const Zeile& z : FesteZeilen()) {
        SCOPED_TRACE(z.label + " " + std::to_string(z.feld));
        const auto label = TextsAt(dc, Platz::LinksUnten, 0, z.y, 0, z.oy);
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(label[0].text, z.label);
        EXPECT_TRUE(SameFont(label[0].logFont, "Tahoma", 300, 400));
        // Mark-up symbols are compared with their text once OhneMarkup has stripped the tags.
        if (z.symbolCode == Platz::FormelLinksUnten) {
            EXPECT_EQ(MarkupAt(6.0, z.y, z.oy, z.symbol), OhneMarkup(z.symbol));
        } else {
            EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 6.0, z.y, 0, z.oy), z.symbol);
        }
        EXPECT_EQ(TextAt(dc, Platz::MitteUnten, 9.0, z.y, 0, z.oy), z.einheit);
    }
    // The first row of the reference Proctor block is empty without the protocol number option.
    EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, 0.25, 0, kProctorY).value_or(""), "");
    EXPECT_FALSE(HasText(dc, "Proctorversuch Nr."));
}

TEST_F(Verdichtung, GridFramesAndLinesInTheirPens)
{
    Zeichne(Punkte(1));
    // The columns of the test points run through every block.
    for (const double x : {10, 14, 18, 22, 26, 30})
        EXPECT_EQ(LinesBetween(dc, x, -2, x, 42, 0, kBeschreibungY), std::vector<LOGPEN>{kPen0}) << x;

    const struct {
        double oy, oben, unten;
        std::vector<double> linien;
        bool trenner;
    } bloecke[] = {
        {kBeschreibungY, -2, 4, {-1, 1, 3}, false},
        {kWassergehaltY, -1.75, 3.25, {-0.75, 0.25, 1.25, 2.25}, true},
        {kVolumenY, -1.5, 3.5, {-0.5, 0.5, 1.5, 2.5}, true},
        {kBodenprobeY, -1.25, 3.75, {-0.25, 0.75, 1.75, 2.75}, true},
        {kKennwerteY, -2, 5, {-1, 0, 1, 2, 3, 4}, true},
        {kProctorY, -1.75, 2.25, {-0.75, 0.25, 1.25}, true},
        {kUeberkornY, -1.5, 4.5, {-0.5, 0.5, 1.5, 2.5, 3.5}, true},
        {kVerdichtungY, -2, 1, {-1, 0}, false},
    };
    for (const auto& b : bloecke) {
        SCOPED_TRACE(b.oy);
        // Two frames side by side: the label column and the test points share the edge at x = 10.
        EXPECT_EQ(LinesBetween(dc, 0, b.oben, 0, b.unten, 0, b.oy), std::vector<LOGPEN>{kPen1});
        // Both frames draw the shared edge, so two pen 1 strokes are expected there.
        EXPECT_EQ(LinesBetween(dc, 10, b.oben, 10, b.unten, 0, b.oy), (std::vector<LOGPEN>{kPen1, kPen1}));
        EXPECT_EQ(LinesBetween(dc, 30, b.oben, 30, b.unten, 0, b.oy), std::vector<LOGPEN>{kPen1});
        for (const double y : {b.oben, b.unten}) {
            EXPECT_EQ(LinesBetween(dc, 0, y, 10, y, 0, b.oy), std::vector<LOGPEN>{kPen1}) << y;
            EXPECT_EQ(LinesBetween(dc, 10, y, 30, y, 0, b.oy), std::vector<LOGPEN>{kPen1}) << y;
        }
        for (const double y : b.linien)
            EXPECT_EQ(LinesBetween(dc, 0, y, 30, y, 0, b.oy), std::vector<LOGPEN>{kPen0}) << y;
        // Only blocks with trenner get the vertical rules at x 6 and 8.1 between label, symbol and
        // unit, running from the first inner rule to the bottom.
        const std::vector<LOGPEN> trenner = b.trenner ? std::vector<LOGPEN>{kPen0} : std::vector<LOGPEN>{};
        for (const double x : {6.0, 8.1})
            EXPECT_EQ(LinesBetween(dc, x, b.linien.front(), x, b.unten, 0, b.oy), trenner) << x;
    }
}

TEST_F(Verdichtung, FivePointsFillTheirColumnsAndASixthIsDropped)
{
    // Six points are supplied while the sheet has five columns, so point 5 must vanish.
    Zeichne(Punkte(6));
    for (int c = 0; c < 5; ++c) {
        const std::string p = std::to_string(c);
        SCOPED_TRACE("point " + p);
        const double x = 10 + 4 * c;
        PruefeTexte(dc, 0, kBeschreibungY,
                    {{Platz::LinksUnten, x, 0, "S" + p},
                     {Platz::LinksUnten, x, 1, "P" + p},
                     {Platz::LinksUnten, x, 2, "H" + p},
                     {Platz::LinksUnten, x, 3, "T" + p},
                     {Platz::LinksUnten, x, 4, "2/" + p}});
        // Volume fields 7 to 9 lie outside FesteZeilen because their labels depend on the method,
        // but their values print in rows 0.5 to 2.5.
        const int volumen[] = {7, 8, 9};
        for (int k = 0; k < 3; ++k) {
            const auto wert = WertIn(c, 0.5 + k, kVolumenY, std::to_string(volumen[k]) + "/" + p);
            ASSERT_TRUE(wert) << volumen[k];
            EXPECT_TRUE(SameFont(wert->logFont, "Tahoma", 300, 400));
        }
        for (const Zeile& z : FesteZeilen()) {
            const auto wert = WertIn(c, z.y, z.oy, std::to_string(z.feld) + "/" + p);
            ASSERT_TRUE(wert) << z.feld;
            // The value font weight follows the row's fett flag.
            EXPECT_TRUE(SameFont(wert->logFont, "Tahoma", 300, z.fett ? 700 : 400)) << z.feld;
        }
    }
    // Fields of the sixth point, including its description lines, are checked for absence anywhere
    // on the sheet.
    for (const std::string sechs : {"S5", "P5", "2/5", "3/5", "14/5", "34/5"}) EXPECT_FALSE(HasText(dc, sechs)) << sechs;
    // Fields the sheet has no row for never show, whatever they hold.
    for (const std::string n : {"12", "15", "16", "23", "35", "36"})
        EXPECT_FALSE(HasText(dc, n + "/0")) << n;
}

TEST_F(Verdichtung, MissingPointsLeaveEmptyColumns)
{
    const struct {
        const char* name;
        std::string block;
        int punkte;
    } faelle[] = {{"no block", "", 0}, {"one point", Punkte(1), 1}, {"three points", Punkte(3), 3}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Zeichne(f.block);
        // With three points, columns 3 and 4 (x from 22) must hold no text, while column 2 (x from
        // 18) must.
        EXPECT_FALSE(TextInSpalten(f.punkte));
        if (f.punkte > 0) {
            EXPECT_TRUE(TextInSpalten(f.punkte - 1));
        }
        // The sheet stands whatever the data.
        EXPECT_EQ(LinesBetween(dc, 0, 0, 30, 0, 0, kVerdichtungY), std::vector<LOGPEN>{kPen0});
        EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, 1, 0, kVerdichtungY), "Verdichtungsgrad");
    }
}

TEST_F(Verdichtung, VolumeMethodChoosesSubTitleAndRowTexts)
{
    const struct {
        std::string feld;
        std::string zusatz;
        // An empty triple means no label, symbol or unit is expected in that volume row.
        std::string zeilen[3][3]; // label, symbol, unit of volume rows 1 to 3
    } faelle[] = {
        {"3001", " durch Ausmessen", {{"Länge", "L", "[cm]"}, {"Breite", "b", "[cm]"}, {"Höhe", "h", "[cm]"}}},
        {"3002", " mit Ausstechzylinder", {{"Zylinderdurchmesser", "d", "[cm]"}, {"Zylinderhöhe", "h", "[cm]"}, {"", "", ""}}},
        {"3003", " durch Ballonverfahren", {{"Ablesung", "L0", "[cm]"}, {"Ablesung", "L1", "[cm]"}, {"Volumenausgleich", "", "[cm³]"}}},
        {"3004", " durch Ersatzverfahren", {{"Dichte Ersatz", "<fs>r<t><fn>e", "[g/cm³]"}, {"Masse Ersatz", "m<t><fn>e", "[g]"}, {"", "", ""}}},
        {"3005", " durch Ersatzverfahren", {{"Dichte Ersatz", "<fs>r<t><fn>e", "[g/cm³]"}, {"Masse Ersatz", "m<t><fn>e", "[g]"}, {"", "", ""}}},
        // The code is read from the start of the field: the first test point's code decides.
        {"3002@3001@3003", " mit Ausstechzylinder", {{"Zylinderdurchmesser", "d", "[cm]"}, {"Zylinderhöhe", "h", "[cm]"}, {"", "", ""}}},
        {" 3003 Ballon", " durch Ballonverfahren", {{"Ablesung", "L0", "[cm]"}, {"Ablesung", "L1", "[cm]"}, {"Volumenausgleich", "", "[cm³]"}}},
        // No method: the sub-title alone and unlabelled rows.
        {"", "", {}},
        {"3000", "", {}},
        {"3006", "", {}},
        {"-3001", "", {}},
        {"Ausmessen", "", {}},
        {"99999999999999999999", "", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE("code \"" + f.feld + "\"");
        // Two points, so values are checked in both columns while the method varies.
        Zeichne(Punkte(2, f.feld));
        EXPECT_EQ(TextAt(dc, Platz::MitteUnten, 15.0, 0.25, 0, 18), "Bestimmung der Dichte des Bodens" + f.zusatz);
        for (int k = 0; k < 3; ++k) {
            const double y = 0.5 + k;
            const auto& z = f.zeilen[k];
            EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, y, 0, kVolumenY).value_or(""), z[0]) << y;
            if (z[1].empty()) {
                // With no symbol expected, the probe text "x" only checks that nothing is drawn at
                // that place.
                EXPECT_EQ(MarkupAt(6.0, y, kVolumenY, "x"), "<none>") << y;
            } else {
                EXPECT_EQ(MarkupAt(6.0, y, kVolumenY, z[1]), OhneMarkup(z[1])) << y;
            }
            EXPECT_EQ(TextAt(dc, Platz::MitteUnten, 9.0, y, 0, kVolumenY).value_or(""), z[2]) << y;
            // Fields 7 to 9 print whatever the method.
            for (int c = 0; c < 2; ++c)
                EXPECT_TRUE(WertIn(c, y, kVolumenY, std::to_string(7 + k) + "/" + std::to_string(c))) << y;
        }
        // The total volume row is labelled the same for every method, listed or not.
        EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, 3.5, 0, kVolumenY), "Volumen");
        EXPECT_TRUE(WertIn(1, 3.5, kVolumenY, "10/1"));
    }
}

TEST_F(Verdichtung, ProtocolNumberRowFollowsTheOption)
{
    for (const bool mitNr : {true, false}) {
        SCOPED_TRACE(mitNr);
        // Set before drawing, because the option only affects later drawings.
        protokollnrDrucken = mitNr;
        Zeichne(Punkte(3));
        EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, 0.25, 0, kProctorY).value_or(""), mitNr ? "Proctorversuch Nr." : "");
        for (int c = 0; c < 3; ++c) {
            const std::string nr = "24/" + std::to_string(c);
            EXPECT_EQ(TextAt(dc, Platz::MitteUnten, 12 + 4 * c, 0.25, 0, kProctorY),
                      mitNr ? std::optional<std::string>(nr) : std::nullopt);
            EXPECT_EQ(HasText(dc, nr), mitNr);
        }
        // The row stands either way.
        EXPECT_EQ(LinesBetween(dc, 0, 0.25, 30, 0.25, 0, kProctorY), std::vector<LOGPEN>{kPen0});
        EXPECT_EQ(LinesBetween(dc, 0, -0.75, 30, -0.75, 0, kProctorY), std::vector<LOGPEN>{kPen0});
    }
}

TEST_F(Verdichtung, SharesFollowTheShareDisplay)
{
    std::vector<std::string> f(38);
    // Every fixed row gets two points with comma decimals, so each can be traced in both columns.
    for (const Zeile& z : FesteZeilen()) f[static_cast<std::size_t>(z.feld)] = "0,125@0,5";
    // A share that is no number prints as entered.
    f[19] = "n.b.";
    f[37] = "3001";
    const std::string b1 = Block(f);

    for (const bool prozent : {false, true}) {
        SCOPED_TRACE(prozent);
        anteilAlsProzent = prozent;
        Zeichne(b1);
        for (const Zeile& z : FesteZeilen()) {
            SCOPED_TRACE(z.feld);
            // Only rows marked anteil convert; the others keep their unit and raw value.
            const bool inProzent = prozent && z.anteil;
            EXPECT_EQ(TextAt(dc, Platz::MitteUnten, 9.0, z.y, 0, z.oy), inProzent ? "[%]" : z.einheit);
            if (z.feld == 19) {
                EXPECT_TRUE(WertIn(0, z.y, z.oy, "n.b."));
                continue;
            }
            // Percent output is the value times 100 with a point and one decimal: 0,125 becomes
            // 12.5 and 0,5 becomes 50.0.
            EXPECT_TRUE(WertIn(0, z.y, z.oy, inProzent ? "12.5" : "0,125"));
            EXPECT_TRUE(WertIn(1, z.y, z.oy, inProzent ? "50.0" : "0,5"));
        }
    }
}

TEST_F(Verdichtung, OlderCodeDrawsTheSameSheet)
{
    const std::string b1 = Punkte(2, "3003");
    Zeichne(b1, 10021);
    // Copied before the second draw, so the call counts of both drawings can be compared.
    const auto neu = dc.TextOuts();
    ASSERT_TRUE(HasText(dc, "Bestimmung der Dichte des Bodens durch Ballonverfahren"));
    Zeichne(b1, 20);
    ASSERT_TRUE(HasText(dc, "Bestimmung der Dichte des Bodens durch Ballonverfahren"));
    EXPECT_TRUE(WertIn(1, 3.75, kBodenprobeY, "14/1"));
    // Equal counts of text output show that code 20 draws no more and no fewer texts than 10021.
    EXPECT_EQ(dc.TextOuts().size(), neu.size());
}

TEST_F(Verdichtung, PageRectangleHasNoEffect)
{
    Zeichne(Punkte(1));
    // The lambda draws two points straight through DrawVerdichtungBlatt with whatever rectangle
    // the helper supplies.
    PruefeSeitenrechteckOhneWirkung([&](const CRect& rect) { blatt->DrawVerdichtungBlatt(&dc, rect, Punkte(2), "", "T"); });
}

} // namespace
