// The measurement export from the window: Ctrl+C in the measurement list fills the clipboard,
// Ctrl+E writes the file chosen in the save dialog (answered by a hook), and a file that cannot be
// written is reported and left as it was.
#include "AppTest.h"

#include "app/Export.h"
#include "app/MessungsListCtrl.h"
#include "app/Page3.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "foundation/AusgabeDatei.h"
#include "foundation/Fortschritt.h"
#include "foundation/TextUtil.h"
#include "tests/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>


namespace {

// A protocol document with the given measurements (running number, station, value run).
std::string Protokoll(const std::string& id, const std::string& pruefart, const std::string& kuerzel,
                      const std::string& speziell, const std::vector<std::array<std::string, 3>>& messungen)
{
    std::string xml = "<protokoll version=\"0.0.2\" ID=\"" + id + "\" titel_ID=\"1\" pruefart_ID=\"" + pruefart +
                      "\" pruefart_VER=\"1\" pruefunterartKuerzel=\"" + kuerzel +
                      "\"><daten><daten_allgemein>{}{Damm||||Sand|Grube|feucht||17|20260312}</daten_allgemein>"
                      "<daten_speziell>" + speziell + "</daten_speziell><daten_messungen>";
    for (const auto& [lfdNr, station, run] : messungen)
        xml += "<messung lfdNr=\"" + lfdNr + "\" station=\"" + station + "\" schicht=\"\" lage=\"\">" + run + "</messung>";
    return xml + "</daten_messungen></daten></protokoll>";
}

// The file export's dialog, answered with a path; remembers where the dialog would have started.
class DialogAntwort {
public:
    explicit DialogAntwort(QString pfad)
    {
        m_vorher = SetExportDialogHook([this, pfad](QWidget*, const QString& start) {
            ++aufrufe;
            startOrdner = start;
            return pfad;
        });
    }
    ~DialogAntwort() { SetExportDialogHook(std::move(m_vorher)); }
    DialogAntwort(const DialogAntwort&) = delete;
    DialogAntwort& operator=(const DialogAntwort&) = delete;

    int aufrufe = 0;
    QString startOrdner;

private:
    ExportDialogHook m_vorher;
};

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CVersucheApp> m_app;
    std::string m_separatorVorher;

    CVersucheView& View() { return *m_app->m_pView; }
    CMessungsListCtrl& Liste() { return View().GetPage3()->GetList(); }

