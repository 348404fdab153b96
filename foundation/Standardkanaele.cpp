#include "foundation/Standardkanaele.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool StandardkanaeleSchonen(const std::string& pfad, const std::string& programm)
{
    struct stat projekt {};
    if (pfad.empty() || ::stat(pfad.c_str(), &projekt) != 0 || !S_ISREG(projekt.st_mode)) return true;
    const auto istProjekt = [&](int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_dev == projekt.st_dev && st.st_ino == projekt.st_ino;
    };
    const bool ausgabe = istProjekt(1);
    const bool fehler = istProjekt(2);
    if (!ausgabe && !fehler) return true;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        if (ausgabe) ::dup2(null, 1);
        if (fehler) ::dup2(null, 2);
        ::close(null);
    }
    const std::string kanal = ausgabe && fehler ? "Die Standardausgabe und die Standardfehlerausgabe sind"
                              : ausgabe         ? "Die Standardausgabe ist"
                                                : "Die Standardfehlerausgabe ist";
    const std::string meldung = programm + ": " + kanal + " die Projektdatei, die gelesen wird; sie wird nicht beschrieben: " + pfad + "\n";
    // Where standard error is the project, only the terminal is left to say it on.
    const int ziel = fehler ? ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC) : 2;
    if (ziel >= 0) {
        (void)!::write(ziel, meldung.data(), meldung.size());
        if (ziel != 2) ::close(ziel);
    }
    return false;
}

bool StandardkanaeleSchonen(const std::vector<std::string>& eingaben, const std::string& programm)
{
    for (const std::string& pfad : eingaben)
        if (!StandardkanaeleSchonen(pfad, programm)) return false;
    return true;
}
