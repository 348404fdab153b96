/*
 * Tests of the sheet drawn with code 10071, which prints a probe-based compaction test. Felder
 * builds sheet block 1 as 37 '@'-separated fields. Each value field holds five points "0,ffk", so
 * a printed value names its field and point, and a misplaced value shows up. Zeichne draws the
 * page through BlattTest::ZeichneBlatt. It reads the fixture's protokollnrDrucken and
 * anteilAlsProzent flags, so a test sets them before drawing. Each test then checks the recording
 * device context through the shared helpers, at the block origins kGeraetY to kVerdichtungY.
 */
#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Block origins (all at x 0).
constexpr double kGeraetY = 20, kBeschreibungY = 25, kRasterY = 26, kAY = 31, kBY = 35, kErgebnisY = 39,
                 kBodenY = 43, kProctorY = 50, kUeberkornY = 54, kVerdichtungY = 62;

// The thin grey pen the tests expect for inner row and column lines; kPen1, 20 wide and black, is
// the frame pen.
const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// The middle of point column k (from 0).
double PunktMitte(int k) { return 12.0 + 4.0 * k; }

// The two frames of a block, (0, oben)-(10, unten) and (10, oben)-(30, unten), in the frame pen;
// both draw their common edge at x 10.
void PruefeRahmen(const RecordingDc& dc, double oy, double oben, double unten)
{
    // mal is how many strokes each edge must have. The shared edge at x 10 must appear twice
    // because each frame draws it, so a missing or extra stroke fails.
    const struct {
        double x1, y1, x2, y2;
        std::size_t mal;
    } kanten[] = {{0, oben, 10, oben, 1},   {0, unten, 10, unten, 1},  {10, oben, 30, oben, 1},
                  {10, unten, 30, unten, 1}, {0, oben, 0, unten, 1},    {30, oben, 30, unten, 1},
                  {10, oben, 10, unten, 2}};
    // LinesBetween matches either direction, and the result must be exactly mal copies of the
    // frame pen, with no other pen.
    for (const auto& k : kanten)
        EXPECT_EQ(LinesBetween(dc, k.x1, k.y1, k.x2, k.y2, 0, oy), std::vector<LOGPEN>(k.mal, kPen1))
            << oy << ": " << k.x1 << ", " << k.y1 << " - " << k.x2 << ", " << k.y2;
}

// Point k of field f: "0,ffk", a share whose percent form "f.k" still names its cell.
std::string Wert(int f, int k) { return std::string("0,") + (f < 10 ? "0" : "") + std::to_string(f) + std::to_string(k); }
// The percent form of Wert: for example Wert(3, 1) is "0,031" and Prozent(3, 1) is "3.1", and
// Wert(13, 2) is "0,132" with Prozent "13.2". This only holds while k is a single digit, which the
// five points keep.
std::string Prozent(int f, int k) { return std::to_string(f) + "." + std::to_string(k); }

// Joins the first anzahl points of field f with '@'. For example, Punkte(3, 2) is "0,030@0,031",
// and anzahl 0 gives an empty field.
std::string Punkte(int f, int anzahl = 5)
{
    std::string s;
    for (int k = 0; k < anzahl; ++k) {
        if (k > 0) s += '@';
        s += Wert(f, k);
    }
    return s;
}

// Sheet block 1 with five points in every value field, the gauge data, the descriptions and the
// measurement combination code; the fields the sheet does not print hold texts that must not
// appear.
std::vector<std::string> Felder(const std::string& kombination = "")
{
    // Indices 0 to 36. The loop also fills the unprinted fields 11, 12, 19 and 30, and the
    // Proctor-number field 20, but the assignments below overwrite them.
    std::vector<std::string> f(37);
    for (int n = 3; n <= 29; ++n) f[static_cast<std::size_t>(n)] = Punkte(n);
    f[35] = Punkte(35);
    // "#CRLF#" splits a point's description into two text lines. An empty entry between two '@'
    // leaves point 2 without any text.
    f[0] = "km 1#CRLF#Profil A@km 2@@km 4#CRLF#rechts@km 5";
    f[1] = "Planum@FSS#CRLF#0,30 m@@@Tragschicht";
    f[2] = "Mitte@2 m li.@@Rand@3 m re.";
    f[11] = "frei11";
    f[12] = "frei12";
    f[19] = "frei19";
    // The Proctor numbers appear only when protocol numbers are printed.
    f[20] = "Pr-1@Pr-2@Pr-3@Pr-4@Pr-5";
    f[30] = "frei30";
    // Only the first '@' sub-value is printed, so "zweiter" must not appear on the page.
    f[31] = "Troxler 3440@zweiter";
    f[32] = "Rückstreuung";
    f[33] = "Cs-137";
    f[34] = "Am-241/Be";
    // An empty code falls back to the default reading blocks (water content and dry density).
    f[36] = kombination;
    return f;
}

