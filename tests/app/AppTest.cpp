// Start-up of the program: the project on the command line, the logo, the title, File -> Open
// and File -> New, the recent files.
#include "AppTest.h"

#include "app/MainFrame.h"
#include "app/Page1.h"
#include "app/PersListCtrl.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "platform/qt/QtPfad.h"
#include "tests/KuvFixture.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QString kOhneProjekt = QStringLiteral("KUV Reader 4.1.5");
const QString kBeispielTitel = QStringLiteral(
    "KUV Reader 4.1.5 Protokolle der Maßnahme: Ausbau der Kreisstraße K 17 zwischen Großenhain und Öhringen, "
    "Auftraggeber: Landkreis Meißen – Straßenbauamt, Großenhain");

int BeispielAnzahl()
{
    CProtokolle protokolle;
    protokolle.Load(QFile::encodeName(apptest::SampleProject()).toStdString());
    return protokolle.GetCount();
}

// The message for a file that cannot be read, written out as the user reads it.
QString Unlesbar(const QString& path, const char* grund)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, QString::fromUtf8(grund));
}

int ProtokollZeilen(const CVersucheApp& app)
{
    return app.m_pView->GetPage1()->GetList().GetItemCount();
}

QString Titel(const CVersucheApp& app)
{
    return app.GetMainFrame()->windowTitle();
}

} // namespace

class AppStartTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString Kopie(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        QFile::copy(apptest::SampleProject(), path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(BeispielAnzahl() > 0);
    }

    void init() { apptest::ClearProfile(); }

    // QTemporaryDir removes by text and so leaves the names that are no UTF-8; the bytes remove all.
    void cleanupTestCase()
    {
        std::error_code fehler;
        std::filesystem::remove_all(QFile::encodeName(m_dir.path()).toStdString(), fehler);
    }

    // Only an argument ending in ".kuv" exactly is loaded; any other is ignored without a word.
    void commandLine_data()
    {
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<bool>("geladen");
        QTest::newRow("ohne Argument") << QString() << false;
        QTest::newRow("Beispielprojekt") << apptest::SampleProject() << true;
        QTest::newRow("Endung .KUV") << Kopie(QStringLiteral("beispiel.KUV")) << false;
        QTest::newRow("Endung .Kuv") << Kopie(QStringLiteral("beispiel.Kuv")) << false;
        QTest::newRow("Endung .kuv.bak") << Kopie(QStringLiteral("beispiel.kuv.bak")) << false;
        QTest::newRow("Kopie .kuv") << Kopie(QStringLiteral("kopie.kuv")) << true;
    }

    void commandLine()
    {
        QFETCH(QString, projekt);
        QFETCH(bool, geladen);
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp(projekt.isEmpty() ? QStringList() : QStringList{projekt});
        QVERIFY(app != nullptr);
        QVERIFY(app->m_pView != nullptr);
        QVERIFY(app->GetMainFrame()->isVisible());
        QCOMPARE(Titel(*app), geladen ? kBeispielTitel : kOhneProjekt);
        QCOMPARE(app->m_protokolle.GetCount(), geladen ? BeispielAnzahl() : 0);
        QCOMPARE(ProtokollZeilen(*app), geladen ? BeispielAnzahl() : 0);
        QVERIFY2(messages.Messages().empty(), messages.Messages().empty() ? "" : messages.Messages().front().c_str());
    }

    // A relative path names a file in the folder the program was started in, although the
    // program then moves to its own folder; that folder's name is bytes too, also where they are
    // no UTF-8.
    void relativePath_data()
    {
        QTest::addColumn<QByteArray>("ordner");
        QTest::newRow("Ordner") << QByteArray("relativ");
        QTest::newRow("Ordner mit dem Byte 0xE4") << QByteArray("d\xE4");
    }

    void relativePath()
    {
        QFETCH(QByteArray, ordner);
        const std::string start = QFile::encodeName(m_dir.path()).toStdString() + "/" + ordner.toStdString();
        std::filesystem::create_directories(start);
        std::filesystem::copy_file(QFile::encodeName(apptest::SampleProject()).toStdString(), start + "/relativ.kuv",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::unique_ptr<char, decltype(&std::free)> vorher(::getcwd(nullptr, 0), &std::free);
        QVERIFY(vorher != nullptr);
        QVERIFY(::chdir(start.c_str()) == 0);
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({QStringLiteral("relativ.kuv")});
        QVERIFY(::chdir(vorher.get()) == 0);
        QVERIFY(app != nullptr);
        QCOMPARE(app->GetProjektPfad(), start + "/relativ.kuv");
        QCOMPARE(app->m_protokolle.GetCount(), BeispielAnzahl());
        QVERIFY2(messages.Messages().empty(), messages.Messages().empty() ? "" : messages.Messages().front().c_str());
    }

    // The settings file that is, by a link or a hard link, the open project or one read before in
    // this run: the settings are not written, the project keeps its bytes, and that is said once.
    void einstellungenNieInsProjekt_data()
    {
        QTest::addColumn<bool>("hart");
        QTest::addColumn<bool>("danachAnderes");
        QTest::newRow("Verknüpfung auf das offene Projekt") << false << false;
        QTest::newRow("harte Verknüpfung auf das offene Projekt") << true << false;
        QTest::newRow("Verknüpfung auf ein zuvor gelesenes Projekt") << false << true;
    }

    void einstellungenNieInsProjekt()
    {
        QFETCH(bool, hart);
        QFETCH(bool, danachAnderes);
        // A project of its own per case: each is said once per run.
        const QString projekt = Kopie(QStringLiteral("P-%1.kuv").arg(QTest::currentDataTag()));
        const std::string inhalt = ReadFileBytes(QFile::encodeName(projekt).toStdString());
        const QString einstellungen =
            QSettings(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUV Protokollübersicht")).fileName();
        const std::string datei = QFile::encodeName(einstellungen).toStdString();
        std::filesystem::remove(datei);
        if (hart)
            std::filesystem::create_hard_link(QFile::encodeName(projekt).toStdString(), datei);
        else
            std::filesystem::create_symlink(QFile::encodeName(projekt).toStdString(), datei);
        apptest::MessageCatcher messages;
        {
            auto app = apptest::StartApp({projekt});
            QVERIFY(app != nullptr);
            QCOMPARE(app->m_protokolle.GetCount(), BeispielAnzahl());
            if (danachAnderes) QVERIFY(app->OpenDocumentFile(Kopie(QStringLiteral("anderes.kuv"))));
            // A column made narrower, as the user does before "Schließen".
            CPersListCtrl& liste = app->m_pView->GetPage1()->GetList();
            liste.header()->resizeSection(0, liste.header()->sectionSize(0) + 7);
            app->ExitInstance();
        }
        const bool unveraendert = ReadFileBytes(QFile::encodeName(projekt).toStdString()) == inhalt;
        std::filesystem::remove(datei);
        apptest::ClearProfile();
        QVERIFY2(unveraendert, "the settings were written into the project");
        QCOMPARE(messages.Messages(),
                 std::vector<std::string>{"Einstellungsdatei kann nicht geschrieben werden: " + datei +
                                          ": Das ist die Projektdatei, die gelesen wird; sie wird nicht überschrieben."});
    }

    // The project's name is the bytes given on the command line, also where they are no UTF-8.
    void nameAsBytes()
    {
        const std::string name = QFile::encodeName(m_dir.path()).toStdString() + "/pr\xE4j.kuv";
        std::filesystem::copy_file(QFile::encodeName(apptest::SampleProject()).toStdString(), name,
                                   std::filesystem::copy_options::overwrite_existing);
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({PfadAlsText(name)});
        QVERIFY(app != nullptr);
        QCOMPARE(app->GetProjektPfad(), name);
        QCOMPARE(app->m_protokolle.GetCount(), BeispielAnzahl());
        QVERIFY(messages.Messages().empty());
    }

    // No logo beside the program: one message before the window, and the program still starts.
    // A logo file that is there but is no file, or is damaged, is named as such; the window
    // starts all the same, without a logo.
    void logoMessage_data()
    {
        QTest::addColumn<QString>("logo"); // "": the sample's logo folder
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Logo vorhanden") << QString() << QString();
        QTest::newRow("kein Logo") << QStringLiteral("fehlt") << QString::fromUtf8(kLogoFehlt);
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("kann nicht gelesen werden: %1/kuv.sys: Das ist eine Pipe (FIFO), keine Datei.");
        QTest::newRow("gekürzt") << QStringLiteral("kurz") << QStringLiteral("Datei mit Firmenlogo ist beschädigt: %1/kuv.sys");
    }

    void logoMessage()
    {
        QFETCH(QString, logo);
        QFETCH(QString, meldung);
        QTemporaryDir ordner;
        const std::string kuvSys = QFile::encodeName(ordner.filePath(QStringLiteral("kuv.sys"))).toStdString();
        if (logo == QLatin1String("fifo")) QCOMPARE(::mkfifo(kuvSys.c_str(), 0600), 0);
        if (logo == QLatin1String("kurz"))
            WriteFileBytes(kuvSys, ReadFileBytes(QFile::encodeName(apptest::SampleLogo()).toStdString()).substr(0, 100));
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({apptest::SampleProject()}, logo.isEmpty() ? QString() : ordner.path());
        QVERIFY(app != nullptr);
        const int anzahl = meldung.isEmpty() ? 0 : 1;
        QCOMPARE(static_cast<int>(messages.Messages().size()), anzahl);
        if (anzahl == 1) {
            const QString text = QString::fromStdString(messages.Messages().front());
            QVERIFY2(text.contains(meldung.contains(QLatin1String("%1")) ? meldung.arg(ordner.path()) : meldung), qPrintable(text));
        }
        QCOMPARE(app->m_firmenlogo.IsEmpty(), !meldung.isEmpty());
        QVERIFY(app->GetMainFrame()->isVisible());
        QCOMPARE(Titel(*app), kBeispielTitel);
    }

    // A project file that cannot be read at all is named in a message with the system's reason, as
    // the tools name it; the lists stay empty. A FIFO is refused at once: opening it would wait
    // for a writer, and the window would never appear.
    void unreadableProject_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("grund");
        QTest::newRow("fehlt") << QStringLiteral("fehlt.kuv") << QString() << QStringLiteral("Die Datei oder der Ordner existiert nicht.");
        QTest::newRow("FIFO") << QStringLiteral("rohr.kuv") << QStringLiteral("fifo") << QStringLiteral("Das ist eine Pipe (FIFO), keine Datei.");
        QTest::newRow("Ordner") << QStringLiteral("ordner.kuv") << QStringLiteral("ordner") << QStringLiteral("Das ist ein Ordner.");
    }

    void unreadableProject()
    {
        QFETCH(QString, name);
        QFETCH(QString, art);
        QFETCH(QString, grund);
        const QString fehlt = m_dir.filePath(name);
        if (art == QStringLiteral("fifo")) QVERIFY(::mkfifo(QFile::encodeName(fehlt).constData(), 0600) == 0);
        if (art == QStringLiteral("ordner")) QVERIFY(QDir().mkpath(fehlt));
        const QString meldung = Unlesbar(fehlt, grund.toUtf8().constData());
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({fehlt});
        QVERIFY(app != nullptr);
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        QCOMPARE(QString::fromStdString(messages.Messages().front()), meldung);
        QCOMPARE(Titel(*app), kOhneProjekt);
        QCOMPARE(ProtokollZeilen(*app), 0);

        // The same through File -> Open while a project is shown: the previous lists go.
        messages.Clear();
        QVERIFY(app->OpenDocumentFile(apptest::SampleProject()));
        QCOMPARE(ProtokollZeilen(*app), BeispielAnzahl());
        QVERIFY(!app->OpenDocumentFile(fehlt));
        QCOMPARE(messages.Count(meldung.toStdString()), 1);
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        QCOMPARE(app->m_protokolle.GetCount(), 0);
        QCOMPARE(ProtokollZeilen(*app), 0);
        QCOMPARE(Titel(*app), kOhneProjekt);
        // An unreadable file does not enter the recent files.
        QCOMPARE(app->GetRecentFiles(), QStringList{QFileInfo(apptest::SampleProject()).absoluteFilePath()});
    }

    // A file that can be read but holds nothing of a project (empty, random bytes) is named in a
    // message as well; it is a file that was opened, so it enters the recent files.
    void fileWithoutProject_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("leer") << QByteArray();
        QTest::newRow("Zufallsbytes") << QByteArray("\xff\xfe\x00\x7f\x13\x37zufall\x01\x02", 14);
        QTest::newRow("kurzer Satzkopf") << QByteArray("\x05\x00", 2);
    }

    void fileWithoutProject()
    {
        QFETCH(QByteArray, inhalt);
        const QString path = m_dir.filePath(QStringLiteral("keine_massnahme.kuv"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(inhalt), inhalt.size());
        }
        const std::string meldung = KeineMassnahmeMeldung(path).toStdString();
        QVERIFY(KeineMassnahmeMeldung(path).contains(path));

        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({path});
        QVERIFY(app != nullptr);
        QCOMPARE(messages.Count(meldung), 1);
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        QCOMPARE(ProtokollZeilen(*app), 0);
        QCOMPARE(Titel(*app), kOhneProjekt);

        messages.Clear();
        QVERIFY(app->OpenDocumentFile(apptest::SampleProject()));
        QVERIFY(messages.Messages().empty());
        QVERIFY(app->OpenDocumentFile(path));
        QCOMPARE(messages.Count(meldung), 1);
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        QCOMPARE(ProtokollZeilen(*app), 0);
        QCOMPARE(app->GetRecentFiles(), (QStringList{QFileInfo(path).absoluteFilePath(),
                                                     QFileInfo(apptest::SampleProject()).absoluteFilePath()}));
        // File -> New has no file, so nothing to report.
        messages.Clear();
        app->OnFileNew();
        QVERIFY(messages.Messages().empty());
    }

    // A damaged metadata record or title list (cut XML, a NUL byte, an unclosed tag) hides no
    // protocol: the sound ones are listed, and the message names the record by type and offset, at
    // start-up as after File -> Open. The file was opened, so it enters the recent files.
    void damagedHeaderRecord_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("satz");
        QTest::newRow("Metadaten abgeschnitten") << 2 << QByteArray("<metadaten><bezeichnung>Los 7</bez")
                                                 << QStringLiteral("Der Satz der Metadaten (Typ 2, Offset 0) ist kein wohlgeformtes XML.");
        QTest::newRow("Metadaten mit NUL") << 2 << QByteArray("<metadaten><bezeichnung>Los\0 7</bezeichnung></metadaten>", 56)
                                           << QStringLiteral("Der Satz der Metadaten (Typ 2, Offset 0) ist kein wohlgeformtes XML.");
        QTest::newRow("Titelliste mit offenem Tag") << 3 << QByteArray("<titel_liste><titel>1|Abschnitt A|1|</titel_liste>")
                                                    << QStringLiteral("Der Satz der Titelliste (Typ 3, Offset %1) ist kein wohlgeformtes XML.");
    }

    void damagedHeaderRecord()
    {
        QFETCH(int, typ);
        QFETCH(QByteArray, text);
        QFETCH(QString, satz);
        const QString path = m_dir.filePath(QStringLiteral("beschaedigt.kuv"));
        const std::string metadaten = typ == 2 ? text.toStdString() : MetadatenXml("<bezeichnung>Los 7</bezeichnung>");
        const std::string titel = typ == 3 ? text.toStdString() : TitelListeXml({"1|Abschnitt A|1|"});
        const std::vector<KuvRecord> records = {
            {2, metadaten},
            {3, titel},
            {1, apptest::ProtokollDokument("P-0", "0", "{}", "{}")},
            {1, apptest::ProtokollDokument("P-1", "1", "{}", "{}")},
        };
        WriteKuv(QFile::encodeName(path).toStdString(), records);
        if (typ == 3) satz = satz.arg(KuvRecordBytes(records[0]).size());
        const QString meldung = QStringLiteral("Die Datei \"%1\" ist beschädigt:\n%2\nWas lesbar ist, wird angezeigt.").arg(path, satz);

        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({path});
        QVERIFY(app != nullptr);
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        QCOMPARE(QString::fromStdString(messages.Messages().front()), meldung);
        QCOMPARE(ProtokollZeilen(*app), 2);
        QCOMPARE(Titel(*app), typ == 2 ? kOhneProjekt : QStringLiteral("KUV Reader 4.1.5 Protokolle der Maßnahme: Los 7, Auftraggeber: "));

        messages.Clear();
        QVERIFY(app->OpenDocumentFile(apptest::SampleProject()));
        QVERIFY(messages.Messages().empty());
        QVERIFY(app->OpenDocumentFile(path));
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        QCOMPARE(QString::fromStdString(messages.Messages().front()), meldung);
        QCOMPARE(ProtokollZeilen(*app), 2);
        QCOMPARE(app->GetRecentFiles().front(), QFileInfo(path).absoluteFilePath());
    }

    // The message about a file that cannot be used opens over the shown window, whose lists and
    // title are already emptied, at start-up as after File -> Open.
    void messageOverTheEmptiedWindow_data()
    {
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<bool>("beimStart");
        QTest::newRow("unlesbar, beim Start") << false << true;
        QTest::newRow("unlesbar, Öffnen") << false << false;
        QTest::newRow("ohne Maßnahme, beim Start") << true << true;
        QTest::newRow("ohne Maßnahme, Öffnen") << true << false;
    }

    void messageOverTheEmptiedWindow()
    {
        QFETCH(bool, lesbar);
        QFETCH(bool, beimStart);
        const QString path = m_dir.filePath(lesbar ? QStringLiteral("leer.kuv") : QStringLiteral("fehlt_ganz.kuv"));
        QFile::remove(path);
        if (lesbar) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        struct Gesehen {
            QString text;
            bool fensterSichtbar;
            QWidget* ueber;
            QWidget* hauptfenster;
            int zeilen;
            QString titel;
        };
        std::vector<Gesehen> gesehen;
        apptest::MessageCatcher messages;
        const MessageBoxHook vorher = SetMessageBoxHook([&gesehen](const QString& text) {
            CVersucheApp* app = GetVersucheApp();
            QWidget* frame = app != nullptr ? app->GetMainFrame() : nullptr;
            const bool mitView = app != nullptr && app->m_pView != nullptr;
            gesehen.push_back({text, frame != nullptr && frame->isVisible(), MessageBoxParent(), frame,
                               mitView ? ProtokollZeilen(*app) : -1, frame != nullptr ? frame->windowTitle() : QString()});
        });
        auto app = apptest::StartApp(beimStart ? QStringList{path} : QStringList{apptest::SampleProject()});
        if (app != nullptr && !beimStart) {
            QCOMPARE(ProtokollZeilen(*app), BeispielAnzahl());
            app->OpenDocumentFile(path);
        }
        SetMessageBoxHook(vorher);
        QVERIFY(app != nullptr);

        QStringList texte;
        for (const Gesehen& g : gesehen) texte << g.text;
        QCOMPARE(texte, QStringList{lesbar ? KeineMassnahmeMeldung(path)
                                           : Unlesbar(path, "Die Datei oder der Ordner existiert nicht.")});
        const Gesehen& g = gesehen.front();
        QVERIFY(g.fensterSichtbar);
        QVERIFY(g.hauptfenster != nullptr);
        QCOMPARE(g.ueber, g.hauptfenster);
        QCOMPARE(g.zeilen, 0);
        QCOMPARE(g.titel, kOhneProjekt);
    }

    // Qt's own dialogs and buttons speak German like the rest of the window, whatever the
    // desktop's language.
    void qtDialogsInGerman()
    {
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp();
        QVERIFY(app != nullptr);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Drucken"));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    // A project, at start as through File -> Open, is loaded into the window already on the
    // screen, under the wait cursor; the cursor goes once the lists are filled.
    void ladenImSichtbarenFenster()
    {
        struct Titel {
            QString text;
            bool sichtbar;
            bool gezeigt;
            Qt::CursorShape cursor;
        };
        // The title is set once the lists are filled.
        class Beobachter : public QObject {
        public:
            std::vector<Titel> titel;

        protected:
            bool eventFilter(QObject* objekt, QEvent* event) override
            {
                auto* frame = qobject_cast<CMainFrame*>(objekt);
                if (event->type() == QEvent::WindowTitleChange && frame != nullptr) {
                    const QCursor* cursor = QGuiApplication::overrideCursor();
                    titel.push_back({frame->windowTitle(), frame->isVisible(),
                                     frame->windowHandle() != nullptr && frame->windowHandle()->isExposed(),
                                     cursor != nullptr ? cursor->shape() : Qt::ArrowCursor});
                }
                return false;
            }
        } beobachter;
        qApp->installEventFilter(&beobachter);
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({apptest::SampleProject()});
        QVERIFY(app != nullptr);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        app->OnFileNew();
        QVERIFY(app->OpenDocumentFile(apptest::SampleProject()));
        qApp->removeEventFilter(&beobachter);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(messages.Messages().empty());

        std::vector<Titel> geladen;
        for (const Titel& t : beobachter.titel)
            if (t.text == kBeispielTitel) geladen.push_back(t);
        QCOMPARE(static_cast<int>(geladen.size()), 2);
        for (const Titel& t : geladen) {
            QVERIFY(t.sichtbar);
            QVERIFY(t.gezeigt);
            QCOMPARE(t.cursor, Qt::WaitCursor);
        }
    }

    // File -> Open reloads through the view; File -> New empties the lists.
    void openAndNew()
    {
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp();
        QVERIFY(app != nullptr);
        CVersucheView* view = app->m_pView;
        QCOMPARE(ProtokollZeilen(*app), 0);

        QVERIFY(app->OpenDocumentFile(apptest::SampleProject()));
        QCOMPARE(app->m_pView, view);
        QCOMPARE(Titel(*app), kBeispielTitel);
        QCOMPARE(ProtokollZeilen(*app), BeispielAnzahl());

        app->OnFileNew();
        QCOMPARE(Titel(*app), kOhneProjekt);
        QCOMPARE(ProtokollZeilen(*app), 0);
        QCOMPARE(view->GetTab()->count(), 2);
        QVERIFY(view->GetPage1()->GetList().GetColumnCount() == 20);
        QVERIFY(messages.Messages().empty());
    }

    // The title names project and client only when the project has a name.
    void title_data()
    {
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<QString>("auftraggeber");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Name und Auftraggeber")
            << QStringLiteral("Los 1") << QStringLiteral("Stadt")
            << QStringLiteral("KUV Reader 4.1.5 Protokolle der Maßnahme: Los 1, Auftraggeber: Stadt");
        QTest::newRow("Name ohne Auftraggeber") << QStringLiteral("Los 1") << QString()
                                                << QStringLiteral("KUV Reader 4.1.5 Protokolle der Maßnahme: Los 1, Auftraggeber: ");
        QTest::newRow("ohne Name") << QString() << QStringLiteral("Stadt") << kOhneProjekt;
    }

    void title()
    {
        QFETCH(QString, bezeichnung);
        QFETCH(QString, auftraggeber);
        QFETCH(QString, titel);
        const QString path = m_dir.filePath(QStringLiteral("titel.kuv"));
        apptest::WriteProjekt(path,
                              "<bezeichnung>" + bezeichnung.toStdString() + "</bezeichnung><auftraggeber>" +
                                  auftraggeber.toStdString() + "</auftraggeber>",
                              {"1|A|1|"}, {apptest::ProtokollDokument("P-1", "1", "{}{a}", "{}")});
        apptest::MessageCatcher messages;
        auto app = apptest::StartApp({path});
        QVERIFY(app != nullptr);
        QCOMPARE(app->m_protokolle.GetCount(), 1);
        QCOMPARE(Titel(*app), titel);
    }

    // Four recent files, newest first, kept in the profile for the next run.
    void recentFiles()
    {
        QStringList kopien;
        for (int i = 1; i <= 5; ++i)
            kopien << QFileInfo(Kopie(QStringLiteral("projekt%1.kuv").arg(i))).absoluteFilePath();
        const QStringList erwartet{kopien[4], kopien[1], kopien[3], kopien[2]};
        apptest::MessageCatcher messages;
        {
            auto app = apptest::StartApp();
            QVERIFY(app != nullptr);
            for (int i : {0, 1, 2, 3, 4, 1, 4})
                QVERIFY(app->OpenDocumentFile(kopien[i]));
            QCOMPARE(app->GetRecentFiles(), erwartet);
            app->ExitInstance();
        }
        auto app = apptest::StartApp();
        QVERIFY(app != nullptr);
        QCOMPARE(app->GetRecentFiles(), erwartet);
    }

    // The file-name part of a path, cut after ".kuv" before a computer-user tag.
    void dateiname_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("name");
        QTest::newRow("Windows-Pfad") << QStringLiteral("C:\\Daten\\K17.kuv") << QStringLiteral("K17.kuv");
        QTest::newRow("mit Kennung") << QStringLiteral("C:\\Daten\\K17.kuv{PC1_weiss}") << QStringLiteral("K17.kuv");
        QTest::newRow("Linux-Pfad") << QStringLiteral("/home/weiss/K17.kuv") << QStringLiteral("K17.kuv");
        QTest::newRow("nur Name") << QStringLiteral("K17.kuv") << QStringLiteral("K17.kuv");
        QTest::newRow("andere Endung") << QStringLiteral("C:\\a\\b.txt{x}") << QStringLiteral("b.txt{x}");
    }

    void dateiname()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(GetDateiname(pfad.toStdString())), name);
    }
};

