// The page "Messungen": column filters applied to the right values, "alle Filter entfernen", the
// test-type choice, the two counters, and what a reload keeps.
#include "AppTest.h"

#include "app/FilterSetzenDlg.h"
#include "app/Listen.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A small project: three protocols with known header fields and measurements.
//   A  1001, title 1, "BA 1 Damm", soil GU, measurements 0+100 (Mitte) and 0+900 (links)
//   B  1003, title 2, "BA 2 Senke", soil SE, measurement 1+200 (Achse)
//   C  1001, title 2, "BA 1 Planum", soil gu, measurement 0+500 (rechts)
struct Fixture : apptest::ListenFixture {
    // Passes Baue as the builder of the project data; neuLadenBehaeltFilter calls Baue again on
    // the same protocols to stand in for a reload.
    Fixture() : ListenFixture(Baue) {}

    static void Baue(CProtokolle& protokolle)
    {
        // Clearing first lets a second call rebuild the same three protocols from empty instead of
        // adding a second set next to the first.
        protokolle.Clear();
        // The overview supplies the protocol number prefix and the title tree; titles 1 and 2 give
        // the title paths that column 2 filters on, so "SÜD" matches title 2 and lists B1 and C1.
        protokolle.LoadFromUebersicht("<protokolle4uebersicht><massnahme_protNrPraefix>T</massnahme_protNrPraefix>"
                                      "<titelbaum><titel>1|Abschnitt Nord|1</titel><titel>2|Senke Süd|1</titel></titelbaum>"
                                      "</protokolle4uebersicht>");
        // Header fields are separated by "|". The soil of C is written "gu" in lower case so the
        // Bodenart rows show matching in any case. The header station "km 0+100" is not what
        // column 4 filters: A's two measurements split there, 0+100 out and 0+900 in, for a filter
        // above "0+5".
        Protokoll(protokolle, "A", "1", "1001", "{}{BA 1 Damm|km 0+100|1. Lage|Mitte|GU|Seitenentnahme|erdfeucht||1|20240101|||Weiß|Berger|F14a|F15a}",
                  {{"1", "0+100", "1. Lage", "Mitte"}, {"2", "0+900", "2. Lage", "links"}});
        Protokoll(protokolle, "B", "2", "1003", "{}{BA 2 Senke|km 1+200|Planum|Achse|SE|Lager|nass||2|20240202|||Roth|Berger|F14b|F15b}",
                  {{"1", "1+200", "Planum", "Achse"}});
        Protokoll(protokolle, "C", "2", "1001", "{}{BA 1 Planum|km 0+500|Planum|rechts|gu|Lager|trocken||3|20240303|||Weiß|Klein|F14c|F15c}",
                  {{"1", "0+500", "Planum", "rechts"}});
    }

    // Each measurement row is {running number, station, layer, position}. std::stoi throws on a
    // running number that is not numeric; all fixture rows are numeric. The second SetDaten
    // argument fills the other data block with empty fields only.
    static void Protokoll(CProtokolle& protokolle, const char* id, const char* titel, const char* pruefart, const char* allgemein,
                   std::vector<std::vector<std::string>> messungen)
    {
        auto p = std::make_unique<CProtokoll>();
        p->Create(id, titel, pruefart);
        p->SetDaten(allgemein, "{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}");
        for (const auto& m : messungen) {
            MESSUNG messung;
            messung.lfdNr = m[0];
            messung.nLfdNr = std::stoi(m[0]);
            messung.station = m[1];
            messung.schicht = m[2];
            messung.lage = m[3];
            p->AddMessung(messung);
        }
        protokolle.AddProtokoll(std::move(p));
    }

    CMessungsListCtrl& Liste() { return page3->GetList(); }

    // The listed rows as "A1 A2 C1", sorted.
    QString Zeilen()
    {
        // Each row is named by key plus key2, giving names such as "A2" for the second measurement
        // of protocol A.
        QStringList zeilen;
        for (int r = 0; r < Liste().GetItemCount(); ++r) {
            const ITEMINFOS* infos = Liste().GetItemInfos(r);
            zeilen << QString::fromStdString(infos->key + infos->key2);
        }
        // Sorting makes the expected strings independent of the order in which the list shows its
        // rows.
        zeilen.sort();
        return zeilen.join(QLatin1Char(' '));
    }

