// The rows of the overview lists without the window: the packed texts of a row, a measurement's
// values read once, the measurement rows against the protocol's column rule, and the protocol
// row.
#include "foundation/Listenmodell.h"

#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/Spalten.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The packed texts of a row: short rows and one too long for 16-bit offsets, copies, and a text
// changed afterwards.
TEST(Listenmodell, SpaltenTexte)
{
    const std::string lang(70000, 'x');
    for (const std::vector<std::string>& texte : {std::vector<std::string>{"a", "", "Straße", "", "z"},
                                                   std::vector<std::string>{"kurz", lang, "", "Ende"},
                                                   std::vector<std::string>{}}) {
        CSpaltenTexte::Builder builder;
        for (std::size_t i = texte.size(); i-- > 0;) builder.Set(static_cast<int>(i), texte[i]);
        CTextArena arena;
        for (const CSpaltenTexte& gebaut : {builder.Build(), builder.Build(&arena)}) {
            const CSpaltenTexte kopie = gebaut;
            for (const CSpaltenTexte* t : {&gebaut, &kopie}) {
                ASSERT_EQ(t->GetCount(), static_cast<int>(texte.size()));
                for (std::size_t i = 0; i < texte.size(); ++i) EXPECT_EQ(t->Get(static_cast<int>(i)), texte[i]);
                EXPECT_EQ(t->Get(static_cast<int>(texte.size())), std::string_view());
                EXPECT_EQ(t->Get(-1), std::string_view());
            }
        }
    }
    CSpaltenTexte texte;
    texte.Set(2, "c");
    texte.Set(0, "a");
    ASSERT_EQ(texte.GetCount(), 3);
    EXPECT_EQ(std::string(texte.Get(0)) + "|" + std::string(texte.Get(1)) + "|" + std::string(texte.Get(2)), "a||c");
}

namespace {

// Value runs that are easy to read wrongly.
const char* const kRuns[] = {"[EV2|45,3][EV2|50]", "[WOPT|12][][EV2|7]", "[A|[EV2|5]", "[EV2|1|2]", "x[EV2|3",
                             "[EV2|-0,0005][EV1|0][WOPT|abc]", "[EV2]", "[|5][EV2|6]", "[EVD|1e400][RPR|-1e400]",
                             "[EV2|-12,5][VERDR|1,927]", "", "[EV2|9", "[VERDR|1,9][RPR|2]", "[WOPT|13]", "[EV2|8]"};

// Three protocols of different test types with tricky runs, the later ones keeping values of
// their own for measured columns.
void Baue(CProtokolle& protokolle)
{
    const auto protokoll = [&protokolle](const char* id, const char* art, const char* speziell,
                                         std::initializer_list<const char*> runs) {
        auto p = std::make_unique<CProtokoll>();
        p->Create(id, "0", art);
        p->SetDaten("{}{Bereich|km 1|Lage|Mitte|GU||||7|20240101}", speziell);
        int nr = 1;
        for (const char* run : runs) {
            MESSUNG m;
            m.lfdNr = std::to_string(nr);
            m.nLfdNr = nr++;
            m.station = nr % 2 ? "0+500" : "-5";
            m.schicht = "2. Lage";
            m.lage = "Mitte";
            m.text = run;
            p->AddMessung(m);
        }
        protokolle.AddProtokoll(std::move(p));
    };
    protokoll("EV", "1003", "{}{}{}{}{}{}",
              {"[EV2|45,3][EV2|50]", "[WOPT|12][][EV2|7]", "[A|[EV2|5]", "[EV2|1|2]", "x[EV2|3",
               "[EV2|-0,0005][EV1|0][WOPT|abc]", "[EV2]", "[|5][EV2|6]", "[EVD|1e400][RPR|-1e400]",
               "[EV2|-12,5][VERDR|1,927]", "", "[EV2|9"});
    protokoll("PV", "1001", "{}{}{||||||0,1}{}{|||||||||||||||||||1,95@x|12,1@y}{}", {"[VERDR|1,9][RPR|2]", "[WOPT|13]", ""});
    protokoll("BA", "1010", "{}{}{LP 4||33,5|45}{}{||||||0,30}{}", {"[WOPT|12][][EV2|7]", "[EV2|8]"});
}

} // namespace

