#include "sheets/ProtokollBlatt.h"

#include "drawing/Dib.h"
#include "drawing/DruckDaten.h"
#include "foundation/Pruefarten.h"
#include "sheets/versuche/Versuchsarten.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace blatttest;
using Kind = RecordingDc::Kind;

// A test protocol page: project header, footer and the header block "|" + item 1 with '@'.
class Blatt : public ::testing::Test {
protected:
    Blatt() { blatt.Init(nullptr); }

    static std::string Kopfblock(const std::vector<std::string>& werte)
    {
        std::string block = "|";
        for (std::size_t k = 0; k < werte.size(); ++k) block += (k ? "@" : "") + werte[k];
        return block;
    }

    void Rahmen(int code, const DATENBLOECKE& bloecke)
    {
        blatt.DrawSeitenrahmen(&dc, rect, code, bloecke, kopf, fuss);
    }

    RecordingDc dc;
    CProtokollBlatt blatt;
    CRect rect{0, 0, 21000, -29700};
    KOPFTEXT kopf{"Ortsumgehung Nord", "Probe nachgereicht", "Landkreis Musterhausen", "AB"};
    std::string fuss = "Erdbaulabor Salde|Am Prüfstand 3|Tel. 0421 555|Fax 0421 556|0";
};

TEST_F(Blatt, InitCreatesTheSheetFontsAndPensAndLeavesTheLastOfEachEmpty)
{
    struct F {
        const char* face;
        int height, escapement, orientation, weight;
    };
    const F fonts[17] = {
        {"Tahoma", 300, 0, 0, 400},        {"Tahoma", 300, 0, 0, 700},         {"Tahoma", 335, 0, 0, 400},
        {"Tahoma", 335, 0, 0, 700},        {"Tahoma", 525, 0, 0, 400},         {"Tahoma", 525, 0, 0, 700},
        {"Tahoma", 300, 2700, 0, 400},     {"Tahoma", 300, 2701, 2701, 700},   {"Symbol", 335, 1, 1, 400},
        {"Symbol", 335, 1, 1, 700},        {"Arial", 335, 1, 1, 400},          {"Courier New", 335, 1, 1, 400},
        {"Courier New", 335, 1, 1, 600},   {"Courier New", 350, 1, 1, 400},    {"Courier New", 330, 2701, 2701, 600},
        {"Arial", 335, 1, 1, 400},         {"Times New Roman", 310, 2701, 2701, 400},
    };
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        const LOGFONT& lf = blatt.Font(i).GetLogFont();
        ASSERT_TRUE(blatt.Font(i).IsCreated());
        EXPECT_EQ(lf.faceName, fonts[i].face);
        EXPECT_EQ(lf.height, fonts[i].height);
        EXPECT_EQ(lf.escapement, fonts[i].escapement);
        EXPECT_EQ(lf.orientation, fonts[i].orientation);
        EXPECT_EQ(lf.weight, fonts[i].weight);
        EXPECT_FALSE(lf.italic || lf.underline || lf.strikeOut);
    }
    EXPECT_FALSE(blatt.Font(17).IsCreated());

    const LOGPEN pens[5] = {{PS_SOLID, 1, RGB(100, 100, 100)}, {PS_SOLID, 20, 0}, {PS_SOLID, 40, 0},
                            {PS_DOT, 20, RGB(220, 220, 220)}, {PS_DOT, 1, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(blatt.Pen(i).IsCreated());
        EXPECT_EQ(blatt.Pen(i).GetLogPen(), pens[i]);
    }
    EXPECT_FALSE(blatt.Pen(5).IsCreated());
    EXPECT_EQ(blatt.texte.GetText("KOPFBLOCK0", 0), "Baumaßnahme"); // the sheet texts are filled
}

TEST_F(Blatt, FrameDrawsTheProjectLinesFromTheHeaderFieldsEvenWithABarInTheName)
{
    kopf.bezeichnung = "Ortsumgehung Nord | 2. Bauabschnitt";
    Rahmen(10011, {Kopfblock({}), "", ""});

    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(TextAt(dc, 3, 0, 4.4), "Baumaßnahme");
    EXPECT_EQ(TextAt(dc, 3, 5, 4.4), "Ortsumgehung Nord | 2. Bauabschnitt");
    EXPECT_EQ(TextAt(dc, 3, 0, 5.45), "Auftraggeber");
    EXPECT_EQ(TextAt(dc, 3, 5, 5.45), "Landkreis Musterhausen");
    EXPECT_EQ(TextAt(dc, 3, 3.5, 65.2), "Probe nachgereicht");
    EXPECT_TRUE(SameFont(dc.FindText("Baumaßnahme")->logFont, "Tahoma", 335, 700));
    EXPECT_TRUE(SameFont(dc.FindText("Auftraggeber")->logFont, "Tahoma", 300, 400));
    EXPECT_EQ(blatt.protNrPraefix, "AB");

    // Page rectangle and title lines in pen 2, the remark line in pen 1.
    const LOGPEN pen2{PS_SOLID, 40, 0};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    EXPECT_EQ(LinesBetween(dc, -0.16, -1.6, -0.16, 68.0), std::vector<LOGPEN>{pen2});
    EXPECT_EQ(LinesBetween(dc, 30.26, 68.0, 30.26, -1.6), std::vector<LOGPEN>{pen2});
    for (double y : {3.0, 5.7, 65.4}) EXPECT_EQ(LinesBetween(dc, -0.16, y, 30.26, y), std::vector<LOGPEN>{pen2}) << y;
    EXPECT_EQ(LinesBetween(dc, 22.5, 65.4, 22.5, 68.0), std::vector<LOGPEN>{pen2});
    EXPECT_EQ(LinesBetween(dc, -0.16, 64.0, 30.26, 64.0), std::vector<LOGPEN>{pen1});
    const auto* bemerkung = dc.FindText("Bemerkung:");
    ASSERT_NE(bemerkung, nullptr);
    EXPECT_EQ(TextAt(dc, 3, 0, 65.2), "Bemerkung:");
    EXPECT_TRUE(SameFont(bemerkung->logFont, "Tahoma", 300, 700));
}

