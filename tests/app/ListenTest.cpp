// The two overview lists filled from the sample project: columns, rows, cell texts, the sort on a
// header click, the measurement columns per test type, the insertion order of measurement rows and
// the title paths after a reload.
#include "AppTest.h"

#include "app/FilterSetzenDlg.h"
#include "app/Listen.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "foundation/Codepage.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"
#include "foundation/Spalten.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QHeaderView>
#include <QTest>

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>

namespace {

// The sample project in both lists.
struct Beispiel : apptest::ListenFixture {
    // The fixture gets a loader that reads the sample project into the CProtokolle it is handed.
    // The tests then read protokolle, katalog, page1 and page3 from the fixture.
    Beispiel() : ListenFixture([](CProtokolle& p) { p.Load(apptest::SampleProject().toStdString()); }) {}

    // Shortcuts to the list control on each page: protocols on page1, measurements on page3.
    CProtokollListCtrl& Protokolle() { return page1->GetList(); }
    CMessungsListCtrl& Messungen() { return page3->GetList(); }

    // Sums the measurement counts of the protocols whose test type ID equals pruefart, and an
    // empty pruefart counts every protocol. For example, protocols of types "1001", "1000" and
    // "1001" with 3, 4 and 1 measurements give 4 for "1001" and 8 for "".
    int MessungenVon(const std::string& pruefart) const
    {
        int n = 0;
        for (int i = 0; i < protokolle.GetCount(); ++i)
            if (pruefart.empty() || protokolle.GetAt(i)->GetPruefartID() == pruefart) n += protokolle.GetAt(i)->GetMessungCount();
        return n;
    }
};

// Reads the display text of each horizontal header section from the model, so a whole header row
// can be compared in one QCOMPARE, order and count included.
QStringList Captions(const CAppListCtrl& liste)
{
    QStringList captions;
    for (int i = 0; i < liste.GetColumnCount(); ++i)
        captions << liste.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return captions;
}

// The row of the list whose record has this key (and second key, when given).
int FindRow(const CAppListCtrl& liste, const std::string& key, const std::string& key2 = {})
{
    // A linear scan that returns the first matching row, or -1 when none matches. Rows without
    // infos are skipped rather than dereferenced.
    for (int r = 0; r < liste.GetItemCount(); ++r) {
        const ITEMINFOS* infos = liste.GetItemInfos(r);
        if (infos && infos->key == key && (key2.empty() || infos->key2 == key2)) return r;
    }
    return -1;
}

// Whether the rows are in order of the column's sort text, compared without regard to case.
bool Sortiert(const CAppListCtrl& liste, int column, bool absteigend)
{
    // Checks the stored sort texts (texts.Get), not the displayed cells, pair by pair after
    // Utf8ToLower. Equal neighbours pass in both directions, and an empty or one-row list counts
    // as sorted.
    for (int r = 1; r < liste.GetItemCount(); ++r) {
        const std::string a = Utf8ToLower(liste.GetItemInfos(r - 1)->texts.Get(column));
        const std::string b = Utf8ToLower(liste.GetItemInfos(r)->texts.Get(column));
        // Ascending fails when a row is followed by a smaller text, descending when it is followed
        // by a greater one. For example, ascending "a", "B", "b" lowers to "a", "b", "b" and
        // passes.
        if (absteigend ? a < b : b < a) return false;
    }
    return true;
}

void ClickHeader(CAppListCtrl& liste, int column)
{
    QHeaderView* header = liste.header();
    // The click point is the horizontal middle of the section in viewport coordinates and the
    // vertical middle of the header. A section outside the visible width would be missed, so
    // sortToggle makes the pages wide first.
    const QPoint mitte(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    // The click goes to the header's viewport, the widget where the sections are painted and where
    // their mouse events arrive.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
}

} // namespace

class ListenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each test starts from the profile that
    // apptest::ClearProfile leaves and not from one an earlier test changed.
    void init() { apptest::ClearProfile(); }

