// The view's print commands on the sample project: printing through the print dialog (replaced by
// a hook that sends the job to a PDF file) and the preview, from both tabs; the empty-selection
// messages; the job replaced at the next print; rows whose protocol is gone; jobs without pages.
#include "AppTest.h"

#include "app/DruckVorschau.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "app/DruckDialog.h"
#include "app/FortschrittsDialog.h"
#include "foundation/AusgabeDatei.h"
#include "platform/qt/QtDruckjob.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/versuche/Versuch.h"
#include "tests/Kindprozess.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

namespace {

// What a PDF file holds: its pages and whether the first one lies in landscape.
struct PdfInfo {
    int seiten = 0;
    bool querformat = false;
};

PdfInfo LiesPdf(const QString& path)
{
    QFile file(path);
    PdfInfo info;
    if (!file.open(QIODevice::ReadOnly)) return info;
    const QByteArray pdf = file.readAll();
    static const QRegularExpression seite(QStringLiteral("/Type /Page[^s]"));
    info.seiten = static_cast<int>(QString::fromLatin1(pdf).count(seite));
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    info.querformat = m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
    return info;
}

void Waehle(CAppListCtrl& liste, const std::vector<int>& zeilen)
{
    QItemSelectionModel* auswahl = liste.selectionModel();
    auswahl->clearSelection();
    for (const int row : zeilen)
        auswahl->select(liste.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Answers the message boxes that Qt's own dialogs show while it lives: records each text and
// whether it asked (Yes / No), answers a question with `ja`, and closes any other box.
class QtRueckfragen : public QObject {
public:
    explicit QtRueckfragen(bool ja) : m_ja(ja) { qApp->installEventFilter(this); }
    ~QtRueckfragen() override { qApp->removeEventFilter(this); }
    QtRueckfragen(const QtRueckfragen&) = delete;
    QtRueckfragen& operator=(const QtRueckfragen&) = delete;

    QStringList texte;
    int fragen = 0;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(objekt);
        if (box == nullptr || event->type() != QEvent::Show) return false;
        texte << box->text();
        QAbstractButton* antwort = box->button(QMessageBox::Ok);
        if (box->button(QMessageBox::Yes) != nullptr && box->button(QMessageBox::No) != nullptr) {
            ++fragen;
            antwort = box->button(m_ja ? QMessageBox::Yes : QMessageBox::No);
        }
        QPointer<QMessageBox> offen(box);
        QPointer<QAbstractButton> knopf(antwort);
        QMetaObject::invokeMethod(
            qApp,
            [offen, knopf] {
                if (!knopf.isNull()) knopf->click();
                else if (!offen.isNull()) offen->reject();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool m_ja;
};

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CVersucheApp> m_app;
    std::unique_ptr<apptest::MessageCatcher> m_messages;
    QTemporaryDir m_dir;
    QString m_pdf;
    int m_dialoge = 0;
    // The pages the print dialog chooses (0, 0: all).
    int m_von = 0;
    int m_bis = 0;
    DruckDialogHook m_vorherigerHook;

    CVersucheView& View() { return *m_app->m_pView; }
    CProtokollListCtrl& Protokolle() { return View().GetPage1()->GetList(); }
    CMessungsListCtrl& Messungen() { return View().GetPage3()->GetList(); }

    // The job's test IDs, page by page.
    std::vector<std::string> SeitenIds()
    {
        std::vector<std::string> ids;
        CDruckseitenVerwaltung& seiten = View().GetDruckseiten();
        for (int n = 1; n <= seiten.GetDruckseitenCount(); ++n) ids.push_back(seiten.GetDruckseite(n)->versuch->GetID());
        return ids;
    }

    void SchliesseVorschau()
    {
        if (CDruckVorschau* v = View().GetVorschau()) delete v;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_messages = std::make_unique<apptest::MessageCatcher>();
        m_app = apptest::StartApp({apptest::SampleProject()});
        QVERIFY(m_app != nullptr);
        m_vorherigerHook = SetDruckDialogHook([this](DruckDialogArt art, QPrinter& printer) {
            ++m_dialoge;
            if (art == DruckDialogArt::Drucken) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(m_pdf);
                if (m_von > 0) {
                    printer.setPrintRange(QPrinter::PageRange);
                    printer.setFromTo(m_von, m_bis);
                }
            }
            return true;
        });
    }

    void init()
    {
        m_messages->Clear();
        m_dialoge = 0;
        m_von = m_bis = 0;
        m_pdf = m_dir.filePath(QStringLiteral("druck.pdf"));
        QFile::remove(m_pdf);
        View().GetTab()->setCurrentIndex(0);
    }

    void cleanup() { SchliesseVorschau(); }

    void cleanupTestCase()
    {
        SetDruckDialogHook(std::move(m_vorherigerHook));
        m_app.reset();
        m_messages.reset();
    }

    // Tab "Protokolle" prints the selected protocols' sheets in portrait, in list order; tab
    // "Messungen" the summary of the selected measurements in landscape. The page rectangle lies
    // 10 mm from the paper's edges whatever the printer's unprintable margin.
    void druckenJeTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void druckenJeTab()
    {
        QFETCH(int, tab);
        View().GetTab()->setCurrentIndex(tab);
        std::vector<std::string> keys;
        if (tab == 0) {
            Waehle(Protokolle(), {3, 0, 5});
            for (const int row : {0, 3, 5}) keys.push_back(Protokolle().GetItemInfos(row)->key);
        } else {
            Waehle(Messungen(), {0, 1, 2});
        }
        View().m_actFilePrint->trigger();
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
        QCOMPARE(m_dialoge, 1);
        QCOMPARE(m_app->GetQuerformat(), tab == 1);

        const PdfInfo pdf = LiesPdf(m_pdf);
        QCOMPARE(pdf.querformat, tab == 1);
        if (tab == 0) {
            QCOMPARE(pdf.seiten, View().GetDruckseiten().GetDruckseitenCount());
            // Every selected protocol in list order, each with its pages together.
            std::vector<std::string> folge;
            for (const std::string& id : SeitenIds())
                if (folge.empty() || folge.back() != id) folge.push_back(id);
            QCOMPARE(folge, keys);
        } else {
            QCOMPARE(View().GetEckdatenDruck().GetRowCount(), 3);
            QVERIFY(pdf.seiten >= 1);
            QCOMPARE(pdf.seiten, View().GetEckdatenDruck().GetPageCount());
        }

        const DRUCKBEREICH b = CQtDruckjob::GetDruckbereich(m_app->GetPrinter());
        QVERIFY(b.offsetX > 0); // the PDF printer keeps a small margin
        QCOMPARE(View().GetDruckRect(), GetDruckRect(b.offsetX, b.offsetY, b.horzSize, b.vertSize));
        QCOMPARE(View().GetDruckRect().left, 1000 - b.offsetX);
    }

    // The preview shows the same job and draws its first page when shown; the button "&Öffnen"
    // and "Seitenansicht" open it alike.
    void vorschauJeTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("knopf");
        QTest::newRow("Protokolle, Seitenansicht") << 0 << false;
        QTest::newRow("Protokolle, Öffnen") << 0 << true;
        QTest::newRow("Messungen, Seitenansicht") << 1 << false;
        QTest::newRow("Messungen, Öffnen") << 1 << true;
    }

    void vorschauJeTab()
    {
        QFETCH(int, tab);
        QFETCH(bool, knopf);
        View().GetTab()->setCurrentIndex(tab);
        Waehle(tab == 0 ? static_cast<CAppListCtrl&>(Protokolle()) : Messungen(), {0, 1});
        if (knopf)
            View().findChild<QPushButton*>(QString::number(CVersucheView::IDC_VORSCHAU))->click();
        else
            View().m_actFilePreview->trigger();
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
        QCOMPARE(m_dialoge, 0); // no print dialog for a preview
        QCOMPARE(m_app->GetQuerformat(), tab == 1);

        CDruckVorschau* vorschau = View().GetVorschau();
        QVERIFY(vorschau != nullptr);
        QVERIFY(vorschau->isVisible());
        const int seiten = tab == 0 ? View().GetDruckseiten().GetDruckseitenCount() : View().GetEckdatenDruck().GetPageCount();
        QVERIFY(seiten >= 1);
        QCOMPARE(vorschau->GetSeitenCount(), seiten);
        vorschau->GetSeiten().viewport()->grab();
        QVERIFY(vorschau->GetSeiten().GetGezeichnet() >= 1);
        QCOMPARE(vorschau->GetSeitenText(), QStringLiteral("Seite 1 von %1").arg(seiten));
        QVERIFY(!QFile::exists(m_pdf));
    }

    // A double click on a protocol row opens the preview of the selected protocols.
    void doppelklickOeffnetVorschau()
    {
        Waehle(Protokolle(), {2});
        const QRect zeile = Protokolle().visualRect(Protokolle().model()->index(2, 1));
        // The press that a double click follows, then the double click itself.
        QTest::mouseClick(Protokolle().viewport(), Qt::LeftButton, {}, zeile.center());
        QTest::mouseDClick(Protokolle().viewport(), Qt::LeftButton, {}, zeile.center());
        QVERIFY(View().GetVorschau() != nullptr);
        QCOMPARE(SeitenIds().front(), Protokolle().GetItemInfos(2)->key);
    }

    // Without a selection nothing starts: the message names what must be selected.
    void leereAuswahl_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("vorschau");
        QTest::addColumn<QString>("meldung");
        const QString protokolle = QStringLiteral("Die zu druckenden Protokolle müssen vorher ausgewählt werden!");
        const QString messungen = QStringLiteral("Die zu druckenden Messungen müssen vorher ausgewählt werden!");
        QTest::newRow("Protokolle drucken") << 0 << false << protokolle;
        QTest::newRow("Protokolle Vorschau") << 0 << true << protokolle;
        QTest::newRow("Messungen drucken") << 1 << false << messungen;
        QTest::newRow("Messungen Vorschau") << 1 << true << messungen;
    }

    void leereAuswahl()
    {
        QFETCH(int, tab);
        QFETCH(bool, vorschau);
        QFETCH(QString, meldung);
        View().GetTab()->setCurrentIndex(tab);
        Protokolle().selectionModel()->clearSelection();
        Messungen().selectionModel()->clearSelection();
        (vorschau ? View().m_actFilePreview : View().m_actFilePrint)->trigger();
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{meldung.toStdString()});
        QCOMPARE(m_dialoge, 0);
        QVERIFY(View().GetVorschau() == nullptr);
        QVERIFY(!QFile::exists(m_pdf));
    }

