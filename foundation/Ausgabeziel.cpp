#include "foundation/Ausgabeziel.h"

#include "foundation/Prozessschutz.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

bool IstGeschuetzt(const GESCHUETZT& geschuetzt, const struct stat& st)
{
    return std::find(geschuetzt.begin(), geschuetzt.end(), std::make_pair(st.st_dev, st.st_ino)) != geschuetzt.end();
}

namespace {

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

// The folder part and the last name; the name is empty where the path ends in a slash.
void Teile(const std::string& pfad, std::string& ordner, std::string& name)
{
    // Assigned in place: GCC 12 warns -Wrestrict on a temporary string assigned here once inlined.
    const std::size_t slash = pfad.rfind('/');
    if (slash == std::string::npos) {
        ordner.assign(1, '.');
        name.assign(pfad);
    } else {
        // A path in the root folder keeps its slash.
        ordner.assign(pfad, 0, std::max<std::size_t>(slash, 1));
        name.assign(pfad, slash + 1);
    }
}

// The folder of this process's (or this thread's) own descriptors, by whatever name it was reached.
bool IstEigenerDeskriptorOrdner(int ordner)
{
    struct stat st {};
    if (::fstat(ordner, &st) != 0) return false;
    for (const char* eigener : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat e {};
        if (::stat(eigener, &e) == 0 && GleicheDatei(st, e)) return true;
    }
    return false;
}

class CWeg {
public:
    CWeg(const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler) : m_geschuetzt(geschuetzt), m_fehler(fehler) {}

    bool Gehe(int basis, const std::string& pfad, int tiefe, AUSGABEZIEL& ziel);
    // The last name of a path, in its folder, opened by the walk.
    bool Name(CDeskriptor ordner, const std::string& name, int tiefe, AUSGABEZIEL& ziel);
    bool IstGeaendert() const { return m_geaendert; }
    bool Systemfehler(int nummer) { return m_fehler.System(nummer); }

private:
    bool Deskriptor(const std::string& name, AUSGABEZIEL& ziel);
    bool Erreicht(const CDeskriptor& erreicht, const struct stat& st, AUSGABEZIEL& ziel);
    bool OeffneWieDieShell(CDeskriptor ordner, const std::string& name, const struct stat& st, AUSGABEZIEL& ziel);
    bool Schreibbar(const struct stat& st);
    bool Link(int ordner, const std::string& name, int tiefe, AUSGABEZIEL& ziel);
    // The name changed while it was looked at: the walk is made again.
    bool Geaendert()
    {
        m_geaendert = true;
        return m_fehler.System(EBUSY);
    }

