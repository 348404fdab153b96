// Settings files are inputs like any other: one that is no regular file of a settings file's size
// is named once and taken as missing, before QSettings could wait on it or read it without end.
#include "platform/qt/QtEinstellungsdatei.h"

#include "foundation/Message.h"

#include "tests/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

TEST(Einstellungsdatei, OneThatIsNoSettingsFileIsNamedOnceAndTakenAsMissing)
{
    TempDir dir;
    const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.Path().string()));
    std::vector<std::string> meldungen;
    const MessageHandler alt = SetMessageHandler([&](const std::string& text) { meldungen.push_back(text); });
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
    SetMessageHandler(alt);
    if (vorher.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", vorher);
}

} // namespace
