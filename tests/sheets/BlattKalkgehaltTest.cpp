// Lime content sheet: the table's captions, values and mean at their grid positions, its lines,
// tests with fewer partial tests, caption mark-up, and stored data that does not fit the table.
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

constexpr double kE[9] = {0, 8.4, 11.2, 14.0, 16.8, 19.6, 22.4, 25.2, 28.0};
constexpr double kOY = 17; // the table's top row on the page
constexpr const char* kTitel = "Bestimmung des Kalkgehaltes nach DIN 18129";

// Sub-value j of field k, "f<k>s<j>", and the field with `teile` of them.
std::string Teil(int k, int j) { return std::string("f").append(std::to_string(k)).append("s").append(std::to_string(j)); }
std::string Feld(int k, int teile)
{
    std::string f;
    for (int j = 0; j < teile; ++j) f.append(j > 0 ? "@" : "").append(Teil(k, j));
    return f;
}

// Sheet block 1: fields 0 to 11 with `teile` partial tests each, then the mean field.
std::string Block1(int teile, const std::string& mittel = "8,7")
{
    std::vector<std::string> felder;
    for (int k = 0; k < 12; ++k) felder.push_back(Feld(k, teile));
    felder.push_back(mittel);
    return Block(felder);
}

std::string Doc(const std::string& b1, const std::string& b2 = "")
{
    return R"(<protokoll version="0.0.2" ID="P-1" titel_ID="2" pruefart_ID="1016" pruefart_VER="1" )"
           R"(pruefunterartKuerzel="CA"><daten><daten_allgemein>{}{}</daten_allgemein><daten_speziell>{}{}{}{}{)" +
           b1 + "}{" + b2 + "}</daten_speziell><daten_messungen/></daten></protokoll>";
}

class Kalkgehalt : public TabellenBlattTest {
protected:
    void Drucke(const std::string& b1, int seite = 1)
    {
        ASSERT_TRUE(versuch.ParseXml(Doc(b1), false));
        ZeichneSeite(versuch, seite);
    }

    void PruefeZellen(const std::vector<Zelle>& zellen) const
    {
        for (const Zelle& z : zellen)
            EXPECT_EQ(GezeichnetIn(z), OhneMarkup(z.text)) << z.x1 << "-" << z.x2 << " row line " << z.y;
    }

    // A value cell: row r (1 to 12), partial test j (0 to 4).
    static Zelle Wert(int r, int j, const std::string& text)
    {
        return {0, kOY, kE[3 + j], kE[4 + j], r + 1.0, true, text};
    }

    CV_Kalkgehalt versuch;
};

// Every row's label (from the left), symbol and unit (centred), the heading of the five partial
// tests and the values of field k in row k + 1; the title above.
TEST_F(Kalkgehalt, CaptionsAndValuesAtTheirGridPositions)
{
    Drucke(Block1(5));
    PruefeTitel(dc, kTitel);

    struct Zeile {
        const char* label;
        const char* symbol;
        const char* einheit;
    };
    const Zeile zeilen[14] = {
        {"", "", ""},
        {"Trockenmasse", "m<t>d", "[ g ]"},
        {"Temperatur", "T", "[ °C ]"},
        {"abs. Luftdruck", "P <t>abs", "[ kPa ]"},
        {"Ablesung nach 30 s", "V '<t>G", "[ cm³ ]"},
        {"Ablesung nach Versuchsende", "V <t>G", "[ cm³ ]"},
        {"Volumen des Gases", "V <t>0", "[ cm³ ]"},
        {"Masse Karbonat", "m <t>Ca", "[ g ]"},
        {"Volumen CO<t>2<n> - Gas (nach 30 s)", "V '<t>0", "[ cm³ ]"},
        {"Masse Kalzit", "m '<t>Ca", "[ g ]"},
        {"Kalzitanteil", "V '<t>Ca", "[ --- ]"},
        {"Dolomitanteil", "V ''<t>Ca", "[ --- ]"},
        {"Kalkgehalt", "V <t>Ca", "[ % ]"},
        {"Kalkgehalt ( i.M.)", "V <t>Ca", "[ % ]"},
    };
    std::vector<Zelle> zellen;
    for (int r = 1; r < 14; ++r) {
        const double y = r + 1.0;
        zellen.push_back({0, kOY, kE[0], kE[1], y, false, zeilen[r].label});
        zellen.push_back({0, kOY, kE[1], kE[2], y, true, zeilen[r].symbol});
        zellen.push_back({0, kOY, kE[2], kE[3], y, true, zeilen[r].einheit});
    }
    for (int j = 0; j < 5; ++j) zellen.push_back(Wert(0, j, std::to_string(j + 1)));
    for (int r = 1; r <= 12; ++r)
        for (int j = 0; j < 5; ++j) zellen.push_back(Wert(r, j, Teil(r - 1, j)));
    PruefeZellen(zellen);

    // The heading row has nothing in its first three cells.
    EXPECT_EQ(TexteIn(0, kOY, kE[0], kE[3], 1), 0u);
}

