// The page list of a print job: job pages onto (test, page), ownership of the tests, tests built
// only when their pages are needed, and pages outside the job.
#include "foundation/Protokoll.h"
#include "platform/gdi/RecordingDc.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/versuche/Versuch.h"

#include "tests/Meldungen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the test doubles saw: prints as (name, page), how often each was built from a protocol
// and how often deleted.
struct Beobachtung {
    std::vector<std::pair<std::string, int>> drucke;
    std::map<std::string, int> gebaut;
    std::map<std::string, int> geloescht;
    int Lebend() const
    {
        int n = 0;
        for (const auto& [name, mal] : gebaut) n += mal;
        for (const auto& [name, mal] : geloescht) n -= mal;
        return n;
    }
};

class ZaehlVersuch : public CVirtVersuch {
public:
    ZaehlVersuch(std::string name, const std::string& seiten, Beobachtung& log) : m_name(std::move(name)), m_log(log)
    {
        daten_allgemein = "{}{}{}{" + seiten + "}";
        SetID(m_name);
    }
    ~ZaehlVersuch() override { ++m_log.geloescht[m_name]; }
    void Print(int seite, CDC*, const CRect&) override { m_log.drucke.emplace_back(m_name, seite); }

private:
    std::string m_name;
    Beobachtung& m_log;
};

const CRect kRect{1000, -1000, 21000, -29600};

// Protocols named "P0", "P1", ... that the list is given unbuilt, each with `seiten` pages; the
// builder makes a test double named after the protocol.
struct UngebautePruefungen {
    UngebautePruefungen(int anzahl, Beobachtung& log)
        : bauen(std::make_shared<const DruckVersuchBauer>([&log](const CProtokoll& p) {
              ++log.gebaut[p.GetID()];
              return std::make_unique<ZaehlVersuch>(p.GetID(), "", log);
          }))
    {
        protokolle.resize(static_cast<std::size_t>(anzahl));
        for (int i = 0; i < anzahl; ++i) protokolle[static_cast<std::size_t>(i)].SetID("P" + std::to_string(i));
    }
    void AddTo(CDruckseitenVerwaltung& liste, int seiten)
    {
        for (const CProtokoll& p : protokolle) liste.AddDruckseiten(p, seiten, bauen);
    }
    std::vector<CProtokoll> protokolle;
    std::shared_ptr<const DruckVersuchBauer> bauen;
};

} // namespace

TEST(Druckseiten, JobPagesMapOntoTheTestsAndTheirPages)
{
    Beobachtung log;
    CDruckseitenVerwaltung liste;
    liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("A", "1", log));
    liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("B", "3", log));
    ASSERT_EQ(liste.GetDruckseitenCount(), 4);

    const std::vector<std::pair<std::string, int>> erwartet = {{"A", 1}, {"B", 1}, {"B", 2}, {"B", 3}};
    RecordingDc dc;
    EXPECT_TRUE(liste.PrintDruckseite(3, &dc, kRect));
    ASSERT_EQ(log.drucke.size(), 1u);
    EXPECT_EQ(log.drucke[0], erwartet[2]);

    // Any order, and a page twice as a preview repaints it; the list stays as it is.
    log.drucke.clear();
    for (int n : {4, 1, 2, 3, 3}) EXPECT_TRUE(liste.PrintDruckseite(n, &dc, kRect));
    const std::vector<std::pair<std::string, int>> folge = {erwartet[3], erwartet[0], erwartet[1], erwartet[2],
                                                            erwartet[2]};
    EXPECT_EQ(log.drucke, folge);
    EXPECT_EQ(liste.GetDruckseitenCount(), 4);
    EXPECT_TRUE(log.geloescht.empty());
}

TEST(Druckseiten, TheListDeletesEveryTestOnce)
{
    Beobachtung log;
    {
        CDruckseitenVerwaltung liste;
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("A", "1", log));
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("B", "3", log));
        // No page: no entry, but the list keeps the test all the same.
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("C", "0", log));
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("D", "abc", log));
        liste.AddDruckseiten(nullptr);
        EXPECT_EQ(liste.GetDruckseitenCount(), 4);
        EXPECT_TRUE(log.geloescht.empty());

        liste.RemoveAllDruckseiten();
        EXPECT_EQ(liste.GetDruckseitenCount(), 0);
        const std::map<std::string, int> einmal = {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}};
        EXPECT_EQ(log.geloescht, einmal);

        // The next job's tests go when the list goes.
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("E", "2", log));
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("F", "-3", log));
    }
    const std::map<std::string, int> alle = {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}};
    EXPECT_EQ(log.geloescht, alle);
}

TEST(Druckseiten, PageCountsFromDataMakeAtMostNinetyNineEntries)
{
    struct Case {
        const char* seiten;
        int eintraege;
    };
    const Case cases[] = {{"99999999", 99}, {"0", 0}, {"-3", 0}, {"abc", 0}, {"", 1}, {"2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seiten);
        Beobachtung log;
        CDruckseitenVerwaltung liste;
        liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("A", c.seiten, log));
        EXPECT_EQ(liste.GetDruckseitenCount(), c.eintraege);
        if (c.eintraege > 0) {
            EXPECT_EQ(liste.GetDruckseite(c.eintraege)->seite, c.eintraege);
        }
    }
}

