// Long work on a selection as the window shows it: the wait cursor while it runs and gone after
// (also before a message, and when the work ends in an exception), the progress dialog with
// "Abbrechen", and what a cancel leaves: no file, the clipboard and an existing file as they were,
// no preview and no job. A preview's job goes when it closes, and every job before the project is
// loaded again.
#include "AppTest.h"

#include "app/DruckVorschau.h"
#include "app/Export.h"
#include "app/FortschrittsDialog.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "tests/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>

namespace {

// The override cursor's shape now; Qt::ArrowCursor stands for none.
Qt::CursorShape CursorJetzt()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
}

// The step of the last report, the one before the result goes out.
constexpr long long kLetzterSchritt = -1;

// Answers the progress reports while it lives: records the texts and the cursor of each, and
// cancels at the first report of a text containing `bei` once `schritt` steps are done, or at its
// last step (kLetzterSchritt); an empty `bei` never cancels. With `werfen` it throws there instead.
class Fortschritt {
public:
    explicit Fortschritt(QString bei = {}, long long schritt = 0, bool werfen = false)
    {
        m_vorher = SetFortschrittHook([this, bei, schritt, werfen](const QString& text, long long erledigt, long long gesamt) {
            texte << text;
            schritte.emplace_back(erledigt, gesamt);
            cursor.push_back(CursorJetzt());
            if (bei.isEmpty() || !text.contains(bei) || erledigt < (schritt == kLetzterSchritt ? gesamt : schritt))
                return true;
            ++abbrueche;
            if (werfen) throw std::runtime_error("Abbruch");
            return false;
        });
    }
    ~Fortschritt() { SetFortschrittHook(std::move(m_vorher)); }
    Fortschritt(const Fortschritt&) = delete;
    Fortschritt& operator=(const Fortschritt&) = delete;

    QStringList texte;
    std::vector<std::pair<long long, long long>> schritte;
    std::vector<Qt::CursorShape> cursor;
    int abbrueche = 0;

private:
    FortschrittHook m_vorher;
};

// Every progress dialog appears at its first report while it lives.
class SofortSichtbar {
public:
    SofortSichtbar() : m_vorher(SetFortschrittVerzoegerung(0)) {}
    ~SofortSichtbar() { SetFortschrittVerzoegerung(m_vorher); }
    SofortSichtbar(const SofortSichtbar&) = delete;
    SofortSichtbar& operator=(const SofortSichtbar&) = delete;

private:
    int m_vorher;
};

// Whether a progress dialog is on the screen now.
bool FortschrittSichtbar()
{
    const QWidgetList fenster = QApplication::topLevelWidgets();
    return std::any_of(fenster.begin(), fenster.end(),
                       [](const QWidget* w) { return qobject_cast<const QProgressDialog*>(w) != nullptr && w->isVisible(); });
}

// What the user does at a progress dialog's last look, arriving as the window system delivers
// it: queued when the dialog leaves the screen, read when the program next reads its events.
enum class Druck {
    Keiner,
    Klick,       // "Abbrechen" clicked while the dialog still showed
    Gedrueckt,   // "Abbrechen" pressed, not yet released
    Escape,      // Escape pressed while the dialog still showed
    Daneben,     // a click on the dialog, beside "Abbrechen"
    Danach,      // a click at the same place just after the dialog left: the window beneath gets it
};

// Notes, while it lives, every time a progress dialog shows and leaves the screen, and whether the
// result of the work was out already when one left. When the `beimGehen`-th dialog leaves (from 1),
// it queues `druck`; it counts the presses that reached any other window meanwhile.
class DialogBeobachter : public QObject {
public:
    explicit DialogBeobachter(std::function<bool()> ergebnisDraussen, Druck druck = Druck::Keiner, int beimGehen = 1)
        : m_ergebnisDraussen(std::move(ergebnisDraussen))
        , m_druck(druck)
        , m_beimGehen(beimGehen)
    {
        qApp->installEventFilter(this);
    }
    ~DialogBeobachter() override { qApp->removeEventFilter(this); }
    DialogBeobachter(const DialogBeobachter&) = delete;
    DialogBeobachter& operator=(const DialogBeobachter&) = delete;