class Troxler : public BlattTest {
protected:
    // The header block is "|" and sheet block 2 is empty; only block 1 carries this sheet's data.
    void Zeichne(const std::vector<std::string>& felder) { ZeichneBlatt(10071, {"|", Block(felder), ""}, kTitel); }

    // The font of the one text drawn with that content.
    LOGFONT SchriftVon(const std::string& text) const
    {
        // FindText returns the first call with that text. When there is none, the failure is
        // recorded and an empty LOGFONT is returned, so the caller's weight check fails too.
        const RecordingDc::Call* c = dc.FindText(text);
        EXPECT_NE(c, nullptr) << text;
        return c != nullptr ? c->logFont : LOGFONT{};
    }

    // The non-empty texts standing on the base line of row y (codes 3, 6, 12) inside point column k.
    std::vector<std::string> TexteInSpalte(int k, double y, double oy) const
    {
        // Point column k spans grid x 10 + 4k to 14 + 4k, and PunktMitte(k) is its middle. For
        // example, k = 2 spans 18 to 22 with middle 20.
        const CPoint links = Device(10.0 + 4.0 * k, y, 0, oy);
        const CPoint rechts = Device(14.0 + 4.0 * k, y, 0, oy);
        std::vector<std::string> texte;
        // The base line is the device y of row y plus 50, where bottom placements (codes 3, 6, 12)
        // put their point. The x range is half-open, so a text on the column's right edge belongs
        // to the next column.
        for (const RecordingDc::Call& c : dc.TextOuts())
            if (!c.text.empty() && c.points.size() == 1 && c.points[0].y == links.y + 50 && c.points[0].x >= links.x &&
                c.points[0].x < rechts.x)
                texte.push_back(c.text);
        return texte;
    }

    // PruefeTitel checks this title, and Zeichne passes it to every page drawn.
    static constexpr const char* kTitel = "Verdichtungsprüfung mit der radiometrischen Sonde";
};