TEST_F(Blatt, ProductLineRunsUpTheLeftMarginInTheRotatedFont)
{
    Rahmen(10011, {Kopfblock({}), "", ""});
    const auto texte = TextsAt(dc, 3, -0.45, 68.1);
    ASSERT_EQ(texte.size(), 1u);
    const std::string& zeile = texte[0].text;
    EXPECT_EQ(zeile.rfind("Projektdatenbank KUVLAB / KUVLAB.n  ", 0), 0u) << zeile;
    EXPECT_NE(zeile.find("Omrik Salde GmbH, www."), std::string::npos) << zeile;
    EXPECT_EQ(zeile.substr(zeile.size() - 14), " Version 4.1.5");
    EXPECT_EQ(texte[0].logFont.escapement, 2700);
    EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, 400));
}

TEST_F(Blatt, FooterIsInArialOnlyWhenItsFifthFieldIsZero)
{
    const struct {
        const char* fuss;
        const char* face;
    } cases[] = {
        {"a|b|c|d|0", "Arial"},
        {"a|b|c|d|1", "Courier New"},
        {"a|b|c|d|", "Courier New"},
        {"a|b|c|d", "Courier New"},
        {"a|b|c|d|00", "Courier New"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuss);
        dc.Clear();
        fuss = c.fuss;
        Rahmen(10011, {Kopfblock({}), "", ""});
        const struct {
            double x, y;
            const char* text;
        } felder[] = {{-0.16, 65.7, "a"}, {-0.16, 66.6, "b"}, {22.5, 65.7, "c"}, {22.5, 66.6, "d"}};
        for (const auto& f : felder) {
            const auto found = TextsAt(dc, 1, f.x, f.y);
            ASSERT_EQ(found.size(), 1u) << f.text;
            EXPECT_EQ(found[0].text, f.text);
            EXPECT_TRUE(SameFont(found[0].logFont, c.face, 335, 400)) << found[0].logFont.faceName;
        }
    }
}

TEST_F(Blatt, LogoFillsTheBandHalfAMillimetreInsideWhenOneIsInstalled)
{
    CDib logo;
    ASSERT_GT(logo.ReadFromHandle(KleinesBmp()), 0u);

    Rahmen(10011, {Kopfblock({}), "", ""});
    EXPECT_TRUE(dc.CallsOf(Kind::StretchDIBits).empty()); // none installed: no logo

    SetFirmenlogo(&logo);
    dc.Clear();
    Rahmen(10011, {Kopfblock({}), "", ""});
    SetFirmenlogo(nullptr);

    const auto bilder = dc.CallsOf(Kind::StretchDIBits);
    ASSERT_EQ(bilder.size(), 1u);
    const CPoint a = Device(-0.16, -1.6);
    const CPoint b = Device(30.26, 3.0);
    EXPECT_EQ(bilder[0].rect, (CRect{a.x + 50, a.y - 50, b.x - 50, b.y + 50}));
    EXPECT_EQ(bilder[0].source, (CRect{0, 0, 2, 1}));
}