// The mean: sub-value 0 of the last field, centred across the five test columns of the last row;
// the field's further sub-values and anything past it are not printed.
TEST_F(Kalkgehalt, MeanCentredAcrossTheFiveTestColumns)
{
    Drucke(Block1(5, "8,7@9,9@7,7") + "|f13s0@f13s1");
    EXPECT_EQ(GezeichnetIn({0, kOY, kE[3], kE[8], 14, true, "8,7"}), "8,7");
    for (const char* nie : {"9,9", "7,7", "f13s0", "f13s1"}) EXPECT_FALSE(HasText(dc, nie)) << nie;
    // Nothing else in the last row's test columns: the mean is one text.
    EXPECT_EQ(TexteIn(0, kOY, kE[3], kE[8], 14), 1u);
    EXPECT_EQ(versuch.GetTabelle().GetText(13, 3), "8,7");
    for (int c = 4; c < 8; ++c) EXPECT_EQ(versuch.GetTabelle().GetText(13, c), "") << c;
}

// Outline in pen 1, the thirteen row lines in pen 0, a column edge at every cell end; the mean's
// cell has none inside it.
TEST_F(Kalkgehalt, OutlineRowLinesAndColumnEdges)
{
    Drucke(Block1(5));
    const LOGPEN pen0{PS_SOLID, 1, RGB(100, 100, 100)};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    PruefeRechteck(dc, 0, 0, kE[8], 14, 0, kOY, pen1);
    for (int i = 1; i < 14; ++i) EXPECT_EQ(LinesBetween(dc, 0, i, kE[8], i, 0, kOY), std::vector<LOGPEN>{pen0}) << i;
    // Nothing below the table.
    EXPECT_TRUE(LinesBetween(dc, 0, 15, kE[8], 15, 0, kOY).empty());
    for (int r = 0; r < 14; ++r)
        for (int k = 1; k < 8; ++k) {
            const bool kante = r < 13 || k <= 3;
            EXPECT_EQ(LinesBetween(dc, kE[k], r, kE[k], r + 1, 0, kOY).size(), kante ? 1u : 0u)
                << "row " << r << " edge " << kE[k];
        }
}

// Fewer partial tests leave the other test columns of rows 1 to 12 empty (the heading keeps its
// numbers); more than five sub-values print the first five and no more.
TEST_F(Kalkgehalt, NumberOfPartialTests)
{
    const struct {
        int teile;
        int gedruckt;
    } faelle[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {7, 5}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "partial tests " << f.teile);
        CV_Kalkgehalt v;
        ASSERT_TRUE(v.ParseXml(Doc(Block1(f.teile)), false));
        ZeichneSeite(v, 1);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(GezeichnetIn(Wert(0, j, std::to_string(j + 1))), std::to_string(j + 1));
        for (int r = 1; r <= 12; ++r) {
            for (int j = 0; j < 5; ++j) {
                const std::string wert = j < f.gedruckt ? Teil(r - 1, j) : "";
                EXPECT_EQ(v.GetTabelle().GetText(r, 3 + j), wert) << r << "/" << j;
                EXPECT_EQ(TexteIn(0, kOY, kE[3 + j], kE[4 + j], r + 1.0), wert.empty() ? 0u : 1u) << r << "/" << j;
            }
            // The label, symbol and unit cells keep their captions.
            EXPECT_NE(v.GetTabelle().GetText(r, 0), "");
        }
        // A sixth sub-value reaches no cell beyond the table.
        EXPECT_FALSE(HasText(dc, "f0s5"));
        EXPECT_EQ(v.GetTabelle().GetText(1, 8), "");
        EXPECT_EQ(TexteIn(0, kOY, kE[8], 40, 2), 0u);
    }
}