// Every label, heading and unit must stand exactly once at its placement, in Tahoma 300, bold
// (weight 700) only where fett is set.
TEST_F(Troxler, LabelsHeadingsAndUnitsStandInTheirRows)
{
    Zeichne(Felder());
    PruefeTitel(dc, kTitel);
    const struct {
        double oy, x, y;
        const char* text;
        int code;
        bool fett;
    } texte[] = {
        {kGeraetY, 0, -1.5, "Gerätedaten", 3, true},
        {kGeraetY, 0, -0.5, "Sonde", 3, false},
        {kGeraetY, 0, 0.5, "Modell", 3, false},
        {kGeraetY, 0, 1.5, "Strahler 1", 3, false},
        {kGeraetY, 0, 2.5, "Strahler 2", 3, false},
        {kGeraetY, 6, -0.5, "Troxler 3440", 3, false},
        {kGeraetY, 6, 0.5, "Rückstreuung", 3, false},
        {kGeraetY, 6, 1.5, "Cs-137", 3, false},
        {kGeraetY, 6, 2.5, "Am-241/Be", 3, false},
        {kBeschreibungY, 0, -1, "Prüfpunktbeschreibung", 3, true},
        {kBeschreibungY, 0, 0, "Station / Profil", 3, false},
        {kBeschreibungY, 0, 2, "Schicht / Höhe", 3, false},
        {kBeschreibungY, 0, 4, "Lage zur Achse", 3, false},
        {kAY, 0, -0.75, "Bestimmung des Wassergehaltes", 3, true},
        {kAY, 0, 2.25, "Ablesung 3", 3, false},
        {kAY, 9, 1.25, "[-]", 6, false},
        {kBY, 0, -0.5, "Bestimmung der Trockendichte", 3, true},
        {kBY, 0, 0.5, "Ablesung 1", 3, false},
        {kBY, 9, 2.5, "[g/cm³]", 6, false},
        {kErgebnisY, 0, -0.25, "Feuchtdichte", 3, true},
        {kErgebnisY, 0, 0.75, "Trockendichte", 3, true},
        {kErgebnisY, 0, 1.75, "Wassergehalt", 3, true},
        {kErgebnisY, 9, 1.75, "[-]", 6, true},
        {kErgebnisY, 9, 0.75, "[g/cm³]", 6, true},
        {kBodenY, 0, -1, "Bodenkennwerte", 3, true},
        {kBodenY, 0, 0, "Korndichte", 3, false},
        {kBodenY, 0, 3, "Wasserporenanteil", 3, false},
        {kBodenY, 0, 5, "Sättigungszahl", 3, false},
        {kBodenY, 9, 1, "[-]", 6, false},
        {kBodenY, 9, 0, "[g/cm³]", 6, false},
        {kProctorY, 0, -0.75, "Bezugsproctor", 3, true},
        {kProctorY, 0, 1.25, "Proctordichte", 3, false},
        {kProctorY, 0, 2.25, "optimaler Wassergehalt", 3, false},
        {kUeberkornY, 0, -0.5, "Überkorn", 3, true},
        {kUeberkornY, 0, 0.5, "Überkornanteil", 3, false},
        {kUeberkornY, 0, 1.5, "Wassergehalt ü", 3, false},
        {kUeberkornY, 0, 3.5, "Proctordichte '", 3, false},
        {kUeberkornY, 0, 4.5, "optimaler Wassergehalt '", 3, false},
        {kVerdichtungY, 0, -1, "Berechnung des Verdichtungsgrades", 3, true},
        {kVerdichtungY, 5, 0, "DPr IST", 3, false},
        {kVerdichtungY, 5, 1, "DPr SOLL >=", 3, false},
        {kVerdichtungY, 9, 0, "[%]", 6, false},
        {kVerdichtungY, 9, 1, "[%]", 6, false},
    };
    for (const auto& t : texte) {
        const auto gefunden = TextsAt(dc, t.code, t.x, t.y, 0, t.oy);
        ASSERT_EQ(gefunden.size(), 1u) << t.text;
        EXPECT_EQ(gefunden[0].text, t.text);
        EXPECT_TRUE(SameFont(gefunden[0].logFont, "Tahoma", 300, t.fett ? 700 : 400)) << t.text;
    }
    // Both degree-of-compaction rows carry the same label.
    EXPECT_EQ(TextAt(dc, 3, 0, 0, 0, kVerdichtungY), "Verdichtungsgrad");
    // The row at y 1 repeats the label of row 0.
    EXPECT_EQ(TextAt(dc, 3, 0, 1, 0, kVerdichtungY), "Verdichtungsgrad");
    // Fields the sheet does not print, and gauge data past its first sub-value.
    for (const char* frei : {"frei11", "frei12", "frei19", "frei30", "zweiter"}) EXPECT_FALSE(HasText(dc, frei)) << frei;
}

