// Sedimentation sheet: the constants and readings at their grid positions, the captions from the
// cell table, the lines of the three tables with their pens, and what a short or damaged sheet
// block prints.
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace blatttest;

constexpr double kTab1 = 18, kTab2 = 22.5, kTab3 = 24.3;
constexpr const char* kTitel = "Sedimentation nach DIN 18123-6 (Schlämmanalyse)";

// Field 0: name, Az, VA, Cm, h, h1 - h0, h0, grain density, dry mass, Dmax; every value distinct.
const std::string kKonstanten = "H 152 Nr. 7@31,65@65,0@0,5@16,2@13,8@2,1@2,65@50,12@0,125";

// Middle of each column of the readings: hours, minutes, then the nine columns after the time.
constexpr double kWerteMitte[10] = {0.9, 2.7, 4.8, 7.5, 10.75, 14.25, 17.75, 21.25, 24.75, 28.25};

// Sub-value k of reading r as the test stores it.
std::string Lesung(int r, int k) { return std::to_string(r) + "/" + std::to_string(k); }

std::string Lesungen(int anzahl)
{
    std::vector<std::string> felder{kKonstanten};
    for (int r = 1; r <= anzahl; ++r) {
        std::string f;
        for (int k = 0; k < 10; ++k) f.append(k > 0 ? "@" : "").append(Lesung(r, k));
        felder.push_back(f);
    }
    return Block(felder);
}

std::string Doc(const std::string& b1)
{
    return R"(<protokoll version="0.0.2" ID="P-1" titel_ID="2" pruefart_ID="1014" pruefart_VER="1" )"
           R"(pruefunterartKuerzel="SE"><daten><daten_allgemein>{}{}</daten_allgemein><daten_speziell>{}{}{}{}{)" +
           b1 + "}{nicht gedruckt}</daten_speziell><daten_messungen/></daten></protokoll>";
}

const LOGPEN kStift0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kStift1{PS_SOLID, 20, 0};

class Sedimentation : public TabellenBlattTest {
protected:
    void Drucke(const std::string& b1)
    {
        ASSERT_TRUE(versuch.ParseXml(Doc(b1), false));
        ZeichneSeite(versuch, 1);
    }
    bool Dezimal(double x, double y, double oy, const std::string& text) const
    {
        return DezimalAn(dc, Platz::DezimalUnten, x, y, 0, oy, text);
    }
    // Caption mark-up drawn at the grid point, in the same face and weight as the page grid's own.
    bool Formel(int code, double x, double y, double oy, const std::string& text) const
    {
        return MarkupAn(code, x, y, 0, oy, text, true);
    }

    CV_Sedimentation versuch;
};