    void protokollListeColumnsAndRows()
    {
        Beispiel b;
        // Twenty captions in order, and the empty strings are columns without a header text. The
        // checks below use these positions: 1 test type, 2 title, 3 Bereich, 4 station, 11
        // protocol number, 12 date, 13 "von", 15 Prüfer.
        const QStringList erwartet{"",         "Prüfart",   "Titel",         "Bereich/Bauabschnitt", "Station/Profil",
                                   "Schicht/Höhe", "Lage zur Achse", "Bodenart", "Bodenherkunft", "Bodenzustand",
                                   "",         "Protokoll-Nr.", "Prüfdatum", "von",                  "bis",
                                   "Prüfer",   "Bearbeiter", "",              "",                     "interne Notiz"};
        QCOMPARE(Captions(b.Protokolle()), erwartet);
        // One row for each protocol of the project, whatever the sample holds.
        QVERIFY(b.protokolle.GetCount() > 0);
        QCOMPARE(b.Protokolle().GetItemCount(), b.protokolle.GetCount());
        // Multisets make the comparison ignore row order while still catching a protocol that is
        // listed twice or missing.
        std::multiset<std::string> zeilen;
        std::multiset<std::string> ids;
        for (int r = 0; r < b.Protokolle().GetItemCount(); ++r) zeilen.insert(b.Protokolle().GetItemInfos(r)->key);
        for (int i = 0; i < b.protokolle.GetCount(); ++i) ids.insert(b.protokolle.GetAt(i)->GetID());
        QVERIFY(zeilen == ids);

        // One protocol's row: catalogue name and sub-type, title path, fields with prefix and date.
        const int r = FindRow(b.Protokolle(), "P-0004");
        QVERIFY(r >= 0);
        const CProtokoll* p = b.protokolle.FindProtokoll("P-0004");
        // Selects the protocol's test type ID and version in the catalogue, so GetSelectedName
        // yields the name that column 1 should start with. Two spaces and the "D_" sub-type follow
        // the name.
        b.katalog.Select(p->GetPruefartID(), p->GetPruefartVER());
        QCOMPARE(b.Protokolle().GetItemText(r, 1), b.katalog.GetSelectedName() + "  D_");
        // The title column shows the full title path of the protocol's title, here the one with ID
        // "0".
        QCOMPARE(b.Protokolle().GetItemText(r, 2), b.protokolle.GetTitelPfad("0"));
        QCOMPARE(b.Protokolle().GetItemText(r, 3), std::string("Gesamtmaßnahme"));
        QCOMPARE(b.Protokolle().GetItemText(r, 4), std::string("km 0+800"));
        QCOMPARE(b.Protokolle().GetItemText(r, 11), std::string("K17-15"));
        // The cell shows the date as dd.mm.yyyy, while the sort text below keeps yyyymmdd. That
        // way, comparing the sort texts puts dates in calendar order, for example "20260316"
        // before "20260401".
        QCOMPARE(b.Protokolle().GetItemText(r, 12), std::string("16.03.2026"));
        QCOMPARE(b.Protokolle().GetItemText(r, 13), std::string("13:00"));
        QCOMPARE(b.Protokolle().GetItemText(r, 15), std::string("Weiß"));
        QCOMPARE(b.Protokolle().GetItemText(r, 0), std::string());
        // Sort texts: upper case ("ß" stays), the protocol number without its prefix, the date as
        // stored.
        const ITEMINFOS* infos = b.Protokolle().GetItemInfos(r);
        QCOMPARE(std::string(infos->texts.Get(3)), std::string("GESAMTMAßNAHME"));
        // The protocol number "K17-15" sorts by "15" alone, the part after the prefix.
        QCOMPARE(std::string(infos->texts.Get(11)), std::string("15"));
        QCOMPARE(std::string(infos->texts.Get(12)), std::string("20260316"));
        QCOMPARE(std::string(infos->texts.Get(15)), std::string("WEIß"));
        QCOMPARE(std::string(infos->texts.Get(16)), std::string("BERGER"));
    }

    void messungsListeColumnsAndRows()
    {
        Beispiel b;
        // All test types: scheme 0.
        QCOMPARE(b.Messungen().GetColumnCount(), 32);
        const QStringList captions = Captions(b.Messungen());
        // mid(0, 4) compares the first four captions, and mid(17, 3) compares columns 17 to 19.
        QCOMPARE(captions.mid(0, 4), (QStringList{"Typ", "Prüfart", "Titel", "Bereich/Bauabschnitt"}));
        QCOMPARE(captions.mid(17, 3), (QStringList{"PV- Nr.", "RPr", "wopt"}));
        QCOMPARE(captions.last(), QStringLiteral("Evd-Soll"));
        // One row for each measurement of each protocol.
        QCOMPARE(b.Messungen().GetItemCount(), b.MessungenVon(""));
        // Each measurement row is identified by its protocol ID plus the measurement's running
        // number (key2).
        std::multiset<std::pair<std::string, std::string>> zeilen;
        std::multiset<std::pair<std::string, std::string>> messungen;
        for (int r = 0; r < b.Messungen().GetItemCount(); ++r)
            zeilen.emplace(b.Messungen().GetItemInfos(r)->key, b.Messungen().GetItemInfos(r)->key2);
        for (int i = 0; i < b.protokolle.GetCount(); ++i)
            for (const MESSUNG& m : b.protokolle.GetAt(i)->GetMessungen()) messungen.emplace(b.protokolle.GetAt(i)->GetID(), m.lfdNr);
        QVERIFY(zeilen == messungen);

        // Measurement 1 of P-0004 (three measurements: "M" flag, second key).
        const int r = FindRow(b.Messungen(), "P-0004", "1");
        QVERIFY(r >= 0);
        // The several flag is set on rows of a protocol with more than one measurement; P-0009
        // below has one measurement and must not carry it.
        QVERIFY(b.Messungen().GetItemInfos(r)->several);
        // In this list the station shows as "0+800", while the protocol list above shows "km
        // 0+800".
        QCOMPARE(b.Messungen().GetItemText(r, 4), std::string("0+800"));
        QCOMPARE(b.Messungen().GetItemText(r, 11), std::string("K17-15"));
        QCOMPARE(b.Messungen().GetItemText(r, 17), std::string("K17-12"));
        // The RPr sort text is the number written with leading zeros, so that comparing these
        // strings follows the numbers' order for values of equal width.
        QCOMPARE(std::string(b.Messungen().GetItemInfos(r)->texts.Get(18)), std::string("0000001.9520"));
        QVERIFY(!b.Messungen().GetItemInfos(FindRow(b.Messungen(), "P-0009"))->several);
    }