// Each symbol must be drawn as the page grid itself draws that mark-up at x 6 with
// FormelLinksUnten, matching characters, points, face and weight.
TEST_F(Troxler, SymbolsAreCaptionMarkup)
{
    Zeichne(Felder());
    const struct {
        double oy, y;
        const char* symbol;
    } symbole[] = {
        {kAY, 0.25, "w1"},
        {kAY, 2.25, "w3"},
        {kBY, 0.5, "<fs>r<fn><t>d1"},
        {kBY, 2.5, "<fs>r<fn><t>d3"},
        {kErgebnisY, -0.25, "<fs>r<fn><t>f"},
        {kErgebnisY, 0.75, "<fs>r<fn><t>d"},
        {kErgebnisY, 1.75, "w"},
        {kBodenY, 0, "<fs>r<fn><t>s"},
        {kBodenY, 2, "n<t>a"},
        {kBodenY, 5, "S<t>r"},
        {kProctorY, 1.25, "<fs>r<fn><t>Pr"},
        {kProctorY, 2.25, "w<t>opt"},
        {kUeberkornY, 0.5, "ü"},
        {kUeberkornY, 3.5, "<fs>r<fn><t>Pr'"},
        {kUeberkornY, 4.5, "w<t>opt'"},
    };
    for (const auto& s : symbole)
        EXPECT_TRUE(MarkupAn(Platz::FormelLinksUnten, 6, s.y, 0, s.oy, s.symbol, true)) << s.oy << " " << s.symbol;
}

// Checks the column grid of the points, the gauge data box, and each block's frames, row lines and
// symbol and unit column lines, each in its expected pen.
TEST_F(Troxler, FramesRowAndColumnLinesInTheirPens)
{
    Zeichne(Felder());
    // Column grid of the points, from the description to the degree of compaction.
    for (double x : {10, 14, 18, 22, 26, 30})
        EXPECT_EQ(LinesBetween(dc, x, -2, x, 37, 0, kRasterY), std::vector<LOGPEN>{kPen0}) << x;

    // Gauge data box.
    PruefeRechteck(dc, 0, -2.5, 10, 2.5, 0, kGeraetY, kPen1);
    // The divider between gauge labels and values starts below the heading row at -1.5.
    EXPECT_EQ(LinesBetween(dc, 6, -1.5, 6, 2.5, 0, kGeraetY), std::vector<LOGPEN>{kPen0});
    for (double y : {-1.5, -0.5, 0.5, 1.5})
        EXPECT_EQ(LinesBetween(dc, 0, y, 10, y, 0, kGeraetY), std::vector<LOGPEN>{kPen0}) << y;

    // Description and the value blocks: two frames, the row lines and the symbol and unit columns.
    const struct {
        // kantenAb is where the symbol and unit column lines at x 6 and 8.1 start; the lines run
        // down to unten. nullopt means the block has none, which is checked from its first row
        // line down.
        double oy, oben, unten;
        std::vector<double> zeilen;
        std::optional<double> kantenAb;
    } bloecke[] = {
        {kBeschreibungY, -2, 4, {-1, 1, 3}, std::nullopt},
        {kAY, -1.75, 2.25, {-0.75, 0.25, 1.25}, -0.75},
        {kBY, -1.5, 2.5, {-0.5, 0.5, 1.5}, -0.5},
        {kErgebnisY, -1.25, 1.75, {-0.25, 0.75}, -1.25},
        {kBodenY, -2, 5, {-1, 0, 1, 2, 3, 4}, -1},
        {kProctorY, -1.75, 2.25, {-0.75, 0.25, 1.25}, -0.75},
        {kUeberkornY, -1.5, 4.5, {-0.5, 0.5, 1.5, 2.5, 3.5}, -0.5},
        {kVerdichtungY, -2, 1, {-1, 0}, std::nullopt},
    };
    for (const auto& b : bloecke) {
        PruefeRahmen(dc, b.oy, b.oben, b.unten);
        for (double y : b.zeilen)
            EXPECT_EQ(LinesBetween(dc, 0, y, 30, y, 0, b.oy), std::vector<LOGPEN>{kPen0}) << b.oy << " row " << y;
        for (double x : {6.0, 8.1}) {
            if (b.kantenAb)
                EXPECT_EQ(LinesBetween(dc, x, *b.kantenAb, x, b.unten, 0, b.oy), std::vector<LOGPEN>{kPen0}) << b.oy;
            else
                EXPECT_TRUE(LinesBetween(dc, x, b.zeilen.front(), x, b.unten, 0, b.oy).empty()) << b.oy;
        }
    }
}

