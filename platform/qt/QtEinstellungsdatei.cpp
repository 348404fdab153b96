#include "platform/qt/QtEinstellungsdatei.h"

#include "foundation/Message.h"
#include "foundation/Dateizugriff.h"
#include "platform/qt/QtPfad.h"

#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Which file a name reached: device and number, and the file's birth where the file system keeps
// it. A number alone names the file only while it exists; once a project is removed, its number
// may go to the next new file, such as the settings file written anew.
struct SKennung {
    dev_t geraet = 0;
    ino_t nummer = 0;
    bool mitGeburt = false;
    struct statx_timestamp geburt {};
};

std::optional<SKennung> Kennung(const std::string& pfad)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, pfad.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &sx) != 0 || !S_ISREG(sx.stx_mode))
        return std::nullopt;
    SKennung k;
    k.geraet = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    k.nummer = sx.stx_ino;
    k.mitGeburt = (sx.stx_mask & STATX_BTIME) != 0;
    k.geburt = sx.stx_btime;
    return k;
}

// Both looks now: the same number is the same file.
bool GleichJetzt(const SKennung& a, const SKennung& b) { return a.geraet == b.geraet && a.nummer == b.nummer; }

// A look taken earlier: the same number is the same file only where the birth tells it is; without
// one the earlier look says nothing.
bool GleichWieDamals(const SKennung& damals, const SKennung& jetzt)
{
    return GleichJetzt(damals, jetzt) && damals.mitGeburt && jetzt.mitGeburt &&
           damals.geburt.tv_sec == jetzt.geburt.tv_sec && damals.geburt.tv_nsec == jetzt.geburt.tv_nsec;
}

// A file the settings are never written to: its name, and the file it was when it was named.
struct SGeschuetzt {
    std::string pfad;
    SKennung datei;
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
    // Only a regular file can be a project.
    const std::optional<SKennung> datei = pfad.empty() ? std::nullopt : Kennung(pfad);
    if (!datei) return;
    const std::lock_guard<std::mutex> sperre(Schutz());
    // The same name and look again (also without a birth) add nothing.
    for (const SGeschuetzt& g : Geschuetzte())
        if (g.pfad == pfad && GleichJetzt(g.datei, *datei) && g.datei.mitGeburt == datei->mitGeburt &&
            (!datei->mitGeburt || GleichWieDamals(g.datei, *datei)))
            return;
    Geschuetzte().push_back({pfad, *datei});
}

bool EinstellungenSchreibbar(const QSettings& settings)
{
    const std::string pfad = TextAlsPfad(settings.fileName());
    // A file that is not there yet is made new: nothing is written over.
    const std::optional<SKennung> datei = pfad.empty() ? std::nullopt : Kennung(pfad);
    if (!datei) return true;
    std::vector<SGeschuetzt> geschuetzte;
    {
        const std::lock_guard<std::mutex> sperre(Schutz());
        geschuetzte = Geschuetzte();
    }
    for (const SGeschuetzt& g : geschuetzte) {
        const std::optional<SKennung> jetzt = Kennung(g.pfad);
        const bool gleich = GleichWieDamals(g.datei, *datei) || (jetzt && GleichJetzt(*jetzt, *datei));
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
