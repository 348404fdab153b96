#include "foundation/AusgabeDatei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Bytes gathered before they go to the system: a PDF writer hands over many small pieces.
constexpr std::size_t kPufferGroesse = std::size_t{1} << 20;
// How much of the end is kept for the closing mark.
constexpr std::size_t kEndeLaenge = 64;
constexpr std::string_view kUnfertig = ".unvollstaendig-";
constexpr int kMaxLinks = 40;

std::string Ordner(const std::string& pfad)
{
    const std::size_t slash = pfad.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : pfad.substr(0, slash);
}

std::string Name(const std::string& pfad)
{
    const std::size_t slash = pfad.rfind('/');
    return slash == std::string::npos ? pfad : pfad.substr(slash + 1);
}

// A name beside `name` that no file has yet, cut so that it stays within the system's limit.
std::string NeuerName(const std::string& name)
{
    static std::mt19937 zufall{std::random_device{}()};
    static constexpr std::string_view zeichen = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string neu = name;
    const std::size_t platz = NAME_MAX - kUnfertig.size() - 6;
    if (neu.size() > platz) {
        std::size_t n = platz;
        // Not in the middle of a UTF-8 character.
        while (n > 0 && (static_cast<unsigned char>(neu[n]) & 0xC0) == 0x80) --n;
        neu.resize(n);
    }
    neu += kUnfertig;
    std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
    for (int i = 0; i < 6; ++i) neu += zeichen[wahl(zufall)];
    return neu;
}

// The target with every link followed, also a last link that points to nothing yet.
std::string LoeseAuf(const std::string& pfad)
{
    if (char* echt = ::realpath(pfad.c_str(), nullptr)) {
        std::string p = echt;
        std::free(echt);
        return p;
    }
    std::string p = pfad;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::array<char, PATH_MAX> ziel{};
        const ssize_t n = ::readlink(p.c_str(), ziel.data(), ziel.size() - 1);
        if (n <= 0) break;
        std::string weiter(ziel.data(), static_cast<std::size_t>(n));
        p = weiter.front() == '/' ? weiter : Ordner(p) + "/" + weiter;
    }
    // The folder with its links followed, so that it is the one the name is looked up in.
    if (char* ordner = ::realpath(Ordner(p).c_str(), nullptr)) {
        std::string o = ordner;
        std::free(ordner);
        return (o == "/" ? o : o + "/") + Name(p);
    }
    return p;
}

// The rights of any new file: the umask, read without changing it where the system tells it.
mode_t NeueRechte()
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("Umask:", 0) != 0) continue;
        const std::size_t anfang = zeile.find_first_not_of(" \t", 6);
        unsigned maske = 0;
        if (anfang != std::string::npos &&
            std::from_chars(zeile.data() + anfang, zeile.data() + zeile.size(), maske, 8).ec == std::errc())
            return 0666 & ~static_cast<mode_t>(maske);
        break;
    }
    const mode_t maske = ::umask(022);
    ::umask(maske);
    return 0666 & ~maske;
}

// A private file without a name in the user's temporary folder: nothing of it stays behind.
int PrivaterSpeicher()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string ordner = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    int fd = ::open(ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    std::string name = ordner + "/kuv-ausgabe-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

bool SchreibeAlles(int fd, const char* daten, std::size_t laenge, off_t* position)
{
    std::size_t weg = 0;
    while (weg < laenge) {
        const ssize_t n = position != nullptr ? ::pwrite(fd, daten + weg, laenge - weg, *position + static_cast<off_t>(weg))
                                              : ::write(fd, daten + weg, laenge - weg);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        weg += static_cast<std::size_t>(n);
    }
    if (position != nullptr) *position += static_cast<off_t>(laenge);
    return true;
}

} // namespace