// Each value row: block origin, row, field and whether it is a share.
struct WERTZEILE {
    // The value rows, each with its field index.
    double oy, y;
    int feld;
    bool anteil;
};
// Field 35 is the first result row and field 6 the last, so the field order does not follow the
// rows.
const WERTZEILE kWertzeilen[] = {
    {kAY, 0.25, 3, true},        {kAY, 1.25, 4, true},         {kAY, 2.25, 5, true},
    {kBY, 0.5, 7, false},        {kBY, 1.5, 8, false},         {kBY, 2.5, 9, false},
    {kErgebnisY, -0.25, 35, false}, {kErgebnisY, 0.75, 10, false}, {kErgebnisY, 1.75, 6, true},
    {kBodenY, 0, 13, false},     {kBodenY, 1, 14, true},       {kBodenY, 2, 15, true},
    {kBodenY, 3, 16, true},      {kBodenY, 4, 17, false},      {kBodenY, 5, 18, false},
    {kProctorY, 1.25, 21, false}, {kProctorY, 2.25, 22, true},
    {kUeberkornY, 0.5, 23, true}, {kUeberkornY, 1.5, 24, true}, {kUeberkornY, 2.5, 25, false},
    {kUeberkornY, 3.5, 26, false}, {kUeberkornY, 4.5, 27, true},
    {kVerdichtungY, 0, 28, false}, {kVerdichtungY, 1, 29, false},
};

// Runs once with shares as stored fractions and once as percentages. Each point must stand
// decimal-aligned at its column middle on its row's base line.
TEST_F(Troxler, ValuesStandDecimalAlignedInTheirPointColumns)
{
    for (bool prozent : {false, true}) {
        anteilAlsProzent = prozent;
        Zeichne(Felder());
        for (const WERTZEILE& z : kWertzeilen)
            for (int k = 0; k < 5; ++k) {
                // For example, field 14 point 2 prints "14.2" with percent on and "0,142"
                // otherwise. DezimalAn then aligns on '.' or ',' respectively.
                const std::string text = prozent && z.anteil ? Prozent(z.feld, k) : Wert(z.feld, k);
                EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, PunktMitte(k), z.y, 0, z.oy, text))
                    << "field " << z.feld << " point " << k << " percent " << prozent << ": " << text;
            }
        // Share units follow the display; density units never do.
        EXPECT_EQ(TextAt(dc, 6, 9, 1, 0, kBodenY), prozent ? "[%]" : "[-]");
        // Row 4 holds field 17, which is not a share, so its unit stays "[-]" even with percent
        // on.
        EXPECT_EQ(TextAt(dc, 6, 9, 4, 0, kBodenY), "[-]");
        EXPECT_EQ(TextAt(dc, 6, 9, 4.5, 0, kUeberkornY), prozent ? "[%]" : "[-]");
    }
}

// Wert gives a unique text for each field and point, so FindText finds exactly that value. The
// results (35, 10, 6) and the reached compaction (28) are bold; the required compaction (29) and
// the readings are not.
TEST_F(Troxler, ResultsAndReachedCompactionInBold)
{
    Zeichne(Felder());
    for (int k = 0; k < 5; ++k) {
        for (int feld : {35, 10, 6, 28}) EXPECT_EQ(SchriftVon(Wert(feld, k)).weight, 700) << feld << " " << k;
        for (int feld : {29, 13, 3, 7}) EXPECT_EQ(SchriftVon(Wert(feld, k)).weight, 400) << feld << " " << k;
    }
}