    int gezeigt = 0;
    int gegangen = 0;
    int nachDemErgebnis = 0;
    // Presses that reached a widget outside the progress dialogs.
    int anderswo = 0;
    // What the `beimGehen`-th dialog showed as it left: its bar full, and its text.
    bool vollBeimGehen = false;
    QString textBeimGehen;

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(objekt);
        if (event->type() == QEvent::MouseButtonPress && objekt->isWidgetType() &&
            qobject_cast<QProgressDialog*>(static_cast<QWidget*>(objekt)->window()) == nullptr)
            ++anderswo;
        if (dialog == nullptr) return false;
        if (event->type() == QEvent::Show) ++gezeigt;
        if (event->type() == QEvent::Hide) {
            ++gegangen;
            if (m_ergebnisDraussen()) ++nachDemErgebnis;
            if (gegangen == m_beimGehen) {
                vollBeimGehen = dialog->maximum() > 0 && dialog->value() == dialog->maximum();
                textBeimGehen = dialog->labelText();
                Druecke(*dialog, m_druck);
            }
        }
        return false;
    }

public:
    // Queues `druck` on `dialog`, to be read at the program's next look at its events.
    static void Druecke(QProgressDialog& dialog, Druck druck)
    {
        if (druck == Druck::Keiner) return;
        const QAbstractButton* abbrechen = dialog.findChild<QAbstractButton*>();
        QVERIFY(abbrechen != nullptr);
        QWindow* fenster = dialog.windowHandle();
        QPoint punkt = abbrechen->mapTo(&dialog, abbrechen->rect().center());
        if (druck == Druck::Daneben) punkt = QPoint(punkt.x(), abbrechen->mapTo(&dialog, QPoint()).y() - 8);
        if (druck == Druck::Danach) {
            QWidget* darunter = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
            QVERIFY(darunter != nullptr);
            fenster = darunter->windowHandle();
            punkt = darunter->mapFromGlobal(dialog.mapToGlobal(punkt));
        }
        QPointer<QWindow> ziel(fenster);
        QMetaObject::invokeMethod(
            qApp,
            [ziel, punkt, druck] {
                if (ziel.isNull()) return;
                if (druck == Druck::Escape) {
                    QTest::keyClick(ziel.data(), Qt::Key_Escape);
                } else {
                    QTest::mousePress(ziel.data(), Qt::LeftButton, {}, punkt);
                    if (druck != Druck::Gedrueckt) QTest::mouseRelease(ziel.data(), Qt::LeftButton, {}, punkt);
                }
            },
            Qt::QueuedConnection);
    }

private:
    std::function<bool()> m_ergebnisDraussen;
    Druck m_druck;
    int m_beimGehen;
};

// Collects the messages with the cursor each was shown under.
class Meldungen {
public:
    Meldungen()
    {
        m_vorher = SetMessageBoxHook([this](const QString& text) {
            texte << text;
            cursor.push_back(CursorJetzt());
        });
    }
    ~Meldungen() { SetMessageBoxHook(std::move(m_vorher)); }
    Meldungen(const Meldungen&) = delete;
    Meldungen& operator=(const Meldungen&) = delete;

    QStringList texte;
    std::vector<Qt::CursorShape> cursor;

private:
    MessageBoxHook m_vorher;
};

bool NurWarteCursor(const std::vector<Qt::CursorShape>& cursor)
{
    return !cursor.empty() && std::all_of(cursor.begin(), cursor.end(), [](Qt::CursorShape c) { return c == Qt::WaitCursor; });
}

} // namespace

Q_DECLARE_METATYPE(Druck)

class FortschrittTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CVersucheApp> m_app;
    std::unique_ptr<apptest::MessageCatcher> m_messages;
    DruckDialogHook m_vorherigerHook;
    QString m_pdf;

    CVersucheView& View() { return *m_app->m_pView; }
    CMessungsListCtrl& Messungen() { return View().GetPage3()->GetList(); }
    CProtokollListCtrl& Protokolle() { return View().GetPage1()->GetList(); }

    // Every row of the tab's list selected, the tab shown.
    void AllesAufTab(int tab)
    {
        View().GetTab()->setCurrentIndex(tab);
        CAppListCtrl& liste = tab == 0 ? static_cast<CAppListCtrl&>(Protokolle()) : Messungen();
        liste.SelectAll();
        QVERIFY(liste.GetSelectedCount() >= 3);
    }

    // The job of either kind is empty.
    bool AuftragLeer() { return View().GetDruckseiten().GetDruckseitenCount() == 0 && View().GetEckdatenDruck().GetRowCount() == 0; }

    QStringList Reste(const QString& pfad) const
    {
        const QFileInfo info(pfad);
        return info.dir().entryList({info.fileName() + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_messages = std::make_unique<apptest::MessageCatcher>();
        m_app = apptest::StartApp({apptest::SampleProject()});
        QVERIFY(m_app != nullptr);
        m_vorherigerHook = SetDruckDialogHook([this](DruckDialogArt, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdf);
            return true;
        });
    }

    void init()
    {
        m_pdf = m_dir.filePath(QStringLiteral("druck.pdf"));
        QFile::remove(m_pdf);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void cleanup()
    {
        delete View().GetVorschau();
        // Whatever a case did, no cursor is left over.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void cleanupTestCase()
    {
        SetDruckDialogHook(std::move(m_vorherigerHook));
        m_app.reset();
        m_messages.reset();
    }

    // The dialog appears only after its delay; then it shows the step in its text, takes its turn
    // with the arrow-and-busy cursor over the wait cursor, and its "Abbrechen" stops the work.
    void dialogErscheintUndBrichtAb()
    {
        {
            CFortschrittsDialog spaet(View().window(), QStringLiteral("Seite %1 von %2 wird gedruckt..."), 60000);
            QVERIFY(spaet.Weiter(0, 10));
            QVERIFY(spaet.GetDialog() == nullptr);
            QCOMPARE(CursorJetzt(), Qt::WaitCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);

        CFortschrittsDialog fortschritt(View().window(), QStringLiteral("Seite %1 von %2 wird gedruckt..."), 0);
        QVERIFY(fortschritt.Weiter(2, 10));
        QProgressDialog* dialog = fortschritt.GetDialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->labelText(), QStringLiteral("Seite 3 von 10 wird gedruckt..."));
        QCOMPARE(CursorJetzt(), Qt::BusyCursor);
        QAbstractButton* abbrechen = dialog->findChild<QAbstractButton*>();
        QVERIFY(abbrechen != nullptr);
        QCOMPARE(abbrechen->text(), QStringLiteral("Abbrechen"));
        abbrechen->click();
        QVERIFY(!fortschritt.Weiter(3, 10));
        QVERIFY(fortschritt.IsAbgebrochen());
        QVERIFY(!fortschritt.Weiter(4, 10));
        fortschritt.Beenden();
        QVERIFY(fortschritt.GetDialog() == nullptr);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // The last look before the result goes out takes the dialog off the screen first and then
    // reads every input that reached it while it showed: a click or a press on "Abbrechen" and
    // Escape that the program had not read yet (the work kept it busy), "Abbrechen" held down, a
    // click already handled. A click beside "Abbrechen" does not cancel, nor does one that reached
    // the window beneath once the dialog had gone; nothing of the window takes that one.
    // Without a cancel the dialog is gone, while the wait cursor stays for the rest of the work.
    void letzterSchritt_data()
    {
        QTest::addColumn<Druck>("druck");
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<bool>("abgebrochen");
        QTest::newRow("kein Druck") << Druck::Keiner << QString() << false;
        QTest::newRow("Abbrechen geklickt, noch nicht gelesen") << Druck::Klick << QString() << true;
        QTest::newRow("Abbrechen gedrückt, noch nicht gelesen") << Druck::Gedrueckt << QString() << true;
        QTest::newRow("Escape, noch nicht gelesen") << Druck::Escape << QString() << true;
        QTest::newRow("neben Abbrechen geklickt") << Druck::Daneben << QString() << false;
        QTest::newRow("Klick, als der Dialog schon fort war") << Druck::Danach << QString() << false;
        QTest::newRow("Abbrechen gedrückt gehalten") << Druck::Keiner << QStringLiteral("gehalten") << true;
        QTest::newRow("Abbrechen vorher geklickt") << Druck::Keiner << QStringLiteral("geklickt") << true;
    }

    void letzterSchritt()
    {
        QFETCH(Druck, druck);
        QFETCH(QString, vorher);
        QFETCH(bool, abgebrochen);
        CFortschrittsDialog fortschritt(View().window(), QStringLiteral("Zeile %1 von %2 wird verteilt..."), 0);
        // The bar stands at 100 % already: the last look changes nothing on it.
        QVERIFY(fortschritt.Weiter(10, 10));
        QProgressDialog* dialog = fortschritt.GetDialog();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QAbstractButton* abbrechen = dialog->findChild<QAbstractButton*>();
        QVERIFY(abbrechen != nullptr);
        if (vorher == QLatin1String("gehalten")) QTest::mousePress(abbrechen, Qt::LeftButton);
        if (vorher == QLatin1String("geklickt")) abbrechen->click();
        QVERIFY(!fortschritt.IsAbgebrochen());

        {
            DialogBeobachter beobachter([] { return false; }, druck);
            QCOMPARE(fortschritt.LetzterSchritt(10), !abgebrochen);
            if (druck != Druck::Keiner) QCOMPARE(beobachter.gegangen, 1);
            QCOMPARE(beobachter.anderswo, 0);
        }
        QCOMPARE(fortschritt.IsAbgebrochen(), abgebrochen);
        QVERIFY(!FortschrittSichtbar());
        if (vorher == QLatin1String("gehalten")) QTest::mouseRelease(abbrechen, Qt::LeftButton);
        if (druck == Druck::Gedrueckt) QTest::mouseRelease(View().window()->windowHandle(), Qt::LeftButton);
        if (abgebrochen) {
            QVERIFY(!fortschritt.Weiter(10, 10));
        } else {
            QVERIFY(fortschritt.GetDialog() == nullptr);
            QCOMPARE(CursorJetzt(), Qt::WaitCursor);
            // What follows the last step shows nothing and cannot be cancelled.
            QVERIFY(fortschritt.Weiter(0, 10));
            QVERIFY(fortschritt.GetDialog() == nullptr);
        }
        fortschritt.Beenden();
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // Every progress dialog leaves the screen before the result goes out: before the clipboard is
    // replaced, before the save dialog, before the file takes the old one's place, before the
    // preview shows; it was there while the work ran, and the result is out after. A press on
    // "Abbrechen" at that last look, read only then, still holds: the clipboard keeps its text,
    // the file its content, and no save dialog or preview opens. One that arrives just after the
    // dialog left reaches no part of the window until the result is out.
    void letzterBlickJeBefehl_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("befehl");
        // The progress dialog whose leaving is the last look, counted from 1.
        QTest::addColumn<int>("dialog");
        QTest::addColumn<Druck>("druck");
        QTest::newRow("Strg+C") << 1 << QStringLiteral("kopieren") << 1 << Druck::Keiner;
        QTest::newRow("Strg+E") << 1 << QStringLiteral("exportieren") << 2 << Druck::Keiner;
        QTest::newRow("Messungen drucken") << 1 << QStringLiteral("drucken") << 1 << Druck::Keiner;
        QTest::newRow("Vorschau Protokolle") << 0 << QStringLiteral("vorschau") << 1 << Druck::Keiner;
        QTest::newRow("Vorschau Messungen") << 1 << QStringLiteral("vorschau") << 1 << Druck::Keiner;
        QTest::newRow("Strg+C, Abbrechen") << 1 << QStringLiteral("kopieren") << 1 << Druck::Klick;
        QTest::newRow("Strg+E, Abbrechen vor dem Dialog") << 1 << QStringLiteral("exportieren") << 1 << Druck::Klick;
        QTest::newRow("Strg+E, Escape vor dem Dialog") << 1 << QStringLiteral("exportieren") << 1 << Druck::Escape;
        QTest::newRow("Strg+E, Abbrechen vor dem Ersetzen") << 1 << QStringLiteral("exportieren") << 2 << Druck::Klick;
        QTest::newRow("Messungen drucken, Abbrechen") << 1 << QStringLiteral("drucken") << 1 << Druck::Klick;
        QTest::newRow("Protokolle drucken, Escape") << 0 << QStringLiteral("drucken") << 1 << Druck::Escape;
        QTest::newRow("Vorschau Protokolle, Abbrechen") << 0 << QStringLiteral("vorschau") << 1 << Druck::Klick;
        QTest::newRow("Vorschau Messungen, Abbrechen") << 1 << QStringLiteral("vorschau") << 1 << Druck::Klick;
        QTest::newRow("Strg+C, Klick danach") << 1 << QStringLiteral("kopieren") << 1 << Druck::Danach;
    }

    void letzterBlickJeBefehl()
    {
        QFETCH(int, tab);
        QFETCH(QString, befehl);
        QFETCH(int, dialog);
        QFETCH(Druck, druck);
        const bool abgebrochen = druck != Druck::Keiner && druck != Druck::Danach;
        AllesAufTab(tab);
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        const std::string alt = "alt";
        const QString datei = befehl == QLatin1String("drucken") ? m_pdf : m_dir.filePath(QStringLiteral("ergebnis.messungen"));
        WriteFileBytes(QFile::encodeName(datei).toStdString(), alt);
        int dateiDialoge = 0;
        const ExportDialogHook vorher = SetExportDialogHook([&datei, &dateiDialoge](QWidget*, const QString&) {
            ++dateiDialoge;
            return datei;
        });
        const std::function<bool()> draussen = [&] {
            if (befehl == QLatin1String("kopieren")) return QGuiApplication::clipboard()->text() != QStringLiteral("vorher");
            if (befehl == QLatin1String("vorschau")) return View().GetVorschau() != nullptr && View().GetVorschau()->isVisible();
            return ReadFileBytes(QFile::encodeName(datei).toStdString()) != alt;
        };
        Meldungen meldungen;
        {
            const SofortSichtbar sofort;
            DialogBeobachter beobachter(draussen, druck, dialog);
            if (befehl == QLatin1String("kopieren")) QTest::keyClick(&Messungen(), Qt::Key_C, Qt::ControlModifier);
            if (befehl == QLatin1String("exportieren")) QTest::keyClick(&Messungen(), Qt::Key_E, Qt::ControlModifier);
            if (befehl == QLatin1String("drucken")) View().m_actFilePrint->trigger();
            if (befehl == QLatin1String("vorschau")) View().m_actFilePreview->trigger();
            QVERIFY(beobachter.gezeigt >= dialog);
            QCOMPARE(beobachter.gegangen, beobachter.gezeigt);
            QCOMPARE(beobachter.nachDemErgebnis, 0);
            QCOMPARE(beobachter.anderswo, 0);
            // A finished job looks finished: the full bar, and the preview's closing message.
            QVERIFY(beobachter.vollBeimGehen);
            if (befehl == QLatin1String("vorschau"))
                QVERIFY2(beobachter.textBeimGehen.startsWith(QStringLiteral("Die Seitenansicht mit ")) &&
                             beobachter.textBeimGehen.endsWith(QStringLiteral(" wird geöffnet...")),
                         qPrintable(beobachter.textBeimGehen));
        }
        SetExportDialogHook(vorher);
        QVERIFY2(meldungen.texte.isEmpty(), qPrintable(meldungen.texte.join(QLatin1Char('\n'))));
        QCOMPARE(draussen(), !abgebrochen);
        if (befehl == QLatin1String("exportieren")) QCOMPARE(dateiDialoge, abgebrochen && dialog == 1 ? 0 : 1);
        if (abgebrochen) {
            QCOMPARE(ReadFileBytes(QFile::encodeName(datei).toStdString()), alt);
            QCOMPARE(Reste(datei), QStringList{QFileInfo(datei).fileName()});
            QVERIFY(View().GetVorschau() == nullptr);
        }
        QFile::remove(datei);
    }

    // Every command on a selection runs under the wait cursor and leaves none behind.
    void warteCursorWaehrendDerArbeit_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Protokolle drucken") << 0 << QStringLiteral("drucken");
        QTest::newRow("Protokolle Vorschau") << 0 << QStringLiteral("vorschau");
        QTest::newRow("Messungen drucken") << 1 << QStringLiteral("drucken");
        QTest::newRow("Messungen Vorschau") << 1 << QStringLiteral("vorschau");
        QTest::newRow("Strg+C") << 1 << QStringLiteral("kopieren");
        QTest::newRow("Strg+E") << 1 << QStringLiteral("exportieren");
    }

    void warteCursorWaehrendDerArbeit()
    {
        QFETCH(int, tab);
        QFETCH(QString, befehl);
        AllesAufTab(tab);
        const QString datei = m_dir.filePath(QStringLiteral("cursor.messungen"));
        const ExportDialogHook vorher = SetExportDialogHook([&](QWidget*, const QString&) {
            // The save dialog is the user's: no wait cursor over it.
            return CursorJetzt() == Qt::ArrowCursor ? datei : QString();
        });
        Meldungen meldungen;
        Fortschritt fortschritt;
        if (befehl == QLatin1String("drucken")) View().m_actFilePrint->trigger();
        if (befehl == QLatin1String("vorschau")) View().m_actFilePreview->trigger();
        if (befehl == QLatin1String("kopieren")) QTest::keyClick(&Messungen(), Qt::Key_C, Qt::ControlModifier);
        if (befehl == QLatin1String("exportieren")) QTest::keyClick(&Messungen(), Qt::Key_E, Qt::ControlModifier);
        SetExportDialogHook(vorher);
        QVERIFY2(meldungen.texte.isEmpty(), qPrintable(meldungen.texte.join(QLatin1Char('\n'))));
        QVERIFY2(NurWarteCursor(fortschritt.cursor), qPrintable(fortschritt.texte.join(QLatin1Char('\n'))));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        if (befehl == QLatin1String("drucken")) {
            QVERIFY(fortschritt.texte.contains(QStringLiteral("Seite %1 von %2 wird gedruckt...")));
            QVERIFY(QFile::exists(m_pdf));
        }
        if (befehl == QLatin1String("vorschau")) {
            QVERIFY(View().GetVorschau() != nullptr);
            // The last step counts the pages that the preview opens with, and says so.
            const int seiten = View().GetVorschau()->GetSeiten().GetSeitenCount();
            QCOMPARE(fortschritt.schritte.back(), std::make_pair(static_cast<long long>(seiten), static_cast<long long>(seiten)));
            QVERIFY2(fortschritt.texte.last().contains(QStringLiteral("Seitenansicht mit %1 Seite").arg(seiten)),
                     qPrintable(fortschritt.texte.last()));
        }
        if (befehl == QLatin1String("exportieren")) QVERIFY(QFile::exists(datei));
    }

    // A failure is reported with the wait cursor gone; an exception takes it away as well.
    void keinWarteCursorNachFehlern()
    {
        AllesAufTab(0);
        m_pdf = m_dir.filePath(QStringLiteral("fehlt/druck.pdf"));
        {
            Meldungen meldungen;
            View().m_actFilePrint->trigger();
            QCOMPARE(meldungen.texte.size(), 1);
            QCOMPARE(meldungen.cursor.front(), Qt::ArrowCursor);
        }
        {
            Meldungen meldungen;
            const ExportDialogHook vorher = SetExportDialogHook(
                [this](QWidget*, const QString&) { return m_dir.filePath(QStringLiteral("fehlt/x.messungen")); });
            AllesAufTab(1);
            QTest::keyClick(&Messungen(), Qt::Key_E, Qt::ControlModifier);
            SetExportDialogHook(vorher);
            QCOMPARE(meldungen.texte.size(), 1);
            QCOMPARE(meldungen.cursor.front(), Qt::ArrowCursor);
        }
        Fortschritt wirft(QStringLiteral("zusammengestellt"), 1, true);
        bool geworfen = false;
        try {
            ExportMessungen(Messungen(), m_app->m_protokolle, true, &View());
        } catch (const std::runtime_error&) {
            geworfen = true;
        }
        QVERIFY(geworfen);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // Cancelling an export leaves the clipboard, and a file already there, as they were; a new file
    // is not made, and nothing of the temporary file stays. A cancel at the last step still holds:
    // before the clipboard is replaced, before the save dialog, before the file takes the old
    // one's place.
    void exportAbbrechen_data()
    {
        QTest::addColumn<bool>("zwischenablage");
        QTest::addColumn<QString>("bei");
        QTest::addColumn<long long>("schritt");
        QTest::addColumn<bool>("vorhanden");
        QTest::newRow("Strg+C, Zeilen") << true << QStringLiteral("zusammengestellt") << 1LL << false;
        QTest::newRow("Strg+C, Zwischenablage") << true << QStringLiteral("Zwischenablage") << 0LL << false;
        QTest::newRow("Strg+C, vor dem Ersetzen") << true << QStringLiteral("Zwischenablage") << kLetzterSchritt << false;
        QTest::newRow("Strg+E, Zeilen") << false << QStringLiteral("zusammengestellt") << 1LL << false;
        QTest::newRow("Strg+E, vor dem Dialog") << false << QStringLiteral("zusammengestellt") << kLetzterSchritt << false;
        QTest::newRow("Strg+E, Schreiben") << false << QStringLiteral("geschrieben") << 0LL << false;
        QTest::newRow("Strg+E, Schreiben über eine Datei") << false << QStringLiteral("geschrieben") << 0LL << true;
        QTest::newRow("Strg+E, vor dem Ersetzen") << false << QStringLiteral("geschrieben") << kLetzterSchritt << true;
    }

    void exportAbbrechen()
    {
        QFETCH(bool, zwischenablage);
        QFETCH(QString, bei);
        QFETCH(long long, schritt);
        QFETCH(bool, vorhanden);
        AllesAufTab(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        const QString pfad = m_dir.filePath(QStringLiteral("abbruch.messungen"));
        QFile::remove(pfad);
        const std::string alt = "\"alte Messung\"\r\n";
        if (vorhanden) WriteFileBytes(QFile::encodeName(pfad).toStdString(), alt);
        int dialoge = 0;
        const ExportDialogHook vorher = SetExportDialogHook([&pfad, &dialoge](QWidget*, const QString&) {
            ++dialoge;
            return pfad;
        });
        Meldungen meldungen;
        {
            Fortschritt abbruch(bei, schritt);
            QTest::keyClick(&Messungen(), zwischenablage ? Qt::Key_C : Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(abbruch.abbrueche, 1);
        }
        SetExportDialogHook(vorher);
        QCOMPARE(dialoge, bei == QLatin1String("geschrieben") ? 1 : 0);
        QVERIFY(meldungen.texte.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
        if (vorhanden) {
            QCOMPARE(ReadFileBytes(QFile::encodeName(pfad).toStdString()), alt);
            QCOMPARE(Reste(pfad), QStringList{QStringLiteral("abbruch.messungen")});
        } else {
            QVERIFY(Reste(pfad).isEmpty());
        }
    }

    // Cancelling a print, while the job is built or while its pages go out, leaves no PDF and a
    // PDF already there as it was; cancelling a preview opens none. A job cancelled while being
    // built is let go of; nothing is reported.
    void druckAbbrechen_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("vorschau");
        QTest::addColumn<QString>("bei");
        QTest::addColumn<int>("schritt");
        QTest::addColumn<bool>("vorhanden");
        // The sample's protocols make a job of many pages; cancelled after the first, one is out.
        QTest::newRow("Protokolle, Auftrag") << 0 << false << QStringLiteral("aufbereitet") << 1 << false;
        QTest::newRow("Protokolle, Seiten") << 0 << false << QStringLiteral("gedruckt") << 1 << false;
        QTest::newRow("Protokolle, Seiten über eine Datei") << 0 << false << QStringLiteral("gedruckt") << 1 << true;
        QTest::newRow("Messungen, Zeilen") << 1 << false << QStringLiteral("aufbereitet") << 1 << false;
        QTest::newRow("Messungen, Seitenumbruch") << 1 << false << QStringLiteral("verteilt") << 1 << true;
        QTest::newRow("Messungen, Seiten") << 1 << false << QStringLiteral("gedruckt") << 0 << false;
        QTest::newRow("Vorschau Protokolle") << 0 << true << QStringLiteral("aufbereitet") << 1 << false;
        QTest::newRow("Vorschau Messungen, Zeilen") << 1 << true << QStringLiteral("aufbereitet") << 1 << false;
        QTest::newRow("Vorschau Messungen, Seitenumbruch") << 1 << true << QStringLiteral("verteilt") << 1 << false;
        // At the last step: before the PDF takes the old one's place, before the preview opens.
        QTest::newRow("Protokolle, vor dem Ersetzen") << 0 << false << QStringLiteral("gedruckt") << -1 << true;
        QTest::newRow("Messungen, vor dem Ersetzen") << 1 << false << QStringLiteral("gedruckt") << -1 << false;
        QTest::newRow("Vorschau Protokolle, zuletzt") << 0 << true << QStringLiteral("Seitenansicht") << -1 << false;
        QTest::newRow("Vorschau Messungen, zuletzt") << 1 << true << QStringLiteral("Seitenansicht") << -1 << false;
    }

    void druckAbbrechen()
    {
        QFETCH(int, tab);
        QFETCH(bool, vorschau);
        QFETCH(QString, bei);
        QFETCH(int, schritt);
        QFETCH(bool, vorhanden);
        AllesAufTab(tab);
        const std::string alt = "%PDF alt";
        if (vorhanden) WriteFileBytes(QFile::encodeName(m_pdf).toStdString(), alt);
        Meldungen meldungen;
        {
            Fortschritt abbruch(bei, schritt);
            (vorschau ? View().m_actFilePreview : View().m_actFilePrint)->trigger();
            QCOMPARE(abbruch.abbrueche, 1);
        }
        QVERIFY2(meldungen.texte.isEmpty(), qPrintable(meldungen.texte.join(QLatin1Char('\n'))));
        QVERIFY(View().GetVorschau() == nullptr);
        if (!bei.contains(QLatin1String("gedruckt"))) QVERIFY(AuftragLeer());
        if (vorhanden) {
            QCOMPARE(ReadFileBytes(QFile::encodeName(m_pdf).toStdString()), alt);
            QCOMPARE(Reste(m_pdf), QStringList{QStringLiteral("druck.pdf")});
        } else {
            QVERIFY(Reste(m_pdf).isEmpty());
        }
    }

    // A PDF goes through a temporary file, yet ends up as if written in place: a new one with the
    // rights of any new file, one printed over an existing file with that file's rights, and one
    // printed over a link in the file the link names.
    void pdfWieAnOrtUndStelle_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::newRow("neu") << QString();
        QTest::newRow("ersetzt") << QStringLiteral("Datei");
        QTest::newRow("Verweis") << QStringLiteral("Verweis");
    }

    void pdfWieAnOrtUndStelle()
    {
        QFETCH(QString, vorher);
        AllesAufTab(0);
        const QString echt = vorher == QLatin1String("Verweis") ? m_dir.filePath(QStringLiteral("echt.pdf")) : m_pdf;
        QFile::remove(echt);
        const mode_t maske = ::umask(0);
        ::umask(maske);
        mode_t erwartet = 0666 & ~maske;
        if (!vorher.isEmpty()) {
            WriteFileBytes(QFile::encodeName(echt).toStdString(), "%PDF alt");
            erwartet = 0604;
            QVERIFY(::chmod(QFile::encodeName(echt).constData(), erwartet) == 0);
        }
        if (echt != m_pdf) QVERIFY(QFile::link(echt, m_pdf));
        View().m_actFilePrint->trigger();
        QVERIFY(ReadFileBytes(QFile::encodeName(echt).toStdString()).size() > 1000);
        QCOMPARE(QFileInfo(m_pdf).isSymLink(), echt != m_pdf);
        QCOMPARE(Reste(echt), QStringList{QFileInfo(echt).fileName()});
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(echt).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, erwartet);
        // The print dialog offers the chosen file again, not the temporary one.
        QCOMPARE(m_app->GetPrinter().outputFileName(), m_pdf);
    }

    // A preview's job goes when the preview closes.
    void vorschauGeschlossenGibtDenAuftragFrei_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void vorschauGeschlossenGibtDenAuftragFrei()
    {
        QFETCH(int, tab);
        AllesAufTab(tab);
        View().m_actFilePreview->trigger();
        CDruckVorschau* vorschau = View().GetVorschau();
        QVERIFY(vorschau != nullptr);
        QVERIFY(!AuftragLeer());
        vorschau->GetSeiten().viewport()->grab();
        vorschau->close();
        QTRY_VERIFY(View().GetVorschau() == nullptr);
        QVERIFY(AuftragLeer());
    }

    // Before the project is loaded again (File -> Open, File -> New), the preview closes and the
    // job goes, the printed one as well as the previewed one.
    void neuesProjektGibtDenAuftragFrei_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("vorschau");
        QTest::addColumn<bool>("neu");
        QTest::newRow("Vorschau Protokolle, Öffnen") << 0 << true << false;
        QTest::newRow("Vorschau Messungen, Neu") << 1 << true << true;
        QTest::newRow("gedruckte Protokolle, Neu") << 0 << false << true;
        QTest::newRow("gedruckte Messungen, Öffnen") << 1 << false << false;
    }

    void neuesProjektGibtDenAuftragFrei()
    {
        QFETCH(int, tab);
        QFETCH(bool, vorschau);
        QFETCH(bool, neu);
        AllesAufTab(tab);
        (vorschau ? View().m_actFilePreview : View().m_actFilePrint)->trigger();
        QVERIFY(!AuftragLeer());
        QCOMPARE(View().GetVorschau() != nullptr, vorschau);
        if (neu)
            m_app->OnFileNew();
        else
            QVERIFY(m_app->OpenDocumentFile(apptest::SampleProject()));
        QVERIFY(View().GetVorschau() == nullptr);
        QVERIFY(AuftragLeer());
        if (neu) QVERIFY(m_app->OpenDocumentFile(apptest::SampleProject()));
    }
};

KUV_APP_TEST(FortschrittTest);
#include "FortschrittTest.moc"
