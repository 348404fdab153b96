#include "platform/qt/QtEinstellungsdatei.h"

#include "foundation/Message.h"
#include "foundation/Dateizugriff.h"
#include "platform/qt/QtPfad.h"

#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Far above what the program's few values take.
constexpr off_t kHoechstens = off_t{1} << 20;

// Why the file at `pfad` cannot be read as settings; empty when it can, or is missing.
std::string Grund(const std::string& pfad)
{
    struct stat st {};
    // One that cannot even be looked at cannot be opened either: QSettings takes it as missing,
    // as it always did.
    if (::stat(pfad.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return LesefehlerText({EISDIR, 0});
    if (!S_ISREG(st.st_mode)) return LesefehlerText({0, st.st_mode & S_IFMT});
    if (st.st_size > kHoechstens) return "Die Datei ist größer, als eine Einstellungsdatei sein kann.";
    return {};
}

// A file the settings are never written to: its name, and the file it was when it was named.
struct SGeschuetzt {
    std::string pfad;
    struct stat datei;
};

std::mutex& Schutz()
{
    static std::mutex schutz;
    return schutz;
}

std::vector<SGeschuetzt>& Geschuetzte()
{
    static std::vector<SGeschuetzt> geschuetzte;
    return geschuetzte;
}

// Says once per run, for each `schluessel`, what is wrong with a settings file: a file that cannot
// be read (its name), or one that is a project (its name and the project's, NUL between).
void MeldeEinmal(const std::string& schluessel, const std::string& text)
{
    static std::set<std::string> gemeldet;
    bool neu = false;
    {
        const std::lock_guard<std::mutex> sperre(Schutz());
        neu = gemeldet.insert(schluessel).second;
    }
    if (neu) ShowMessage(text);
}

} // namespace

void EinstellungenSchuetzen(const std::string& pfad)
{
    struct stat st {};
    // Only a regular file can be a project.
    if (pfad.empty() || ::stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::lock_guard<std::mutex> sperre(Schutz());
    for (const SGeschuetzt& g : Geschuetzte())
        if (g.pfad == pfad && GleicheDatei(g.datei, st)) return;
    Geschuetzte().push_back({pfad, st});
}

bool EinstellungenSchreibbar(const QSettings& settings)
{
    const std::string pfad = TextAlsPfad(settings.fileName());
    struct stat datei {};
    // A file that is not there yet is made new: nothing is written over.
    if (pfad.empty() || ::stat(pfad.c_str(), &datei) != 0 || !S_ISREG(datei.st_mode)) return true;
    std::vector<SGeschuetzt> geschuetzte;
    {
        const std::lock_guard<std::mutex> sperre(Schutz());
        geschuetzte = Geschuetzte();
    }
    for (const SGeschuetzt& g : geschuetzte) {
        struct stat jetzt {};
        const bool gleich = GleicheDatei(g.datei, datei) || (::stat(g.pfad.c_str(), &jetzt) == 0 && GleicheDatei(jetzt, datei));
        if (!gleich) continue;
        MeldeEinmal(pfad + '\0' + g.pfad, "Einstellungsdatei kann nicht geschrieben werden: " + pfad +
                              ": Das ist die Projektdatei, die gelesen wird; sie wird nicht überschrieben.");
        return false;
    }
    return true;
}

bool EinstellungenLesbar(const QString& organisation, const QString& anwendung, bool rueckfall)
{
    QStringList ordner{QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
    if (rueckfall) ordner << QLibraryInfo::path(QLibraryInfo::SettingsPath);
    QStringList dateien;
    for (const QString& o : ordner) {
        if (o.isEmpty()) continue;
        dateien << o + QLatin1Char('/') + organisation + QLatin1Char('/') + anwendung + QStringLiteral(".conf");
        if (rueckfall) dateien << o + QLatin1Char('/') + organisation + QStringLiteral(".conf");
    }
    bool lesbar = true;
    for (const QString& datei : dateien) {
        const std::string pfad = TextAlsPfad(datei);
        const std::string grund = Grund(pfad);
        if (grund.empty()) continue;
        lesbar = false;
        MeldeEinmal(pfad, "Einstellungsdatei kann nicht gelesen werden: " + pfad + ": " + grund);
    }
    return lesbar;
}