TEST_F(Sedimentation, ConstantsStandInTheirCellsWithTheirCaptions)
{
    Drucke(Lesungen(12));
    PruefeTitel(dc, kTitel);

    // Labels from the left of their cells, plain symbols and units centred, the right half's
    // values centred in 26.5-30.
    PruefeTexte(dc, 0, kTab1,
                {{3, 0, 1, "Aräometerbezeichnung"},
                 {3, 0, 2, "Querschnittsfläche Zylinder"},
                 {6, 9.75, 2, "Az"},
                 {6, 11.5, 2, "[ cm² ]"},
                 {3, 0, 3, "Volumen der Aräometerbirne"},
                 {6, 9.75, 3, "VA"},
                 {6, 11.5, 3, "[ cm³ ]"},
                 {3, 0, 4, "Aräometer-Miniskuskorrektur"},
                 {6, 9.75, 4, "Cm"},
                 {6, 11.5, 4, "[ cm ]"},
                 {3, 16, 1, "Max Korndurchmesser"},
                 {6, 25.5, 1, "[ mm ]"},
                 {6, 28.25, 1, "0,125"},
                 {3, 16, 2, "Länge Tauchkörper"},
                 {6, 25.5, 2, "[ cm ]"},
                 {6, 28.25, 2, "16,2"},
                 {3, 16, 3, "Länge Skala"},
                 {6, 25.5, 3, "[ cm ]"},
                 {6, 28.25, 3, "13,8"},
                 {3, 16, 4, "Abst. Tauchkörper bis Skala"},
                 {6, 25.5, 4, "[ cm ]"},
                 {6, 28.25, 4, "2,1"}});
    PruefeTexte(dc, 0, kTab2,
                {{3, 0, 1, "Korndichte"},
                 {6, 11.5, 1, "[ g/cm³ ]"},
                 {3, 16, 1, "Trockenmasse"},
                 {6, 23.75, 1, "md"},
                 {6, 25.5, 1, "[ g ]"}});

    // The left half's values and both values of table 2 on their decimal separator.
    const struct {
        double x, y, oy;
        const char* text;
    } dezimal[] = {{14.25, 2, kTab1, "31,65"}, {14.25, 3, kTab1, "65,0"}, {14.25, 4, kTab1, "0,5"},
                   {14.25, 1, kTab2, "2,65"},  {28.25, 1, kTab2, "50,12"}};
    for (const auto& d : dezimal) EXPECT_TRUE(Dezimal(d.x, d.y, d.oy, d.text)) << d.text;

    // Mark-up: the name from x 9, the right half's symbols and the grain density's rho centred.
    const struct {
        int code;
        double x, y, oy;
        const char* text;
    } formeln[] = {{22, 9, 1, kTab1, "H 152 Nr. 7"},  {33, 23.75, 1, kTab1, "Dmax"},
                   {33, 23.75, 2, kTab1, "h"},         {33, 23.75, 3, kTab1, "h<t>1<n>-h<t>0"},
                   {33, 23.75, 4, kTab1, "h<t>0"},     {33, 9.75, 1, kTab2, "<fs>r<fn><t>s"}};
    for (const auto& f : formeln) EXPECT_TRUE(Formel(f.code, f.x, f.y, f.oy, f.text)) << f.text;

    // The rho is the only text in the symbol font (its subscript s is checked above).
    std::vector<std::string> symbolTexte;
    for (const RecordingDc::Call& c : dc.TextOuts())
        if (c.logFont.faceName == "Symbol") symbolTexte.push_back(c.text);
    EXPECT_EQ(symbolTexte, std::vector<std::string>{"r"});

    // Every text of the tables is in the table font (the rho aside).
    const int oben = Device(0, kTab1).y, unten = Device(0, kTab3 + 15).y;
    for (const RecordingDc::Call& c : dc.TextOuts())
        if (c.points.size() == 1 && c.points[0].y < oben && c.points[0].y > unten && c.text != "r") {
            EXPECT_TRUE(SameFont(c.logFont, "Tahoma", 300, 400)) << c.text;
        }
}

TEST_F(Sedimentation, ReadingsTableHeaderAndEveryReadingInItsColumn)
{
    Drucke(Lesungen(12));

    PruefeTexte(dc, 0, kTab3,
                {{6, 1.8, 1, "Ablesezeit"},
                 {6, 6.3, 1, "Aräometerablesung"},
                 {6, 10.75, 1, "Temperatur"},
                 {6, 14.25, 1, "Korngröße"},
                 {6, 19.5, 1, "Korrekturwert"},
                 {6, 26.5, 1, "Masseanteile"}});

    // The symbols over the nine columns, the units under ten: the time split in two.
    const char* symbole[9] = {"Zeitspanne", "R'", "R = R' + Cm", "T", "d", "C<t>T", "R + C<t>T", "a", "atot"};
    const double symbolMitte[9] = {1.8, 4.8, 7.5, 10.75, 14.25, 17.75, 21.25, 24.75, 28.25};
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Formel(33, symbolMitte[k], 2, kTab3, symbole[k])) << symbole[k];
    const char* einheiten[10] = {"Stunden", "Minuten", "[ g ]", "[ g ]", "[ °C ]", "[ mm ]", "[ g ]", "[ g ]", "[ % ]", "[ % ]"};
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(Formel(33, kWerteMitte[k], 3, kTab3, einheiten[k])) << k;

    for (int r = 1; r <= 12; ++r)
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(TextAt(dc, 6, kWerteMitte[k], r + 3, 0, kTab3), Lesung(r, k)) << r << "/" << k;
}