    // Every cell of the measurement list, in every scheme, as the protocol gives it for its
    // measurement: the texts shared by a protocol's rows are made once and must not leak from
    // one measurement or protocol into another.
    void messungsZellenWieDasProtokoll()
    {
        Beispiel b;
        CMessungsListCtrl& liste = b.Messungen();
        // Each combo entry in turn: switching the index rebuilds the list for that test type, and
        // the row count must then match that type's measurements.
        for (int a = 0; a < b.page3->GetCombo().count(); ++a) {
            b.page3->GetCombo().setCurrentIndex(a);
            QCOMPARE(liste.GetItemCount(), b.MessungenVon(b.page3->GetPruefart()));
            // Two measurements of one protocol may share a running number; their rows may stand in
            // either order, but each must show one of them, and each measurement one row.
            std::set<const MESSUNG*> gezeigt;
            for (int r = 0; r < liste.GetItemCount(); ++r) {
                const ITEMINFOS* infos = liste.GetItemInfos(r);
                const CProtokoll* p = b.protokolle.FindProtokoll(infos->key);
                QVERIFY(p);
                // Checks every column from 3 on against what GetColumnTextAndKey makes for
                // measurement m, display text and sort key alike. Columns 0 to 2 (type, test type,
                // title) are left out of this check.
                const auto zeigt = [&](const MESSUNG& m) {
                    for (int j = 3; j < liste.GetSpaltenAnzahl(); ++j) {
                        std::string text;
                        std::string sortKey;
                        p->GetColumnTextAndKey("K17", liste.GetSpaltenKey(j), m, text, sortKey);
                        if (liste.GetItemText(r, j) != text || std::string(infos->texts.Get(j)) != sortKey) return false;
                    }
                    return true;
                };
                // Takes the first measurement with the row's running number that no earlier row
                // has claimed and that matches all cells. For example, with two measurements
                // numbered "3", the first row takes whichever one it shows, and the second row
                // must then show the other.
                const MESSUNG* messung = nullptr;
                for (const MESSUNG& m : p->GetMessungen())
                    if (!messung && m.lfdNr == infos->key2 && !gezeigt.count(&m) && zeigt(m)) messung = &m;
                // On failure, the message names the protocol, the running number and the row.
                QVERIFY2(messung, (infos->key + " " + infos->key2 + ", Zeile " + std::to_string(r)).c_str());
                gezeigt.insert(messung);
            }
        }
    }

    // Each row gives the combo value (empty for all types), the expected column count, the caption
    // at index 17 and the last caption. With 18 columns, index 17 is also the last, which is why
    // "k10" and "Betreff" appear twice.
    void messungsSpaltenJePruefart_data()
    {
        QTest::addColumn<QString>("pruefart");
        QTest::addColumn<int>("spalten");
        QTest::addColumn<QString>("spalte17");
        QTest::addColumn<QString>("letzte");
        QTest::newRow("alle") << "" << 32 << "PV- Nr." << "Evd-Soll";
        QTest::newRow("KV 1000") << "1000" << 32 << "U" << "Phi";
        QTest::newRow("PV 1001") << "1001" << 29 << "PV- Nr." << "DPr-Soll";
        QTest::newRow("ZG 1006") << "1006" << 24 << "wl" << "IL";
        QTest::newRow("BV 1009") << "1009" << 25 << "PV- Nr." << "Bindemittel";
        QTest::newRow("BA 1010") << "1010" << 21 << "LP Nr." << "Dicke BA";
        QTest::newRow("WD 1017") << "1017" << 18 << "k10" << "k10";
        QTest::newRow("AN 1020") << "1020" << 18 << "Betreff" << "Betreff";
        QTest::newRow("EV 1003") << "1003" << 32 << "PV- Nr." << "Evd-Soll";
    }