TEST(Druckseiten, APageOutsideTheJobPrintsNothingAndIsReported)
{
    Beobachtung log;
    CDruckseitenVerwaltung liste;
    RecordingDc dc;
    {
        Meldungen meldungen;
        EXPECT_FALSE(liste.PrintDruckseite(1, &dc, kRect)); // empty job
        ASSERT_EQ(meldungen.texte.size(), 1u);
        EXPECT_NE(meldungen.texte[0].find("Seite 1"), std::string::npos);
    }

    liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("A", "2", log));
    for (int n : {0, -1, 3, 1000}) {
        SCOPED_TRACE(n);
        Meldungen meldungen;
        EXPECT_FALSE(liste.PrintDruckseite(n, &dc, kRect));
        EXPECT_EQ(meldungen.texte.size(), 1u);
        EXPECT_EQ(liste.GetDruckseite(n), nullptr);
    }
    EXPECT_TRUE(log.drucke.empty());
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(liste.GetDruckseitenCount(), 2);
}

TEST(Druckseiten, TestsGivenAsProtocolsAreBuiltWhenTheirPagesPrintAndOnceInOrder)
{
    Beobachtung log;
    constexpr int kPruefungen = static_cast<int>(CDruckseitenVerwaltung::kGebauteVersuche) * 3;
    UngebautePruefungen pruefungen(kPruefungen, log);
    CDruckseitenVerwaltung liste;
    pruefungen.AddTo(liste, 2);
    ASSERT_EQ(liste.GetDruckseitenCount(), 2 * kPruefungen);
    EXPECT_TRUE(log.gebaut.empty());

    // Both pages of a test stand for the same test, and a test's pages for no other.
    EXPECT_TRUE(liste.GetDruckseite(1)->versuch == liste.GetDruckseite(2)->versuch);
    EXPECT_FALSE(liste.GetDruckseite(2)->versuch == liste.GetDruckseite(3)->versuch);
    EXPECT_TRUE(log.gebaut.empty());

    RecordingDc dc;
    for (int n = 1; n <= liste.GetDruckseitenCount(); ++n) {
        EXPECT_TRUE(liste.PrintDruckseite(n, &dc, kRect));
        EXPECT_EQ(liste.GetDruckseite(n)->versuch->GetID(), "P" + std::to_string((n - 1) / 2));
        EXPECT_LE(log.Lebend(), static_cast<int>(CDruckseitenVerwaltung::kGebauteVersuche));
    }
    for (const auto& [name, mal] : log.gebaut) EXPECT_EQ(mal, 1) << name;
    EXPECT_EQ(log.gebaut.size(), static_cast<std::size_t>(kPruefungen));
    ASSERT_EQ(log.drucke.size(), static_cast<std::size_t>(2 * kPruefungen));
    EXPECT_EQ(log.drucke.back(), std::make_pair("P" + std::to_string(kPruefungen - 1), 2));

    // Back to the first test: it went long ago and is built again; a page it printed just now
    // stays without a new build.
    liste.PrintDruckseite(1, &dc, kRect);
    liste.PrintDruckseite(2, &dc, kRect);
    EXPECT_EQ(log.gebaut["P0"], 2);

    liste.RemoveAllDruckseiten();
    EXPECT_EQ(log.Lebend(), 0);
}

TEST(Druckseiten, KeptTestsOutlastTheOnesBuiltFromProtocols)
{
    Beobachtung log;
    constexpr int kPruefungen = static_cast<int>(CDruckseitenVerwaltung::kGebauteVersuche) + 2;
    UngebautePruefungen pruefungen(kPruefungen, log);
    CDruckseitenVerwaltung liste;
    liste.AddDruckseiten(std::make_unique<ZaehlVersuch>("A", "1", log));
    pruefungen.AddTo(liste, 1);
    // A test given as a protocol without pages is never built.
    UngebautePruefungen ohneSeiten(1, log);
    ohneSeiten.protokolle[0].SetID("leer");
    ohneSeiten.AddTo(liste, 0);
    ASSERT_EQ(liste.GetDruckseitenCount(), 1 + kPruefungen);

    RecordingDc dc;
    for (int n = 1; n <= liste.GetDruckseitenCount(); ++n) EXPECT_TRUE(liste.PrintDruckseite(n, &dc, kRect));
    EXPECT_EQ(log.geloescht.count("A"), 0u);
    EXPECT_EQ(log.geloescht["P0"], 1);
    EXPECT_EQ(log.gebaut.count("leer"), 0u);
    const CVirtVersuch* a = liste.GetDruckseite(1)->versuch.get();
    EXPECT_EQ(a->GetID(), "A");
}