std::string CAusgabeDatei::Systemtext(int nummer)
{
    switch (nummer) {
    case ENOSPC: return "Auf dem Datenträger ist kein Speicherplatz mehr frei.";
    case EDQUOT: return "Das Speicherkontingent (Quota) ist erschöpft.";
    case EFBIG: return "Die Datei wird zu groß.";
    case EACCES:
    case EPERM: return "Keine Berechtigung.";
    case EROFS: return "Das Dateisystem ist nur lesbar.";
    case ENOENT: return "Die Datei oder der Ordner existiert nicht.";
    case ENOTDIR: return "Ein Teil des Pfades ist kein Ordner.";
    case EISDIR: return "Das ist ein Ordner.";
    case ENAMETOOLONG: return "Der Name ist zu lang.";
    case ELOOP: return "Zu viele Verknüpfungen im Pfad.";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien.";
    case ENOMEM: return "Nicht genügend Arbeitsspeicher.";
    case EIO: return "Ein- oder Ausgabefehler des Datenträgers.";
    case EPIPE: return "Der Leser hat die Verbindung beendet.";
    case ENXIO: return "Niemand liest aus der Pipe (oder das Gerät fehlt).";
    case EBADF: return "Der Deskriptor ist nicht zum Schreiben geöffnet.";
    case EBUSY: return "Die Datei ist belegt.";
    case ETXTBSY: return "Die Datei ist ein laufendes Programm.";
    case EXDEV: return "Die Datei liegt auf einem anderen Dateisystem.";
    case EEXIST: return "Die Datei existiert bereits.";
    case EINVAL: return "Ungültiges Argument.";
    case EAGAIN: return "Die Ausgabe nimmt gerade nichts an.";
    case ENOTSOCK:
    case ECONNRESET: return "Die Verbindung wurde zurückgesetzt.";
    case ESTALE: return "Die Datei ist auf dem Netzlaufwerk nicht mehr gültig.";
    default: break;
    }
    return "Systemfehler Nr. " + std::to_string(nummer) + ".";
}

namespace {

bool IstLeerraum(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// The folder refuses a new file in it, though a file there may still be written.
bool VerweigertNeueDatei(int fehler) { return fehler == EACCES || fehler == EPERM || fehler == EROFS; }

} // namespace

CAusgabeDatei::CAusgabeDatei(std::string ziel) : m_ziel(std::move(ziel)) {}

CAusgabeDatei::~CAusgabeDatei()
{
    if (!m_fertig) Entferne();
    if (m_ordner >= 0) ::close(m_ordner);
}

void CAusgabeDatei::Schuetze(const std::string& pfad)
{
    struct stat st {};
    if (!pfad.empty() && ::stat(pfad.c_str(), &st) == 0) m_geschuetzt.emplace_back(st.st_dev, st.st_ino);
}

bool CAusgabeDatei::IstGeschuetzt(dev_t dev, ino_t ino) const
{
    return std::find(m_geschuetzt.begin(), m_geschuetzt.end(), std::make_pair(dev, ino)) != m_geschuetzt.end();
}

bool CAusgabeDatei::Fehler(Fehlerart art, int fehlernummer)
{
    if (m_fehlerart == Fehlerart::Keiner) {
        m_fehlerart = art;
        m_fehlernummer = fehlernummer;
    }
    return false;
}

std::string CAusgabeDatei::GetGrund() const
{
    switch (m_fehlerart) {
    case Fehlerart::Keiner: return {};
    case Fehlerart::Projektdatei: return "Das ist die Projektdatei, die gelesen wird; sie wird nicht überschrieben.";
    case Fehlerart::Ordner: return "Das ist ein Ordner.";
    case Fehlerart::Unvollstaendig: return "Die Ausgabe ist unvollständig.";
    case Fehlerart::System: break;
    }
    return Systemtext(m_fehlernummer);
}

int CAusgabeDatei::Deskriptor(std::string_view pfad)
{
    if (pfad == "/dev/stdin") return 0;
    if (pfad == "/dev/stdout") return 1;
    if (pfad == "/dev/stderr") return 2;
    const std::string eigener = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (std::string_view vorn : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
                                  std::string_view("/proc/thread-self/fd/"), std::string_view(eigener)}) {
        if (pfad.substr(0, vorn.size()) != vorn) continue;
        const std::string_view zahl = pfad.substr(vorn.size());
        int fd = -1;
        const auto [ende, ec] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), fd);
        if (ec == std::errc() && ende == zahl.data() + zahl.size() && !zahl.empty() && fd >= 0) return fd;
    }
    return -1;
}