    void messungsSpaltenJePruefart()
    {
        QFETCH(QString, pruefart);
        QFETCH(int, spalten);
        QFETCH(QString, spalte17);
        QFETCH(QString, letzte);
        Beispiel b;
        const auto& arten = b.page3->GetPruefarten();
        // The position of the type in GetPruefarten is used as the combo index, so the test relies
        // on the combo listing the types in that same order.
        const auto it = std::find(arten.begin(), arten.end(), pruefart.toStdString());
        QVERIFY(it != arten.end());
        b.page3->GetCombo().setCurrentIndex(static_cast<int>(it - arten.begin()));

        const CMessungsListCtrl& liste = b.Messungen();
        QCOMPARE(liste.GetColumnCount(), spalten);
        const QStringList captions = Captions(liste);
        QCOMPARE(captions.at(17), spalte17);
        QCOMPARE(captions.last(), letzte);
        QCOMPARE(liste.GetItemCount(), b.MessungenVon(pruefart.toStdString()));
        // With a type chosen, every row must belong to a protocol of that type; the "alle" row has
        // nothing to check here.
        if (!pruefart.isEmpty())
            for (int r = 0; r < liste.GetItemCount(); ++r)
                QCOMPARE(b.protokolle.FindProtokoll(liste.GetItemInfos(r)->key)->GetPruefartID(), pruefart.toStdString());
    }