TEST_F(Sedimentation, LinesOfTheThreeTablesWithTheirPens)
{
    Drucke(Lesungen(12));
    const std::vector<LOGPEN> rahmen{kStift1}, linie{kStift0}, beide{kStift1, kStift0}, keine{};

    struct Strich {
        double oy, x1, y1, x2, y2;
        std::vector<LOGPEN> stifte;
    };
    std::vector<Strich> striche = {
        // Table 1: frame, row lines, edges through all rows, and the two inside the first row's name.
        {kTab1, 0, 0, 30, 0, rahmen},   {kTab1, 30, 0, 30, 4, rahmen},  {kTab1, 0, 4, 30, 4, rahmen},
        {kTab1, 0, 0, 0, 4, rahmen},    {kTab1, 10.5, 1, 10.5, 4, linie}, {kTab1, 12.5, 1, 12.5, 4, linie},
        {kTab1, 10.5, 0, 10.5, 4, keine},
        // Table 2: its bottom once more as a grey row line.
        {kTab2, 0, 0, 30, 0, rahmen},   {kTab2, 30, 0, 30, 1, rahmen},  {kTab2, 0, 1, 30, 1, beide},
        {kTab2, 0, 0, 0, 1, rahmen},
        // Table 3: the right edge once more as a grey edge; the inner edges of the groups from row
        // 1, the time's split from row 2.
        {kTab3, 0, 0, 30, 0, rahmen},   {kTab3, 30, 0, 30, 15, beide},  {kTab3, 0, 15, 30, 15, rahmen},
        {kTab3, 0, 0, 0, 15, rahmen},   {kTab3, 1.8, 2, 1.8, 15, linie}, {kTab3, 1.8, 1, 1.8, 15, keine},
    };
    for (double y : {1, 2, 3}) striche.push_back({kTab1, 0, y, 30, y, linie});
    for (double x : {9.0, 16.0, 23.0, 24.5, 26.5}) striche.push_back({kTab1, x, 0, x, 4, linie});
    for (double x : {9.0, 10.5, 12.5, 16.0, 23.0, 24.5, 26.5}) striche.push_back({kTab2, x, 0, x, 1, linie});
    for (int y = 1; y <= 14; ++y) striche.push_back({kTab3, 0, double(y), 30, double(y), linie});
    for (double x : {3.6, 9.0, 12.5, 16.0, 23.0}) striche.push_back({kTab3, x, 0, x, 15, linie});
    for (double x : {6.0, 19.5, 26.5}) {
        striche.push_back({kTab3, x, 1, x, 15, linie});
        striche.push_back({kTab3, x, 0, x, 15, keine});
    }

    for (const Strich& s : striche)
        EXPECT_EQ(LinesBetween(dc, s.x1, s.y1, s.x2, s.y2, 0, s.oy), s.stifte)
            << s.oy << ": " << s.x1 << ", " << s.y1 << " - " << s.x2 << ", " << s.y2;
}

TEST_F(Sedimentation, ShortOrOverlongBlocksPrintOnlyWhatTheTableHoldsAndKeepTheLines)
{
    const struct {
        const char* fall;
        std::string block;
        int lesungen; // readings that print
        bool konstanten;
    } faelle[] = {
        {"five readings", Lesungen(5), 5, true},
        {"a thirteenth reading and an eleventh sub-value", Lesungen(12) + "|13/0@13/1", 12, true},
        {"empty block", "", 0, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        std::string block = f.block;
        // An eleventh sub-value of the first reading is never printed.
        if (f.lesungen == 12) block.insert(block.find("1/9") + 3, "@1/10");
        Drucke(block);

        for (int r = 1; r <= 12; ++r)
            for (int k = 0; k < 10; ++k)
                EXPECT_EQ(TextAt(dc, 6, kWerteMitte[k], r + 3, 0, kTab3), r <= f.lesungen ? Lesung(r, k) : "")
                    << r << "/" << k;
        for (const char* nie : {"13/0", "13/1", "1/10", "nicht gedruckt"}) EXPECT_FALSE(HasText(dc, nie)) << nie;
        EXPECT_EQ(TextAt(dc, 6, 28.25, 1, 0, kTab1), f.konstanten ? "0,125" : "");
        // Captions and lines stay whatever the data.
        EXPECT_EQ(TextAt(dc, 3, 0, 1, 0, kTab2), "Korndichte");
        EXPECT_EQ(TextAt(dc, 6, 26.5, 1, 0, kTab3), "Masseanteile");
        for (int y = 1; y <= 14; ++y)
            EXPECT_EQ(LinesBetween(dc, 0, y, 30, y, 0, kTab3), std::vector<LOGPEN>{kStift0}) << y;
    }
}

TEST_F(Sedimentation, TheCellTableIsOnlyRead)
{
    const CPPDruckDaten& t = versuch.GetTabelle();
    std::vector<std::string> vorher;
    for (int r = 0; r < t.GetSize(); ++r)
        for (int c = 0; c < CPPStringArray::kZellen; ++c) vorher.push_back(t.GetText(r, c));
    Drucke(Lesungen(12));
    std::vector<std::string> nachher;
    for (int r = 0; r < t.GetSize(); ++r)
        for (int c = 0; c < CPPStringArray::kZellen; ++c) nachher.push_back(t.GetText(r, c));
    EXPECT_EQ(nachher, vorher);
    // Every page of the test carries the whole body.
    ZeichneSeite(versuch, 2);
    EXPECT_EQ(TextAt(dc, 6, kWerteMitte[9], 15, 0, kTab3), Lesung(12, 9));
    PruefeTitel(dc, kTitel);
}

} // namespace
