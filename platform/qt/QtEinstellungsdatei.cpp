#include "platform/qt/QtEinstellungsdatei.h"

#include "foundation/Message.h"
#include "foundation/SatzDatei.h"

#include <QLibraryInfo>
#include <QStandardPaths>
#include <QStringList>

#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>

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

} // namespace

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
    static std::mutex schutz;
    static std::set<std::string> gemeldet;
    bool lesbar = true;
    for (const QString& datei : dateien) {
        const std::string pfad = datei.toStdString();
        const std::string grund = Grund(pfad);
        if (grund.empty()) continue;
        lesbar = false;
        bool neu = false;
        {
            const std::lock_guard<std::mutex> sperre(schutz);
            neu = gemeldet.insert(pfad).second;
        }
        if (neu) ShowMessage("Einstellungsdatei kann nicht gelesen werden: " + pfad + ": " + grund);
    }
    return lesbar;
}