// Header block: where each of the sixteen fields stands (origin row 7).
TEST_F(Blatt, HeaderBlockPlacesEveryFieldWithItsLabel)
{
    DruckOptionen optionen(true);
    std::vector<std::string> werte;
    for (int k = 0; k < 16; ++k) werte.push_back(fmt::format("W{}", k));
    Rahmen(10011, {Kopfblock(werte), "", ""});

    struct Feld {
        int k;
        double labelX, wertX, y;
        int labelCode, doppelpunktCode, wertCode;
        const char* label; // empty: neither label nor colon
        const char* wert;
    };
    const Feld felder[] = {
        {0, 0, 5, 0, 3, 6, 3, "Bereich / Bauabschnitt", "W0"},
        {1, 0, 5, 1, 3, 6, 3, "Station / Profil", "W1"},
        {2, 0, 5, 2, 3, 6, 3, "Schicht / Höhe", "W2"},
        {3, 0, 5, 3, 3, 6, 3, "Lage zur Achse", "W3"},
        {4, 0, 5, 3.6, 1, 4, 1, "Bodenart", "W4"},
        {5, 0, 5, 4.6, 1, 4, 1, "Bodenherkunft", "W5"},
        {6, 0, 5, 5.6, 1, 4, 1, "Bodenzustand", "W6"},
        {7, 0, 5, 6.6, 1, 4, 1, "", "W7"},
        {8, 23, 26, 0, 3, 6, 3, "Protokoll Nr.", "AB-W8"},
        {9, 23, 26, 1, 3, 6, 3, "Datum", "W9"},
        {10, 23, 26, 2, 3, 6, 3, "von", "W10"},
        {11, 23, 26, 3, 3, 6, 3, "bis", "W11"},
        {12, 23, 26, 3.6, 1, 4, 1, "Prüfer", "W12"},
        {13, 23, 26, 4.6, 1, 4, 1, "Bearbeiter", "W13"},
        {14, 23, 26, 5.6, 1, 4, 1, "", "W14"},
        {15, 23, 26, 6.6, 1, 4, 1, "", "W15"},
    };
    for (const Feld& f : felder) {
        SCOPED_TRACE(f.k);
        EXPECT_EQ(TextAt(dc, f.wertCode, f.wertX, f.y, 0, 7), f.wert);
        if (*f.label) {
            EXPECT_EQ(TextAt(dc, f.labelCode, f.labelX, f.y, 0, 7), f.label);
            EXPECT_EQ(TextAt(dc, f.doppelpunktCode, f.wertX, f.y, 0, 7), ":");
        } else {
            // An empty label hides label and colon; the value still stands.
            EXPECT_EQ(TextAt(dc, f.labelCode, f.labelX, f.y, 0, 7), std::nullopt);
            EXPECT_EQ(TextAt(dc, f.doppelpunktCode, f.wertX, f.y, 0, 7), std::nullopt);
        }
        EXPECT_TRUE(SameFont(TextsAt(dc, f.wertCode, f.wertX, f.y, 0, 7).at(0).logFont, "Tahoma", 300, 400));
    }

    // Rules of the block, the title band, and what stays selected for the sheet body.
    const LOGPEN pen1{PS_SOLID, 20, 0};
    const LOGPEN pen2{PS_SOLID, 40, 0};
    EXPECT_EQ(LinesBetween(dc, 22.5, 5.7, 22.5, 15.0), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 22.5, 10.2, 30.26, 10.2), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, -0.16, 15.0, 30.26, 15.0), std::vector<LOGPEN>{pen2});
    EXPECT_EQ(LinesBetween(dc, -0.16, 16.7, 30.26, 16.7), std::vector<LOGPEN>{pen2});
    EXPECT_TRUE(SameFont(dc.GetCurrentFont().GetLogFont(), "Tahoma", 335, 700));
    EXPECT_EQ(dc.GetCurrentPen().GetLogPen(), pen2);
}

