// The filter dialog: turning what the user typed into a filter, showing the filter it is given,
// and where it opens.
#include "AppTest.h"

#include "foundation/Filter.h"
#include "app/FilterSetzenDlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using apptest::Filter;

class FilterTest : public QObject {
    Q_OBJECT

private slots:
    // OK: both values trimmed of blanks and in upper case, the operators and the join as chosen;
    // a '|' in a value stays in that value.
    void dialogOk_data()
    {
        QTest::addColumn<QString>("eingabe1");
        QTest::addColumn<QString>("eingabe2");
        QTest::addColumn<bool>("oder");
        QTest::addColumn<QString>("wert1");
        QTest::addColumn<QString>("wert2");
        QTest::addColumn<bool>("leer");
        QTest::newRow("getrimmt und groß") << "  damm " << "" << false << "DAMM" << "" << false;
        QTest::newRow("Umlaute") << "öhringen" << "straße" << true << "ÖHRINGEN" << "STRAßE" << false;
        QTest::newRow("Strich im Wert") << "a|b" << "1|2|3" << true << "A|B" << "1|2|3" << false;
        QTest::newRow("nur Leerzeichen") << "   " << "" << true << "" << "" << true;
    }

    void dialogOk()
    {
        QFETCH(QString, eingabe1);
        QFETCH(QString, eingabe2);
        QFETCH(bool, oder);
        QFETCH(QString, wert1);
        QFETCH(QString, wert2);
        QFETCH(bool, leer);
        CFilterSetzenDlg dialog(QStringLiteral("Bodenart"), CSpaltenFilter{}, {"GU", "SE"}, QPoint(10, 10));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Filter"));
        QCOMPARE(dialog.GetSpaltenEdit()->text(), QStringLiteral("Bodenart"));
        QVERIFY(dialog.GetSpaltenEdit()->isReadOnly());
        QCOMPARE(dialog.GetOperator1()->count(), 6);
        QCOMPARE(dialog.GetOperator1()->itemText(3), QStringLiteral("größer gleich"));
        QCOMPARE(dialog.GetWert1()->count(), 2);
        QVERIFY(dialog.GetUnd()->isChecked());

        dialog.GetOperator1()->setCurrentIndex(kGroesser);
        dialog.GetOperator2()->setCurrentIndex(kKleinerGleich);
        dialog.GetWert1()->setEditText(eingabe1);
        dialog.GetWert2()->setEditText(eingabe2);
        (oder ? dialog.GetOder() : dialog.GetUnd())->setChecked(true);
        dialog.accept();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const CSpaltenFilter& f = dialog.GetFilter();
        QCOMPARE(f.IsEmpty(), leer);
        if (leer) {
            QCOMPARE(f, CSpaltenFilter{});
            return;
        }
        QCOMPARE(f.oder, oder);
        QCOMPARE(f.operator1, int(kGroesser));
        QCOMPARE(f.operator2, int(kKleinerGleich));
        QCOMPARE(QString::fromStdString(f.wert1), wert1);
        QCOMPARE(QString::fromStdString(f.wert2), wert2);
        if (wert1 == QStringLiteral("A|B")) {
            // The value with its '|' is tested as a whole.
            QVERIFY(EvalFilter(Filter(false, kEnthaelt, f.wert1.c_str()), "X A|B Y"));
            QVERIFY(!EvalFilter(Filter(false, kEnthaelt, f.wert1.c_str()), "A"));
        }
    }

    // The dialog shows the filter it is given.
    void dialogZeigtFilter()
    {
        CFilterSetzenDlg dialog(QStringLiteral("Titel"), Filter(true, kKleiner, "X|Y", kEnthaeltNicht, "Z"), {}, QPoint());
        QVERIFY(dialog.GetOder()->isChecked());
        QCOMPARE(dialog.GetOperator1()->currentIndex(), int(kKleiner));
        QCOMPARE(dialog.GetOperator2()->currentIndex(), int(kEnthaeltNicht));
        QCOMPARE(dialog.GetWert1()->currentText(), QStringLiteral("X|Y"));
        QCOMPARE(dialog.GetWert2()->currentText(), QStringLiteral("Z"));
        dialog.reject();
        QCOMPARE(dialog.GetFilter(), Filter(true, kKleiner, "X|Y", kEnthaeltNicht, "Z"));
    }

    // 10 pixels below the point, moved back onto the screen at the right and bottom edges.
    void position_data()
    {
        QTest::addColumn<QPoint>("punkt");
        QTest::addColumn<QPoint>("erwartet");
        QTest::newRow("mitten") << QPoint(100, 100) << QPoint(100, 110);
        QTest::newRow("rechter Rand") << QPoint(950, 100) << QPoint(700, 110);
        QTest::newRow("unterer Rand") << QPoint(100, 750) << QPoint(100, 668);
        QTest::newRow("Ecke") << QPoint(1020, 760) << QPoint(700, 668);
        QTest::newRow("links oben außerhalb") << QPoint(-50, -40) << QPoint(0, 0);
    }

    void position()
    {
        QFETCH(QPoint, punkt);
        QFETCH(QPoint, erwartet);
        QCOMPARE(CFilterSetzenDlg::Position(punkt, QSize(324, 100), QRect(0, 0, 1024, 768)), erwartet);
    }

    // Shown near the bottom right corner of the screen, the whole dialog is on the screen.
    void dialogAufDemBildschirm()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect bildschirm = screen->availableGeometry();
        CFilterSetzenDlg dialog(QStringLiteral("Titel"), CSpaltenFilter{}, {}, bildschirm.bottomRight() - QPoint(5, 5));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(bildschirm.contains(dialog.frameGeometry()));
        dialog.reject();
    }
};

KUV_APP_TEST(FilterTest);

#include "FilterTest.moc"