    // The first click on any header sorts descending, the next ascending, whichever column is
    // clicked; the selection stays with its row.
    void sortToggle()
    {
        Beispiel b;
        // Both pages are shown at 2500 pixels wide and waited for, so the headers have real
        // section geometry for the clicks.
        for (QWidget* page : {static_cast<QWidget*>(b.page1.get()), static_cast<QWidget*>(b.page3.get())}) {
            page->resize(2500, 600);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
        }
        for (CAppListCtrl* liste : {static_cast<CAppListCtrl*>(&b.Protokolle()), static_cast<CAppListCtrl*>(&b.Messungen())}) {
            QVERIFY(Sortiert(*liste, 1, false)); // the load sorts ascending by column 1

            // The P-0012 row is selected before any sorting, so the end of the test can tell
            // whether the selection moved with its row.
            const int r = FindRow(*liste, "P-0012");
            liste->selectionModel()->select(liste->model()->index(r, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

            // The first click goes to column 3. Direction 100 means descending, the same offset
            // that sortOhneGrossKlein passes as SortItems(103) for a descending sort on column 3.
            ClickHeader(*liste, 3);
            QCOMPARE(liste->GetSortRichtung(), 100);
            QVERIFY(Sortiert(*liste, 3, true));
            // Also failing the ascending check proves the column holds different texts, so passing
            // the descending check above means something.
            QVERIFY(!Sortiert(*liste, 3, false));
            // Clicking another column still follows the toggle, so the second click sorts column 5
            // ascending (direction 0) and the third sorts it descending.
            ClickHeader(*liste, 5);
            QCOMPARE(liste->GetSortRichtung(), 0);
            QVERIFY(Sortiert(*liste, 5, false));
            ClickHeader(*liste, 5);
            QVERIFY(Sortiert(*liste, 5, true));

            // After three sorts, exactly one row may be selected, and it must still be P-0012.
            const std::vector<int> auswahl = liste->GetSelectedRows();
            QCOMPARE(auswahl.size(), std::size_t{1});
            QCOMPARE(liste->GetItemInfos(auswahl.front())->key, std::string("P-0012"));
        }
    }

    // Case does not count in the sort, and rows of equal sort text keep their order.
    void sortOhneGrossKlein()
    {
        // A standalone list with no project loaded: empty protocols, a filled catalogue, and rows
        // that exist only as inserted records.
        CProtokolle protokolle;
        CPruefartKatalog katalog;
        katalog.Fill();
        CProtokollListCtrl liste(protokolle, katalog);
        liste.SetListNummer(1, "");
        std::vector<CZeilenEinfuegung> zeilen;
        // Trace for the sort texts: lowered and compared by bytes, "_" (0x5F) < "a" < "b" < "ä",
        // whose UTF-8 form begins with 0xC3.
        const char* texte[] = {"b", "A", "_", "a", "B", "ä"};
        for (int i = 0; i < 6; ++i) {
            CListenZeile z;
            z.infos.key = std::to_string(i);
            z.infos.texts.Set(3, texte[i]);
            zeilen.push_back(CZeilenEinfuegung{i, std::move(z)});
        }
        liste.GetModel().InsertRows(std::move(zeilen));
        // Ascending on column 3 gives "_" (2), then "A" and "a" (1, 3), then "b" and "B" (0, 4),
        // then "ä" (5). Equal texts stay in insertion order, so the keys read "213045".
        liste.SortItems(3);
        std::string keys;
        for (int r = 0; r < liste.GetItemCount(); ++r) keys += liste.GetItemInfos(r)->key;
        QCOMPARE(keys, std::string("213045"));
        // Adding 100 to the column sorts descending: "ä" (5), then "b" and "B" (0, 4), then "A"
        // and "a" (1, 3), then "_" (2). Ties still keep insertion order, giving "504132" rather
        // than the reverse of the ascending result.
        liste.SortItems(103);
        keys.clear();
        for (int r = 0; r < liste.GetItemCount(); ++r) keys += liste.GetItemInfos(r)->key;
        QCOMPARE(keys, std::string("504132"));
    }

    // A long list is folded and sorted in parts on several threads: the result is the same stable
    // order, ascending and descending.
    void sortGrosseListe()
    {
        CProtokolle protokolle;
        CPruefartKatalog katalog;
        CProtokollListCtrl liste(protokolle, katalog);
        liste.SetListNummer(1, "");
        // The texts mix cases and an empty string, plus pairs that lowering does not make equal.
        // "Straße" and "STRASSE" lower to different strings, and "z9" sorts after "z10" as text.
        const char* texte[] = {"b", "A", "_", "a", "B", "ä", "Ä", "ab", "", "Z9", "z10", "Straße", "STRASSE"};
        // 100000 rows, enough that the comment above expects the list to sort in parts on several
        // threads.
        constexpr int n = 100000;
        std::vector<CZeilenEinfuegung> zeilen;
        // A linear congruential generator with a fixed seed, so every run gets the same keys;
        // unsigned overflow wraps by definition. Taking bits from 16 upwards avoids this
        // generator's short-period low bits.
        std::uint32_t zufall = 12345;
        std::vector<std::string> schluessel;
        for (int i = 0; i < n; ++i) {
            zufall = zufall * 1103515245u + 12345u;
            CListenZeile z;
            z.infos.key = std::to_string(i);
            schluessel.push_back(texte[(zufall >> 16) % std::size(texte)]);
            z.infos.texts.Set(3, schluessel.back());
            zeilen.push_back(CZeilenEinfuegung{i, std::move(z)});
        }
        liste.GetModel().InsertRows(std::move(zeilen));
        for (const bool absteigend : {false, true}) {
            std::vector<int> erwartet(n);
            std::iota(erwartet.begin(), erwartet.end(), 0);
            // The expected order comes from std::stable_sort with the same lowering and byte
            // comparison, so rows with equal keys keep index order, which is also their insertion
            // order.
            std::stable_sort(erwartet.begin(), erwartet.end(), [&](int a, int b) {
                const std::string x = Utf8ToLower(schluessel[static_cast<std::size_t>(a)]);
                const std::string y = Utf8ToLower(schluessel[static_cast<std::size_t>(b)]);
                // Descending swaps the operands instead of reversing the result, so ties keep
                // index order in this direction too.
                return absteigend ? y < x : x < y;
            });
            liste.SortItems(absteigend ? 103 : 3);
            for (int r = 0; r < n; ++r) QCOMPARE(liste.GetItemInfos(r)->key, std::to_string(erwartet[static_cast<std::size_t>(r)]));
            // Back to index order for the next round.
            std::vector<CZeilenEinfuegung> neu;
            for (int i = 0; i < n; ++i) {
                CListenZeile z;
                z.infos.key = std::to_string(i);
                z.infos.texts.Set(3, schluessel[static_cast<std::size_t>(i)]);
                neu.push_back(CZeilenEinfuegung{i, std::move(z)});
            }
            liste.DeleteAllRows();
            liste.GetModel().InsertRows(std::move(neu));
        }
    }

    // Rows go in as the list control inserts them one by one: at their index, or at the end when
    // the list is shorter; every row keeps its own record.
    void einfuegenWieEinzeln_data()
    {
        QTest::addColumn<QList<int>>("vorher");
        QTest::addColumn<QList<int>>("indizes");
        // Each data row inserts "vorher" first, then "indizes". In the first row the empty list
        // gets 5, 5 and 9, and each of these lands at the end in turn: n0, n1, n2.
        QTest::newRow("leer, hinter dem Ende") << QList<int>{} << QList<int>{5, 5, 9};
        QTest::newRow("je Protokoll an seinem Index") << QList<int>{} << QList<int>{0, 0, 0, 1, 1, 2, 3, 3, 3, 3};
        QTest::newRow("übersprungene Protokolle") << QList<int>{} << QList<int>{0, 4, 4, 7, 2, 2};
        // Trace: v0 v1 v2 v3, then 2 gives v0 v1 n0 v2 v3, then 0 gives n1 v0 v1 n0 v2 v3. Next, 9
        // appends n2, 4 gives n1 v0 v1 n0 n3 v2 v3 n2, and 1 gives n1 n4 v0 v1 n0 n3 v2 v3 n2.
        QTest::newRow("in eine volle Liste") << QList<int>{0, 1, 2, 3} << QList<int>{2, 0, 9, 4, 1};
        QTest::newRow("nur anhängen") << QList<int>{0, 1} << QList<int>{2, 3, 4};
        // Negative indices are only checked against whatever single inserts do with them; no
        // particular position is expected.
        QTest::newRow("negativ") << QList<int>{} << QList<int>{-1, 0, -3};
    }

    void einfuegenWieEinzeln()
    {
        QFETCH(QList<int>, vorher);
        QFETCH(QList<int>, indizes);
        CProtokolle protokolle;
        CPruefartKatalog katalog;
        // One list receives the rows one by one through InsertRow, the other all at once through
        // InsertRows; the batch must produce the same order.
        CProtokollListCtrl einzeln(protokolle, katalog);
        CProtokollListCtrl gesammelt(protokolle, katalog);
        einzeln.SetListNummer(1, "");
        gesammelt.SetListNummer(1, "");
        const auto name = [](char art, int i) {
            std::string key(1, art);
            key += std::to_string(i);
            return key;
        };
        // Each row carries its name both as key and as the column 3 text. If a batch insert paired
        // a record with another row's text, the check below would catch the mismatch.
        const auto zeile = [](const std::string& key) {
            CListenZeile z;
            z.infos.key = key;
            z.texte.Set(3, key);
            return z;
        };
        for (int i = 0; i < vorher.size(); ++i) {
            einzeln.GetModel().InsertRow(vorher[i], zeile(name('v', i)));
            gesammelt.GetModel().InsertRow(vorher[i], zeile(name('v', i)));
        }
        std::vector<CZeilenEinfuegung> einfuegungen;
        for (int t = 0; t < indizes.size(); ++t) {
            einzeln.GetModel().InsertRow(indizes[t], zeile(name('n', t)));
            // The batch gets the same indices in the same order as the single inserts above.
            einfuegungen.push_back(CZeilenEinfuegung{indizes[t], zeile(name('n', t))});
        }
        gesammelt.GetModel().InsertRows(std::move(einfuegungen));

        QCOMPARE(gesammelt.GetItemCount(), einzeln.GetItemCount());
        for (int r = 0; r < einzeln.GetItemCount(); ++r) {
            QCOMPARE(gesammelt.GetItemInfos(r)->key, einzeln.GetItemInfos(r)->key);
            QCOMPARE(gesammelt.GetItemText(r, 3), gesammelt.GetItemInfos(r)->key);
        }
    }

    // The measurement rows of a protocol go in at the protocol's index, also past the end.
    void addMessungenAnIndex()
    {
        Beispiel b;
        CMessungsListCtrl& liste = b.Messungen();
        // The test expects BuildColumns to leave the list without rows, so the inserts below start
        // from an empty list.
        liste.BuildColumns();
        QCOMPARE(liste.GetItemCount(), 0);
        const CProtokoll* vier = b.protokolle.FindProtokoll("P-0002"); // four measurements
        const CProtokoll* eins = b.protokolle.FindProtokoll("P-0009"); // one
        // Index 15 lies past the end of the empty list, so the four rows are appended one after
        // the other, keeping the protocol's measurement order.
        AddMessungen(liste, 15, *vier, nullptr);
        QCOMPARE(liste.GetItemCount(), 4);
        // Each inserted at index 15 of a shorter list: appended, in measurement order.
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(liste.GetItemInfos(r)->key, std::string("P-0002"));
            QCOMPARE(liste.GetItemInfos(r)->key2, vier->GetMessungen()[static_cast<std::size_t>(r)].lfdNr);
            QCOMPARE(liste.GetItemText(r, 4), vier->GetMessungen()[static_cast<std::size_t>(r)].station);
        }
        // Index 1 puts P-0009 between the first and second row of P-0002, making five rows: P-0002
        // m0, P-0009, then P-0002 m1 to m3.
        AddMessungen(liste, 1, *eins, nullptr);
        QCOMPARE(liste.GetItemCount(), 5);
        QCOMPARE(liste.GetItemInfos(1)->key, std::string("P-0009"));
        QCOMPARE(liste.GetItemInfos(0)->key2, vier->GetMessungen()[0].lfdNr);
        QCOMPARE(liste.GetItemInfos(2)->key2, vier->GetMessungen()[1].lfdNr);
    }

    // A reload empties the title-path caches: a title ID the previous project used shows the
    // new project's title.
    void titelPfadNachNeuemLaden()
    {
        Beispiel b;
        const int r = FindRow(b.Protokolle(), "P-0001");
        // Reads the sample project's title path for ID "2", the path that P-0001's row shows.
        const std::string alterPfad = b.protokolle.GetTitelPfad("2");
        QCOMPARE(b.Protokolle().GetItemText(r, 2), alterPfad);

        // Another project that uses title ID "2" for another title.
        auto p = std::make_unique<CProtokoll>(*b.protokolle.FindProtokoll("P-0001"));
        b.protokolle.Clear();
        // A minimal overview with the protocol number prefix "NEU" and a title tree holding one
        // title under ID "2"; it must load.
        QVERIFY(b.protokolle.LoadFromUebersicht("<protokolle4uebersicht><massnahme_protNrPraefix>NEU</massnahme_protNrPraefix>"
                                                "<titelbaum><titel>2|Ganz anderer Titel|1</titel></titelbaum>"
                                                "</protokolle4uebersicht>"));
        b.protokolle.AddProtokoll(std::move(p));
        // Refills both lists from the changed project. The checks below expect the new title for
        // ID "2", not the old path.
        FillListen(*b.page1, *b.page3);

        QCOMPARE(b.Protokolle().GetItemCount(), 1);
        QCOMPARE(b.Protokolle().GetItemText(0, 2), std::string("Ganz anderer Titel"));
        // The protocol number now begins with the new prefix followed by "-".
        QCOMPARE(b.Protokolle().GetItemText(0, 11).substr(0, 4), std::string("NEU-"));
        QCOMPARE(b.Messungen().GetItemText(0, 2), std::string("Ganz anderer Titel"));
        QCOMPARE(b.page3->GetAufgelistet(), 1);
    }

    // The measurement list shows what the project holds: after the project went, its rows show
    // nothing (and read nothing that is gone); the same project loaded again, its texts again.
    void anzeigeNachProjektwechsel()
    {
        Beispiel b;
        CMessungsListCtrl& liste = b.Messungen();
        // Measurement "10" of protocol P-0002.
        const int r = FindRow(liste, "P-0002", "10");
        QVERIFY(r >= 0);
        QCOMPARE(liste.GetItemText(r, 4), std::string("1+050"));
        const std::string pfad = liste.GetItemText(r, 2);
        // The list is not refilled after Clear, yet every cell of the row must read empty while
        // the project is gone.
        b.protokolle.Clear();
        for (int j = 0; j < liste.GetColumnCount(); ++j) QCOMPARE(liste.GetItemText(r, j), std::string());
        // Loading the same project again without touching the list: the row keeps its keys, and
        // its cells show the same texts as before.
        QVERIFY(b.protokolle.Load(apptest::SampleProject().toStdString()));
        QCOMPARE(liste.GetItemText(r, 4), std::string("1+050"));
        QCOMPARE(liste.GetItemText(r, 2), pfad);
        QCOMPARE(liste.GetItemInfos(r)->key, std::string("P-0002"));
    }

    // The rows in the lists' colours: alternating, blue when selected, filtered columns marked.
    void zeilenFarben_data()
    {
        QTest::addColumn<bool>("messungen");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<bool>("markiert");
        QTest::addColumn<QColor>("farbe");
        QTest::newRow("Protokolle gerade") << false << 0 << 3 << false << QColor(255, 255, 255);
        // Unfiltered rows alternate: white on even rows and 0xEFEFEF on odd ones in the protocol
        // list. The measurement list uses its own pair of colours.
        QTest::newRow("Protokolle ungerade") << false << 1 << 3 << false << QColor(0xEF, 0xEF, 0xEF);
        QTest::newRow("Protokolle markiert") << false << 1 << 3 << true << QColor(0, 0, 255);
        QTest::newRow("Protokolle gefiltert") << false << 0 << 4 << false << QColor(0xFF, 0xFF, 0x80);
        // On a selected row the selection blue covers the filter colour.
        QTest::newRow("Protokolle gefiltert, markiert") << false << 2 << 4 << true << QColor(0, 0, 255);
        QTest::newRow("Messungen gerade") << true << 0 << 3 << false << QColor(0xEC, 0xEC, 0x92);
        QTest::newRow("Messungen ungerade") << true << 1 << 3 << false << QColor(0xDC, 0xDC, 0x82);
        QTest::newRow("Messungen markiert") << true << 2 << 3 << true << QColor(0, 0, 255);
        QTest::newRow("Messungen gefiltert gerade") << true << 0 << 4 << false << QColor(0xFF, 0xFF, 0x3D);
        QTest::newRow("Messungen gefiltert ungerade") << true << 1 << 4 << false << QColor(0xEF, 0xEF, 0x2D);
    }

    void zeilenFarben()
    {
        QFETCH(bool, messungen);
        QFETCH(int, zeile);
        QFETCH(int, spalte);
        QFETCH(bool, markiert);
        QFETCH(QColor, farbe);
        Beispiel b;
        QWidget* page = messungen ? static_cast<QWidget*>(b.page3.get()) : static_cast<QWidget*>(b.page1.get());
        CAppListCtrl& liste = messungen ? static_cast<CAppListCtrl&>(b.Messungen()) : static_cast<CAppListCtrl&>(b.Protokolle());
        page->resize(2500, 500);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        // Split at "|", this flags string has "1" in field 4 (counted from 0), so column 4 is
        // marked as filtered and column 3 is not.
        liste.SetSpaltenFlags("||||1|");
        if (markiert)
            liste.selectionModel()->select(liste.model()->index(zeile, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The cell rectangle is in viewport coordinates, matching the grabbed viewport image. The
        // pixel two right and one down from the corner stays clear of the column line and the
        // text.
        const QRect zelle = liste.visualRect(liste.model()->index(zeile, spalte));
        const QImage bild = liste.viewport()->grab().toImage();
        // Beside the column line at the left edge, above the text.
        QCOMPARE(bild.pixelColor(zelle.left() + 2, zelle.top() + 1), farbe);
    }

    // A header right click on the measurement list: messages for the columns without a filter,
    // the filter for columns 2 to 18, nothing outside every column.
    void headerRechtsklick_data()
    {
        // A spalte of -1 stands for a point to the right of every header section.
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("filter");
        QTest::newRow("Typ") << 0 << "Für diese Spalte kann kein Filter gesetzt werden!" << -1;
        QTest::newRow("Prüfart") << 1
                                 << "Für diese Spalte kann kein Filter gesetzt werden.\nWählen Sie stattdessen bitte eine "
                                    "Prüfart in der Combobox \"Versuchsart\" aus!"
                                 << -1;
        QTest::newRow("Titel") << 2 << "" << 2;
        QTest::newRow("Bodenart") << 7 << "" << 7;
        QTest::newRow("Spalte 18") << 18 << "" << 18;
        QTest::newRow("Spalte 19") << 19 << "Für diese Spalte kann (noch) kein Filter gesetzt werden" << -1;
        QTest::newRow("neben allen Spalten") << -1 << "" << -1;
    }

    void headerRechtsklick()
    {
        QFETCH(int, spalte);
        QFETCH(QString, meldung);
        QFETCH(int, filter);
        Beispiel b;
        CMessungsListCtrl& liste = b.Messungen();
        liste.resize(4000, 400);
        QHeaderView* header = liste.header();
        // Hits the middle of the section, or a point 50 pixels past the header's total length for
        // the case outside all columns.
        const int x = spalte >= 0 ? header->sectionViewportPosition(spalte) + header->sectionSize(spalte) / 2
                                  : header->length() + 50;
        int angefordert = -1;
        // Records the column of a filter request and stays -1 when no request is sent.
        QObject::connect(&liste, &CMessungsListCtrl::filterAngefordert, [&angefordert](int c) { angefordert = c; });
        // The page opens the column's filter dialog; here it is cancelled at once.
        QString dialogSpalte;
        // SetRunner returns the runner it replaces. The replacement records the dialog's column
        // field and cancels, and the old runner is restored right after the click so later dialogs
        // run as before.
        const auto vorher = CFilterSetzenDlg::SetRunner([&dialogSpalte](CFilterSetzenDlg& dialog) {
            dialogSpalte = dialog.GetSpaltenEdit()->text();
            return int(QDialog::Rejected);
        });
        // Collects the message texts raised during the right click, so they can be compared with
        // the expected one or with none.
        apptest::MessageCatcher meldungen;
        liste.OnHeaderRightClick(QPoint(x, header->height() / 2));
        CFilterSetzenDlg::SetRunner(vorher);
        QCOMPARE(angefordert, filter);
        // When a filter is requested, the dialog's column field must show
        // CPage3::FilterSpaltenTitel for that column; without a request it stays empty.
        QCOMPARE(dialogSpalte, filter >= 0 ? CPage3::FilterSpaltenTitel(filter) : QString());
        if (meldung.isEmpty())
            QVERIFY(meldungen.Messages().empty());
        else
            QCOMPARE(meldungen.Messages(), std::vector<std::string>{meldung.toStdString()});
    }
};

KUV_APP_TEST(ListenTest);

#include "ListenTest.moc"