TEST_F(Troxler, MeasurementCombinationChoosesTheReadingBlocks)
{
    // Per combination code, the expected headings, first symbols and share status of block A. Only
    // a code read as 1 or 2 changes the blocks: " 1" counts as 1 and "2abc" as 2. "x", "0", "3",
    // "-1" and a number too large for 32 bits give the default.
    const struct {
        const char* code;
        const char* kopfA;
        const char* symbolA;
        const char* kopfB;
        const char* symbolB;
        bool aAnteil;
    } faelle[] = {
        {"", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", true},
        {"x", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", true},
        {"0", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", true},
        {"1", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Feuchtdichte", "<fs>r<fn><t>f1", true},
        {" 1", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Feuchtdichte", "<fs>r<fn><t>f1", true},
        {"2", "Bestimmung der Feuchtdichte", "<fs>r<fn><t>f1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", false},
        {"2abc", "Bestimmung der Feuchtdichte", "<fs>r<fn><t>f1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", false},
        {"3", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", true},
        {"4294967298", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", true},
        {"-1", "Bestimmung des Wassergehaltes", "w1", "Bestimmung der Trockendichte", "<fs>r<fn><t>d1", true},
    };
    // Percent display is on, so block A's unit and its first value show whether the block holds a
    // share.
    anteilAlsProzent = true;
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string("code '") + f.code + "'");
        Zeichne(Felder(f.code));
        EXPECT_EQ(TextAt(dc, 3, 0, -0.75, 0, kAY), f.kopfA);
        EXPECT_EQ(TextAt(dc, 3, 0, -0.5, 0, kBY), f.kopfB);
        EXPECT_TRUE(MarkupAn(Platz::FormelLinksUnten, 6, 0.25, 0, kAY, f.symbolA));
        EXPECT_TRUE(MarkupAn(Platz::FormelLinksUnten, 6, 0.5, 0, kBY, f.symbolB));
        EXPECT_EQ(TextAt(dc, 6, 9, 0.25, 0, kAY), f.aAnteil ? "[%]" : "[g/cm³]");
        EXPECT_EQ(TextAt(dc, 6, 9, 0.5, 0, kBY), "[g/cm³]");
        // Water-content readings in percent, densities unchanged; block B always as stored.
        EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, PunktMitte(1), 0.25, 0, kAY, f.aAnteil ? Prozent(3, 1) : Wert(3, 1)));
        EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, PunktMitte(1), 0.5, 0, kBY, Wert(7, 1)));
        // The results keep their rows whatever was read.
        EXPECT_EQ(TextAt(dc, 3, 0, -0.25, 0, kErgebnisY), "Feuchtdichte");
        EXPECT_EQ(TextAt(dc, 6, 9, 1.75, 0, kErgebnisY), "[%]");
    }
}

// With the option off, the label placement holds one empty text (TextAt gives ""), while each
// point placement holds no text at all.
TEST_F(Troxler, ProctorNumberRowOnlyWithProtocolNumbers)
{
    for (bool mitNr : {true, false}) {
        SCOPED_TRACE(mitNr);
        protokollnrDrucken = mitNr;
        Zeichne(Felder());
        EXPECT_EQ(TextAt(dc, 3, 0, 0.25, 0, kProctorY), mitNr ? "Proctorversuch Nr." : "");
        for (int k = 0; k < 5; ++k) {
            const std::string nr = "Pr-" + std::to_string(k + 1);
            EXPECT_EQ(TextAt(dc, 6, PunktMitte(k), 0.25, 0, kProctorY), mitNr ? std::optional<std::string>(nr) : std::nullopt);
            EXPECT_EQ(HasText(dc, nr), mitNr);
        }
        // The row keeps its lines either way.
        EXPECT_EQ(LinesBetween(dc, 0, 0.25, 30, 0.25, 0, kProctorY), std::vector<LOGPEN>{kPen0});
        EXPECT_EQ(LinesBetween(dc, 0, -0.75, 30, -0.75, 0, kProctorY), std::vector<LOGPEN>{kPen0});
    }
}

// Each '@' entry of fields 0 and 1 is split at "#CRLF#" onto two rows. Field 2 gives the position;
// empty entries draw nothing.
TEST_F(Troxler, DescriptionTakesTwoLinesAtTheMarker)
{
    Zeichne(Felder());
    // Point k: station lines, layer lines, position; nothing where a point has no text.
    const struct {
        int k;
        std::optional<std::string> s0, s1, h0, h1, lage;
    } punkte[] = {
        {0, "km 1", "Profil A", "Planum", "", "Mitte"},
        {1, "km 2", "", "FSS", "0,30 m", "2 m li."},
        {2, "", "", "", "", ""},
        {3, "km 4", "rechts", "", "", "Rand"},
        {4, "km 5", "", "Tragschicht", "", "3 m re."},
    };
    for (const auto& p : punkte) {
        const double x = 10.0 + 4.0 * p.k;
        PruefeTexte(dc, 0, kBeschreibungY, {{3, x, 0, p.s0}, {3, x, 1, p.s1}, {3, x, 2, p.h0}, {3, x, 3, p.h1}, {3, x, 4, p.lage}});
    }
    // The raw marker must never reach the page.
    EXPECT_FALSE(HasText(dc, "km 1#CRLF#Profil A"));
}

// Short, overlong and empty fields, each in its own row; the other rows and columns must stay as
// they are.
TEST_F(Troxler, MissingAndSurplusPointsLeaveOtherColumnsAlone)
{
    std::vector<std::string> f = Felder();
    f[13] = Punkte(13, 2);                                // two points only
    f[21] = Punkte(21) + "@9,999";                         // a sixth point has no column
    f[28] = "1234567890123456789,5@@" + Wert(28, 2);      // too wide for its column, one empty
    f[0] = "";
    f[31] = "";
    Zeichne(f);
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, PunktMitte(k), 0, 0, kBodenY, Wert(13, k)));
    // TexteInSpalte skips empty texts, so these columns may still receive empty draws but must
    // show nothing.
    for (int k = 2; k < 5; ++k) EXPECT_TRUE(TexteInSpalte(k, 0, kBodenY).empty()) << k;
    EXPECT_FALSE(HasText(dc, "9,999"));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(TexteInSpalte(k, 1.25, kProctorY), std::vector<std::string>{Wert(21, k)}) << k;
    // The wide value prints as stored at its own point; the others keep their places.
    EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, PunktMitte(0), 0, 0, kVerdichtungY, "1234567890123456789,5"));
    // The empty second entry of field 28 leaves column 1 blank without shifting point 2.
    EXPECT_TRUE(TexteInSpalte(1, 0, kVerdichtungY).empty());
    EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, PunktMitte(2), 0, 0, kVerdichtungY, Wert(28, 2)));
    // Empty descriptions and gauge data leave their labels.
    EXPECT_EQ(TextAt(dc, 3, 0, 0, 0, kBeschreibungY), "Station / Profil");
    EXPECT_EQ(TextAt(dc, 3, 0, -0.5, 0, kGeraetY), "Sonde");
}