    // The next job replaces the previous one: the first job's test objects go, also while a
    // preview still shows them (the preview closes).
    void zweiterAuftragErsetztDenErsten()
    {
        Waehle(Protokolle(), {0, 1, 2});
        View().m_actFilePreview->trigger();
        QVERIFY(View().GetVorschau() != nullptr);
        View().GetVorschau()->GetSeiten().viewport()->grab();

        Waehle(Protokolle(), {4});
        View().m_actFilePrint->trigger();
        QVERIFY(View().GetVorschau() == nullptr);
        const std::string key = Protokolle().GetItemInfos(4)->key;
        for (const std::string& id : SeitenIds()) QCOMPARE(id, key);
        QCOMPARE(LiesPdf(m_pdf).seiten, View().GetDruckseiten().GetDruckseitenCount());

        // Back on tab "Protokolle" after a summary, printing is portrait again.
        View().GetTab()->setCurrentIndex(1);
        Waehle(Messungen(), {0});
        View().m_actFilePrint->trigger();
        QVERIFY(LiesPdf(m_pdf).querformat);
        View().GetTab()->setCurrentIndex(0);
        View().m_actFilePrint->trigger();
        QVERIFY(!LiesPdf(m_pdf).querformat);
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
    }

    // The print dialog's page range is honoured; a range beyond the job prints nothing and says so.
    void seitenbereich_data()
    {
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<int>("seiten"); // in the PDF; -1: nothing printed
        QTest::newRow("alle") << 0 << 0 << 4;
        QTest::newRow("2 bis 3") << 2 << 3 << 2;
        QTest::newRow("3 bis 9") << 3 << 9 << 2;
        QTest::newRow("hinter dem Auftrag") << 7 << 9 << -1;
    }

