// The key data of the one selected protocol: title line, table, note and key-value list, and
// their clearing when not exactly one protocol is selected.
#include "AppTest.h"

#include "app/EckdatenListCtrl.h"
#include "app/Label.h"
#include "app/Page1.h"
#include "app/ProtokollListCtrl.h"
#include "app/TabellenStatic.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Selects the rows of these protocols, and only them.
void Auswahl(CProtokollListCtrl& liste, const QStringList& ids)
{
    // The old selection is dropped first, so only the given protocols end up selected and a
    // previous call's rows do not stay selected.
    QItemSelectionModel* selection = liste.selectionModel();
    selection->clearSelection();
    for (int row = 0; row < liste.GetItemCount(); ++row) {
        // Rows without item infos are skipped. A row is chosen when its key string is one of the
        // given IDs, so an empty list leaves nothing selected.
        const ITEMINFOS* infos = liste.GetItemInfos(row);
        if (infos != nullptr && ids.contains(QString::fromStdString(infos->key)))
            selection->select(liste.model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Reads the cells of one column from top to bottom. Columns 1 and 3 hold the values and columns 0
// and 2 the fixed labels, as the checks in auswahl show.
QStringList Spalte(const CTabellenStatic& tabelle, int column)
{
    QStringList cells;
    for (int r = 0; r < CTabellenStatic::kZeilen; ++r)
        cells << tabelle.GetCell(column, r);
    return cells;
}

// Each key-data row becomes "key=value" from its first two columns. For P-1 the cases expect
// "EV2=104,3" and "EVD=48,2".
QStringList Eckdaten(const CEckdatenListCtrl& liste)
{
    QStringList rows;
    for (int r = 0; r < liste.GetItemCount(); ++r)
        rows << liste.GetItemText(r, 0) + QLatin1Char('=') + liste.GetItemText(r, 1);
    return rows;
}

// Eight empty strings: a cleared value column. Comparing it with Spalte passes only while
// CTabellenStatic::kZeilen is eight.
const QStringList kLeer(8);

} // namespace

class EckdatenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The app is created in initTestCase and reset in cleanupTestCase. Every test slot uses this
    // one instance and its loaded project.
    std::unique_ptr<CVersucheApp> m_app;

    // Dereferences the view without a check, so it is usable only after initTestCase has started
    // the app.
    CVersucheView& View() { return *m_app->m_pView; }
    CProtokollListCtrl& Liste() { return View().GetPage1()->GetList(); }

private slots:
    void initTestCase()
    {
        const QString path = m_dir.filePath(QStringLiteral("eckdaten.kuv"));
        // Two title entries, with P-1 pointing at entry 2 and P-2 at entry 1. The cases expect the
        // title line " Bauabschnitt -> Damm" for P-1 and " Bauabschnitt" for P-2. The ninth
        // general field "17" with the prefix "LP" is expected as "LP-17", and "20260312" as
        // "12.03.2026".
        apptest::WriteProjekt(
            path, "<bezeichnung>Los 1</bezeichnung><protNrPraefix>LP</protNrPraefix>",
            {"1|Bauabschnitt|1|", "2|Damm|2|"},
            {
                apptest::ProtokollDokument(
                    "P-1", "2",
                    "{}{Bereich|Station|Schicht|Lage|Boden|Herkunft|Zustand|Bemerkung|17|20260312|07:30|09:10|"
                    "Weiß|Berger|X14|X15}{Notiz zu P-1}",
                    "{}{}{}{}{}{}{EV2_104,3_EVD_48,2}"),
                apptest::ProtokollDokument("P-2", "1", "{}{nur|drei|Felder}", "{}{}{}{}{}{}{a_1_b}"),
                apptest::ProtokollDokument("P-3", "1", "{}{x}{}", "{}"),
            });
        apptest::MessageCatcher messages;
        m_app = apptest::StartApp({path});
        QVERIFY(m_app != nullptr);
        // One list row for each of the three protocol documents written above.
        QCOMPARE(Liste().GetItemCount(), 3);
    }

    void cleanupTestCase() { m_app.reset(); }

    // The comma operator runs both calls in order: row 0 is selected, then the tab page is shown,
    // before every test slot.
    void init() { View().SetCurSel(0), View().ShowTabPage(); }

    void auswahl_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("spalte1");
        QTest::addColumn<QStringList>("spalte3");
        QTest::addColumn<QString>("notiz");
        QTest::addColumn<QStringList>("eckdaten");

        QTest::newRow("ein Protokoll mit allen Feldern")
            << QStringList{QStringLiteral("P-1")} << QStringLiteral(" Bauabschnitt -> Damm")
            << QStringList{"Bereich", "Station", "Schicht", "Lage", "Boden", "Herkunft", "Zustand", "Bemerkung"}
            << QStringList{"LP-17", "12.03.2026", "07:30", "09:10", "Weiß", "Berger", "X14", "X15"}
            << QStringLiteral("Notiz zu P-1") << QStringList{"EV2=104,3", "EVD=48,2"};
        // P-2 has only three general fields, so column 1 holds them and five empty cells. Column 3
        // shows the bare prefix "LP-". Its key data "a_1_b" has an odd number of parts, so the
        // last key "b" gets an empty value.
        QTest::newRow("wenige Felder, Eckdaten ungerade")
            << QStringList{QStringLiteral("P-2")} << QStringLiteral(" Bauabschnitt")
            << QStringList{"nur", "drei", "Felder", "", "", "", "", ""} << QStringList{"LP-", "", "", "", "", "", "", ""}
            << QString() << QStringList{"a=1", "b="};
        QTest::newRow("keine Eckdaten") << QStringList{QStringLiteral("P-3")} << QStringLiteral(" Bauabschnitt")
                                        << QStringList{"x", "", "", "", "", "", "", ""}
                                        << QStringList{"LP-", "", "", "", "", "", "", ""} << QString() << QStringList{};
        // With more than one protocol selected, every part is cleared just as with none, the title
        // included.
        QTest::newRow("zwei Protokolle") << QStringList{QStringLiteral("P-1"), QStringLiteral("P-2")} << QString()
                                         << kLeer << kLeer << QString() << QStringList{};
        QTest::newRow("keins") << QStringList{} << QString() << kLeer << kLeer << QString() << QStringList{};
    }

    // Every case starts from P-1 shown, so clearing has something to clear, the note included.
    void auswahl()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, titel);
        QFETCH(QStringList, spalte1);
        QFETCH(QStringList, spalte3);
        QFETCH(QString, notiz);
        QFETCH(QStringList, eckdaten);

        // P-1 is shown first and its note is checked, so the clearing cases below have filled
        // content to remove.
        Auswahl(Liste(), {QStringLiteral("P-1")});
        QCOMPARE(View().GetNotizEdit()->toPlainText(), QStringLiteral("Notiz zu P-1"));

        // Auswahl clears the selection before selecting, so this replaces P-1 rather than adding
        // to it.
        Auswahl(Liste(), ids);
        CTabellenStatic& tabelle = *View().GetTabellenStatic();
        QCOMPARE(View().GetTitelLabel()->text(), titel);
        QCOMPARE(Spalte(tabelle, 1), spalte1);
        QCOMPARE(Spalte(tabelle, 3), spalte3);
        QCOMPARE(View().GetNotizEdit()->toPlainText(), notiz);
        // The view's stored note must match the editor's text, including the empty case after
        // clearing.
        QCOMPARE(View().GetNotiz(), notiz);
        QCOMPARE(Eckdaten(*View().GetEckdatenListe()), eckdaten);
        // The labels never change.
        QCOMPARE(tabelle.GetCell(0, 0), QStringLiteral(" Bereich/Bauabschnitt"));
        // Column 2 holds labels. Row 1 stays " Prüfdatum " whatever is selected.
        QCOMPARE(tabelle.GetCell(2, 1), QStringLiteral(" Prüfdatum "));
    }

    // Each key-data row holds a whole line of text, descenders included ("Zugabe", "g/cm³").
    void zeilenHoehe()
    {
        Auswahl(Liste(), {QStringLiteral("P-1")});
        CEckdatenListCtrl& eckdaten = *View().GetEckdatenListe();
        QCOMPARE(eckdaten.GetItemCount(), 2);
        // The font metrics come from the list's own font, so the bound follows whatever font the
        // list uses.
        const QFontMetrics fm(eckdaten.font());
        for (int r = 0; r < eckdaten.GetItemCount(); ++r) {
            const QRect zeile = eckdaten.visualItemRect(eckdaten.topLevelItem(r));
            // A row must be at least ascent plus descent plus two pixels high. For example, ascent
            // 11 and descent 3 require 16.
            QVERIFY2(zeile.height() >= fm.ascent() + fm.descent() + 2,
                     qPrintable(QStringLiteral("%1 < %2").arg(zeile.height()).arg(fm.ascent() + fm.descent() + 2)));
        }
    }

    // The panel's colours on the protocol list.
    void farben()
    {
        Auswahl(Liste(), {QStringLiteral("P-1")});
        // The colours are read after P-1 is selected, so they hold while a protocol is shown.
        QCOMPARE(View().GetTabellenStatic()->GetBackground(), QColor(255, 255, 255));
        QCOMPARE(View().GetTitelLabel()->GetBkColor(), QColor(0, 0, 128));
        QCOMPARE(View().GetTitelLabel()->GetTextColor(), QColor(255, 255, 192));
        QCOMPARE(View().GetTitelCaption()->GetBkColor(), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(View().GetTitelCaption()->GetTextColor(), QColor(0, 0, 0));
        QCOMPARE(View().GetEckdatenListe()->GetBkColor(), QColor(255, 255, 255));
    }

    // The panel belongs to the tab "Protokolle"; the selection stays shown on the way back.
    void nurAufDemProtokollTab()
    {
        Auswahl(Liste(), {QStringLiteral("P-1")});
        const QList<QWidget*> panel{View().GetTitelLabel(), View().GetTitelCaption(), View().GetTabellenStatic(),
                                    View().GetEckdatenListe()};
        for (QWidget* w : panel)
            QVERIFY(w->isVisible());
        // Tab 1 is some other tab; switching to it must hide all four panel widgets.
        View().GetTab()->setCurrentIndex(1);
        for (QWidget* w : panel)
            QVERIFY(!w->isVisible());
        View().GetTab()->setCurrentIndex(0);
        for (QWidget* w : panel)
            QVERIFY(w->isVisible());
        // The title is still the one for P-1 after switching back, without selecting again.
        QCOMPARE(View().GetTitelLabel()->text(), QStringLiteral(" Bauabschnitt -> Damm"));
    }

    // A reload with File -> New clears the panel with the lists.
    void nachNeu()
    {
        Auswahl(Liste(), {QStringLiteral("P-1")});
        // OnFileNew runs while P-1 is still selected, so every check below fails unless the panel
        // is actively cleared.
        m_app->OnFileNew();
        QCOMPARE(View().GetTitelLabel()->text(), QString());
        // All of column 3 is empty, including the cell that otherwise shows at least the prefix
        // "LP-".
        QCOMPARE(Spalte(*View().GetTabellenStatic(), 3), kLeer);
        QCOMPARE(View().GetNotizEdit()->toPlainText(), QString());
        QCOMPARE(View().GetEckdatenListe()->GetItemCount(), 0);
    }
};

KUV_APP_TEST(EckdatenTest);
#include "EckdatenTest.moc"