// Zeichne with no fields gives an empty sheet block 1. The headings, frames and labels must still
// be drawn, and no value column may show a text.
TEST_F(Troxler, EmptyBlockDrawsTheBareForm)
{
    Zeichne({});
    EXPECT_EQ(TextAt(dc, 3, 0, -0.75, 0, kAY), "Bestimmung des Wassergehaltes");
    EXPECT_EQ(TextAt(dc, 3, 0, -0.5, 0, kBY), "Bestimmung der Trockendichte");
    PruefeRahmen(dc, kVerdichtungY, -2, 1);
    for (const WERTZEILE& z : kWertzeilen)
        for (int k = 0; k < 5; ++k) EXPECT_TRUE(TexteInSpalte(k, z.y, z.oy).empty()) << z.feld << " " << k;
}

// Code 23 must record exactly the same calls as 10071. Combination "1" makes the page differ from
// the default, so the final check shows that the block's data was really used.
TEST_F(Troxler, LegacyCodeDrawsTheSamePage)
{
    const std::string b1 = Block(Felder("1"));
    ZeichneBlatt(10071, {"|", b1, ""}, kTitel);
    const auto neu = Aufrufe(dc.Calls(), 0);
    ZeichneBlatt(23, {"|", b1, ""}, kTitel);
    EXPECT_EQ(Aufrufe(dc.Calls(), 0), neu);
    EXPECT_TRUE(HasText(dc, "Bestimmung der Feuchtdichte"));
}

// The first Zeichne only creates blatt. The comparison then calls DrawTroxlerBlatt directly with
// the sheet's page rectangle and with another one, using combination "2".
TEST_F(Troxler, PageRectangleDoesNotMoveTheSheet)
{
    Zeichne(Felder());
    const std::string b1 = Block(Felder("2"));
    PruefeSeitenrechteckOhneWirkung([&](const CRect& rect) { blatt->DrawTroxlerBlatt(&dc, rect, b1, "", kTitel); });
}

} // namespace
