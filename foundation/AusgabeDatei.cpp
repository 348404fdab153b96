#include "foundation/AusgabeDatei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// A name beside `pfad` that no file has yet, cut so that it stays within the system's limit.
std::string NeuerName(const std::string& pfad)
{
    static std::mt19937 zufall{std::random_device{}()};
    static constexpr std::string_view zeichen = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = Name(pfad);
    const std::size_t platz = NAME_MAX - kUnfertig.size() - 6;
    if (name.size() > platz) {
        std::size_t n = platz;
        // Not in the middle of a UTF-8 character.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
        name.resize(n);
    }
    std::string neu = Ordner(pfad) + "/" + name + std::string(kUnfertig);
    std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
    for (int i = 0; i < 6; ++i) neu += zeichen[wahl(zufall)];
    return neu;
}

// Where a chain of links ends, for a link that points to nothing yet.
std::string FolgeLinks(const std::string& pfad)
{
    std::string p = pfad;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::array<char, PATH_MAX> ziel{};
        const ssize_t n = ::readlink(p.c_str(), ziel.data(), ziel.size() - 1);
        if (n <= 0) return p;
        std::string weiter(ziel.data(), static_cast<std::size_t>(n));
        p = weiter.front() == '/' ? weiter : Ordner(p) + "/" + weiter;
    }
    return p;
}

bool IstLeerraum(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

} // namespace

CAusgabeDatei::CAusgabeDatei(std::string ziel) : m_ziel(std::move(ziel)) {}

CAusgabeDatei::~CAusgabeDatei()
{
    if (!m_fertig) Entferne();
}

void CAusgabeDatei::Schuetze(const std::string& pfad)
{
    if (!pfad.empty()) m_geschuetzt.push_back(pfad);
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
    return std::strerror(m_fehlernummer);
}

bool CAusgabeDatei::IstDieselbeDatei(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CAusgabeDatei::Oeffne()
{
    if (m_fd >= 0 || m_fertig) return false;
    if (m_ziel.empty()) return Fehler(Fehlerart::System, ENOENT);
    for (const std::string& geschuetzt : m_geschuetzt)
        if (IstDieselbeDatei(m_ziel, geschuetzt)) return Fehler(Fehlerart::Projektdatei);

    struct stat st {};
    if (::stat(m_ziel.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Fehler(Fehlerart::Ordner, EISDIR);
        m_pfad = m_ziel;
        if (!S_ISREG(st.st_mode)) {
            // A pipe or device takes the bytes as they come. Without blocking, so that a FIFO
            // nobody reads is refused at once; the writes then wait for the reader as usual.
            m_fd = ::open(m_pfad.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (m_fd < 0) return Fehler(Fehlerart::System, errno);
            const int flags = ::fcntl(m_fd, F_GETFL);
            if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                const int fehler = errno;
                Entferne();
                return Fehler(Fehlerart::System, fehler);
            }
            m_direkt = true;
            m_regulaer = false;
            m_schreibpfad = m_pfad;
            return true;
        }
        // The file itself is replaced, not a link to it.
        if (char* echt = ::realpath(m_ziel.c_str(), nullptr)) {
            m_pfad = echt;
            std::free(echt);
        }
        // A file that may not be written stays, as it would if it were written in place.
        if (::access(m_pfad.c_str(), W_OK) != 0) return Fehler(Fehlerart::System, errno);
        m_vorhanden = true;
        m_rechte = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        // A link that points to nothing yet: the file is made where it points.
        m_pfad = FolgeLinks(m_ziel);
    } else {
        return Fehler(Fehlerart::System, errno);
    }

    int fehler = 0;
    for (int versuch = 0; versuch < 100; ++versuch) {
        m_schreibpfad = NeuerName(m_pfad);
        // Created with the rights of any new file; a replaced file's rights follow at the end.
        m_fd = ::open(m_schreibpfad.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (m_fd >= 0) return true;
        fehler = errno;
        if (fehler != EEXIST) break;
    }
    m_schreibpfad.clear();
    if (!m_vorhanden) return Fehler(Fehlerart::System, fehler);
    // The folder refuses a file beside the target, yet the target itself may be written.
    m_fd = ::open(m_pfad.c_str(), O_RDWR | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) m_fd = ::open(m_pfad.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) return Fehler(Fehlerart::System, errno);
    m_direkt = true;
    m_schreibpfad = m_pfad;
    return true;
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
    std::size_t weg = 0;
    while (weg < m_puffer.size()) {
        const ssize_t n = ::write(m_fd, m_puffer.data() + weg, m_puffer.size() - weg);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_puffer.clear();
            return Fehler(Fehlerart::System, n < 0 ? errno : EIO);
        }
        weg += static_cast<std::size_t>(n);
    }
    m_puffer.clear();
    return true;
}

bool CAusgabeDatei::PruefeSchluss()
{
    if (m_schluss.empty()) return true;
    std::string ende = m_ende;
    if (m_geschrieben == 0 && m_regulaer) {
        // Written by a writer of its own, under the name: its end is read back.
        const int fd = ::open(m_schreibpfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            const off_t laenge = std::min<off_t>(st.st_size, static_cast<off_t>(kEndeLaenge));
            ende.resize(static_cast<std::size_t>(laenge));
            const ssize_t n = ::pread(fd, ende.data(), ende.size(), st.st_size - laenge);
            ende.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        if (fd >= 0) ::close(fd);
    } else if (m_geschrieben == 0) {
        // A pipe cannot be read back; what another writer sent through it is taken as it is.
        return true;
    }
    while (!ende.empty() && IstLeerraum(ende.back())) ende.pop_back();
    return ende.size() >= m_schluss.size() && ende.compare(ende.size() - m_schluss.size(), m_schluss.size(), m_schluss) == 0;
}

bool CAusgabeDatei::Schliesse()
{
    if (m_fertig) return true;
    if (m_fd < 0) return Fehler(Fehlerart::System, EBADF);
    bool ok = m_fehlerart == Fehlerart::Keiner && Leere();
    // The disk may take the bytes only now; a full one says so here, not at the write.
    if (ok && m_regulaer && ::fsync(m_fd) != 0) ok = Fehler(Fehlerart::System, errno);
    if (ok && !PruefeSchluss()) ok = Fehler(Fehlerart::Unvollstaendig);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && ok) ok = Fehler(Fehlerart::System, errno);
    if (ok && !m_direkt) {
        if (m_vorhanden && ::chmod(m_schreibpfad.c_str(), m_rechte) != 0) ok = Fehler(Fehlerart::System, errno);
        if (ok && std::rename(m_schreibpfad.c_str(), m_pfad.c_str()) != 0) ok = Fehler(Fehlerart::System, errno);
    }
    if (!ok) {
        Entferne();
        return false;
    }
    m_fertig = true;
    return true;
}

void CAusgabeDatei::Verwirf()
{
    if (!m_fertig) Entferne();
}

void CAusgabeDatei::Entferne()
{
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    m_puffer.clear();
    if (!m_direkt && !m_schreibpfad.empty()) ::unlink(m_schreibpfad.c_str());
    m_schreibpfad.clear();
}