// The label of row 8 and the symbols print with caption mark-up: CO with a subscript 2, Ca
// subscripted after its letter.
TEST_F(Kalkgehalt, CaptionMarkUp)
{
    Drucke(Block1(2));
    // A test object's page keeps no toolkit; the comparison draws with the same sheet fonts.
    blatt = std::make_unique<CProtokollBlatt>();
    blatt->Init(nullptr);
    EXPECT_TRUE(MarkupAn(Platz::FormelLinksUnten, 0, 9, 0, kOY, "Volumen CO<t>2<n> - Gas (nach 30 s)"));
    // The "2" after "CO" stands lower on the page (y grows upwards) than the letters.
    const auto texte = dc.TextOuts();
    bool gefunden = false;
    for (std::size_t i = 0; i + 1 < texte.size() && !gefunden; ++i) {
        if (!texte[i].text.ends_with("CO") || texte[i + 1].text != "2") continue;
        gefunden = true;
        EXPECT_LT(texte[i + 1].points[0].y, texte[i].points[0].y);
    }
    EXPECT_TRUE(gefunden);
    EXPECT_EQ(GezeichnetIn({0, kOY, kE[1], kE[2], 8, true, "m <t>Ca"}), "m Ca");
    EXPECT_EQ(GezeichnetIn({0, kOY, kE[1], kE[2], 12, true, "V ''<t>Ca"}), "V ''Ca");
}

// An empty or missing sheet block prints the captions and an empty table; values that are longer
// than their cell print as stored without moving the cells beside them.
TEST_F(Kalkgehalt, EmptyBlockAndLongValues)
{
    for (const std::string& b1 : {std::string(), std::string("||||")}) {
        CV_Kalkgehalt v;
        ASSERT_TRUE(v.ParseXml(Doc(b1), false));
        ZeichneSeite(v, 1);
        EXPECT_EQ(GezeichnetIn({0, kOY, kE[0], kE[1], 2, false, "Trockenmasse"}), "Trockenmasse");
        for (int r = 1; r <= 13; ++r) EXPECT_EQ(TexteIn(0, kOY, kE[3], kE[8], r + 1.0), 0u) << r;
    }

    const std::string lang = "1234567890,123456";
    Drucke(Block1(3).replace(0, 4, lang));
    EXPECT_EQ(GezeichnetIn(Wert(1, 0, lang)), lang);
    EXPECT_EQ(GezeichnetIn(Wert(1, 1, "f0s1")), "f0s1");
    EXPECT_EQ(GezeichnetIn(Wert(1, 2, "f0s2")), "f0s2");
}

// Every page of the test carries the whole body again, and a second drawing writes the same values
// into the same table: the drawings are identical.
TEST_F(Kalkgehalt, EveryPageAndEveryDrawingTheSame)
{
    Drucke(Block1(3));
    const auto erste = Aufrufe(dc.Calls(), 0);
    ZeichneSeite(versuch, 1);
    EXPECT_EQ(Aufrufe(dc.Calls(), 0), erste);
    ZeichneSeite(versuch, 2);
    EXPECT_EQ(GezeichnetIn(Wert(12, 2, "f11s2")), "f11s2");
    EXPECT_EQ(GezeichnetIn({0, kOY, kE[3], kE[8], 14, true, "8,7"}), "8,7");
    PruefeTitel(dc, kTitel);
}

} // namespace