    void seitenbereich()
    {
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(int, seiten);
        // Protocols of one and more pages until the job has four; one that would make more is
        // passed over, whatever the sample's list holds.
        std::vector<int> zeilen;
        for (int row = 0; row < Protokolle().GetItemCount(); ++row) {
            zeilen.push_back(row);
            Waehle(Protokolle(), zeilen);
            View().BuildDruckseiten();
            if (View().GetDruckseiten().GetDruckseitenCount() == 4) break;
            if (View().GetDruckseiten().GetDruckseitenCount() > 4) zeilen.pop_back();
        }
        Waehle(Protokolle(), zeilen);
        View().BuildDruckseiten();
        QCOMPARE(View().GetDruckseiten().GetDruckseitenCount(), 4);
        m_von = von;
        m_bis = bis;
        View().m_actFilePrint->trigger();
        if (seiten < 0) {
            QVERIFY(!QFile::exists(m_pdf));
            QCOMPARE(m_messages->Messages(),
                     std::vector<std::string>{"Der gewählte Seitenbereich enthält keine Seite; der Druckauftrag hat 4 Seiten."});
        } else {
            QCOMPARE(LiesPdf(m_pdf).seiten, seiten);
            QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
        }
    }

    // "Drucken..." in the preview closes it and prints the job through the print dialog.
    void druckenAusDerVorschau()
    {
        Waehle(Protokolle(), {1});
        View().m_actFilePreview->trigger();
        QVERIFY(View().GetVorschau() != nullptr);
        View().GetVorschau()->findChild<QPushButton*>(QStringLiteral("drucken"))->click();
        QTRY_COMPARE(m_dialoge, 1);
        QVERIFY(View().GetVorschau() == nullptr);
        QCOMPARE(LiesPdf(m_pdf).seiten, View().GetDruckseiten().GetDruckseitenCount());
    }

    // A printer that cannot be opened is reported, not taken for a printed job.
    void druckerNichtZuOeffnen()
    {
        m_pdf = m_dir.filePath(QStringLiteral("fehlt/druck.pdf"));
        Waehle(Protokolle(), {0});
        View().m_actFilePrint->trigger();
        QCOMPARE(m_messages->Messages(),
                 std::vector<std::string>{"Die Druckausgabe \"" + m_pdf.toStdString() + "\" kann nicht geschrieben werden.\n" +
                                          CAusgabeDatei::Systemtext(ENOENT)});
    }