    void WaehlePruefart(const std::string& pruefart)
    {
        const auto& arten = page3->GetPruefarten();
        // The position of the test type in GetPruefarten is used as the combo index, which
        // kombobox checks: catalog entry i sits at combo index i+1, behind "Alle Versuchsarten".
        page3->GetCombo().setCurrentIndex(static_cast<int>(std::find(arten.begin(), arten.end(), pruefart) - arten.begin()));
    }
};

QPoint ZeilenMitte(CAppListCtrl& liste, int row)
{
    // Centre of the column-3 cell of the row; zaehler clicks there to select that row.
    return liste.visualRect(liste.model()->index(row, 3)).center();
}

} // namespace

using apptest::Filter;

// Lets CSpaltenFilter travel through QTest::addColumn and QFETCH in the data-driven test.
Q_DECLARE_METATYPE(CSpaltenFilter)

class Page3Test : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so widths, order and filters kept in the profile by one
    // test cannot change the outcome of the next.
    void init() { apptest::ClearProfile(); }

    void kombobox()
    {
        Fixture f;
        QComboBox& combo = f.page3->GetCombo();
        // One combo entry per catalog entry plus the leading "Alle Versuchsarten".
        QCOMPARE(combo.count(), f.katalog.GetCount() + 1);
        QCOMPARE(combo.itemText(0), QStringLiteral("Alle Versuchsarten"));
        QCOMPARE(combo.itemText(1), QString::fromStdString(f.katalog.GetKuerzel(0) + " " + f.katalog.GetTitel(0)));
        QCOMPARE(f.page3->GetPruefarten()[1], f.katalog.GetID(0));
        QCOMPARE(combo.currentIndex(), 0);

        f.WaehlePruefart("1001");
        QCOMPARE(f.Zeilen(), QStringLiteral("A1 A2 C1"));
        // One test type shows 29 columns; all test types together show 32, as checked below.
        QCOMPARE(f.Liste().GetColumnCount(), 29);
        // No choice at all counts as "Alle Versuchsarten".
        combo.setCurrentIndex(-1);
        QCOMPARE(f.page3->GetPruefart(), std::string());
        QCOMPARE(f.Zeilen(), QStringLiteral("A1 A2 B1 C1"));
        QCOMPARE(f.Liste().GetColumnCount(), 32);
    }

    // Each filter reaches the value of its column: the title path, the header fields, and the
    // measurement's own station, layer and position.
    void spaltenfilter_data()
    {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<CSpaltenFilter>("filter");
        QTest::addColumn<QString>("zeilen");
        // Filter values are given upper case and still match mixed-case data, e.g. "SÜD" against
        // "Senke Süd". The first argument joins the two conditions with "oder" when true.
        QTest::newRow("Titel") << 2 << Filter(false, kEnthaelt, "SÜD") << "B1 C1";
        QTest::newRow("Bereich enthält") << 3 << Filter(false, kEnthaelt, "DAMM") << "A1 A2";
        QTest::newRow("Bereich enthält nicht") << 3 << Filter(false, kEnthaeltNicht, "BA 1") << "B1";
        // Worked example: above "0+5" keeps A2 (0+900), B1 (1+200) and C1 (0+500) and drops A1
        // (0+100).
        QTest::newRow("Station der Messung") << 4 << Filter(false, kGroesser, "0+5") << "A2 B1 C1";
        // Both conditions must hold: A2 and C1 pass; B1 at 1+200 fails "less than 1".
        QTest::newRow("Station größer gleich und kleiner") << 4 << Filter(false, kGroesserGleich, "0+5", kKleiner, "1")
                                                          << "A2 C1";
        QTest::newRow("Schicht der Messung") << 5 << Filter(false, kKleinerGleich, "1. LAGE") << "A1";
        // With "oder" true, a row passes if either condition holds: "Mitte" gives A1 and "rechts"
        // gives C1.
        QTest::newRow("Lage der Messung") << 6 << Filter(true, kEnthaelt, "MITTE", kEnthaelt, "RECHTS") << "A1 C1";
        QTest::newRow("Bodenart in jeder Schreibung") << 7 << Filter(false, kEnthaelt, "GU") << "A1 A2 C1";
        QTest::newRow("Bodenart oder") << 7 << Filter(true, kEnthaelt, "SE", kEnthaelt, "XX") << "B1";
        // An empty second value under "oder" does not let every row through; only the "DAMM" rows
        // remain.
        QTest::newRow("oder, zweiter Wert leer") << 3 << Filter(true, kEnthaelt, "DAMM", kEnthaelt, "") << "A1 A2";
        // The protocol number column compares without the prefix "T": A, B and C carry 1, 2 and 3,
        // so "greater than 1" keeps B1 and C1.
        QTest::newRow("Protokoll-Nr. ohne Präfix") << 11 << Filter(false, kGroesser, "1") << "B1 C1";
        QTest::newRow("Prüfer") << 15 << Filter(false, kEnthaelt, "WEIß") << "A1 A2 C1";
        QTest::newRow("Spalte 17: Feld 14") << 17 << Filter(false, kEnthaelt, "F14B") << "B1";
        QTest::newRow("Spalte 18: Feld 15") << 18 << Filter(false, kEnthaeltNicht, "F15A") << "B1 C1";
    }

    void spaltenfilter()
    {
        QFETCH(int, spalte);
        QFETCH(CSpaltenFilter, filter);
        QFETCH(QString, zeilen);
        Fixture f;
        f.page3->SetFilter(spalte, filter);
        QCOMPARE(f.Zeilen(), zeilen);
        // The listed-rows counter must equal the number of expected rows.
        QCOMPARE(f.page3->GetAufgelistet(), static_cast<int>(zeilen.split(QLatin1Char(' ')).size()));
        // Columns up to 17 report a filter mark. Column 18's filter still narrows the rows, but
        // the list reports no mark for it.
        QCOMPARE(f.Liste().IsSpalteGefiltert(spalte), spalte <= 17);
    }

    // Several columns: a measurement must pass them all.
    void mehrereSpalten()
    {
        Fixture f;
        // "BA 1" alone keeps A1, A2 and C1; the station filter then drops A1.
        f.page3->SetFilter(3, Filter(false, kEnthaelt, "BA 1"));
        f.page3->SetFilter(4, Filter(false, kGroesser, "0+5"));
        QCOMPARE(f.Zeilen(), QStringLiteral("A2 C1"));
        // Test type 1003 leaves only protocol B, which fails the "BA 1" filter, so nothing is
        // listed.
        f.WaehlePruefart("1003");
        QCOMPARE(f.Zeilen(), QString());
        // A default CSpaltenFilter removes the column-3 filter; the station filter and the test
        // type remain.
        f.page3->SetFilter(3, CSpaltenFilter{});
        QCOMPARE(f.Zeilen(), QStringLiteral("B1"));
    }

    // The dialog through a header right click: OK keeps its filter, Cancel changes nothing.
    void filterDialog()
    {
        Fixture f;
        std::vector<std::string> angeboten;
        QString titel;
        bool ok = true;
        // The runner takes the place of showing the dialog. It records the column title and the
        // offered values, then chooses "enthält" with padded text. SetRunner returns the previous
        // runner, which is restored at the end.
        const auto vorher = CFilterSetzenDlg::SetRunner([&](CFilterSetzenDlg& dialog) {
            titel = dialog.GetSpaltenEdit()->text();
            for (int i = 0; i < dialog.GetWert1()->count(); ++i) angeboten.push_back(dialog.GetWert1()->itemText(i).toStdString());
            dialog.GetOperator1()->setCurrentIndex(kEnthaelt);
            dialog.GetWert1()->setEditText(QStringLiteral("  planum "));
            if (!ok) {
                dialog.reject();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        });

        f.page3->EditColumnFilter(3);
        QCOMPARE(titel, QStringLiteral("Bereich/Bauabschnitt"));
        // The offered values are the distinct Bereich values of the listed rows, in sorted order.
        QCOMPARE(angeboten, (std::vector<std::string>{"BA 1 Damm", "BA 1 Planum", "BA 2 Senke"}));
        // The stored value is trimmed and upper-cased: "  planum " becomes "PLANUM".
        QCOMPARE(f.page3->GetFilters()[3], Filter(false, kEnthaelt, "PLANUM"));
        QCOMPARE(f.Zeilen(), QStringLiteral("C1"));
        // The flag text has one "|"-separated field per column; only column 3 carries "1".
        QCOMPARE(f.Liste().GetSpaltenFlags(), std::string("|||1|" + std::string(14, '|')));

        // From here the runner rejects, so the column-2 filter and the listed rows must stay as
        // they were.
        ok = false;
        angeboten.clear();
        f.page3->EditColumnFilter(2);
        QCOMPARE(titel, QStringLiteral("Titel"));
        QCOMPARE(angeboten, (std::vector<std::string>{"Abschnitt Nord", "Senke Süd"}));
        QCOMPARE(f.page3->GetFilters()[2], CSpaltenFilter{});
        QCOMPARE(f.Zeilen(), QStringLiteral("C1"));

        // Columns without a filter slot open nothing.
        titel.clear();
        // Neither -1 nor 19 has a filter slot, so the runner is never called and the title stays
        // empty.
        f.page3->EditColumnFilter(-1);
        f.page3->EditColumnFilter(19);
        QCOMPARE(titel, QString());
        CFilterSetzenDlg::SetRunner(vorher);
    }

    // Every column filter goes, also those of columns 17 and 18, and the choice returns to
    // "Alle Versuchsarten".
    void alleFilterEntfernen()
    {
        Fixture f;
        f.WaehlePruefart("1001");
        f.page3->SetFilter(5, Filter(false, kEnthaelt, "LAGE"));
        f.page3->SetFilter(17, Filter(false, kEnthaelt, "F14A"));
        f.page3->SetFilter(18, Filter(false, kEnthaelt, "F15A"));
        // Test type 1001 gives A and C; "LAGE" in the layer drops C1 ("Planum"); the F14A and F15A
        // filters keep only protocol A.
        QCOMPARE(f.Zeilen(), QStringLiteral("A1 A2"));

        QTest::mouseClick(&f.page3->GetFilterEntfernenButton(), Qt::LeftButton);
        QCOMPARE(f.page3->GetFilters(), CSpaltenFilterListe{});
        QCOMPARE(f.page3->GetCombo().currentIndex(), 0);
        // An empty flag text means that no column shows a filter mark, columns 17 and 18 included.
        QCOMPARE(f.Liste().GetSpaltenFlags(), std::string());
        QCOMPARE(f.Zeilen(), QStringLiteral("A1 A2 B1 C1"));
        QCOMPARE(f.Liste().GetColumnCount(), 32);
    }

    // The counters follow every change of the selection: mouse, keys, "Alles markieren", and a
    // refill.
    void zaehler()
    {
        Fixture f;
        // The page must be shown and exposed so that mouse clicks land on real row rectangles.
        f.page3->resize(1200, 500);
        f.page3->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.page3.get()));
        CMessungsListCtrl& liste = f.Liste();
        QCOMPARE(f.page3->GetAufgelistet(), 4);
        QCOMPARE(f.page3->GetMarkiert(), 0);

        QTest::mouseClick(&f.page3->GetAllesMarkierenButton(), Qt::LeftButton);
        QCOMPARE(f.page3->GetMarkiert(), 4);

        // A plain click replaces the selection of all four rows with row 1 alone.
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, ZeilenMitte(liste, 1));
        QCOMPARE(f.page3->GetMarkiert(), 1);
        // Shift+Down extends the selection to two rows, Ctrl+click adds row 0, and a plain Down
        // collapses it back to one row.
        QTest::keyClick(&liste, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(f.page3->GetMarkiert(), 2);
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::ControlModifier, ZeilenMitte(liste, 0));
        QCOMPARE(f.page3->GetMarkiert(), 3);
        QTest::keyClick(&liste, Qt::Key_Down);
        QCOMPARE(f.page3->GetMarkiert(), 1);

        // Changing the test type refills the list, and the selection count drops to 0.
        f.WaehlePruefart("1003");
        QCOMPARE(f.page3->GetAufgelistet(), 1);
        QCOMPARE(f.page3->GetMarkiert(), 0);
        // The counter field is found by an object name equal to its numeric ID, and it shows the
        // same count as text.
        QCOMPARE(f.page3->findChild<QLineEdit*>(QString::number(CPage3::IDC_AUFGELISTET))->text(), QStringLiteral("1"));
    }

    // A reload applies the kept test type and filters to the new project's list.
    void neuLadenBehaeltFilter()
    {
        Fixture f;
        f.WaehlePruefart("1001");
        f.page3->SetFilter(3, Filter(false, kEnthaelt, "DAMM"));
        QCOMPARE(f.Zeilen(), QStringLiteral("A1 A2"));

        // Rebuilding the protocols and refilling both pages stands in for loading a project again.
        // The test type, the column count and the column-3 filter must survive.
        Fixture::Baue(f.protokolle);
        FillListen(*f.page1, *f.page3);
        QCOMPARE(f.page3->GetPruefart(), std::string("1001"));
        QCOMPARE(f.Liste().GetColumnCount(), 29);
        QCOMPARE(f.Zeilen(), QStringLiteral("A1 A2"));
        QCOMPARE(f.page3->GetAufgelistet(), 2);
        QVERIFY(f.Liste().IsSpalteGefiltert(3));
        QCOMPARE(f.page1->GetList().GetItemCount(), 3);
    }
};

KUV_APP_TEST(Page3Test);

#include "Page3Test.moc"