bool CAusgabeDatei::Oeffne()
{
    if (m_art != Art::Keine || m_fertig || m_fehlerart != Fehlerart::Keiner) return false;
    if (m_ziel.empty()) return Fehler(Fehlerart::System, ENOENT);

    // A descriptor the process holds is written as it stands, whatever it points to.
    if (const int deskriptor = Deskriptor(m_ziel); deskriptor >= 0) {
        const int flags = ::fcntl(deskriptor, F_GETFL);
        if (flags < 0) return Fehler(Fehlerart::System, EBADF);
        if ((flags & O_ACCMODE) == O_RDONLY) return Fehler(Fehlerart::System, EBADF);
        const int fd = ::fcntl(deskriptor, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) return Fehler(Fehlerart::System, errno);
        return OeffneStrom(fd);
    }

    const std::string pfad = LoeseAuf(m_ziel);
    m_name = Name(pfad);
    if (m_name.empty() || m_name == "." || m_name == "..") return Fehler(Fehlerart::Ordner, EISDIR);
    const std::string ordner = Ordner(pfad);
    m_ordner = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be searched but not listed can still take the file.
    if (m_ordner < 0 && errno == EACCES) m_ordner = ::open(ordner.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_ordner < 0) return Fehler(Fehlerart::System, errno);

    struct stat st {};
    if (::fstatat(m_ordner, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) return Fehler(Fehlerart::Ordner, EISDIR);
        if (IstGeschuetzt(st.st_dev, st.st_ino)) return Fehler(Fehlerart::Projektdatei);
        // A link that appeared since the path was resolved: not followed, nothing replaced.
        if (S_ISLNK(st.st_mode)) return Fehler(Fehlerart::System, ELOOP);
        if (!S_ISREG(st.st_mode)) {
            // A pipe or device takes the bytes as they come. Without blocking, so that a FIFO
            // nobody reads is refused at once; the writes then wait for the reader as usual.
            const int fd = ::openat(m_ordner, m_name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) return Fehler(Fehlerart::System, errno);
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                const int fehler = errno;
                ::close(fd);
                return Fehler(Fehlerart::System, fehler);
            }
            return OeffneStrom(fd);
        }
        // A file that may not be written stays, as it would if it were written in place.
        if (::faccessat(m_ordner, m_name.c_str(), W_OK, 0) != 0) return Fehler(Fehlerart::System, errno);
        m_vorhanden = true;
        m_rechte = st.st_mode & 07777;
        m_besitzer = st.st_uid;
        m_gruppe = st.st_gid;
    } else if (errno != ENOENT) {
        return Fehler(Fehlerart::System, errno);
    }

    int fehler = 0;
    for (int versuch = 0; versuch < 100; ++versuch) {
        m_neuName = NeuerName(m_name);
        // Readable by its owner only until it takes the target's place.
        m_fd = ::openat(m_ordner, m_neuName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_art = Art::Ersetzen;
            m_schreibpfad = (ordner == "/" ? ordner : ordner + "/") + m_neuName;
            return true;
        }
        fehler = errno;
        if (fehler != EEXIST) break;
    }
    m_neuName.clear();
    if (!VerweigertNeueDatei(fehler) || !m_vorhanden) return Fehler(Fehlerart::System, fehler);
    return OeffneEinsetzen(fehler);
}

bool CAusgabeDatei::OeffneStrom(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int fehler = errno;
        ::close(fd);
        return Fehler(Fehlerart::System, fehler);
    }
    if (IstGeschuetzt(st.st_dev, st.st_ino)) {
        ::close(fd);
        return Fehler(Fehlerart::Projektdatei);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fehler(Fehlerart::Ordner, EISDIR);
    }
    m_fd = fd;
    m_art = Art::Strom;
    m_regulaer = S_ISREG(st.st_mode);
    return true;
}

