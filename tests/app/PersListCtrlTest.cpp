// Column widths and order kept in the profile: across a restart, across a change of test type
// (each scheme its own), reset to the defaults, and stored texts that do not fit the columns.
#include "AppTest.h"

#include "app/Listen.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// Widths are stored under this section and entry; the column order goes under the same entry with
// "_Order" appended.
const QString kSection = QStringLiteral("spaltenbreiten");
const QString kProtokollEntry = QStringLiteral("protokolluebersicht_1");

// Widths are read by logical column index, not by on-screen position.
std::vector<int> Breiten(const CPersListCtrl& liste)
{
    std::vector<int> breiten;
    for (int i = 0; i < liste.GetColumnCount(); ++i) breiten.push_back(liste.GetColumnWidth(i));
    return breiten;
}

// Empty fields are skipped, so "25;116;" and "25;116" give the same list. A field that is not a
// number becomes 0, so this helper is only given texts that parse.
std::vector<int> Zahlen(const QString& text)
{
    std::vector<int> zahlen;
    for (const QString& feld : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) zahlen.push_back(feld.toInt());
    return zahlen;
}

std::vector<int> Identitaet(int n)
{
    std::vector<int> order;
    for (int i = 0; i < n; ++i) order.push_back(i);
    return order;
}

// The fallback lets a comparison tell an entry written as empty text apart from one that was never
// written.
QString Profil(const QString& entry)
{
    return CPersListCtrl::GetProfileString(kSection, entry, QStringLiteral("<fehlt>"));
}

struct Projekt {
    CProtokolle protokolle;
    CPruefartKatalog katalog;
    Projekt()
    {
        katalog.Fill();
        protokolle.Load(apptest::SampleProject().toStdString());
    }

    // List number 1 leads to the entry "protokolluebersicht_1", which the tests read back.
    std::unique_ptr<CProtokollListCtrl> ProtokollListe()
    {
        auto liste = std::make_unique<CProtokollListCtrl>(protokolle, katalog);
        liste->SetListNummer(1, "K17");
        return liste;
    }
};

// The index in GetPruefarten is used directly as the combo index.
void WaehlePruefart(CPage3& page, const std::string& pruefart)
{
    const auto& arten = page.GetPruefarten();
    page.GetCombo().setCurrentIndex(static_cast<int>(std::find(arten.begin(), arten.end(), pruefart) - arten.begin()));
}

} // namespace

class PersListCtrlTest : public QObject {
    Q_OBJECT

private slots:
    void init() { apptest::ClearProfile(); }

