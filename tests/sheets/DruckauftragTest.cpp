// The protocol print job built from a loaded project, as the view and kuvrender build it, and the
// page rectangle of a device. A job builds its tests only when their pages print: it must count
// and print exactly what the tests built up front would.
#include "foundation/Protokolle.h"
#include "platform/gdi/RecordingDc.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/versuche/Versuch.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/KuvFixture.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Protokoll(std::string_view id, std::string_view pruefart, int version, std::string_view allgemein,
                      std::string_view kuerzel = "")
{
    return "<protokoll version=\"0.0.2\" ID=\"" + std::string(id) + "\" titel_ID=\"0\" pruefart_ID=\"" +
           std::string(pruefart) + "\" pruefart_VER=\"" + std::to_string(version) + "\" pruefunterartKuerzel=\"" +
           std::string(kuerzel) + "\"><daten><daten_allgemein>" + std::string(allgemein) +
           "</daten_allgemein><daten_speziell>{}{}{}{}{}{}</daten_speziell><daten_messungen/></daten></protokoll>";
}

class Druckauftrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = dir.File("auftrag.kuv");
        WriteKuv(path, {
                           {2, MetadatenXml("<bezeichnung>Los 1|Nord</bezeichnung><protNrPraefix>AB</protNrPraefix>"
                                            "<auftraggeber>Stadt|Rathausplatz 1|Musterstadt</auftraggeber>"
                                            "<fusstext>Fuß 1|Fuß 2|||0</fusstext>")},
                           {3, TitelListeXml({"1|A|1|"})},
                           {1, Protokoll("P-1", "1011", 0, "{}{a||||||||17|20260312}{|Bemerkung}{2}")},
                           {1, Protokoll("P-2", "1019", 0, "{|Ohne Klasse}")},
                           {1, Protokoll("P-3", "1020", 0, "{|Notiz}")},
                           {1, Protokoll("P-4", "1018", 2, "{|Vergleich}", "GP")},
                           {1, Protokoll("P-5", "1017", 2, "{|Durchlässigkeit}{}{}{3}")},
                       });
        ASSERT_TRUE(projekt.Load(path));
        ASSERT_EQ(projekt.GetCount(), 5);
    }

    // (ID, page within the test) of every job page.
    std::vector<std::pair<std::string, int>> Seiten() const
    {
        std::vector<std::pair<std::string, int>> seiten;
        for (int n = 1; n <= liste.GetDruckseitenCount(); ++n)
            seiten.emplace_back(liste.GetDruckseite(n)->versuch->GetID(), liste.GetDruckseite(n)->seite);
        return seiten;
    }

    TempDir dir;
    CProtokolle projekt;
    CDruckseitenVerwaltung liste;
};

} // namespace

// Building a job reports every protocol; stopped at any of them, the page list is empty.
TEST_F(Druckauftrag, AStoppedJobLeavesNoPages)
{
    const std::vector<std::string> ids = {"P-3", "P-1", "P-4"};
    for (const long long stopp : {0LL, 1LL, 2LL}) {
        SCOPED_TRACE(stopp);
        blatttest::StoppBei fortschritt(stopp);
        BuildDruckseiten(liste, projekt, ids, &fortschritt);
        EXPECT_EQ(liste.GetDruckseitenCount(), 0);
        EXPECT_EQ(fortschritt.gemeldet, stopp + 1);
        EXPECT_EQ(fortschritt.gesamt, 3);
    }
    blatttest::StoppBei nie(-1);
    BuildDruckseiten(liste, projekt, ids, &nie);
    EXPECT_EQ(liste.GetDruckseitenCount(), 4);
}