// The folder refused the new file: the content is gathered in a private file and written into the
// target only once it is complete.
bool CAusgabeDatei::OeffneEinsetzen(int fehler)
{
    m_zielFd = ::openat(m_ordner, m_name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (m_zielFd < 0) return Fehler(Fehlerart::System, fehler);
    struct stat st {};
    if (::fstat(m_zielFd, &st) != 0 || !S_ISREG(st.st_mode)) return Fehler(Fehlerart::System, fehler);
    if (IstGeschuetzt(st.st_dev, st.st_ino)) return Fehler(Fehlerart::Projektdatei);
    m_fd = PrivaterSpeicher();
    if (m_fd < 0) return Fehler(Fehlerart::System, errno);
    m_art = Art::Einsetzen;
    return true;
}

const std::string& CAusgabeDatei::GetSchreibpfad()
{
    if (m_art == Art::Strom && m_stufe < 0) {
        // A stream cannot be opened again by name: the writer writes to a private file that
        // Schliesse passes on.
        m_stufe = PrivaterSpeicher();
        if (m_stufe < 0) Fehler(Fehlerart::System, errno);
    }
    const int fd = m_art == Art::Strom ? m_stufe : m_art == Art::Einsetzen ? m_fd : -1;
    if (fd >= 0) m_schreibpfad = "/proc/self/fd/" + std::to_string(fd);
    return m_schreibpfad;
}

bool CAusgabeDatei::Schreibe(std::string_view bytes)
{
    if (m_fd < 0 || m_fehlerart != Fehlerart::Keiner) return false;
    m_geschrieben += bytes.size();
    if (bytes.size() >= kEndeLaenge) {
        m_ende.assign(bytes.substr(bytes.size() - kEndeLaenge));
    } else {
        m_ende.append(bytes);
        if (m_ende.size() > kEndeLaenge) m_ende.erase(0, m_ende.size() - kEndeLaenge);
    }
    m_puffer.append(bytes);
    return m_puffer.size() < kPufferGroesse || Leere();
}

bool CAusgabeDatei::Leere()
{
    if (m_puffer.empty()) return true;
    const bool ok = SchreibeAlles(m_fd, m_puffer.data(), m_puffer.size(), nullptr);
    const int fehler = errno;
    m_puffer.clear();
    return ok || Fehler(Fehlerart::System, fehler);
}

bool CAusgabeDatei::ErmittleGrund()
{
    const int fd = InhaltFd();
    if (fd < 0 || m_fehlerart != Fehlerart::Keiner) return m_fehlerart != Fehlerart::Keiner;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // As much as a page of a PDF: what a writer that stopped would have needed next.
    const std::string probe(std::size_t{64} << 10, '\0');
    off_t position = st.st_size;
    int fehler = 0;
    if (!SchreibeAlles(fd, probe.data(), probe.size(), &position) || ::fdatasync(fd) != 0) fehler = errno;
    if (::ftruncate(fd, st.st_size) != 0 && fehler == 0) fehler = errno;
    if (fehler != 0) Fehler(Fehlerart::System, fehler);
    return fehler != 0;
}

bool CAusgabeDatei::PruefeSchluss()
{
    if (m_schluss.empty()) return true;
    std::string ende = m_ende;
    const int fd = InhaltFd();
    if (m_geschrieben == 0 && fd >= 0) {
        // Written by a writer of its own, by name: its end is read back.
        struct stat st {};
        ende.clear();
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            const off_t laenge = std::min<off_t>(st.st_size, static_cast<off_t>(kEndeLaenge));
            ende.resize(static_cast<std::size_t>(laenge));
            const ssize_t n = ::pread(fd, ende.data(), ende.size(), st.st_size - laenge);
            ende.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
    } else if (m_geschrieben == 0) {
        // A pipe cannot be read back; what another writer sent through it is taken as it is.
        return true;
    }
    while (!ende.empty() && IstLeerraum(ende.back())) ende.pop_back();
    return ende.size() >= m_schluss.size() && ende.compare(ende.size() - m_schluss.size(), m_schluss.size(), m_schluss) == 0;
}

// The new file gets the old one's owner, group and rights (a new file those of any new file), on
// the descriptor, so that no other name is looked up for it.
bool CAusgabeDatei::SetzeRechte()
{
    if (m_vorhanden) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0 && (st.st_uid != m_besitzer || st.st_gid != m_gruppe)) {
            // Where the process may not give the file away, it keeps at least the group if it can.
            if (::fchown(m_fd, m_besitzer, m_gruppe) != 0) (void)::fchown(m_fd, static_cast<uid_t>(-1), m_gruppe);
        }
    }
    if (::fchmod(m_fd, m_vorhanden ? m_rechte : NeueRechte()) != 0) return Fehler(Fehlerart::System, errno);
    return true;
}