    const GESCHUETZT& m_geschuetzt;
    AUSGABEFEHLER& m_fehler;
    bool m_geaendert = false;
};

bool CWeg::Gehe(int basis, const std::string& pfad, int tiefe, AUSGABEZIEL& ziel)
{
    if (tiefe > kMaxLinks) return m_fehler.System(ELOOP);
    if (pfad.empty()) return m_fehler.System(ENOENT);
    std::string ordnerPfad;
    std::string name;
    Teile(pfad, ordnerPfad, name);
    if (name.empty() || name == "." || name == "..") {
        // The path names a folder, or what a trailing slash makes one.
        const CDeskriptor ganz(::openat(basis, pfad.c_str(), O_PATH | O_CLOEXEC));
        struct stat st {};
        if (!ganz.Gueltig() || ::fstat(ganz.Get(), &st) != 0) return m_fehler.System(errno);
        return S_ISDIR(st.st_mode) ? m_fehler.Setze(Ausgabefehler::Ordner, EISDIR) : m_fehler.System(ENOTDIR);
    }
    // The system walks the folder part, with its guards on every link on the way.
    CDeskriptor ordner(::openat(basis, ordnerPfad.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!ordner.Gueltig()) return m_fehler.System(errno);
    if (IstEigenerDeskriptorOrdner(ordner.Get())) return Deskriptor(name, ziel);
    return Name(std::move(ordner), name, tiefe, ziel);
}

bool CWeg::Name(CDeskriptor ordner, const std::string& name, int tiefe, AUSGABEZIEL& ziel)
{
    struct stat st {};
    if (::fstatat(ordner.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return m_fehler.System(errno);
        ziel.art = AUSGABEZIEL::Art::Neu;
        ziel.ordner = std::move(ordner);
        ziel.name = name;
        return true;
    }
    if (S_ISLNK(st.st_mode)) return Link(ordner.Get(), name, tiefe, ziel);
    const CDeskriptor erreicht(::openat(ordner.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!erreicht.Gueltig() || ::fstat(erreicht.Get(), &st) != 0) return m_fehler.System(errno);
    // A link put there since it was looked at: the walk starts again.
    if (S_ISLNK(st.st_mode)) return Geaendert();
    if (!Schreibbar(st)) return false;
    return OeffneWieDieShell(std::move(ordner), name, st, ziel);
}

// Opened for writing by its name, with O_CREAT as the shell's `>` opens it: the kernel applies its
// create-time guards (fs.protected_regular, fs.protected_fifos: another user's file or FIFO in a
// sticky folder) only to such an open, and its rights to write apply too. Never through a link:
// one put there since the look is walked as a link. What the open reached is the target, judged
// as the walk judged what it saw: where the name went meanwhile, the open made a file with the
// shell's rights, as the shell's `>` does, and that file is the target (nothing made is removed
// by its name, which may by then lead to another's file).
bool CWeg::OeffneWieDieShell(CDeskriptor ordner, const std::string& name, const struct stat& st, AUSGABEZIEL& ziel)
{
    // Without blocking, so that a FIFO nobody reads is refused at once; the writes wait for the reader.
    CDeskriptor fd(::openat(ordner.Get(), name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.Gueltig()) return errno == ELOOP ? Geaendert() : m_fehler.System(errno);
    struct stat jetzt {};
    if (::fstat(fd.Get(), &jetzt) != 0) return m_fehler.System(errno);
    if (!GleicheDatei(jetzt, st) && !Schreibbar(jetzt)) return false;
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return m_fehler.System(errno);
    ziel.fd = std::move(fd);
    ziel.st = jetzt;
    if (!S_ISREG(jetzt.st_mode)) {
        ziel.art = AUSGABEZIEL::Art::Strom;
        return true;
    }
    ziel.art = AUSGABEZIEL::Art::Datei;
    ziel.ordner = std::move(ordner);
    ziel.name = name;
    return true;
}

// What may be written at all: no file that must never be written, no folder, no socket.
bool CWeg::Schreibbar(const struct stat& st)
{
    if (IstGeschuetzt(m_geschuetzt, st)) return m_fehler.Setze(Ausgabefehler::Projektdatei);
    if (S_ISDIR(st.st_mode)) return m_fehler.Setze(Ausgabefehler::Ordner, EISDIR);
    if (S_ISSOCK(st.st_mode)) return m_fehler.Setze(Ausgabefehler::Socket, ENXIO);
    return true;
}

// A link: the system follows it, with its guards (a planted link in a sticky folder is refused);
// its text is walked only to learn the name and folder it leads to, and must lead where the
// system went.
bool CWeg::Link(int ordner, const std::string& name, int tiefe, AUSGABEZIEL& ziel)
{
    CDeskriptor erreicht(::openat(ordner, name.c_str(), O_PATH | O_CLOEXEC));
    if (!erreicht.Gueltig() && errno != ENOENT) return m_fehler.System(errno);
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(ordner, name.c_str(), text.data(), text.size());
    if (n < 0) return m_fehler.System(errno);
    if (n == 0 || static_cast<std::size_t>(n) >= text.size()) return m_fehler.System(n == 0 ? ENOENT : ENAMETOOLONG);
    text.resize(static_cast<std::size_t>(n));

    AUSGABEZIEL weiter;
    if (!Gehe(ordner, text, tiefe + 1, weiter)) return false;
    struct stat st {};
    // A link to nothing yet: the file is made where it points.
    if (!erreicht.Gueltig() || (::fstat(erreicht.Get(), &st) == 0 && weiter.art != AUSGABEZIEL::Art::Neu &&
                                GleicheDatei(weiter.st, st))) {
        ziel = std::move(weiter);
        return true;
    }
    // The text names no file the system reached by it (a descriptor of another process, a file
    // since deleted): what was reached is judged as it stands, and a regular file has no name
    // it could be replaced by.
    if (S_ISREG(st.st_mode) && !IstGeschuetzt(m_geschuetzt, st)) return m_fehler.System(ENOENT);
    return Erreicht(erreicht, st, ziel);
}

// Reached through a link whose text names no file (another process's descriptor, a file since
// deleted): a pipe or device is opened for writing through what was reached, not a name looked up
// again. As for the shell, no sticky folder stands between, so no create-time guard applies.
bool CWeg::Erreicht(const CDeskriptor& erreicht, const struct stat& st, AUSGABEZIEL& ziel)
{
    if (!Schreibbar(st)) return false;
    CDeskriptor fd(::open(FdPfad(erreicht.Get()).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Gueltig()) return m_fehler.System(errno);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0 || ::fstat(fd.Get(), &ziel.st) != 0)
        return m_fehler.System(errno);
    ziel.art = AUSGABEZIEL::Art::Strom;
    ziel.fd = std::move(fd);
    return true;
}

// An entry of the process's own descriptor folder: that descriptor, as it stands.
bool CWeg::Deskriptor(const std::string& name, AUSGABEZIEL& ziel)
{
    int nummer = -1;
    const auto [ende, ec] = std::from_chars(name.data(), name.data() + name.size(), nummer);
    if (ec != std::errc() || ende != name.data() + name.size() || nummer < 0) return m_fehler.System(ENOENT);
    // One held on /dev/null because it was closed at the start takes nothing either.
    const int flags = ::fcntl(nummer, F_GETFL);
    if (flags < 0 || WarGeschlossen(nummer)) return m_fehler.System(EBADF);
    struct stat st {};
    if (::fstat(nummer, &st) != 0) return m_fehler.System(errno);
    if (IstGeschuetzt(m_geschuetzt, st)) return m_fehler.Setze(Ausgabefehler::Projektdatei);
    if (S_ISDIR(st.st_mode)) return m_fehler.Setze(Ausgabefehler::Ordner, EISDIR);
    if ((flags & O_ACCMODE) == O_RDONLY || (flags & O_PATH) != 0) return m_fehler.System(EBADF);
    CDeskriptor fd(::fcntl(nummer, F_DUPFD_CLOEXEC, 3));
    if (!fd.Gueltig()) return m_fehler.System(errno);
    ziel.art = AUSGABEZIEL::Art::Strom;
    ziel.fd = std::move(fd);
    ziel.st = st;
    return true;
}

} // namespace

namespace {

// A name that keeps changing while it is looked at is given up after a few walks.
template <typename Gang>
bool Wiederholt(const GESCHUETZT& geschuetzt, AUSGABEZIEL& ziel, AUSGABEFEHLER& fehler, Gang gehe)
{
    for (int versuch = 1;; ++versuch) {
        AUSGABEFEHLER grund;
        CWeg weg(geschuetzt, grund);
        AUSGABEZIEL gefunden;
        if (gehe(weg, gefunden)) {
            ziel = std::move(gefunden);
            return true;
        }
        if (!weg.IstGeaendert() || versuch == 5) {
            fehler = grund;
            return false;
        }
    }
}

} // namespace

bool FindeAusgabeziel(const std::string& pfad, const GESCHUETZT& geschuetzt, AUSGABEZIEL& ziel, AUSGABEFEHLER& fehler)
{
    return Wiederholt(geschuetzt, ziel, fehler, [&](CWeg& weg, AUSGABEZIEL& gefunden) { return weg.Gehe(AT_FDCWD, pfad, 0, gefunden); });
}

bool FindeAusgabeziel(int ordner, const std::string& name, const GESCHUETZT& geschuetzt, AUSGABEZIEL& ziel, AUSGABEFEHLER& fehler)
{
    return Wiederholt(geschuetzt, ziel, fehler, [&](CWeg& weg, AUSGABEZIEL& gefunden) {
        CDeskriptor eigener(::fcntl(ordner, F_DUPFD_CLOEXEC, 0));
        return eigener.Gueltig() ? weg.Name(std::move(eigener), name, 0, gefunden) : weg.Systemfehler(errno);
    });
}