TEST_F(Druckauftrag, TestsInTheOrderOfTheIdsWithTheProjectTexts)
{
    const DRUCKAUFTRAG_LUECKEN luecken = BuildDruckseiten(liste, projekt, {"P-3", "P-1", "X-9", "P-2", "P-4"});
    const std::vector<std::pair<std::string, int>> erwartet = {{"P-3", 1}, {"P-1", 1}, {"P-1", 2}, {"P-4", 1}};
    EXPECT_EQ(Seiten(), erwartet);
    EXPECT_EQ(luecken.unbekannt, std::vector<std::string>{"X-9"});
    EXPECT_EQ(luecken.ohneBlatt, std::vector<std::string>{"P-2"});

    const CVirtVersuch& wasser = *liste.GetDruckseite(2)->versuch;
    EXPECT_EQ(wasser.GetBezeichnung(), "Los 1|Nord");
    EXPECT_EQ(wasser.GetAuftraggeber(), "Stadt, Musterstadt");
    EXPECT_EQ(wasser.GetProtNrPraefix(), "AB");
    EXPECT_EQ(wasser.GetKopftext2(), "");
    EXPECT_EQ(wasser.GetFusstext(), "Fuß 1|Fuß 2|||0");
    // An empty title field gets the class's title.
    EXPECT_EQ(wasser.GetAllgemeinField(0, 1), " Bestimmung des Wassergehaltes nach DIN 18121");
    EXPECT_EQ(wasser.GetAllgemeinField(1, 8), "17");

    // The comparison takes the protocol's version.
    const CVirtVersuch& vergleich = *liste.GetDruckseite(4)->versuch;
    EXPECT_EQ(vergleich.GetTitel(), " Proctorversuche vergleichen");
    EXPECT_EQ(vergleich.GetAllgemeinField(0, 1), "Vergleich");
    EXPECT_EQ(vergleich.GetPruefartVER(), 2);
}

TEST_F(Druckauftrag, EveryProtocolInLoadOrderAndEachJobReplacesTheLast)
{
    BuildDruckseiten(liste, projekt, {"P-1"});
    ASSERT_EQ(liste.GetDruckseitenCount(), 2);

    const DRUCKAUFTRAG_LUECKEN luecken = BuildDruckseitenAlle(liste, projekt);
    const std::vector<std::pair<std::string, int>> erwartet = {{"P-1", 1}, {"P-1", 2}, {"P-3", 1}, {"P-4", 1},
                                                               {"P-5", 1}, {"P-5", 2}, {"P-5", 3}};
    EXPECT_EQ(Seiten(), erwartet);
    EXPECT_TRUE(luecken.unbekannt.empty());
    EXPECT_EQ(luecken.ohneBlatt, std::vector<std::string>{"P-2"});

    BuildDruckseiten(liste, projekt, {});
    EXPECT_EQ(liste.GetDruckseitenCount(), 0);
}

TEST_F(Druckauftrag, EveryPageOfTheJobPrintsTheProjectHeader)
{
    const blatttest::DruckOptionen optionen(true);
    BuildDruckseitenAlle(liste, projekt);
    const CRect rect = GetDruckRect(0, 0, 210, 297);
    for (int n = 1; n <= liste.GetDruckseitenCount(); ++n) {
        SCOPED_TRACE(n);
        RecordingDc dc;
        EXPECT_TRUE(liste.PrintDruckseite(n, &dc, rect));
        EXPECT_EQ(blatttest::TextAt(dc, 3, 5, 4.4), "Los 1|Nord");
        EXPECT_EQ(blatttest::TextAt(dc, 3, 5, 5.45), "Stadt, Musterstadt");
        EXPECT_EQ(blatttest::TextAt(dc, 1, -0.16, 65.7), "Fuß 1");
    }
    // The water content protocol's header block carries the prefix before its number.
    RecordingDc dc;
    liste.PrintDruckseite(1, &dc, rect);
    EXPECT_TRUE(blatttest::HasText(dc, "AB-17"));
}