// The written content, from the start, into `ziel`: at its start, cut to the content's length,
// when `ab_anfang` (a file written in place), else as a stream.
bool CAusgabeDatei::Uebertrage(int ziel, bool ab_anfang)
{
    const int quelle = InhaltFd();
    std::string stueck(kPufferGroesse, '\0');
    off_t lesen = 0;
    off_t schreiben = 0;
    for (;;) {
        const ssize_t n = ::pread(quelle, stueck.data(), stueck.size(), lesen);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fehler(Fehlerart::System, errno);
        if (n == 0) break;
        lesen += n;
        if (!SchreibeAlles(ziel, stueck.data(), static_cast<std::size_t>(n), ab_anfang ? &schreiben : nullptr))
            return Fehler(Fehlerart::System, errno);
    }
    if (ab_anfang && (::ftruncate(ziel, lesen) != 0 || ::fsync(ziel) != 0)) return Fehler(Fehlerart::System, errno);
    return true;
}

bool CAusgabeDatei::Schliesse(const std::function<bool()>& nochGewollt)
{
    if (m_fertig) return true;
    if (m_fd < 0) return Fehler(Fehlerart::System, EBADF);
    bool ok = m_fehlerart == Fehlerart::Keiner && Leere();
    // The disk may take the bytes only now; a full one says so here, not at the write.
    if (ok && m_art == Art::Ersetzen && ::fsync(m_fd) != 0) ok = Fehler(Fehlerart::System, errno);
    if (ok && !PruefeSchluss()) ok = Fehler(Fehlerart::Unvollstaendig);
    if (ok && m_art == Art::Ersetzen) ok = SetzeRechte();
    if (!ok) {
        Entferne();
        return false;
    }
    // The last moment at which giving up still leaves the target as it was.
    if (nochGewollt && !nochGewollt()) {
        Entferne();
        return false;
    }
    switch (m_art) {
    case Art::Ersetzen: ok = Ersetze(); break;
    case Art::Einsetzen: ok = SetzeEin(m_zielFd); break;
    case Art::Strom:
        ok = m_stufe < 0 || Uebertrage(m_fd, false);
        if (ok && m_regulaer) (void)::fsync(m_fd);
        break;
    case Art::Keine: ok = false; break;
    }
    if (ok && m_fd >= 0 && ::close(std::exchange(m_fd, -1)) != 0 && m_art == Art::Strom)
        ok = Fehler(Fehlerart::System, errno);
    Entferne();
    m_fertig = ok;
    return ok;
}

// The new file takes the target's place. The name is checked once more: it may have come to reach
// a protected file since it was resolved.
bool CAusgabeDatei::Ersetze()
{
    struct stat st {};
    if (::fstatat(m_ordner, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && IstGeschuetzt(st.st_dev, st.st_ino))
        return Fehler(Fehlerart::Projektdatei);
    if (::renameat(m_ordner, m_neuName.c_str(), m_ordner, m_name.c_str()) == 0) {
        m_neuName.clear();
        // The rename is only durable once the folder is on the disk too.
        (void)::fsync(m_ordner);
        return true;
    }
    const int fehler = errno;
    // A file mounted on its own cannot be replaced, only written.
    if (fehler != EBUSY) return Fehler(Fehlerart::System, fehler);
    m_zielFd = ::openat(m_ordner, m_name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    return m_zielFd >= 0 ? SetzeEin(m_zielFd) : Fehler(Fehlerart::System, fehler);
}

// The whole content is written into the target itself, from its start.
bool CAusgabeDatei::SetzeEin(int ziel)
{
    struct stat st {};
    if (::fstat(ziel, &st) != 0) return Fehler(Fehlerart::System, errno);
    if (IstGeschuetzt(st.st_dev, st.st_ino)) return Fehler(Fehlerart::Projektdatei);
    if (!S_ISREG(st.st_mode)) return Fehler(Fehlerart::System, EINVAL);
    return Uebertrage(ziel, true);
}

void CAusgabeDatei::Verwirf()
{
    if (!m_fertig) Entferne();
}

void CAusgabeDatei::Entferne()
{
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (m_zielFd >= 0) ::close(std::exchange(m_zielFd, -1));
    if (m_stufe >= 0) ::close(std::exchange(m_stufe, -1));
    m_puffer.clear();
    if (!m_neuName.empty() && m_ordner >= 0) ::unlinkat(m_ordner, m_neuName.c_str(), 0);
    m_neuName.clear();
    m_schreibpfad.clear();
}

void IgnoriereSigpipe()
{
    std::signal(SIGPIPE, SIG_IGN);
}