TEST_F(Blatt, HeaderBlockPrintsTheProtocolNumberOnlyWhenTheOptionIsSet)
{
    const struct {
        bool drucken;
        const char* praefix;
        std::optional<std::string> wert;
    } cases[] = {
        {false, "AB", std::nullopt},
        {true, "AB", "AB-17"},
        {true, "", "-17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.praefix);
        SCOPED_TRACE(c.drucken);
        DruckOptionen optionen(c.drucken);
        dc.Clear();
        kopf.protNrPraefix = c.praefix;
        Rahmen(10011, {Kopfblock({"", "", "", "", "", "", "", "", "17"}), "", ""});
        EXPECT_EQ(TextAt(dc, 3, 26, 0, 0, 7), c.wert);
        EXPECT_EQ(HasText(dc, "Protokoll Nr."), c.drucken);
        EXPECT_EQ(TextAt(dc, 6, 26, 0, 0, 7), c.drucken ? std::optional<std::string>(":") : std::nullopt);
    }
}

TEST_F(Blatt, HeaderBlockDateAndTimes)
{
    DruckOptionen optionen(false);
    const struct {
        const char* datum;
        const char* von;
        const char* bis;
        const char* gedruckt;
    } cases[] = {
        {"20250918", "08:00", "09:30", "18.09.2025"},
        {"18.9.25", "", "09:30", "18.9.25"}, // not eight characters: as stored
        {"", "08:00", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datum);
        dc.Clear();
        Rahmen(10011, {Kopfblock({"", "", "", "", "", "", "", "", "", c.datum, c.von, c.bis}), "", ""});
        EXPECT_EQ(TextAt(dc, 3, 26, 1, 0, 7), c.gedruckt);
        EXPECT_EQ(TextAt(dc, 3, 23, 1, 0, 7), "Datum"); // the date's label stands even without a date
        // "von" and "bis" appear only beside a value; the value place is drawn either way.
        EXPECT_EQ(TextAt(dc, 3, 26, 2, 0, 7), c.von);
        EXPECT_EQ(TextAt(dc, 3, 26, 3, 0, 7), c.bis);
        EXPECT_EQ(HasText(dc, "von"), *c.von != '\0');
        EXPECT_EQ(HasText(dc, "bis"), *c.bis != '\0');
        EXPECT_EQ(TextsAt(dc, 6, 26, 2, 0, 7).size(), *c.von ? 1u : 0u);
        EXPECT_EQ(TextsAt(dc, 6, 26, 3, 0, 7).size(), *c.bis ? 1u : 0u);
    }
}

TEST_F(Blatt, MemoPagesHaveNeitherRemarkLineNorHeaderBlock)
{
    for (int code = 10200; code <= 10210; ++code) {
        SCOPED_TRACE(code);
        dc.Clear();
        Rahmen(code, {Kopfblock({"Bereich 1", "km 1+200"}), "", ""});
        const bool notiz = code >= 10201 && code <= 10209;
        EXPECT_EQ(HasText(dc, "Bemerkung:"), !notiz);
        EXPECT_EQ(HasText(dc, "Probe nachgereicht"), !notiz);
        EXPECT_EQ(LinesBetween(dc, -0.16, 64.0, 30.26, 64.0).size(), notiz ? 0u : 1u);
        EXPECT_EQ(HasText(dc, "Station / Profil"), !notiz);
        EXPECT_EQ(HasText(dc, "km 1+200"), !notiz);
        EXPECT_EQ(LinesBetween(dc, -0.16, 15.0, 30.26, 15.0).size(), notiz ? 0u : 1u);
        // Every page keeps the page rectangle, the title lines, the footer and the product line.
        EXPECT_EQ(LinesBetween(dc, -0.16, -1.6, -0.16, 68.0).size(), 1u);
        EXPECT_EQ(LinesBetween(dc, -0.16, 5.7, 30.26, 5.7).size(), 1u);
        EXPECT_EQ(TextAt(dc, 3, 5, 4.4), "Ortsumgehung Nord");
        EXPECT_EQ(TextAt(dc, 1, 22.5, 66.6), "Fax 0421 556");
        EXPECT_EQ(TextsAt(dc, 3, -0.45, 68.1).size(), 1u);
    }
}

// ---- Dispatcher ----

TEST(BlattDispatcher, EveryCodeReachesItsLayout)
{
    using B = CProtokollBlatt;
    // The layout on page 1 of each test type named here; the memo has its body on each page.
    struct Erwartet {
        BlattLayout layout;
        bool jedeSeite = false;
    };
    const std::map<int, Erwartet> jeArt = {
        {Pruefart::Kornverteilung, {StandardLayout<&B::DrawKornverteilungBlatt>}},
        {Pruefart::Proctor, {StandardLayout<&B::DrawProctorBlatt>}},
        {Pruefart::Verdichtung, {StandardLayout<&B::DrawVerdichtungBlatt>}},
        {Pruefart::Lastplatte, {StandardLayout<&B::DrawLastplatteBlatt>}},
        {Pruefart::Lastplatte15kg, {StandardLayout<&B::DrawLastplatteBlatt>}},
        {Pruefart::Rammsondierung, {StandardLayout<&B::DrawRammsondierungBlatt>}},
        {Pruefart::Plattendruck, {StandardLayout<&B::DrawPlattendruckBlatt>}},
        {Pruefart::Zustandsgrenzen, {StandardLayout<&B::DrawZustandsgrenzenBlatt>}},
        {Pruefart::Troxler, {StandardLayout<&B::DrawTroxlerBlatt>}},
        {Pruefart::Korndichte, {StandardLayout<&B::DrawKorndichteBlatt>}},
        {Pruefart::Bindemittel, {StandardLayout<&B::DrawBindemittelBlatt>}},
        {Pruefart::Bodenaustausch, {StandardLayout<&B::DrawBodenaustauschBlatt>}},
        {Pruefart::Wassergehalt, {StandardLayout<&B::DrawWassergehaltBlatt>}},
        {Pruefart::Vergleich, {VergleichLayout}},
        {Pruefart::Notiz, {NotizLayout, true}},
        // The five that draw their own body have no layout.
        {Pruefart::Glueverlust, {nullptr}},
        {Pruefart::Sedimentation, {nullptr}},
        {Pruefart::Terzaghi, {nullptr}},
        {Pruefart::Kalkgehalt, {nullptr}},
        {Pruefart::Wasserdlkb, {nullptr}},
    };
    std::map<int, BlattLayout> erwartet = {
        // The older numbering.
        {2, StandardLayout<&B::DrawProctorBlatt>},
        {3, StandardLayout<&B::DrawAltBlatt3>},
        {4, StandardLayout<&B::DrawAltBlatt4>},
        {6, StandardLayout<&B::DrawKornverteilungBlatt>},
        {9, StandardLayout<&B::DrawRammsondierungBlatt>},
        {12, StandardLayout<&B::DrawLastplatteBlatt>},
        {15, StandardLayout<&B::DrawPlattendruckBlatt>},
        {20, StandardLayout<&B::DrawVerdichtungBlatt>},
        {22, StandardLayout<&B::DrawZustandsgrenzenBlatt>},
        {23, StandardLayout<&B::DrawTroxlerBlatt>},
        {24, StandardLayout<&B::DrawKornverteilungAltBlatt>},
        {25, StandardLayout<&B::DrawProctorAltBlatt>},
        {27, StandardLayout<&B::DrawKorndichteBlatt>},
        {28, StandardLayout<&B::DrawBindemittelBlatt>},
        {29, StandardLayout<&B::DrawBodenaustauschBlatt>},
        {30, StandardLayout<&B::DrawWassergehaltBlatt>},
    };
    for (const auto& [nr, _] : jeArt) EXPECT_NE(FindVersuchsart(nr), nullptr) << nr;
    // Each test type's codes: its layout on page 1, on pages 2 to 9 only with a body on each page,
    // never from page 10. A type not named above is held to its own row of the table.
    for (const VERSUCHSART& art : Versuchsarten()) {
        const auto it = jeArt.find(art.nr);
        const Erwartet soll = it != jeArt.end() ? it->second : Erwartet{art.layout, art.blattJeSeite};
        const int basis = FindPruefart(art.nr)->blattcodeBasis;
        erwartet[basis + 1] = soll.layout;
        for (int seite = 2; seite <= 9; ++seite)
            if (soll.jedeSeite) erwartet[basis + seite] = soll.layout;
    }

    // Every other code, among them later pages, the five own-body types and memo page 10, has
    // no layout.
    std::vector<int> codes = {-1, 31, 99, 9999, 10300, 20001};
    for (int c = 0; c <= 30; ++c) codes.push_back(c);
    for (int c = Pruefarten().front().blattcodeBasis; c <= Pruefarten().back().blattcodeBasis + 15; ++c)
        codes.push_back(c);
    for (int code : codes) {
        const auto it = erwartet.find(code);
        const BlattLayout soll = it == erwartet.end() ? nullptr : it->second;
        EXPECT_EQ(CProtokollBlatt::GetBlattLayout(code), soll) << code;
    }
}

class BlattZeichnen : public Blatt {
protected:
    // Texts and lines of a whole page, and of its frame alone.
    std::pair<std::vector<std::string>, std::size_t> Seite(int code, const DATENBLOECKE& bloecke)
    {
        RecordingDc seite;
        CProtokollBlatt b;
        b.Init(nullptr);
        b.DrawBlatt(&seite, rect, code, bloecke, kopf, fuss, "Titel des Blatts");
        return {seite.Texts(), seite.Lines().size()};
    }
    std::pair<std::vector<std::string>, std::size_t> NurRahmen(int code, const DATENBLOECKE& bloecke)
    {
        RecordingDc seite;
        CProtokollBlatt b;
        b.Init(nullptr);
        b.DrawSeitenrahmen(&seite, rect, code, bloecke, kopf, fuss);
        return {seite.Texts(), seite.Lines().size()};
    }
    static bool Enthaelt(const std::vector<std::string>& texte, const std::string& text)
    {
        return std::find(texte.begin(), texte.end(), text) != texte.end();
    }

    DATENBLOECKE bloecke{Kopfblock({"Bereich 1", "km 1+200"}), "1@2|10,5@11,2", ""};
};

TEST_F(BlattZeichnen, LayoutsThatAreDrawnShowTheirOwnTexts)
{
    // A text that only one layout draws, and a second one that shows the page or the title.
    const char* kennzeichen[] = {"Teilversuch Nummer", "Taramasse", "Betreff"};
    const struct {
        int code;
        int layout; // index into kennzeichen
        const char* auch;
    } cases[] = {
        {10081, 0, "Titel des Blatts"}, {27, 0, "Titel des Blatts"}, {10111, 1, "Titel des Blatts"},
        {30, 1, "Titel des Blatts"},    {10201, 2, "Seite 1 von "},  {10205, 2, "Seite 5 von "},
        {10209, 2, "Seite 9 von "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto seite = Seite(c.code, bloecke);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Enthaelt(seite.first, kennzeichen[i]), i == c.layout) << kennzeichen[i];
        EXPECT_TRUE(Enthaelt(seite.first, c.auch));
    }
}

TEST_F(BlattZeichnen, FurtherPagesAndUnassignedCodesPrintFrameAndHeaderBlockOnly)
{
    // Page 2 of a Proctor, grain density and water content test; unassigned and older codes.
    for (int code : {10012, 10082, 10112, 10131, 10210, 0, 1, 5, 26, 31}) {
        SCOPED_TRACE(code);
        const auto seite = Seite(code, bloecke);
        EXPECT_EQ(seite, NurRahmen(code, bloecke));
        EXPECT_TRUE(Enthaelt(seite.first, "Station / Profil"));
        EXPECT_TRUE(Enthaelt(seite.first, "km 1+200"));
        EXPECT_FALSE(Enthaelt(seite.first, "Titel des Blatts"));
    }
}

TEST_F(BlattZeichnen, TooFewDataBlocksDrawTheFrameButNoSheetBody)
{
    // Header block and block 1 only: the frame and header block, no body, nothing raised.
    const DATENBLOECKE zwei{bloecke[0], bloecke[1]};
    for (int code : {10081, 10111, 10201}) {
        SCOPED_TRACE(code);
        const auto seite = Seite(code, zwei);
        EXPECT_EQ(seite, NurRahmen(code, zwei));
        EXPECT_FALSE(Enthaelt(seite.first, "Titel des Blatts"));
    }
    EXPECT_TRUE(Enthaelt(Seite(10111, zwei).first, "km 1+200"));

    // No blocks at all: the frame without the header block.
    const auto leer = Seite(10111, {});
    EXPECT_TRUE(Enthaelt(leer.first, "Ortsumgehung Nord"));
    EXPECT_TRUE(Enthaelt(leer.first, "Bemerkung:"));
    EXPECT_FALSE(Enthaelt(leer.first, "Station / Profil"));
    EXPECT_FALSE(Enthaelt(leer.first, "Taramasse"));
}

// ---- Building blocks of the sheet bodies ----

TEST(Zeilenumbruch, LinesOfAMultiLineField)
{
    const struct {
        const char* text;
        int anzahl;
        std::vector<std::string> zeilen; // lines 0, 1, 2
    } cases[] = {
        {"", 1, {"", "", ""}},
        {"eine Zeile", 1, {"eine Zeile", "", ""}},
        {"eins#CRLF#zwei", 2, {"eins", "zwei", ""}},
        {"#CRLF#zwei#CRLF#", 3, {"", "zwei", ""}},
        {"a#CRLF#CRLF#b", 2, {"a", "CRLF#b", ""}}, // markers do not overlap
        {"a#crlf#b", 1, {"a#crlf#b", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountZeilen(c.text), c.anzahl);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(GetZeile(c.text, k), c.zeilen[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(GetZeile("a#CRLF#b", -1), "");
}

// The toolkit drawing at grid origin (0, 20), with the caption fonts of the sheets.
class Bausteine : public ::testing::Test {
protected:
    Bausteine()
    {
        blatt.Init(nullptr);
        blatt.raster.Init(2500, -1620, 16800, 26000, 30, 67);
        blatt.raster.SetDC(&dc);
        blatt.raster.SetFonts(&blatt.fonts[Schrift::Tahoma300], &blatt.fonts[Schrift::Symbol335], 50);
        blatt.raster.SetOrigin(0, kOy);
        dc.SelectObject(blatt.Font(Schrift::Tahoma300));
    }

    static constexpr double kOy = 20;
    RecordingDc dc;
    CProtokollBlatt blatt;
};

TEST_F(Bausteine, FieldsAndMeasuredValues)
{
    blatt.DrawFeld(0, 5, 1, "Betreff", "Entwässerung");
    blatt.DrawFeld(23, 26, 3.6, "Prüfer", "Weiß", true, false);
    blatt.DrawFeld(0, 5, 2, "ohne", "nur der Wert", false);
    blatt.DrawMesswert(21, 26, 28, 4, "geplante Einbaustärke", "35", "cm");
    PruefeTexte(dc, 0, kOy,
                {
                    {3, 0, 1, "Betreff"}, {6, 5, 1, ":"}, {3, 5, 1, "Entwässerung"},
                    // Hanging from the row: top-aligned codes.
                    {1, 23, 3.6, "Prüfer"}, {4, 26, 3.6, ":"}, {1, 26, 3.6, "Weiß"},
                    // Without the label neither label nor colon.
                    {3, 0, 2, std::nullopt}, {6, 5, 2, std::nullopt}, {3, 5, 2, "nur der Wert"},
                    // The value ends where its unit starts.
                    {3, 21, 4, "geplante Einbaustärke"}, {6, 26, 4, ":"}, {9, 28, 4, "35"}, {3, 28, 4, "cm"},
                });
    EXPECT_FALSE(HasText(dc, "ohne"));
}

TEST_F(Bausteine, QuantityRowsLeaveOutAnEmptySymbolOrUnit)
{
    const GROESSENSPALTEN spalten{.labelX = 0, .symbolX = 6, .einheitX = 10, .einheitCode = Platz::RechtsUnten};
    blatt.DrawGroesse(spalten, 1, "Höhe der Probe", "h", "[mm]");
    blatt.DrawGroesse(spalten, 2, "Teilversuch", "", "");
    PruefeTexte(dc, 0, kOy, {{3, 0, 1, "Höhe der Probe"}, {9, 10, 1, "[mm]"}, {3, 0, 2, "Teilversuch"}, {9, 10, 2, std::nullopt}});
    // The symbol is caption mark-up from 1 mm right of its x.
    const CPoint h = Device(6, 1, 0, kOy);
    ASSERT_NE(dc.FindText("h"), nullptr);
    EXPECT_EQ(dc.FindText("h")->points[0], (CPoint{h.x + 100, h.y + 50}));
    EXPECT_EQ(dc.TextOuts().size(), 4u); // nothing drawn for the empty symbol and unit
}

TEST_F(Bausteine, ValueColumnsCentredOrAlignedOnTheirDecimalSeparator)
{
    const double kanten[] = {10, 12, 14.5, 17};
    const char* werte[] = {"1,5", "12.25", "7"};
    blatt.DrawSpaltenMitte(kanten, 1, Platz::MitteUnten, [&](int j) { return werte[j]; });
    blatt.DrawSpaltenRechts(kanten, 1, 2, Platz::DezimalUnten, [&](int j) { return werte[j]; });
    const CDruckDaten daten("a|b|x@y@z");
    blatt.DrawSpaltenRechts(kanten, 0, 3, Platz::RechtsUnten, Unterwerte(daten, 2));
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(TextAt(dc, 6, (kanten[j] + kanten[j + 1]) * 0.5, 1, 0, kOy), werte[j]);
        EXPECT_TRUE(DezimalAn(dc, 12, kanten[j + 1] - 1, 2, 0, kOy, werte[j]));
        EXPECT_EQ(TextAt(dc, 9, kanten[j + 1], 3, 0, kOy), std::string(1, "xyz"[j]));
    }
    EXPECT_EQ(dc.TextOuts().size(), 9u); // one text per column, no column past the last edge
}

// A line of a ruled box in grid units, with its pen.
struct KastenLinie {
    double x1, y1, x2, y2;
    LOGPEN pen;
};
const LOGPEN kDuenn{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kStark{PS_SOLID, 20, 0};

// The lines drawn, in order and in their pens, are exactly these (grid origin at row oy).
void ErwarteLinien(const RecordingDc& dc, std::span<const KastenLinie> linien, double oy)
{
    const auto segmente = dc.Lines();
    ASSERT_EQ(segmente.size(), linien.size());
    for (std::size_t i = 0; i < segmente.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segmente[i].from, Device(linien[i].x1, linien[i].y1, 0, oy));
        EXPECT_EQ(segmente[i].to, Device(linien[i].x2, linien[i].y2, 0, oy));
        EXPECT_EQ(segmente[i].pen, linien[i].pen);
    }
}

TEST_F(Bausteine, RuledBoxDrawsItsFrameBeforeTheThinLines)
{
    const double innen[] = {9, 10.5, 12.5};
    blatt.DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 5, .starkeKanten = {12.5}, .zeilen = {1, 4},
                            .kanten = {{std::span<const double>(innen, 2), 2, 5}, {std::span<const double>(innen + 2, 1), 0, 5}}});
    // In drawing order: outline (four sides) and strong edge, then rows and column edges.
    const KastenLinie linien[] = {
        {0, 0, 0, 5, kStark},   {0, 5, 30, 5, kStark},    {30, 5, 30, 0, kStark},   {30, 0, 0, 0, kStark},
        {12.5, 0, 12.5, 5, kStark}, {0, 1, 30, 1, kDuenn}, {0, 4, 30, 4, kDuenn},    {9, 2, 9, 5, kDuenn},
        {10.5, 2, 10.5, 5, kDuenn}, {12.5, 0, 12.5, 5, kDuenn},
    };
    ErwarteLinien(dc, linien, kOy);
    EXPECT_EQ(dc.GetCurrentPen().GetLogPen(), kDuenn);

    // Other pens on request.
    dc.Clear();
    blatt.DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 2, .y2 = 2, .zeilen = {1},
                            .rahmenStift = Stift::Schwarz40, .linienStift = Stift::SchwarzPunktiert1});
    EXPECT_EQ(LinesBetween(dc, 0, 0, 0, 2, 0, kOy), std::vector<LOGPEN>{(LOGPEN{PS_SOLID, 40, 0})});
    EXPECT_EQ(LinesBetween(dc, 0, 1, 2, 1, 0, kOy), std::vector<LOGPEN>{(LOGPEN{PS_DOT, 1, 0})});
}