// The sample project's job printed as built tests give it, and as the job gives it: in order,
// and backwards, so that tests the job let go are built anew.
TEST(DruckauftragBeispiel, TheJobPrintsWhatTestsBuiltUpFrontPrint)
{
    CProtokolle projekt;
    ASSERT_TRUE(projekt.Load(KUV_BEISPIEL_KUV));
    CDruckseitenVerwaltung gebaut;
    for (int i = 0; i < projekt.GetCount(); ++i) gebaut.AddDruckseiten(CreateDruckVersuch(*projekt.GetAt(i), projekt));
    CDruckseitenVerwaltung auftrag;
    const DRUCKAUFTRAG_LUECKEN luecken = BuildDruckseitenAlle(auftrag, projekt);
    EXPECT_TRUE(luecken.ohneBlatt.empty());
    ASSERT_EQ(auftrag.GetDruckseitenCount(), gebaut.GetDruckseitenCount());
    ASSERT_GT(auftrag.GetDruckseitenCount(), static_cast<int>(CDruckseitenVerwaltung::kGebauteVersuche));

    const blatttest::DruckOptionen optionen(true);
    const CRect rect = GetDruckRect(0, 0, 210, 297);
    std::vector<int> folge;
    for (int n = 1; n <= auftrag.GetDruckseitenCount(); ++n) folge.push_back(n);
    for (int n = auftrag.GetDruckseitenCount(); n >= 1; --n) folge.push_back(n);
    for (const int n : folge) {
        SCOPED_TRACE(n);
        RecordingDc erwartet;
        RecordingDc dc;
        ASSERT_TRUE(gebaut.PrintDruckseite(n, &erwartet, rect));
        ASSERT_TRUE(auftrag.PrintDruckseite(n, &dc, rect));
        EXPECT_EQ(auftrag.GetDruckseite(n)->versuch->GetID(), gebaut.GetDruckseite(n)->versuch->GetID());
        EXPECT_EQ(auftrag.GetDruckseite(n)->seite, gebaut.GetDruckseite(n)->seite);
        EXPECT_EQ(blatttest::Aufrufe(dc.Calls(), 0), blatttest::Aufrufe(erwartet.Calls(), 0));
    }
}

// The pages a job counts for a protocol without building its test are the pages of the built
// test: on every protocol of the sample project, and on page fields and title fields that make
// the test change the data it reads.
TEST(DruckauftragBeispiel, PagesCountedWithoutTheTestAreTheBuiltTestsPages)
{
    CProtokolle projekt;
    ASSERT_TRUE(projekt.Load(KUV_BEISPIEL_KUV));
    std::vector<const CProtokoll*> protokolle;
    for (int i = 0; i < projekt.GetCount(); ++i) protokolle.push_back(projekt.GetAt(i));

    std::vector<CProtokoll> eigene;
    const char* allgemein[] = {
        "{}{}{}{3}",          // an empty title field takes the class's title
        "{|Titel}{}{}{}",     // no page field: the class's default
        "{|Titel}{}{}{abc}",  // no number: none
        "{|Titel}{}{}{-4}",   // limited to 0 ...
        "{|Titel}{}{}{250}",  // ... and to 99
        "{x|}{}{}{5|7}",      // field 0 alone keeps the title out
        "{||{2}{3}{4}{5}",    // an item holding '{': setting the title moves the items that follow
        "{}{}{}",             // fewer items than the page field's
    };
    for (const int pruefart : {1000, 1014, 1017, 1018, 1020}) {
        for (const char* a : allgemein) {
            CProtokoll& p = eigene.emplace_back();
            p.Create("E", "0", std::to_string(pruefart));
            p.SetDaten(a, "{}{}{}{}{}{}");
        }
    }
    for (const CProtokoll& p : eigene) protokolle.push_back(&p);

    for (const CProtokoll* p : protokolle) {
        SCOPED_TRACE(p->GetID() + " " + p->GetPruefartID() + " " + p->GetDatenAllgemein());
        const std::unique_ptr<CVirtVersuch> gebaut = CreateDruckVersuch(*p, projekt);
        const std::unique_ptr<CVirtVersuch> leer = CreateVersuch(p->GetPruefartNr(), p->GetPruefartVER());
        ASSERT_EQ(gebaut == nullptr, leer == nullptr);
        if (gebaut) {
            EXPECT_EQ(leer->GetPageCount(*p), gebaut->GetPageCount());
        }
    }
}

TEST(DruckRect, TenMillimetresFromThePaperEdges)
{
    struct Case {
        int offX, offY, horz, vert;
        CRect rect;
    };
    const Case cases[] = {
        {0, 0, 210, 297, {1000, -1000, 21000, -29600}},  // PDF: no unprintable margin
        {423, 423, 203, 289, {577, -1423, 20300, -28800}}, // a printer with 4.23 mm margins
        {1000, 1000, 190, 277, {0, -2000, 19000, -27600}},
    };
    for (const Case& c : cases) EXPECT_EQ(GetDruckRect(c.offX, c.offY, c.horz, c.vert), c.rect) << c.offX;
}