    // Selects the rows of these measurements (protocol ID and position), and only them.
    void Auswahl(const std::vector<std::pair<std::string, int>>& messungen)
    {
        QItemSelectionModel* selection = Liste().selectionModel();
        selection->clearSelection();
        for (int row = 0; row < Liste().GetItemCount(); ++row) {
            const ITEMINFOS* infos = Liste().GetItemInfos(row);
            for (const auto& [id, index] : messungen)
                if (infos != nullptr && infos->key == id && infos->messung == index)
                    selection->select(Liste().model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QCOMPARE(Liste().GetSelectedCount(), static_cast<int>(messungen.size()));
    }

    void Taste(Qt::Key key) { QTest::keyClick(&Liste(), key, Qt::ControlModifier); }

    QString Ordner(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = Ordner(QStringLiteral("export.kuv"));
        // P-1 holds two measurements with the running number 2, each with values of its own.
        apptest::WriteProjekt(
            path, "<bezeichnung>Los 1</bezeichnung><protNrPraefix>LP</protNrPraefix>", {"1|Abschnitt|1|"},
            {
                Protokoll("P-1", "1003", "LD", "{}",
                          {{{"1", "0+100", "[EVD|41.5]"}}, {{"2", "0+200", "[EVD|48.2]"}}, {{"2", "0+300", "[EVD|52.7]"}}}),
                Protokoll("P-2", "1011", "RS", "{}{}{3@4@5@6@7@8@9@10@11@12@13@14@@@|||DPH}", {{{"1", "1+000", ""}}}),
            });
        QDir().mkpath(Ordner(QStringLiteral("programm")));
        apptest::MessageCatcher messages; // no logo in this program folder
        m_app = apptest::StartApp({path}, Ordner(QStringLiteral("programm")));
        QVERIFY(m_app != nullptr);
        m_separatorVorher = GetUserDecimalSeparator();
        SetUserDecimalSeparator(",");
        View().GetTab()->setCurrentIndex(1);
        QCOMPARE(Liste().GetItemCount(), 4);
    }

    void cleanupTestCase()
    {
        m_app.reset();
        SetUserDecimalSeparator(m_separatorVorher);
    }

    void ctrlC_fuelltDieZwischenablage()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        Auswahl({{"P-1", 2}, {"P-2", 0}, {"P-1", 1}});
        apptest::MessageCatcher messages;
        Taste(Qt::Key_C);
        QVERIFY(messages.Messages().empty());

        const QStringList zeilen = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(zeilen.size(), 3);
        // Each of the two measurements numbered 2 brings its own station and value.
        QStringList gesehen;
        for (const QString& zeile : zeilen) {
            const QStringList felder = zeile.split(QLatin1Char('\t'));
            QVERIFY2(felder.size() >= 26, qPrintable(zeile));
            QCOMPARE(felder[0], QStringLiteral("LP-17"));
            QCOMPARE(felder[1], QStringLiteral("12.03.2026"));
            gesehen << felder[3] + QLatin1Char(' ') + (felder[9] == QStringLiteral("RS") ? felder[26] : felder[23]);
        }
        gesehen.sort();
        QCOMPARE(gesehen, (QStringList{"0+200 48,2", "0+300 52,7", "1+000 1,2"}));
    }

    void ohneAuswahl_nichts()
    {
        Liste().selectionModel()->clearSelection();
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        DialogAntwort antwort(Ordner(QStringLiteral("nie.messungen")));
        apptest::MessageCatcher messages;
        Taste(Qt::Key_C);
        Taste(Qt::Key_E);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
        QCOMPARE(antwort.aufrufe, 0);
        QVERIFY(!QFile::exists(Ordner(QStringLiteral("nie.messungen"))));
        QVERIFY(messages.Messages().empty());
    }

    void ctrlE_schreibtDieDatei()
    {
        Auswahl({{"P-1", 2}});
        const QString pfad = Ordner(QStringLiteral("auswahl.messungen"));
        DialogAntwort antwort(pfad);
        apptest::MessageCatcher messages;
        Taste(Qt::Key_E);
        QVERIFY(messages.Messages().empty());
        QCOMPARE(antwort.aufrufe, 1);
        QCOMPARE(antwort.startOrdner, QFileInfo(Ordner(QStringLiteral("programm"))).absoluteFilePath());
        // The file keeps the stored date and separators; the temporary file is gone.
        const std::string bytes = ReadFileBytes(QFile::encodeName(pfad).toStdString());
        QVERIFY2(bytes.starts_with("\"LP-17|20260312|Damm|0+300|"), bytes.c_str());
        QVERIFY2(bytes.ends_with("|52.7||\"\r\n"), bytes.c_str());
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("auswahl.messungen*")}, QDir::Files),
                 QStringList{QStringLiteral("auswahl.messungen")});

        // Cancelling the dialog writes nothing.
        DialogAntwort abbruch{QString()};
        Taste(Qt::Key_E);
        QCOMPARE(abbruch.aufrufe, 1);
        QVERIFY(messages.Messages().empty());
    }

    // A file that cannot be written is reported by name; an existing file keeps its content.
    void nichtSchreibbar_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<int>("grenze");
        QTest::newRow("Ordner fehlt") << QStringLiteral("fehlt/x.messungen") << false << 0;
        QTest::newRow("Datei zu groß") << QStringLiteral("alt.messungen") << true << 40;
    }

    void nichtSchreibbar()
    {
        QFETCH(QString, datei);
        QFETCH(bool, vorhanden);
        QFETCH(int, grenze);
        const QString pfad = Ordner(datei);
        const std::string alt = "\"alte Messung\"\r\n";
        if (vorhanden) WriteFileBytes(QFile::encodeName(pfad).toStdString(), alt);

        Auswahl({{"P-1", 0}, {"P-1", 1}});
        DialogAntwort antwort(pfad);
        apptest::MessageCatcher messages;
        {
            std::optional<Dateigrenze> begrenzt;
            if (grenze > 0) begrenzt.emplace(static_cast<rlim_t>(grenze));
            Taste(Qt::Key_E);
        }
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        const QString meldung = QString::fromStdString(messages.Messages().front());
        QVERIFY2(meldung.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:").arg(pfad)),
                 qPrintable(meldung));
        QVERIFY2(!meldung.section(QLatin1Char('\n'), 1).trimmed().isEmpty(), qPrintable(meldung)); // and why
        if (vorhanden)
            QCOMPARE(ReadFileBytes(QFile::encodeName(pfad).toStdString()), alt);
        else
            QVERIFY(!QFile::exists(pfad));
        const QStringList reste = QFileInfo(pfad).dir().entryList({QFileInfo(pfad).fileName() + QStringLiteral(".*")},
                                                                  QDir::Files | QDir::Hidden);
        QVERIFY2(reste.isEmpty(), qPrintable(reste.join(QLatin1Char(' '))));
    }

    // The project being read is never saved over, whatever name the save dialog gives it.
    void projektAlsAusgabe()
    {
        const QString projektPfad = QString::fromStdString(m_app->GetProjektPfad());
        const std::string projekt = ReadFileBytes(m_app->GetProjektPfad());
        QVERIFY(!projekt.empty());
        const QString pfad = Ordner(QStringLiteral("projekt.messungen"));
        QFile::remove(pfad);
        QVERIFY(QFile::link(projektPfad, pfad));
        Auswahl({{"P-1", 0}});
        DialogAntwort antwort(pfad);
        apptest::MessageCatcher messages;
        Taste(Qt::Key_E);
        QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
        const QString meldung = QString::fromStdString(messages.Messages().front());
        QVERIFY2(meldung.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:").arg(pfad)) &&
                     meldung.contains(QStringLiteral("Projektdatei")),
                 qPrintable(meldung));
        QCOMPARE(ReadFileBytes(m_app->GetProjektPfad()), projekt);
        QFile::remove(pfad);
    }

    // A folder that refuses the temporary file: a file in it that may be written is written in
    // place; a new file cannot be made and the message names it and the reason.
    void ordnerOhneSchreibrecht_data()
    {
        QTest::addColumn<bool>("vorhanden");
        QTest::newRow("Datei darf geschrieben werden") << true;
        QTest::newRow("neue Datei") << false;
    }

    void ordnerOhneSchreibrecht()
    {
        QFETCH(bool, vorhanden);
        const QString ordner = apptest::OrdnerFuerAlle(m_dir.path(), QStringLiteral("fremd"));
        const QString pfad = ordner + QStringLiteral("/liste.messungen");
        QFile::remove(pfad);
        if (vorhanden) apptest::WriteFuerAlle(pfad, std::string(3u << 20, 'x'));

        Auswahl({{"P-1", 2}});
        DialogAntwort antwort(pfad);
        apptest::MessageCatcher messages;
        {
            apptest::FremderOrdner fremd(ordner);
            Taste(Qt::Key_E);
        }
        QCOMPARE(antwort.aufrufe, 1);
        if (vorhanden) {
            QCOMPARE(messages.Messages(), std::vector<std::string>{});
            // The whole new content, nothing of the longer old one.
            const std::string bytes = ReadFileBytes(QFile::encodeName(pfad).toStdString());
            QVERIFY2(bytes.starts_with("\"LP-17|20260312|Damm|0+300|"), bytes.substr(0, 80).c_str());
            QVERIFY2(bytes.ends_with("|52.7||\"\r\n"), bytes.substr(0, 80).c_str());
        } else {
            QCOMPARE(static_cast<int>(messages.Messages().size()), 1);
            const QString meldung = QString::fromStdString(messages.Messages().front());
            QVERIFY2(meldung.startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:").arg(pfad)),
                     qPrintable(meldung));
            QVERIFY2(meldung.contains(QString::fromStdString(CAusgabeDatei::Systemtext(EACCES))), qPrintable(meldung));
            QVERIFY(!QFile::exists(pfad));
        }
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden),
                 vorhanden ? QStringList{QStringLiteral("liste.messungen")} : QStringList{});
    }

    // Where the folder refuses a new file, the content is written in only when it is complete: a
    // cancelled export leaves the file as it was.
    void eingesetztAbgebrochen()
    {
        const QString ordner = apptest::OrdnerFuerAlle(m_dir.path(), QStringLiteral("fremd2"));
        const QString pfad = ordner + QStringLiteral("/abbruch.messungen");
        apptest::WriteFuerAlle(pfad, "alt");
        // Three lines of a megabyte each in the file (quotes and CR LF included); stops before the
        // second.
        struct Stopp : CFortschritt {
            bool Weiter(long long erledigt, long long) override { return erledigt == 0; }
        } stopp;
        const std::vector<std::string> zeilen(3, std::string((1 << 20) - 4, 'y'));
        QString fehler;
        bool ok = true;
        {
            apptest::FremderOrdner fremd(ordner);
            ok = SchreibeExportDatei(pfad, zeilen, fehler, &stopp);
        }
        QVERIFY(!ok);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("abbruch.messungen")});
        QCOMPARE(ReadFileBytes(QFile::encodeName(pfad).toStdString()), std::string("alt"));
    }

    // The buttons over the list give the focus back to it: Ctrl+C right after one copies.
    void knopfGibtDenFokusZurueck_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::newRow("Alles markieren") << QString::number(CPage3::IDC_ALLES_MARKIEREN);
        QTest::newRow("alle Filter entfernen") << QString::number(CPage3::IDC_FILTER_ENTFERNEN);
    }

    void knopfGibtDenFokusZurueck()
    {
        QFETCH(QString, knopf);
        QWidget* fenster = Liste().window();
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster));
        Auswahl({{"P-1", 0}});
        auto* button = View().GetPage3()->findChild<QPushButton*>(knopf);
        QVERIFY(button != nullptr);
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&Liste()));
        if (!Liste().selectionModel()->hasSelection()) Auswahl({{"P-1", 0}});
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        apptest::MessageCatcher messages;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(messages.Messages().empty());
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("LP-")));
    }

    // The clipboard's text is turned from UTF-8 in pieces; characters of two, three and four bytes
    // that straddle the pieces' borders come through whole. A cancel leaves no text.
    void zwischenablageInhaltInStuecken()
    {
        std::string text;
        // A period of 10 bytes never fits a power-of-two piece: some borders fall inside a character.
        for (int i = 0; i < 1'000'000; ++i)
            text += "\xc3\xa4\xe2\x82\xac\xf0\x9d\x84\x9ex"; // ä € 𝄞 x
        struct Zaehler : CFortschritt {
            int schritte = 0;
            int stoppBei = -1;
            bool Weiter(long long, long long) override { return ++schritte != stoppBei; }
        } zaehler;
        const QString inhalt = ZwischenablageInhalt(text, &zaehler);
        QVERIFY(zaehler.schritte >= 2);
        QVERIFY(inhalt == QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));

        zaehler.schritte = 0;
        zaehler.stoppBei = 2;
        QVERIFY(ZwischenablageInhalt(text, &zaehler).isEmpty());
        QCOMPARE(zaehler.schritte, 2);
    }

    void startOrdner()
    {
        QCOMPARE(ExportStartOrdner(m_dir.path()), m_dir.path());
        const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString ersatz = dokumente.isEmpty() ? QDir::homePath() : dokumente;
        QCOMPARE(ExportStartOrdner(Ordner(QStringLiteral("gibt es nicht"))), ersatz);
        QCOMPARE(ExportStartOrdner(QString()), ersatz);
    }
};

KUV_APP_TEST(ExportTest);
#include "ExportTest.moc"
