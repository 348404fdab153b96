// Settings files are inputs like any other: one that is no regular file of a settings file's size
// is named once and taken as missing, before QSettings could wait on it or read it without end.
#include "platform/qt/QtEinstellungsdatei.h"

#include "tests/Meldungen.h"
#include "tests/TestFiles.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(Einstellungsdatei, OneThatIsNoSettingsFileIsNamedOnceAndTakenAsMissing)
{
    TempDir dir;
    const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.Path().string()));
    Meldungen gesagt;
    std::vector<std::string>& meldungen = gesagt.texte;
    enum class Datei { Fehlt, Klein, Fifo, Geraet, Ordner, Riesig };
    const struct {
        const char* name;
        Datei datei;
        bool organisation; // the organisation's file rather than the application's
        const char* grund; // empty: readable
    } cases[] = {
        {"fehlt", Datei::Fehlt, false, ""},
        {"eine Einstellungsdatei", Datei::Klein, false, ""},
        {"FIFO", Datei::Fifo, false, "Das ist eine Pipe (FIFO), keine Datei."},
        {"FIFO als Datei der Organisation", Datei::Fifo, true, "Das ist eine Pipe (FIFO), keine Datei."},
        {"Verknüpfung auf /dev/zero", Datei::Geraet, false, "Das ist ein Gerät, keine Datei."},
        {"Ordner", Datei::Ordner, false, "Das ist ein Ordner."},
        {"2 MiB", Datei::Riesig, false, "größer, als eine Einstellungsdatei sein kann"},
    };
    int nummer = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An organisation of its own per case, so that each file is new to the run.
        const std::string organisation = "Firma " + std::to_string(++nummer);
        std::filesystem::create_directories(dir.Path() / organisation);
        const std::string pfad = c.organisation ? dir.File(organisation + ".conf") : dir.File(organisation + "/Anwendung.conf");
        switch (c.datei) {
        case Datei::Fehlt: break;
        case Datei::Klein: WriteFileBytes(pfad, "[General]\nWert=1\n"); break;
        case Datei::Fifo: ASSERT_EQ(::mkfifo(pfad.c_str(), 0600), 0); break;
        case Datei::Geraet: std::filesystem::create_symlink("/dev/zero", pfad); break;
        case Datei::Ordner: std::filesystem::create_directory(pfad); break;
        case Datei::Riesig: WriteFileBytes(pfad, std::string(2u << 20, ';')); break;
        }
        meldungen.clear();
        const QString org = QString::fromStdString(organisation);
        const bool lesbar = *c.grund == '\0';
        EXPECT_EQ(EinstellungenLesbar(org, QStringLiteral("Anwendung"), true), lesbar);
        EXPECT_EQ(EinstellungenLesbar(org, QStringLiteral("Anwendung"), true), lesbar) << "the same answer again";
        if (lesbar) {
            EXPECT_TRUE(meldungen.empty());
        } else {
            ASSERT_EQ(meldungen.size(), 1u) << "said once per run";
            EXPECT_EQ(meldungen[0].rfind("Einstellungsdatei kann nicht gelesen werden: " + pfad + ": ", 0), 0u) << meldungen[0];
            EXPECT_NE(meldungen[0].find(c.grund), std::string::npos) << meldungen[0];
        }
        // Without the fall-backs the organisation's file is not looked at.
        if (c.organisation) {
            EXPECT_TRUE(EinstellungenLesbar(org, QStringLiteral("Anwendung"), false));
        }
    }
    if (vorher.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", vorher);
}

// The settings are held against every project read in the run: by the name it was read by, and by
// the file it was, also where that file has left its name. A file that merely took over the number
// of a project since removed is no project, and is written.
TEST(Einstellungsdatei, OnlyAFileThatIsAProjectIsHeldBack)
{
    Meldungen gesagt;
    std::vector<std::string>& meldungen = gesagt.texte;
    enum class Weg { Verknuepfung, HarteVerknuepfung, HarteVerknuepfungProjektUmbenannt, NummerEinesEntferntenProjekts };
    const struct {
        const char* name;
        Weg weg;
        bool schreibbar;
    } cases[] = {
        {"Verknüpfung auf das Projekt", Weg::Verknuepfung, false},
        {"harte Verknüpfung auf das Projekt", Weg::HarteVerknuepfung, false},
        {"harte Verknüpfung, das Projekt danach umbenannt", Weg::HarteVerknuepfungProjektUmbenannt, false},
        {"neue Datei mit der Nummer eines entfernten Projekts", Weg::NummerEinesEntferntenProjekts, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string projekt = dir.File("P.kuv");
        const std::string einstellungen = dir.File("Einstellungen.conf");
        WriteFileBytes(projekt, "KUV");
        EinstellungenSchuetzen(projekt);
        switch (c.weg) {
        case Weg::Verknuepfung: std::filesystem::create_symlink(projekt, einstellungen); break;
        case Weg::HarteVerknuepfung: std::filesystem::create_hard_link(projekt, einstellungen); break;
        case Weg::HarteVerknuepfungProjektUmbenannt: {
            // Only a file's birth tells a file that left its name from one that took its number.
            struct statx sx {};
            ASSERT_EQ(::statx(AT_FDCWD, projekt.c_str(), 0, STATX_BTIME, &sx), 0);
            if ((sx.stx_mask & STATX_BTIME) == 0) {
                std::cout << "this file system keeps no birth; case left out: " << c.name << '\n';
                continue;
            }
            std::filesystem::create_hard_link(projekt, einstellungen);
            std::filesystem::rename(projekt, dir.File("P-alt.kuv"));
            break;
        }
        case Weg::NummerEinesEntferntenProjekts: {
            struct stat st {};
            ASSERT_EQ(::stat(projekt.c_str(), &st), 0);
            std::filesystem::remove(projekt);
            // A file system hands a freed number to one of its next new files (ext4 at once).
            // The files that do not get it stay, so that their numbers are not handed out again.
            bool gefunden = false;
            for (int i = 0; i < 2000 && !gefunden; ++i) {
                const std::string neu = dir.File("neu" + std::to_string(i));
                WriteFileBytes(neu, "[General]\n");
                struct stat n {};
                ASSERT_EQ(::stat(neu.c_str(), &n), 0);
                if (n.st_ino == st.st_ino && n.st_dev == st.st_dev) {
                    std::filesystem::rename(neu, einstellungen);
                    gefunden = true;
                }
            }
            if (!gefunden) GTEST_SKIP() << "this file system hands out no freed number soon: " << dir.Path();
            break;
        }
        }
        meldungen.clear();
        const QSettings settings(QString::fromStdString(einstellungen), QSettings::IniFormat);
        EXPECT_EQ(EinstellungenSchreibbar(settings), c.schreibbar);
        if (c.schreibbar) {
            EXPECT_TRUE(meldungen.empty()) << meldungen.front();
        } else {
            ASSERT_EQ(meldungen.size(), 1u);
            EXPECT_EQ(meldungen[0], "Einstellungsdatei kann nicht geschrieben werden: " + einstellungen +
                                        ": Das ist die Projektdatei, die gelesen wird; sie wird nicht überschrieben.");
        }
    }
}

} // namespace
