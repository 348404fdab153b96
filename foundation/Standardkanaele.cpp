/*
 * Checks whether standard output or standard error already refers to one of the given files and,
 * if so, turns that stream to /dev/null and refuses with a message. The single-path form only
 * supplies the message's description of the file and hands over to the list form.
 */
#include "foundation/Standardkanaele.h"

#include "foundation/Dateizugriff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool StandardkanaeleSchonen(const std::string& pfad, const std::string& programm)
{
    return StandardkanaeleSchonen(std::vector<std::string>{pfad}, programm, "die Projektdatei, die gelesen wird");
}

bool StandardkanaeleSchonen(const std::vector<std::string>& pfade, const std::string& programm, const std::string& was)
{
    struct stat ausgabeSt {};
    struct stat fehlerSt {};
    // A stream whose descriptor cannot be examined is never taken for one of the files.
    const bool ausgabeDa = ::fstat(1, &ausgabeSt) == 0;
    const bool fehlerDa = ::fstat(2, &fehlerSt) == 0;
    // Every file is looked at first: a standard stream that is another of them must not take the message.
    bool ausgabe = false;
    bool fehler = false;
    const std::string* genannt = nullptr;
    for (const std::string& pfad : pfade) {
        struct stat datei {};
        if (pfad.empty() || ::stat(pfad.c_str(), &datei) != 0 || !S_ISREG(datei.st_mode)) continue;
        const auto ist = [&](bool da, const struct stat& st) {
            return da && GleicheDatei(st, datei);
        };
        const bool a = ist(ausgabeDa, ausgabeSt);
        const bool f = ist(fehlerDa, fehlerSt);
        // The message names only the first file that matched, but both flags gather matches over
        // all the files.
        if ((a || f) && genannt == nullptr) genannt = &pfad;
        ausgabe = ausgabe || a;
        fehler = fehler || f;
    }
    if (genannt == nullptr) return true;
    // Redirecting comes before the message so that the file receives nothing more; when /dev/null
    // cannot be opened, the streams stay as they are, yet the answer is still false.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        if (ausgabe) ::dup2(null, 1);
        if (fehler) ::dup2(null, 2);
        ::close(null);
    }
    const std::string kanal = ausgabe && fehler ? "Die Standardausgabe und die Standardfehlerausgabe sind"
                              : ausgabe         ? "Die Standardausgabe ist"
                                                : "Die Standardfehlerausgabe ist";
    const std::string meldung = programm + ": " + kanal + " " + was + "; sie wird nicht beschrieben: " + *genannt + "\n";
    // Where standard error is such a file, only the terminal is left to say it on.
    const int ziel = fehler ? ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC) : 2;
    if (ziel >= 0) {
        (void)!::write(ziel, meldung.data(), meldung.size());
        if (ziel != 2) ::close(ziel);
    }
    return false;
}