TEST_F(Bausteine, RuledBoxDrawsStrongRowsAndItsRunsInTheOrderListed)
{
    // Strong rows before the strong edges; the runs after the thin lines, each in its pen and
    // within its own bounds, an outline first where a run asks for one.
    blatt.DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 4, .starkeZeilen = {1}, .starkeKanten = {10},
                            .zeilen = {2},
                            .laeufe = {{.stark = true, .zeilen = {3}, .kanten = {18}, .x1 = 10},
                                       {.kanten = {12, 14}, .y1 = 1},
                                       {.stark = true, .rahmen = true, .x1 = 26, .y1 = 3}}});
    const KastenLinie linien[] = {
        {0, 0, 0, 4, kStark},    {0, 4, 30, 4, kStark},   {30, 4, 30, 0, kStark},  {30, 0, 0, 0, kStark},
        {0, 1, 30, 1, kStark},   {10, 0, 10, 4, kStark},  {0, 2, 30, 2, kDuenn},   {10, 3, 30, 3, kStark},
        {18, 0, 18, 4, kStark},  {12, 1, 12, 4, kDuenn},  {14, 1, 14, 4, kDuenn},  {26, 3, 26, 4, kStark},
        {26, 4, 30, 4, kStark},  {30, 4, 30, 3, kStark},  {30, 3, 26, 3, kStark},
    };
    ErwarteLinien(dc, linien, kOy);
    EXPECT_EQ(dc.GetCurrentPen().GetLogPen(), kStark); // the last run's pen stays

    // Without its outline a box draws only its rows and runs.
    dc.Clear();
    blatt.DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 5, .y2 = 1, .rahmen = false, .starkeZeilen = {0, 1}});
    const KastenLinie ohneRahmen[] = {{0, 0, 5, 0, kStark}, {0, 1, 5, 1, kStark}};
    ErwarteLinien(dc, ohneRahmen, kOy);
}