// A run read once finds for every key what a search of the run finds.
TEST(Listenmodell, MesswerteWieDieSuche)
{
    CMesswerte werte;
    for (const char* run : kRuns) {
        werte.Lies(run);
        for (const int key : {17, 18, 19, 20, 21, 22, 29, 33})
            EXPECT_EQ(werte.Get(Listenspalten[key].schluessel), GetMesswert(run, Listenspalten[key].schluessel))
                << run << " " << Listenspalten[key].schluessel;
        EXPECT_EQ(werte.Get(""), GetMesswert(run, "")) << run;
    }
}

// Every cell of the measurement rows, in the schemes of the three test types, as the protocol's
// rule gives it: the texts made once per protocol and the values read once per measurement must
// not leak from one measurement or protocol into the next. The rows with texts of their own and
// those whose texts are made when shown agree.
TEST(Listenmodell, MessungsZeilenWieDasProtokoll)
{
    CProtokolle protokolle;
    Baue(protokolle);
    for (const int schema : {0, 1, 3}) {
        CZeilenBauer bauer;
        bauer.mitArena = false;
        for (int i = 0; i < protokolle.GetCount(); ++i) {
            const CProtokoll& p = *protokolle.GetAt(i);
            std::vector<int> alle(static_cast<std::size_t>(p.GetMessungCount()));
            for (int m = 0; m < p.GetMessungCount(); ++m) alle[static_cast<std::size_t>(m)] = m;
            std::vector<CListenZeile> mitTexten;
            std::vector<CListenZeile> ohneTexte;
            MakeMessungsZeilen(p, -1, alle, schema, "LP", "Plattendruck", "Titel > Ast", bauer, mitTexten);
            MakeMessungsZeilen(p, i, alle, schema, "LP", "Plattendruck", "Titel > Ast", bauer, ohneTexte);
            ASSERT_EQ(mitTexten.size(), alle.size());
            ASSERT_EQ(ohneTexte.size(), alle.size());
            for (std::size_t r = 0; r < alle.size(); ++r) {
                const MESSUNG& m = p.GetMessungen()[r];
                for (const CListenZeile* z : {&mitTexten[r], &ohneTexte[r]}) {
                    EXPECT_EQ(z->infos.key, p.GetID());
                    EXPECT_EQ(z->infos.key2, m.lfdNr);
                    EXPECT_EQ(z->infos.several, p.GetMessungCount() > 1);
                    EXPECT_EQ(FindZeilenMessung(protokolle, *z), std::make_pair(&p, &m));
                }
                EXPECT_EQ(ohneTexte[r].texte.GetCount(), 0);
                EXPECT_EQ(mitTexten[r].texte.Get(1), "Plattendruck  " + p.GetPruefunterartKuerzel());
                EXPECT_EQ(mitTexten[r].infos.texts.Get(1), "PLATTENDRUCK");
                EXPECT_EQ(mitTexten[r].texte.Get(2), "Titel > Ast");
                EXPECT_EQ(mitTexten[r].infos.texts.Get(2), "TITEL > AST");
                for (int j = 3; j < GetSchemaSpaltenAnzahl(schema); ++j) {
                    const int key = GetSchemaSpaltenKey(schema, j);
                    std::string text;
                    std::string sortKey;
                    p.GetColumnTextAndKey("LP", key, m, text, sortKey);
                    const std::string wo = p.GetID() + " " + m.lfdNr + " key " + std::to_string(key);
                    EXPECT_EQ(mitTexten[r].texte.Get(j), text) << wo;
                    EXPECT_EQ(MessungsAnzeigeText(p, m, key, "LP", "Plattendruck", "Titel > Ast"), text) << wo;
                    EXPECT_EQ(mitTexten[r].infos.texts.Get(j), sortKey) << wo;
                    EXPECT_EQ(ohneTexte[r].infos.texts.Get(j), sortKey) << wo;
                }
            }
        }
    }
}