    // Margins that leave too little room for the page: its first page, as the printer and the
    // preview get it, lies wholly in the printable area and is the page laid out unscaled, made
    // smaller the same across and down. With the printer's own margins the page is not scaled.
    void grosseRaender_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void grosseRaender()
    {
        QFETCH(int, tab);
        QPrinter& printer = m_app->GetPrinter();
        const QPageLayout vorher = printer.pageLayout();
        View().GetTab()->setCurrentIndex(tab);
        m_app->SetQuerformat(tab == 1);
        const SEITENABBILDUNG standard = CQtDruckjob::GetSeitenabbildung(printer.pageLayout());
        QCOMPARE(standard.massstab, 1.0);
        QCOMPARE(standard.bereich, CQtDruckjob::GetDruckbereich(printer));

        printer.setPageMargins(QMarginsF(30, 30, 30, 30), QPageLayout::Millimeter);
        if (tab == 0)
            Waehle(Protokolle(), {0});
        else
            Waehle(Messungen(), {0, 1, 2, 3, 4, 5});
        // The preview builds the job and holds it while it is open.
        View().m_actFilePreview->trigger();
        QVERIFY(View().GetVorschau() != nullptr);
        const SEITENABBILDUNG abbildung = CQtDruckjob::GetSeitenabbildung(printer.pageLayout());
        const DRUCKBEREICH echt = CQtDruckjob::GetDruckbereich(printer);
        printer.setPageLayout(vorher);
        const DRUCKBEREICH& b = abbildung.bereich;
        QCOMPARE(View().GetDruckRect(), GetDruckRect(b.offsetX, b.offsetY, b.horzSize, b.vertSize));
        QVERIFY(abbildung.massstab < 1.0);

        // Page 1 at 100 dpi on a white image twice the printable area; the box of what was drawn.
        const auto pixel = [](int mm) { return qRound(mm / 25.4 * 100); };
        const QRect druckbar(0, 0, pixel(echt.horzSize), pixel(echt.vertSize));
        const auto gezeichnet = [&](double massstab) {
            QImage leer(2 * druckbar.size(), QImage::Format_RGB32);
            leer.setDotsPerMeterX(qRound(100 / 0.0254));
            leer.setDotsPerMeterY(qRound(100 / 0.0254));
            leer.fill(Qt::white);
            CQtDruckjob job(1);
            job.SetMassstab(massstab);
            QRect box;
            job.DruckeBilder(leer, [this](CDC* dc, int seite) { return View().OnPrint(dc, seite); },
                             [&box](int, const QImage& bild) {
                                 for (int y = 0; y < bild.height(); ++y) {
                                     const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
                                     for (int x = 0; x < bild.width(); ++x)
                                         if (qGray(zeile[x]) < 250) box |= QRect(x, y, 1, 1);
                                 }
                                 return true;
                             });
            return box;
        };
        const QRect gross = gezeichnet(1.0);
        const QRect klein = gezeichnet(abbildung.massstab);
        // Unscaled, the page would run off the printable area; nothing of it lies left of or above it.
        QVERIFY(!druckbar.contains(gross));
        QVERIFY(gross.left() > 0 && gross.top() > 0);
        QVERIFY2(druckbar.contains(klein), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(klein.x()).arg(klein.y())
                                                          .arg(klein.width()).arg(klein.height())));
        const double s = abbildung.massstab;
        for (const auto& [ist, soll] : {std::pair{klein.left(), gross.left() * s}, {klein.top(), gross.top() * s},
                                        {klein.right(), gross.right() * s}, {klein.bottom(), gross.bottom() * s}})
            QVERIFY2(std::abs(ist - soll) <= 2.0, qPrintable(QStringLiteral("%1 statt %2").arg(ist).arg(soll)));
    }

    // The page counter of a long job holds its longest text, at the window's start size too.
    void vorschauZaehlerPasst()
    {
        const int seiten = 12345;
        CDruckVorschau vorschau(seiten, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
                                [](CDC*, int) { return true; });
        vorschau.resize(800, 700);
        vorschau.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vorschau));
        auto* zaehler = vorschau.findChild<QLabel*>(QStringLiteral("seite"));
        QVERIFY(zaehler != nullptr);
        for (const int n : {1, 1274, seiten - 1, seiten}) {
            vorschau.GetSeiten().ZeigeSeite(n);
            QCoreApplication::processEvents();
            QCOMPARE(vorschau.GetSeitenText(), QStringLiteral("Seite %1 von %2").arg(n).arg(seiten));
            QVERIFY2(zaehler->contentsRect().width() >= zaehler->fontMetrics().horizontalAdvance(zaehler->text()),
                     qPrintable(QStringLiteral("%1 < %2").arg(zaehler->contentsRect().width())
                                    .arg(zaehler->fontMetrics().horizontalAdvance(zaehler->text()))));
            QVERIFY(zaehler->geometry().right() < vorschau.width());
        }
    }

    // The print dialog's confirming button, pressed as the user does: Qt's own checks of the chosen
    // file stay (a file that exists is replaced only when confirmed, a folder is refused, each in
    // a box of Qt's that names it), and a FIFO is refused with our message before Qt's check could
    // open it and wait for a reader; a new file is taken at once. A new file in a folder that takes
    // none, or that may not be entered, is said to be so, not "schreibgeschützt": as another user
    // (the tests run as root, whom folder rights do not stop), and as root on a read-only file
    // system.
    void druckDialogPrueftDieDatei_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<int>("qtBoxen");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("neue Datei") << QStringLiteral("neu") << false << 0 << 0 << true;
        QTest::newRow("vorhandene Datei, nicht ersetzt") << QStringLiteral("vorhanden") << false << 1 << 1 << false;
        QTest::newRow("vorhandene Datei, ersetzt") << QStringLiteral("vorhanden") << true << 1 << 1 << true;
        QTest::newRow("Ordner") << QStringLiteral("Ordner") << true << 1 << 0 << false;
        QTest::newRow("FIFO") << QStringLiteral("FIFO") << true << 0 << 0 << false;
        QTest::newRow("kein Name") << QStringLiteral("leer") << true << 0 << 0 << false;
        QTest::newRow("Ordner fehlt") << QStringLiteral("fehlt") << true << 0 << 0 << false;
        QTest::newRow("Ordner ist eine Datei") << QStringLiteral("Datei als Ordner") << true << 0 << 0 << false;
        QTest::newRow("Ordner nimmt keine Datei") << QStringLiteral("nur lesbar") << true << 0 << 0 << false;
        QTest::newRow("Ordner nicht zu betreten") << QStringLiteral("verschlossen") << true << 0 << 0 << false;
        QTest::newRow("Dateisystem nur lesbar") << QStringLiteral("eingehaengt") << true << 0 << 0 << false;
        // A file that is there may be written in where the folder takes no new one: Qt asks.
        QTest::newRow("vorhandene Datei im Ordner, der keine nimmt") << QStringLiteral("nur lesbar, vorhanden") << false << 1
                                                                    << 1 << false;
    }

    void druckDialogPrueftDieDatei()
    {
        QFETCH(QString, art);
        QFETCH(bool, ja);
        QFETCH(int, qtBoxen);
        QFETCH(int, fragen);
        QFETCH(bool, angenommen);
        QString ziel = m_dir.filePath(QStringLiteral("wahl-%1.pdf").arg(art));
        if (art == QLatin1String("leer")) ziel.clear();
        if (art == QLatin1String("fehlt")) ziel = m_dir.filePath(QStringLiteral("fehlt/x.pdf"));
        if (art == QLatin1String("Datei als Ordner")) {
            WriteFileBytes(QFile::encodeName(m_dir.filePath(QStringLiteral("datei"))).toStdString(), "x");
            ziel = m_dir.filePath(QStringLiteral("datei/x.pdf"));
        }
        // Folders that others may enter, so that another user can be shown them.
        QString ordner;
        std::optional<apptest::FremderOrdner> fremd;
        std::optional<Einhaengung> eingehaengt;
        if (art.startsWith(QLatin1String("nur lesbar"))) {
            ordner = apptest::OrdnerFuerAlle(m_dir.path(), QStringLiteral("nur-lesbar"));
            ziel = ordner + QStringLiteral("/x.pdf");
        }
        if (art == QLatin1String("verschlossen")) {
            // Its owner may not enter it either.
            ordner = apptest::OrdnerFuerAlle(m_dir.path(), QStringLiteral("offen")) + QStringLiteral("/zu");
            QVERIFY(QDir().mkpath(ordner));
            QVERIFY(QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            ziel = ordner + QStringLiteral("/x.pdf");
        }
        if (art == QLatin1String("eingehaengt")) {
            ordner = m_dir.filePath(QStringLiteral("eingehaengt"));
            QVERIFY(QDir().mkpath(ordner));
            eingehaengt.emplace(QFile::encodeName(ordner).toStdString(), "tmpfs", "tmpfs", MS_RDONLY, "size=64k");
            if (!eingehaengt->Gelungen()) QSKIP("needs root, who may mount a read-only file system");
            ziel = ordner + QStringLiteral("/x.pdf");
        }
        // What our own check says, where it says anything: what is wrong, not "schreibgeschützt".
        const QString bitte = QStringLiteral("\nBitte eine andere Datei wählen.");
        const QString eigene = art == QLatin1String("leer")    ? QStringLiteral("Es ist kein Dateiname angegeben.")
                               : art == QLatin1String("fehlt") ? QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(m_dir.filePath(QStringLiteral("fehlt")))
                               : art == QLatin1String("Datei als Ordner")
                                   ? QStringLiteral("Der Ordner \"%1\" ist kein Ordner.").arg(m_dir.filePath(QStringLiteral("datei")))
                               : art == QLatin1String("FIFO") ? QStringLiteral("ist eine benannte Pipe (FIFO)")
                               : art == QLatin1String("nur lesbar")
                                   ? QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: Keine Berechtigung.").arg(ordner) + bitte
                               : art == QLatin1String("verschlossen")
                                   ? QStringLiteral("Der Ordner \"%1\" kann nicht betreten werden: Keine Berechtigung.").arg(ordner) + bitte
                               : art == QLatin1String("eingehaengt")
                                   ? QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: Das Dateisystem ist nur lesbar.").arg(ordner) + bitte
                                   : QString();
        const std::string alt = "%PDF alt";
        int leser = -1;
        if (art == QLatin1String("vorhanden")) WriteFileBytes(QFile::encodeName(ziel).toStdString(), alt);
        if (art == QLatin1String("nur lesbar, vorhanden")) apptest::WriteFuerAlle(ziel, alt);
        // Root, whom no folder rights stop, looks as another user; another user leaves the folder
        // that may not be entered as it is.
        if (art.startsWith(QLatin1String("nur lesbar")) || (art == QLatin1String("verschlossen") && ::geteuid() == 0))
            fremd.emplace(ordner);
        if (art == QLatin1String("Ordner")) QVERIFY(QDir().mkpath(ziel));
        if (art == QLatin1String("FIFO")) {
            QVERIFY(::mkfifo(QFile::encodeName(ziel).constData(), 0600) == 0);
            // With a reader Qt's own check would not wait either: were ours skipped, Qt would ask.
            leser = ::open(QFile::encodeName(ziel).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(leser >= 0);
        }
        QCOMPARE(DruckdateiMeldung(ziel).isEmpty(), eigene.isEmpty());
        QVERIFY2(DruckdateiMeldung(ziel).contains(eigene), qPrintable(DruckdateiMeldung(ziel)));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("vorher.pdf")));
        CDruckDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.show();
        auto* datei = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY2(datei != nullptr, "Qt's print dialog has no field \"filename\" any more");
        QVERIFY(datei->isEnabled());
        datei->setText(ziel);
        auto* knoepfe = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(knoepfe != nullptr && knoepfe->button(QDialogButtonBox::Ok) != nullptr);
        {
            QtRueckfragen rueckfragen(ja);
            knoepfe->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(rueckfragen.texte.size(), qtBoxen);
            QCOMPARE(rueckfragen.fragen, fragen);
            for (const QString& text : rueckfragen.texte) QVERIFY2(text.contains(QFileInfo(ziel).fileName()), qPrintable(text));
        }
        if (leser >= 0) ::close(leser);
        const std::vector<std::string> meldung =
            !eigene.isEmpty() ? std::vector<std::string>{DruckdateiMeldung(ziel).toStdString()} : std::vector<std::string>{};
        QCOMPARE(m_messages->Messages(), meldung);
        QCOMPARE(dialog.isVisible(), !angenommen);
        if (angenommen) {
            QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
            QCOMPARE(printer.outputFileName(), ziel);
        } else {
            dialog.reject();
        }
        fremd.reset();
        if (art == QLatin1String("verschlossen")) QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Asking is all: nothing is written to the file before the job.
        if (art.endsWith(QLatin1String("vorhanden"))) QCOMPARE(ReadFileBytes(QFile::encodeName(ziel).toStdString()), alt);
        else if (art != QLatin1String("Ordner") && art != QLatin1String("FIFO") && !ziel.isEmpty()) QVERIFY(!QFile::exists(ziel));
    }

    // A folder that refuses the temporary file: a PDF in it that may be written is printed in place.
    void pdfInFremdemOrdner()
    {
        const QString ordner = apptest::OrdnerFuerAlle(m_dir.path(), QStringLiteral("fremd"));
        m_pdf = ordner + QStringLiteral("/druck.pdf");
        apptest::WriteFuerAlle(m_pdf, "alt");
        Waehle(Protokolle(), {0});
        {
            apptest::FremderOrdner fremd(ordner);
            View().m_actFilePrint->trigger();
        }
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
        QCOMPARE(LiesPdf(m_pdf).seiten, View().GetDruckseiten().GetDruckseitenCount());
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("druck.pdf")});

        // A new file cannot be made there: the job says so.
        m_pdf = ordner + QStringLiteral("/neu.pdf");
        {
            apptest::FremderOrdner fremd(ordner);
            View().m_actFilePrint->trigger();
        }
        QCOMPARE(m_messages->Messages(),
                 std::vector<std::string>{"Die Druckausgabe \"" + m_pdf.toStdString() + "\" kann nicht geschrieben werden.\n" +
                                          CAusgabeDatei::Systemtext(EACCES)});
        QVERIFY(!QFile::exists(m_pdf));
    }

    // A stream as print file (a pipe) is printed to a private file first; when that cannot be made
    // (the temporary folder is gone), the job fails with the file and the reason named before a
    // page is drawn: an empty file name would send the job to the system's printer.
    void ohneDateiKeinDruck()
    {
        int rohr[2];
        QVERIFY(::pipe2(rohr, O_CLOEXEC | O_NONBLOCK) == 0);
        m_pdf = QStringLiteral("/proc/self/fd/%1").arg(rohr[1]);
        Waehle(Protokolle(), {0});
        int seiten = 0;
        const FortschrittHook vorher = SetFortschrittHook([&seiten](const QString& text, long long, long long) {
            if (text.contains(QLatin1String("gedruckt"))) ++seiten;
            return true;
        });
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.filePath(QStringLiteral("fehlt"))));
        View().m_actFilePrint->trigger();
        if (tmp.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", tmp);
        SetFortschrittHook(vorher);
        char byte = 0;
        const ssize_t gelesen = ::read(rohr[0], &byte, 1);
        ::close(rohr[0]);
        ::close(rohr[1]);
        // The folder that failed is named, not the print file.
        QCOMPARE(m_messages->Messages(),
                 std::vector<std::string>{"Die Druckausgabe \"" + m_pdf.toStdString() + "\" kann nicht geschrieben werden.\n" +
                                          "Im Ordner für Zwischendateien " +
                                          QFile::encodeName(m_dir.filePath(QStringLiteral("fehlt"))).toStdString() +
                                          " kann keine Datei angelegt werden: " + CAusgabeDatei::Systemtext(ENOENT)});
        QCOMPARE(seiten, 0);
        QCOMPARE(gelesen, ssize_t{-1});
    }

    // A job that fails part-way (the disk full) keeps the old file and says so; the next job, to
    // another file that exists, writes a whole PDF: a printer that failed once must not go on
    // writing empty documents.
    void fehlgeschlagenDannGanz_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void fehlgeschlagenDannGanz()
    {
        QFETCH(int, tab);
        View().GetTab()->setCurrentIndex(tab);
        CAppListCtrl& liste = tab == 0 ? static_cast<CAppListCtrl&>(Protokolle()) : Messungen();
        liste.SelectAll();
        const std::string alt = "%PDF alt";
        WriteFileBytes(QFile::encodeName(m_pdf).toStdString(), alt);
        {
            const Dateigrenze voll(16u << 10);
            View().m_actFilePrint->trigger();
        }
        QCOMPARE(static_cast<int>(m_messages->Messages().size()), 1);
        const std::string meldung = m_messages->Messages().front();
        // The reason is the system's, though the printer that wrote the file keeps it to itself.
        QCOMPARE(meldung, "Die Druckausgabe \"" + m_pdf.toStdString() + "\" kann nicht geschrieben werden.\n" +
                              CAusgabeDatei::Systemtext(EFBIG));
        QCOMPARE(ReadFileBytes(QFile::encodeName(m_pdf).toStdString()), alt);

        m_messages->Clear();
        m_pdf = m_dir.filePath(QStringLiteral("danach.pdf"));
        WriteFileBytes(QFile::encodeName(m_pdf).toStdString(), alt);
        View().m_actFilePrint->trigger();
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
        const int seiten = tab == 0 ? View().GetDruckseiten().GetDruckseitenCount() : View().GetEckdatenDruck().GetPageCount();
        QCOMPARE(LiesPdf(m_pdf).seiten, seiten);
        QVERIFY(ReadFileBytes(QFile::encodeName(m_pdf).toStdString()).ends_with("%%EOF\n"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.unvollstaendig-*")}, QDir::Files), QStringList{});
    }

    // The project being read is never printed over, whatever name the print dialog gives it.
    void projektAlsAusgabe()
    {
        const std::string projekt = ReadFileBytes(QFile::encodeName(apptest::SampleProject()).toStdString());
        m_pdf = m_dir.filePath(QStringLiteral("projekt.pdf"));
        QVERIFY(QFile::link(apptest::SampleProject(), m_pdf));
        Waehle(Protokolle(), {0});
        View().m_actFilePrint->trigger();
        QCOMPARE(static_cast<int>(m_messages->Messages().size()), 1);
        QVERIFY2(m_messages->Messages().front().find("Projektdatei") != std::string::npos,
                 m_messages->Messages().front().c_str());
        QCOMPARE(ReadFileBytes(QFile::encodeName(apptest::SampleProject()).toStdString()), projekt);
        QFile::remove(m_pdf);
    }

    // Print setup opens on the printer settings that the last job left: landscape after the summary.
    void druckereinrichtung()
    {
        DruckDialogArt art = DruckDialogArt::Drucken;
        bool quer = false;
        const DruckDialogHook vorher = SetDruckDialogHook([&](DruckDialogArt a, QPrinter& printer) {
            art = a;
            quer = printer.pageLayout().orientation() == QPageLayout::Landscape;
            return true;
        });
        View().GetTab()->setCurrentIndex(1);
        Waehle(Messungen(), {0});
        View().m_actFilePreview->trigger();
        SchliesseVorschau();
        View().m_actPrintSetup->trigger();
        SetDruckDialogHook(vorher);
        QVERIFY(art == DruckDialogArt::Einrichten);
        QVERIFY(quer);
    }

    // Rows whose protocol the project no longer holds print nothing; when no row is left, or every
    // selected protocol is of a test type without a sheet, the job has no pages and says so.
    void zeilenOhneProtokoll_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void zeilenOhneProtokoll()
    {
        QFETCH(int, tab);
        View().GetTab()->setCurrentIndex(tab);
        CAppListCtrl& liste = tab == 0 ? static_cast<CAppListCtrl&>(Protokolle()) : Messungen();
        Waehle(liste, {0, 1, 2});
        const std::string bleibt = liste.GetItemInfos(1)->key;

        // The project changes under the lists: only the second row's protocol is left.
        const QString pfad = m_dir.filePath(QStringLiteral("rest.kuv"));
        apptest::WriteProjekt(pfad, "<bezeichnung>Rest</bezeichnung>", {"1|A|1|"},
                              {apptest::ProtokollDokument(bleibt, "1", "{}{a|||||||b|17|20240102}", "{}")});
        QVERIFY(m_app->m_protokolle.Load(QFile::encodeName(pfad).toStdString()));
        View().m_actFilePrint->trigger();
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{});
        if (tab == 0) {
            QVERIFY(!SeitenIds().empty());
            for (const std::string& id : SeitenIds()) QCOMPARE(id, bleibt);
        } else {
            int bleibend = 0;
            for (const int row : {0, 1, 2}) bleibend += liste.GetItemInfos(row)->key == bleibt ? 1 : 0;
            QCOMPARE(View().GetEckdatenDruck().GetRowCount(), bleibend);
        }

        // None left: no pages, no preview.
        m_app->m_protokolle.Clear();
        QFile::remove(m_pdf);
        m_messages->Clear();
        View().m_actFilePreview->trigger();
        QCOMPARE(m_messages->Messages(), std::vector<std::string>{"Der Druckauftrag hat keine Seiten."});
        QVERIFY(View().GetVorschau() == nullptr);
        View().m_actFilePrint->trigger();
        QVERIFY(!QFile::exists(m_pdf));
        QCOMPARE(m_messages->Count("Der Druckauftrag hat keine Seiten."), 2);

        QVERIFY(m_app->OpenDocumentFile(apptest::SampleProject()));
    }

    // With KUV_SCREENSHOT_DIR set: pictures of the preview of either tab, with the printer's own
    // margins and with 30 mm margins.
    void bilder()
    {
        const QByteArray ziel = qgetenv("KUV_SCREENSHOT_DIR");
        if (ziel.isEmpty()) QSKIP("KUV_SCREENSHOT_DIR not set");
        QPrinter& printer = m_app->GetPrinter();
        const QPageLayout vorher = printer.pageLayout();
        for (const int fall : {0, 1, 2, 3}) {
            const int tab = fall % 2;
            if (fall == 2) printer.setPageMargins(QMarginsF(30, 30, 30, 30), QPageLayout::Millimeter);
            View().GetTab()->setCurrentIndex(tab);
            Waehle(tab == 0 ? static_cast<CAppListCtrl&>(Protokolle()) : Messungen(), {0, 1, 2, 3});
            View().m_actFilePreview->trigger();
            CDruckVorschau* vorschau = View().GetVorschau();
            QVERIFY(vorschau != nullptr);
            vorschau->resize(1000, 800);
            QVERIFY(QTest::qWaitForWindowExposed(vorschau));
            QTest::qWait(200);
            const QString name = QStringLiteral("vorschau-%1%2.png")
                                     .arg(tab == 0 ? QStringLiteral("protokolle") : QStringLiteral("messungen"),
                                          fall >= 2 ? QStringLiteral("-30mm") : QString());
            QVERIFY(vorschau->grab().save(QDir(QString::fromLocal8Bit(ziel)).filePath(name)));
            SchliesseVorschau();
        }
        printer.setPageLayout(vorher);
    }

    void keineSeitenOhneProtokollblatt()
    {
        // A memo of test type 1019 has no sheet.
        const QString pfad = m_dir.filePath(QStringLiteral("ohne_blatt.kuv"));
        std::string dokument = apptest::ProtokollDokument("P-1", "1", "{}{a}", "{}");
        dokument.replace(dokument.find("pruefart_ID=\"1003\""), 18, "pruefart_ID=\"1019\"");
        apptest::WriteProjekt(pfad, "<bezeichnung>Ohne</bezeichnung>", {"1|A|1|"}, {dokument});
        QVERIFY(m_app->OpenDocumentFile(pfad));
        Waehle(Protokolle(), {0});
        View().m_actFilePreview->trigger();
        View().m_actFilePrint->trigger();
        QCOMPARE(m_messages->Messages(),
                 (std::vector<std::string>{"Der Druckauftrag hat keine Seiten.", "Der Druckauftrag hat keine Seiten."}));
        QVERIFY(View().GetVorschau() == nullptr);
        QVERIFY(!QFile::exists(m_pdf));
        QVERIFY(m_app->OpenDocumentFile(apptest::SampleProject()));
    }
};

KUV_APP_TEST(PrintTest);

#include "PrintTest.moc"