    void widthsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spalten");
        QTest::addColumn<bool>("passt");
        // A width text must give exactly the column count of non-negative integers; a trailing ";"
        // is optional and 0 is allowed. Gaps, extra fields, trailing text, negative values and
        // 99999, which exceeds 16 bits, are all rejected.
        QTest::newRow("passt") << "25;116;" << 2 << true;
        QTest::newRow("ohne letztes Semikolon") << "25;116" << 2 << true;
        QTest::newRow("null Pixel") << "0;2;" << 2 << true;
        QTest::newRow("zu kurz") << "25;" << 2 << false;
        QTest::newRow("Lücke") << "25;;116;" << 2 << false;
        QTest::newRow("zu lang") << "25;116;7;" << 2 << false;
        QTest::newRow("leer") << "" << 2 << false;
        QTest::newRow("keine Zahl") << "25;abc;" << 2 << false;
        QTest::newRow("Zahl mit Rest") << "25;12px;" << 2 << false;
        QTest::newRow("negativ") << "25;-3;" << 2 << false;
        QTest::newRow("über 16 Bit") << "25;99999;" << 2 << false;
    }

    void widthsText()
    {
        QFETCH(QString, text);
        QFETCH(int, spalten);
        QFETCH(bool, passt);
        // Starting with one entry checks that a successful parse leaves exactly spalten widths
        // rather than appending to what was there.
        std::vector<int> breiten{-1};
        QCOMPARE(CPersListCtrl::ParseWidths(text, spalten, breiten), passt);
        if (passt) QCOMPARE(static_cast<int>(breiten.size()), spalten);
    }

    void orderText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spalten");
        QTest::addColumn<bool>("passt");
        QTest::addColumn<QList<int>>("order");
        // An empty order text yields the index order. Any other text must be a permutation of 0 to
        // n-1: no duplicates, nothing out of range, and exactly n entries.
        QTest::newRow("leer: Indexfolge") << "" << 3 << true << QList<int>{0, 1, 2};
        QTest::newRow("Permutation") << "2;0;1;" << 3 << true << QList<int>{2, 0, 1};
        QTest::newRow("doppelt") << "0;0;1;" << 3 << false << QList<int>{};
        QTest::newRow("zu kurz") << "1;0;" << 3 << false << QList<int>{};
        QTest::newRow("zu lang") << "1;0;2;3;" << 3 << false << QList<int>{};
        QTest::newRow("außerhalb") << "0;1;3;" << 3 << false << QList<int>{};
        QTest::newRow("keine Zahl") << "0;x;1;" << 3 << false << QList<int>{};
    }

    void orderText()
    {
        QFETCH(QString, text);
        QFETCH(int, spalten);
        QFETCH(bool, passt);
        QFETCH(QList<int>, order);
        std::vector<int> gelesen;
        QCOMPARE(CPersListCtrl::ParseOrder(text, spalten, gelesen), passt);
        if (passt) QCOMPARE(QList<int>(gelesen.begin(), gelesen.end()), order);
    }

    // Widths and order the user gave the protocol list come back after a restart.
    void protokollListeNachNeustart()
    {
        Projekt projekt;
        std::vector<int> breiten;
        std::vector<int> order;
        {
            // The inner scope destroys the list, and the profile is checked only afterwards, so
            // widths and order must have been written by then.
            auto liste = projekt.ProtokollListe();
            QCOMPARE(Breiten(*liste), Zahlen(QString::fromLatin1(CProtokollListCtrl::kDefaults)));
            QCOMPARE(liste->GetColumnOrderArray(), Identitaet(20));
            liste->header()->resizeSection(3, 177);
            liste->header()->resizeSection(19, 5);
            // Moves logical column 7 to visual position 1, which the restarted list must show
            // again as order[1] == 7.
            liste->header()->moveSection(liste->header()->visualIndex(7), 1);
            breiten = Breiten(*liste);
            order = liste->GetColumnOrderArray();
        }
        QCOMPARE(Zahlen(Profil(kProtokollEntry)), breiten);
        QCOMPARE(Zahlen(Profil(kProtokollEntry + QStringLiteral("_Order"))), order);
        QVERIFY(Profil(kProtokollEntry).endsWith(QLatin1Char(';')));

        auto neu = projekt.ProtokollListe();
        QCOMPARE(Breiten(*neu), breiten);
        QCOMPARE(neu->GetColumnOrderArray(), order);
        QCOMPARE(neu->GetColumnOrderArray()[1], 7);
    }

    // A stored text that does not fit the columns is ignored: the widths come from the defaults,
    // the order is the index order; a text that fits is used.
    void gespeichertPasstNicht_data()
    {
        QTest::addColumn<QString>("breiten");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("breitenGelten");
        QTest::addColumn<bool>("orderGilt");
        // Twenty widths, and an order that swaps columns 0 and 19. Widths and order are judged
        // separately, so one bad text does not discard the other.
        const QString gut = QStringLiteral("30;31;32;33;34;35;36;37;38;39;40;41;42;43;44;45;46;47;48;49;");
        const QString orderGut = QStringLiteral("19;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;0;");
        QTest::newRow("beides passt") << gut << orderGut << true << true;
        QTest::newRow("Breiten zu kurz") << "30;" << orderGut << false << true;
        QTest::newRow("Breiten keine Zahlen") << QString(gut).replace(QStringLiteral("35"), QStringLiteral("x5")) << orderGut << false
                                              << true;
        QTest::newRow("Breiten zu lang") << gut + QStringLiteral("50;") << orderGut << false << true;
        // "19;" occurs once, so the replacement yields two 1s and no 19, which fails as a
        // duplicate.
        QTest::newRow("Reihenfolge doppelt") << gut << QString(orderGut).replace(QStringLiteral("19;"), QStringLiteral("1;")) << true
                                             << false;
        QTest::newRow("Reihenfolge zu kurz") << gut << "1;0;" << true << false;
        QTest::newRow("Reihenfolge keine Zahlen") << gut << "a;b;" << true << false;
    }

    void gespeichertPasstNicht()
    {
        QFETCH(QString, breiten);
        QFETCH(QString, order);
        QFETCH(bool, breitenGelten);
        QFETCH(bool, orderGilt);
        CPersListCtrl::WriteProfileString(kSection, kProtokollEntry, breiten);
        CPersListCtrl::WriteProfileString(kSection, kProtokollEntry + QStringLiteral("_Order"), order);
        Projekt projekt;
        auto liste = projekt.ProtokollListe();
        QCOMPARE(Breiten(*liste), Zahlen(breitenGelten ? breiten : QString::fromLatin1(CProtokollListCtrl::kDefaults)));
        QCOMPARE(liste->GetColumnOrderArray(), orderGilt ? Zahlen(order) : Identitaet(20));
    }

    void resetAufDefaults()
    {
        Projekt projekt;
        auto liste = projekt.ProtokollListe();
        liste->header()->resizeSection(2, 400);
        liste->header()->moveSection(liste->header()->visualIndex(4), 0);
        // Reset writes the default widths back to the profile and empties the order entry rather
        // than removing it.
        liste->Reset();
        QCOMPARE(Breiten(*liste), Zahlen(QString::fromLatin1(CProtokollListCtrl::kDefaults)));
        QCOMPARE(liste->GetColumnOrderArray(), Identitaet(20));
        QCOMPARE(Profil(kProtokollEntry + QStringLiteral("_Order")), QString());
        QCOMPARE(Profil(kProtokollEntry), QString::fromLatin1(CProtokollListCtrl::kDefaults));
    }

    // A list whose owner never set up its columns leaves the profile alone.
    void ohneRestoreNichtsGespeichert()
    {
        Projekt projekt;
        {
            CMessungsListCtrl liste(projekt.protokolle, projekt.katalog);
            CProtokollListCtrl protokolle(projekt.protokolle, projekt.katalog);
        }
        // The organization and application names must be the ones the program's profile uses, or
        // the check would look at a different store.
        QSettings settings(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUV Protokollübersicht"));
        settings.beginGroup(kSection);
        // Lists never given a list number or filled leave no key at all in the section.
        QVERIFY(settings.childKeys().isEmpty());
    }

    // Each scheme of the measurement list keeps its own widths and order: switching the test type
    // saves the scheme shown before its columns go, and brings its widths back on return and
    // after a restart.
    void messungsListeJeSchema()
    {
        Projekt projekt;
        std::vector<int> schema0;
        std::vector<int> schema7;
        std::vector<int> order7;
        {
            CPage1 page1(projekt.protokolle, projekt.katalog);
            CPage3 page3(projekt.protokolle, projekt.katalog);
            FillListen(page1, page3);
            CMessungsListCtrl& liste = page3.GetList();
            // The entry name carries the scheme: "_0" while all test types are shown, "_7" after
            // choosing 1000.
            QCOMPARE(liste.GetEntry(), QStringLiteral("Messungsuebersicht_2_0"));
            liste.header()->resizeSection(3, 150);
            schema0 = Breiten(liste);

            WaehlePruefart(page3, "1000");
            QCOMPARE(liste.GetEntry(), QStringLiteral("Messungsuebersicht_2_7"));
            // Profiles are cleared before each test, so 113 is scheme 7's own width and not the
            // 150 set in scheme 0.
            QCOMPARE(liste.GetColumnWidth(3), 113); // scheme 7 has its own widths
            // Scheme 0's widths must already be in the profile, written on the switch before its
            // columns were replaced.
            QCOMPARE(Zahlen(Profil(QStringLiteral("Messungsuebersicht_2_0"))), schema0);
            liste.header()->resizeSection(20, 99);
            liste.header()->moveSection(liste.header()->visualIndex(25), 2);
            schema7 = Breiten(liste);
            order7 = liste.GetColumnOrderArray();

            WaehlePruefart(page3, "");
            QCOMPARE(Breiten(liste), schema0);
            // Scheme 0's order was never changed, so it is still the index order over 32 columns.
            QCOMPARE(liste.GetColumnOrderArray(), Identitaet(32));
            WaehlePruefart(page3, "1000");
            QCOMPARE(Breiten(liste), schema7);
            QCOMPARE(liste.GetColumnOrderArray(), order7);
        }

        // Restart: the last scheme shown was saved when the list went away.
        CPage1 page1(projekt.protokolle, projekt.katalog);
        // New pages over the same profile must restore scheme 0 at once and scheme 7 after
        // choosing 1000, which shows that the scheme last shown was saved when the earlier list
        // was destroyed.
        CPage3 page3(projekt.protokolle, projekt.katalog);
        FillListen(page1, page3);
        QCOMPARE(Breiten(page3.GetList()), schema0);
        WaehlePruefart(page3, "1000");
        QCOMPARE(Breiten(page3.GetList()), schema7);
        QCOMPARE(page3.GetList().GetColumnOrderArray(), order7);
    }
};

KUV_APP_TEST(PersListCtrlTest);

#include "PersListCtrlTest.moc"
