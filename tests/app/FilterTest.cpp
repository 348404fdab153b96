// The column filters: each operator, "und" and "oder", the dialog turning what the user typed
// into a filter, and where the dialog opens.
#include "AppTest.h"

#include "app/Filter.h"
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
    void condition_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<bool>("passt");
        QTest::newRow("enthält") << int(kEnthaelt) << "AM" << "DAMM" << true;
        QTest::newRow("enthält nicht vorhanden") << int(kEnthaelt) << "XY" << "DAMM" << false;
        QTest::newRow("enthält nicht") << int(kEnthaeltNicht) << "XY" << "DAMM" << true;
        QTest::newRow("enthält nicht, doch enthalten") << int(kEnthaeltNicht) << "AM" << "DAMM" << false;
        QTest::newRow("größer") << int(kGroesser) << "B" << "C" << true;
        QTest::newRow("größer, gleich") << int(kGroesser) << "C" << "C" << false;
        QTest::newRow("größer gleich, gleich") << int(kGroesserGleich) << "C" << "C" << true;
        QTest::newRow("größer gleich, kleiner") << int(kGroesserGleich) << "D" << "C" << false;
        QTest::newRow("kleiner") << int(kKleiner) << "D" << "C" << true;
        QTest::newRow("kleiner, gleich") << int(kKleiner) << "C" << "C" << false;
        QTest::newRow("kleiner gleich, gleich") << int(kKleinerGleich) << "C" << "C" << true;
        QTest::newRow("kleiner gleich, größer") << int(kKleinerGleich) << "B" << "C" << false;
        // Texts, not numbers: "9" is greater than "10".
        QTest::newRow("Text: 9 > 10") << int(kGroesser) << "10" << "9" << true;
        QTest::newRow("Text: 9 < 10 nicht") << int(kKleiner) << "10" << "9" << false;
        QTest::newRow("Umlaut als Text") << int(kEnthaelt) << "ÖH" << "ÖHRINGEN" << true;
        QTest::newRow("leerer Operand") << int(kEnthaelt) << "" << "DAMM" << true;
        QTest::newRow("leerer Wert") << int(kEnthaelt) << "A" << "" << false;
        QTest::newRow("unbekannter Operator") << 7 << "A" << "B" << true;
        QTest::newRow("kein Operator") << -1 << "A" << "B" << true;
    }

    void condition()
    {
        QFETCH(int, op);
        QFETCH(QString, operand);
        QFETCH(QString, wert);
        QFETCH(bool, passt);
        QCOMPARE(EvalCondition(op, operand.toStdString(), wert.toStdString()), passt);
    }

    void filter_data()
    {
        QTest::addColumn<bool>("oder");
        QTest::addColumn<int>("op1");
        QTest::addColumn<QString>("wert1");
        QTest::addColumn<int>("op2");
        QTest::addColumn<QString>("wert2");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<bool>("passt");
        // "größer 10 und kleiner 20" as texts.
        QTest::newRow("und: beide") << false << int(kGroesser) << "10" << int(kKleiner) << "20" << "15" << true;
        QTest::newRow("und: eine") << false << int(kGroesser) << "10" << int(kKleiner) << "20" << "25" << false;
        QTest::newRow("und: 9 als Text") << false << int(kGroesser) << "10" << int(kKleiner) << "20" << "9" << false;
        QTest::newRow("und: zweiter Wert leer") << false << int(kEnthaelt) << "A" << int(kEnthaelt) << "" << "BA" << true;
        QTest::newRow("und: zweiter Wert leer, erste nicht") << false << int(kEnthaelt) << "A" << int(kEnthaelt) << ""
                                                            << "B" << false;
        QTest::newRow("oder: erste") << true << int(kEnthaelt) << "DAMM" << int(kEnthaelt) << "PLANUM" << "BA 1 DAMM" << true;
        QTest::newRow("oder: zweite") << true << int(kEnthaelt) << "DAMM" << int(kEnthaelt) << "PLANUM" << "BA 1 PLANUM"
                                      << true;
        QTest::newRow("oder: keine") << true << int(kEnthaelt) << "DAMM" << int(kEnthaelt) << "PLANUM" << "BA 2 SENKE"
                                     << false;
        // "oder" with an empty second value tests the first condition alone (the empty one would
        // pass every value).
        QTest::newRow("oder: zweiter Wert leer, erste nicht") << true << int(kEnthaelt) << "DAMM" << int(kEnthaelt) << ""
                                                             << "BA 2 SENKE" << false;
        QTest::newRow("oder: zweiter Wert leer, erste ja") << true << int(kEnthaelt) << "DAMM" << int(kEnthaelt) << ""
                                                          << "BA 1 DAMM" << true;
        QTest::newRow("oder: erster Wert leer") << true << int(kEnthaelt) << "" << int(kEnthaeltNicht) << "SENKE"
                                                << "BA 2 SENKE" << false;
        QTest::newRow("leerer Filter") << true << int(kEnthaelt) << "" << int(kEnthaelt) << "" << "IRGENDWAS" << true;
    }

    void filter()
    {
        QFETCH(bool, oder);
        QFETCH(int, op1);
        QFETCH(QString, wert1);
        QFETCH(int, op2);
        QFETCH(QString, wert2);
        QFETCH(QString, wert);
        QFETCH(bool, passt);
        const std::string w1 = wert1.toStdString();
        const std::string w2 = wert2.toStdString();
        QCOMPARE(EvalFilter(Filter(oder, op1, w1.c_str(), op2, w2.c_str()), wert.toStdString()), passt);
    }

    void spaltenFlags()
    {
        CSpaltenFilterListe filters;
        filters[5] = Filter(false, kEnthaelt, "A");
        filters[17] = Filter(false, kEnthaelt, "B");
        filters[18] = Filter(false, kEnthaelt, "C"); // the flags cover columns 0 to 17
        QCOMPARE(BuildSpaltenFlags(filters), std::string("|||||1||||||||||||1|"));
        QCOMPARE(BuildSpaltenFlags(CSpaltenFilterListe{}), std::string(18, '|'));
    }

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
