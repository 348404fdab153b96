// The label, the painted key-data table, the key-data list and the test-type combo box.
#include "AppTest.h"

#include "app/EckdatenListCtrl.h"
#include "app/Label.h"
#include "app/SchemeComboBox.h"
#include "app/TabellenStatic.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

// Lets the COLORREF columns of farbText_data hold values in the test table, since QTest::addColumn
// and QFETCH need a registered meta type.
Q_DECLARE_METATYPE(COLORREF)

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Every setter returns the label itself, so calls chain. The colours are COLORREF values with
    // red in the low byte: 0x800000 gives (0, 0, 128) and 0xC0FFFF gives (255, 255, 192). A
    // 40-character font name is cut to 31 characters.
    void labelSetters()
    {
        CLabel label;
        CLabel& same = label.SetBkColor(0x0000FF).SetBkColor(0x800000).SetTextColor(0xC0FFFF).SetText(QStringLiteral("x"));
        QCOMPARE(&same, &label);
        QCOMPARE(label.GetBkColor(), QColor(0, 0, 128));
        QCOMPARE(label.GetTextColor(), QColor(255, 255, 192));
        QCOMPARE(label.text(), QStringLiteral("x"));
        label.SetFontName(QString(40, QLatin1Char('A')));
        QCOMPARE(label.GetFontName().size(), 31);
        label.SetFontBold(true);
        QCOMPARE(label.font().weight(), QFont::Bold);
        label.SetFontBold(false).SetFontSize(20);
        QCOMPARE(label.font().weight(), QFont::Normal);
        QCOMPARE(label.font().pixelSize(), 20);
    }

    // The background is what SetBkColor set last, painted across the whole label.
    void labelPaint()
    {
        // The pixel at (55, 15) lies near the bottom-right corner of the 60 x 20 label, so the
        // check shows the fill reaches the whole area. Only the second colour, navy, counts.
        CLabel label;
        label.resize(60, 20);
        label.SetBkColor(0x0000FF).SetBkColor(0x800000);
        const QImage image = label.grab().toImage();
        QCOMPARE(image.pixelColor(55, 15), QColor(0, 0, 128));
    }

    // A click is reported only while the label reports clicks; the label itself does nothing
    // with its text.
    void labelClick_data()
    {
        QTest::addColumn<bool>("notify");
        QTest::newRow("meldet Klicks") << true;
        QTest::newRow("meldet keine") << false;
    }

    void labelClick()
    {
        // Each row of labelClick_data runs this body once with its own `notify`.
        QFETCH(bool, notify);
        CLabel label;
        label.resize(100, 20);
        label.SetText(QStringLiteral("/usr/bin/xterm")).SetNotify(notify);
        QSignalSpy spy(&label, &CLabel::clicked);
        // With no position given, QTest::mouseClick clicks the middle of the widget, which lies
        // inside the 100 x 20 label.
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(spy.count(), notify ? 1 : 0);
        QCOMPARE(label.text(), QStringLiteral("/usr/bin/xterm"));
    }

    // Stopping a text flash brings the text back, whatever phase it was in.
    void labelFlash()
    {
        // Both flash kinds are started and stopped in turn; IsFlashing follows each switch at
        // once, without waiting on a timer.
        CLabel label;
        label.SetText(QStringLiteral("Titel"));
        label.FlashText(true);
        QVERIFY(label.IsFlashing());
        label.FlashText(false);
        QVERIFY(!label.IsFlashing());
        QCOMPARE(label.text(), QStringLiteral("Titel"));
        label.FlashBackground(true);
        QVERIFY(label.IsFlashing());
        label.FlashBackground(false);
        QVERIFY(!label.IsFlashing());
    }

    // Labels in columns 0 and 2 from the start; cells outside the table are ignored.
    void tabelleZellen()
    {
        CTabellenStatic tabelle;
        // GetCell and SetCell take the column (0 to 3) first, then the row (0 to 7). The fixed
        // labels begin with a space, and column 2 has no label in row 6.
        QCOMPARE(tabelle.GetCell(0, 7), QStringLiteral(" Bemerkung"));
        QCOMPARE(tabelle.GetCell(2, 0), QStringLiteral(" Protokoll-Nr."));
        QCOMPARE(tabelle.GetCell(2, 6), QString());
        tabelle.SetCell(1, 3, QStringLiteral("Wert"));
        // Column 4, row 8 and column -1 all lie outside the 4 x 8 table. These writes change
        // nothing, and reading there gives an empty string.
        tabelle.SetCell(4, 0, QStringLiteral("x"));
        tabelle.SetCell(1, 8, QStringLiteral("x"));
        tabelle.SetCell(-1, 0, QStringLiteral("x"));
        QCOMPARE(tabelle.GetCell(1, 3), QStringLiteral("Wert"));
        QCOMPARE(tabelle.GetCell(4, 0), QString());
        // Mode 1 gives a white background; mode 2 gives the pale yellow (220, 220, 130) that the
        // combo box also uses for entries that are not selected.
        tabelle.SetMode(1);
        QCOMPARE(tabelle.GetBackground(), QColor(255, 255, 255));
        tabelle.SetMode(2);
        QCOMPARE(tabelle.GetBackground(), QColor(220, 220, 130));
    }

    // The painted table: columns split at 20, 65 and 80 percent, eight equal rows, labels grey,
    // values blue, the grid on top.
    void tabellePaint_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QColor>("farbe");
        // 400 x 80: edges x 0, 80, 260, 320, 400; rows 10 pixels high.
        const QColor grau(0xDF, 0xDF, 0xDF);
        const QColor blau(0x0A, 0x0A, 0xFF);
        // Examples at 400 px wide: 20 % is x 80, 65 % is x 260 and 80 % is x 320. So x 78 is a
        // label cell and x 81 is already a value cell.
        QTest::newRow("Bezeichnung links") << 78 << 75 << grau;
        QTest::newRow("Wert links") << 255 << 75 << blau;
        QTest::newRow("Bezeichnung rechts") << 300 << 75 << grau;
        QTest::newRow("Wert rechts") << 395 << 75 << blau;
        QTest::newRow("Wert links ab der Teilung") << 81 << 65 << blau;
        // The grid colours: row lines are light grey 0xC8, while the top line and the middle lines
        // are dark 0x70. The horizontal line at y 40 is dark only right of x 260. At y 79 the
        // pixel is white.
        QTest::newRow("Zeilenlinie") << 150 << 10 << QColor(0xC8, 0xC8, 0xC8);
        QTest::newRow("obere Linie") << 150 << 0 << QColor(0x70, 0x70, 0x70);
        QTest::newRow("Mittellinie senkrecht") << 260 << 35 << QColor(0x70, 0x70, 0x70);
        QTest::newRow("Mittellinie waagerecht rechts") << 350 << 40 << QColor(0x70, 0x70, 0x70);
        QTest::newRow("keine Mittellinie links") << 150 << 40 << QColor(0xC8, 0xC8, 0xC8);
        QTest::newRow("untere Linie") << 150 << 79 << QColor(255, 255, 255);
    }

    void tabellePaint()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QColor, farbe);
        CTabellenStatic tabelle;
        tabelle.resize(400, 80);
        // The size check makes sure the grab has exactly the widget's pixels, so the coordinates
        // of the data rows land where they were worked out.
        const QImage image = tabelle.grab().toImage();
        QCOMPARE(image.size(), QSize(400, 80));
        QCOMPARE(image.pixelColor(x, y), farbe);
    }

    void eckdatenListe()
    {
        CEckdatenListCtrl liste;
        liste.InsertColumn(0, QStringLiteral("a"), 70);
        liste.InsertColumn(1, QStringLiteral("b"), 70);
        QCOMPARE(liste.columnCount(), 2);
        QCOMPARE(liste.columnWidth(1), 70);
        // AppendRow returns the index of the new row, counting from 0. An empty value is still
        // accepted as a row.
        QCOMPARE(liste.AppendRow(QStringLiteral("EV2"), QStringLiteral("104,3")), 0);
        QCOMPARE(liste.AppendRow(QStringLiteral("EVD"), QString()), 1);
        QCOMPARE(liste.GetItemText(0, 1), QStringLiteral("104,3"));
        // Row 2 does not exist, so the text read there is empty.
        QCOMPARE(liste.GetItemText(2, 0), QString());
        liste.DeleteAllItems();
        QCOMPARE(liste.GetItemCount(), 0);
        // DeleteAllItems removes only the rows; both columns stay.
        QCOMPARE(liste.columnCount(), 2);
    }

    // No selection counts as the first entry, "Alle Versuchsarten".
    void comboAuswahl()
    {
        CSchemeComboBox combo;
        // An empty box and a cleared selection (index -1) both give 0.
        QCOMPARE(combo.GetAuswahl(), 0);
        combo.addItems({QStringLiteral("Alle Versuchsarten"), QStringLiteral("PR Proctorversuch"), QStringLiteral("LD")});
        combo.setCurrentIndex(2);
        QCOMPARE(combo.GetAuswahl(), 2);
        combo.setCurrentIndex(-1);
        QCOMPARE(combo.GetAuswahl(), 0);
    }

    // The drop-down entries: selected in the highlight colours, the others pale yellow.
    void comboZeichnen_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("markiert") << true;
        QTest::newRow("nicht markiert") << false;
    }

    void comboZeichnen()
    {
        QFETCH(bool, selected);
        CSchemeComboBox combo;
        combo.addItems({QStringLiteral("Alle Versuchsarten"), QStringLiteral("PR Proctorversuch")});
        // The image starts black, so a pixel the delegate failed to paint would not match either
        // colour checked below.
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = combo.font();
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        {
            // The painter lives in its own block, so painting is ended before the image's pixels
            // are read.
            QPainter painter(&image);
            // Row 1 is "PR Proctorversuch". The pixel at (195, 10) lies at the right end, away
            // from the text.
            combo.itemDelegate()->paint(&painter, option, combo.model()->index(1, 0));
        }
        const QColor erwartet = selected ? combo.palette().color(QPalette::Highlight) : QColor(220, 220, 130);
        QCOMPARE(image.pixelColor(195, 10), erwartet);
        // ItemBackground and ItemTextColor report the same colours the delegate paints.
        QCOMPARE(combo.ItemBackground(selected), erwartet);
        QCOMPARE(combo.ItemTextColor(false), QColor(Qt::black));
    }

    void farbText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<COLORREF>("farbe");
        // Three numbers are red, green and blue, with red in the low byte: 220, 220, 130 gives
        // 0x82DCDC. A single word is read as hexadecimal RRGGBB, so DCDC82 gives the same value.
        QTest::newRow("dezimal") << QStringLiteral("220 220 130") << COLORREF{0x82DCDC};
        QTest::newRow("Komma und Semikolon") << QStringLiteral("220,220;130") << COLORREF{0x82DCDC};
        QTest::newRow("hexadezimal") << QStringLiteral("DCDC82") << COLORREF{0x82DCDC};
        QTest::newRow("hexadezimal klein") << QStringLiteral("ff0080") << COLORREF{0x8000FF};
        // Missing parts count as 0: "1 2" gives red 1, green 2, blue 0. A single short word like
        // "12" is also hexadecimal, giving red 0x12.
        QTest::newRow("zwei Zahlen") << QStringLiteral("1 2") << COLORREF{0x000201};
        QTest::newRow("kurz hexadezimal") << QStringLiteral("12") << COLORREF{0x000012};
        QTest::newRow("Leerzeichen vorn") << QStringLiteral(" 1 2 3") << COLORREF{0x030201};
        QTest::newRow("nur Leerzeichen vorn") << QStringLiteral(" 0a0b0c") << COLORREF{0x0C0B0A};
        // Empty text, text with no number, or a part above 255 all give 0.
        QTest::newRow("leer") << QString() << COLORREF{0};
        QTest::newRow("kein Wert") << QStringLiteral("xyz") << COLORREF{0};
        QTest::newRow("zu groß") << QStringLiteral("256 0 0") << COLORREF{0};
    }

    void farbText()
    {
        QFETCH(QString, text);
        QFETCH(COLORREF, farbe);
        QCOMPARE(ParseColor(text.toStdString()), farbe);
    }
};

KUV_APP_TEST(ControlsTest);
#include "ControlsTest.moc"