// A row whose protocol or measurement is gone, or has moved, is found by its keys or not at all.
TEST(Listenmodell, ZeileFindetIhreMessung)
{
    CProtokolle protokolle;
    Baue(protokolle);
    const CProtokoll& pv = *protokolle.GetAt(1);
    CListenZeile zeile;
    zeile.infos.key = pv.GetID();
    zeile.infos.key2 = "2";
    zeile.protokoll = 0; // another protocol at that index now
    zeile.messung = 0;   // another measurement at that index now
    EXPECT_EQ(FindZeilenMessung(protokolle, zeile), std::make_pair(&pv, &pv.GetMessungen()[1]));
    zeile.infos.key2 = "9";
    EXPECT_EQ(FindZeilenMessung(protokolle, zeile).second, nullptr);
    zeile.infos.key = "weg";
    EXPECT_EQ(FindZeilenMessung(protokolle, zeile).first, nullptr);
}

// The protocol row: catalogue name with sub-type (empty without a catalogue row), title path,
// the header fields with prefix and date, the sort texts in upper case, station-like field 2 as a
// number; a short header leaves the rest empty.
TEST(Listenmodell, ProtokollZeile)
{
    CProtokoll p;
    ASSERT_TRUE(p.Create("P-7", "3", "1003"));
    p.SetPruefunterartKuerzel("D_");
    p.SetDaten("{}{Bereich süd|0+800|1+250|Mitte|GU||||15|20260316}{Notiz ä}", "{}");
    CZeilenBauer bauer;
    const std::string_view name = "Plattendruck";
    const CListenZeile zeile = MakeProtokollZeile(p, "K17", name, "A > B", bauer);
    EXPECT_EQ(zeile.infos.key, "P-7");
    ASSERT_EQ(zeile.texte.GetCount(), kProtokollSpalten);
    ASSERT_EQ(zeile.infos.texts.GetCount(), kProtokollSpalten);
    const auto text = [&zeile](int j) { return std::string(zeile.texte.Get(j)); };
    const auto sort = [&zeile](int j) { return std::string(zeile.infos.texts.Get(j)); };
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(1), "Plattendruck  D_");
    EXPECT_EQ(sort(1), "PLATTENDRUCK");
    EXPECT_EQ(text(2), "A > B");
    EXPECT_EQ(sort(2), "A > B");
    EXPECT_EQ(text(3), "Bereich süd");
    EXPECT_EQ(sort(3), "BEREICH SÜD");
    EXPECT_EQ(text(4), "0+800");
    EXPECT_EQ(sort(4), "0+800");
    EXPECT_EQ(text(5), "1+250");
    EXPECT_EQ(sort(5), "00001.2500");
    EXPECT_EQ(text(11), "K17-15");
    EXPECT_EQ(sort(11), "15");
    EXPECT_EQ(text(12), "16.03.2026");
    EXPECT_EQ(sort(12), "20260316");
    EXPECT_EQ(text(13), "");
    EXPECT_EQ(text(19), "Notiz ä");
    EXPECT_EQ(sort(19), "NOTIZ Ä");

    const CListenZeile ohneKatalog = MakeProtokollZeile(p, "", std::nullopt, "", bauer);
    EXPECT_EQ(ohneKatalog.texte.Get(1), "");
    EXPECT_EQ(ohneKatalog.infos.texts.Get(1), "");
    EXPECT_EQ(ohneKatalog.texte.Get(11), "-15");
}