// ---- Table renderer ----

// Cells given one by one; a cell not given is empty with no flags.
class Zellen : public CDruckDatenBase {
public:
    void Set(int r, int c, std::string text, std::uint32_t flags) { m_cells[{r, c}] = {std::move(text), flags}; }
    std::string GetText(int row, int column, std::uint32_t& flags) const override
    {
        const auto it = m_cells.find({row, column});
        flags = it == m_cells.end() ? 0 : it->second.second;
        return it == m_cells.end() ? std::string() : it->second.first;
    }

private:
    std::map<std::pair<int, int>, std::pair<std::string, std::uint32_t>> m_cells;
};

class Tabelle : public Bausteine {
protected:
    // Where the one-character text c was drawn, and in which font.
    const RecordingDc::Call& Zeichen(const char* c) const
    {
        const auto* call = dc.FindText(c);
        if (call == nullptr) throw std::runtime_error(std::string("not drawn: ") + c);
        return *call;
    }
    // The pen start of a cell drawn from its left edge x (code 22) and of one centred between
    // x1 and x2 (code 33) with a character width w, on text line y.
    static CPoint Links(double x, double y) { return {Device(x, y, 0, kOy).x + 100, Device(x, y, 0, kOy).y + 50}; }
    static CPoint Mitte(double x1, double x2, double y, int w)
    {
        const CPoint p = Device((x1 + x2) * 0.5, y, 0, kOy);
        return {p.x - w / 2, p.y + 50};
    }