KUV_APP_TEST(AppStartTest);
namespace apptest {

QString OrdnerFuerAlle(const QString& elternWunsch, const QString& name)
{
    // Folders made elsewhere go when the tests end.
    static std::vector<std::unique_ptr<TempDir>> anderswo;
    QString eltern = elternWunsch;
    const std::filesystem::path ort = OrtFuerAlle();
    // The tests' own folders are in TMPDIR: where others cannot reach it, the folder goes elsewhere.
    if (!ort.empty() && ort != std::filesystem::temp_directory_path()) {
        anderswo.push_back(std::make_unique<TempDir>(ort));
        eltern = QFile::decodeName(QByteArray::fromStdString(anderswo.back()->Path().string()));
    }
    const QString ordner = QDir(eltern).filePath(name);
    QDir().mkpath(ordner);
    const QFileDevice::Permissions offen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString& pfad : {eltern, ordner})
        QFile::setPermissions(pfad, offen);
    return ordner;
}

void WriteFuerAlle(const QString& pfad, const std::string& inhalt)
{
    WriteFileBytes(QFile::encodeName(pfad).toStdString(), inhalt);
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                    QFileDevice::WriteOther);
}

FremderOrdner::FremderOrdner(const QString& ordner) : m_ordner(ordner), m_root(::geteuid() == 0)
{
    if (m_root) {
        m_tmp = std::make_unique<TmpdirFuer>(QFile::encodeName(QFileInfo(ordner).absolutePath()).toStdString() + "/tmp-fremd");
        // The raw calls change this thread alone. 65534 is "nobody" and "nogroup"; the group
        // goes too, or root's group rights would count for files of root's group.
        ::syscall(SYS_setfsgid, 65534);
        ::syscall(SYS_setfsuid, 65534);
    } else {
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
}

FremderOrdner::~FremderOrdner()
{
    if (m_root) {
        ::syscall(SYS_setfsuid, 0);
        ::syscall(SYS_setfsgid, 0);
        m_tmp.reset();
    } else {
        QFile::setPermissions(m_ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace apptest

#include "AppTest.moc"