    const double kanten[5] = {0, 3, 6, 9, 12};
};

TEST_F(Tabelle, CellsSpanColumnsAndABoldCellShiftsItsRowAndAllLaterOnes)
{
    Zellen z;
    // Row 0: A spans three columns, B stands alone.
    z.Set(0, 0, "A", kZelleZentriert);
    z.Set(0, 1, "", kZelleKeine);
    z.Set(0, 2, "", kZelleKeine);
    z.Set(0, 3, "B", 0);
    // Row 1: C right-aligned in its template (drawn from the left all the same), then two bold
    // cells that shift the row once, and F, whose neighbour beyond the last column does not count.
    z.Set(1, 0, "C", kZelleRechts);
    z.Set(1, 1, "D", kZelleZweiteSchrift | kZelleZentriert);
    z.Set(1, 2, "E", kZelleZweiteSchrift);
    z.Set(1, 3, "F", kZelleZentriert);
    z.Set(1, 4, "", kZelleKeine);
    // Rows 2 and 3 keep the shift; H spans the whole row.
    z.Set(2, 0, "G", 0);
    z.Set(3, 0, "H", kZelleZentriert);
    for (int c = 1; c <= 3; ++c) z.Set(3, c, "", kZelleKeine);
    blatt.DrawTabelle(z, kanten, 0, 4, 4, true);

    EXPECT_EQ(Zeichen("A").points[0], Mitte(0, 9, 1.0, 150));
    EXPECT_EQ(Zeichen("B").points[0], Links(9, 1.0));
    EXPECT_EQ(Zeichen("C").points[0], Links(0, 2.0));
    EXPECT_EQ(Zeichen("D").points[0], Mitte(3, 6, 2.1, 167));
    EXPECT_EQ(Zeichen("E").points[0], Links(6, 2.1));
    EXPECT_EQ(Zeichen("F").points[0], Mitte(9, 12, 2.1, 150));
    EXPECT_EQ(Zeichen("G").points[0], Links(0, 3.1));
    EXPECT_EQ(Zeichen("H").points[0], Mitte(0, 12, 4.1, 150));

    // Bold cells in font 3, the others in the grid's caption font, which is back afterwards.
    for (const char* c : {"D", "E"}) EXPECT_TRUE(SameFont(Zeichen(c).logFont, "Tahoma", 335, 700)) << c;
    for (const char* c : {"A", "C", "F", "G"}) EXPECT_TRUE(SameFont(Zeichen(c).logFont, "Tahoma", 300, 400)) << c;
    EXPECT_EQ(blatt.raster.GetFormel().normalFont, &blatt.fonts[0]);
    EXPECT_EQ(blatt.raster.GetFormel().symbolFont, &blatt.fonts[8]);

    // Lines: the outline in pen 1, row lines in pen 0, a cell border only after each cell.
    const LOGPEN pen0{PS_SOLID, 1, RGB(100, 100, 100)};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    EXPECT_EQ(LinesBetween(dc, 0, 0, 0, 4, 0, kOy), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 0, 4, 12, 4, 0, kOy), std::vector<LOGPEN>{pen1});
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(LinesBetween(dc, 0, i, 12, i, 0, kOy), std::vector<LOGPEN>{pen0}) << i;
    const struct {
        double x;
        int row;
        std::size_t count;
    } kanteZeile[] = {{3, 0, 0}, {6, 0, 0}, {9, 0, 1}, {12, 0, 1}, {3, 1, 1}, {6, 1, 1}, {9, 1, 1}, {12, 1, 1},
                      {3, 3, 0}, {9, 3, 0}, {12, 3, 1}};
    for (const auto& k : kanteZeile)
        EXPECT_EQ(LinesBetween(dc, k.x, k.row, k.x, k.row + 1, 0, kOy).size(), k.count) << k.x << " " << k.row;
}

TEST_F(Tabelle, WithoutLinesOnlyTheTextsAreDrawnFromTheFirstSourceRow)
{
    Zellen z;
    z.Set(5, 0, "X", 0);
    z.Set(6, 1, "Y", 0);
    blatt.DrawTabelle(z, kanten, 5, 4, 2, false);
    EXPECT_TRUE(dc.Lines().empty());
    EXPECT_EQ(Zeichen("X").points[0], Links(0, 1.0));
    EXPECT_EQ(Zeichen("Y").points[0], Links(3, 2.0));
}

} // namespace
