#include "foundation/AusgabeWege.h"

#include "foundation/Prozessschutz.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string_view>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// How much is moved at a time when a content is copied.
constexpr std::size_t kStueck = std::size_t{1} << 20;
constexpr std::string_view kUnfertig = ".unvollstaendig-";
constexpr const char* kAclZugriff = "system.posix_acl_access";
constexpr const char* kAclVorgabe = "system.posix_acl_default";

// ENOSPC where the blocks are not what ran out: the file system has no free inode left.
void PruefeInode(const std::string& ordner, AUSGABEFEHLER& fehler)
{
    struct statvfs sv {};
    if (fehler.nummer == ENOSPC && ::statvfs(ordner.c_str(), &sv) == 0 && sv.f_files > 0 && sv.f_favail == 0)
        fehler.keinInode = true;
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

// The umask, read without changing it where the system tells it.
mode_t Umask()
{
    std::string status(4096, '\0');
    const CDeskriptor fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    const ssize_t n = fd.Gueltig() ? ::read(fd.Get(), status.data(), status.size()) : -1;
    status.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t zeile = status.find("\nUmask:");
    if (zeile != std::string::npos) {
        const std::size_t anfang = status.find_first_not_of(" \t", zeile + 7);
        unsigned maske = 0;
        if (anfang != std::string::npos &&
            std::from_chars(status.data() + anfang, status.data() + status.size(), maske, 8).ec == std::errc())
            return static_cast<mode_t>(maske);
    }
    const mode_t maske = ::umask(022);
    ::umask(maske);
    return maske;
}

// The rights any new file in the folder gets: those its default ACL gives (the umask does not
// apply there), else 0666 without the umask.
mode_t NeueRechte(int ordner)
{
    unsigned char acl[4 + 8 * 64];
    const ssize_t n = ::getxattr(FdPfad(ordner).c_str(), kAclVorgabe, acl, sizeof acl);
    if (n < 4 + 8) return 0666 & ~Umask();
    int besitzer = 0, gruppe = 0, maske = -1, andere = 0;
    for (ssize_t i = 4; i + 8 <= n; i += 8) {
        const int marke = acl[i] | (acl[i + 1] << 8);
        const int recht = (acl[i + 2] | (acl[i + 3] << 8)) & 7;
        switch (marke) {
        case 0x01: besitzer = recht; break;
        case 0x04: gruppe = recht; break;
        case 0x10: maske = recht; break;
        case 0x20: andere = recht; break;
        default: break;
        }
    }
    const int g = maske >= 0 ? maske : gruppe;
    return static_cast<mode_t>(((besitzer & 6) << 6) | ((g & 6) << 3) | (andere & 6));
}

// The old file's extended attributes, its ACL among them, on the new file. Another's attribute
// that may not be read or set is left; an ACL that cannot be kept fails, since the new file would
// let in whom the old one kept out.
bool KopiereAttribute(int alt, int neu, AUSGABEFEHLER& fehler)
{
    const std::string pfad = FdPfad(alt);
    ssize_t laenge = ::listxattr(pfad.c_str(), nullptr, 0);
    if (laenge <= 0) return true;
    std::vector<char> namen(static_cast<std::size_t>(laenge));
    laenge = ::listxattr(pfad.c_str(), namen.data(), namen.size());
    if (laenge <= 0) return true;
    std::vector<char> wert;
    for (std::size_t i = 0; i < static_cast<std::size_t>(laenge);) {
        const std::string name(namen.data() + i);
        i += name.size() + 1;
        const bool acl = name == kAclZugriff;
        const ssize_t groesse = ::getxattr(pfad.c_str(), name.c_str(), nullptr, 0);
        if (groesse < 0) {
            if (acl) return fehler.System(errno);
            continue;
        }
        wert.resize(static_cast<std::size_t>(groesse));
        const ssize_t gelesen = ::getxattr(pfad.c_str(), name.c_str(), wert.data(), wert.size());
        const bool gesetzt = gelesen >= 0 && ::fsetxattr(neu, name.c_str(), wert.data(), static_cast<std::size_t>(gelesen), 0) == 0;
        if (!gesetzt && acl) return fehler.System(errno);
    }
    return true;
}

// A private file without a name in the user's temporary folder: nothing of it stays behind.
CDeskriptor PrivaterSpeicher(AUSGABEFEHLER& fehler)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string ordner = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    int fd = ::open(ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = ordner + "/kuv-ausgabe-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0 && !fehler.Gesetzt()) {
        fehler.Setze(Ausgabefehler::Zwischenspeicher, errno);
        fehler.ordner = ordner;
        PruefeInode(ordner, fehler);
    }
    return CDeskriptor(fd);
}

// The content of `quelle`, from its start, into `ziel`: at its start (then cut to the content's
// length and flushed) where `ab_anfang`, else as a stream.
bool Uebertrage(int quelle, int ziel, bool ab_anfang, AUSGABEFEHLER& fehler)
{
    std::string stueck(kStueck, '\0');
    off_t lesen = 0;
    off_t schreiben = 0;
    for (;;) {
        const ssize_t n = ::pread(quelle, stueck.data(), stueck.size(), lesen);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fehler.System(errno);
        if (n == 0) break;
        lesen += n;
        if (!SchreibeAlles(ziel, stueck.data(), static_cast<std::size_t>(n), ab_anfang ? &schreiben : nullptr))
            return fehler.System(errno);
    }
    if (ab_anfang && (::ftruncate(ziel, lesen) != 0 || ::fsync(ziel) != 0)) return fehler.System(errno);
    return true;
}

} // namespace

bool SchreibeAlles(int fd, const char* daten, std::size_t laenge, off_t* position)
{
    std::size_t weg = 0;
    while (weg < laenge) {
        const ssize_t n = position != nullptr ? ::pwrite(fd, daten + weg, laenge - weg, *position + static_cast<off_t>(weg))
                                              : ::write(fd, daten + weg, laenge - weg);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A stream set not to block by whoever shares it: wait until it takes more.
            pollfd bereit{fd, POLLOUT, 0};
            if (::poll(&bereit, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        weg += static_cast<std::size_t>(n);
    }
    if (position != nullptr) *position += static_cast<off_t>(laenge);
    return true;
}

bool SchreibeEin(int quelle, int ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler)
{
    struct stat st {};
    struct stat inhalt {};
    if (::fstat(ziel, &st) != 0 || ::fstat(quelle, &inhalt) != 0) return fehler.System(errno);
    if (IstGeschuetzt(geschuetzt, st)) return fehler.Setze(Ausgabefehler::Projektdatei);
    if (!S_ISREG(st.st_mode)) return fehler.System(EINVAL);
    const off_t laenge = inhalt.st_size;
    // Reserved before the first byte is written: a disk, quota or size limit that cannot take the
    // content refuses it while the file is still whole.
    rlimit grenze{};
    if (::getrlimit(RLIMIT_FSIZE, &grenze) == 0 && grenze.rlim_cur != RLIM_INFINITY &&
        static_cast<std::uint64_t>(laenge) > grenze.rlim_cur)
        return fehler.System(EFBIG);
    if (laenge > 0 && ::fallocate(ziel, FALLOC_FL_KEEP_SIZE, 0, laenge) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) return fehler.System(errno);
        // A file system that cannot reserve: at least the free space must suffice.
        struct statvfs sv {};
        const std::uint64_t belegt = static_cast<std::uint64_t>(st.st_blocks) * 512;
        const std::uint64_t noetig = static_cast<std::uint64_t>(laenge);
        if (::fstatvfs(ziel, &sv) == 0 && noetig > belegt &&
            noetig - belegt > static_cast<std::uint64_t>(sv.f_bavail) * sv.f_frsize)
            return fehler.System(ENOSPC);
    }
    return Uebertrage(quelle, ziel, true, fehler);
}

// --- Replacing --------------------------------------------------------------------------------

CErsetzen::CErsetzen(AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt) : m_geschuetzt(geschuetzt), m_name(ziel.name)
{
    // Opened for reading where it may be, so that it can be flushed after the rename; a folder
    // that may be searched but not listed still takes the file.
    CDeskriptor lesbar(::openat(ziel.ordner.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    m_ordner = lesbar.Gueltig() ? std::move(lesbar) : CDeskriptor(::fcntl(ziel.ordner.Get(), F_DUPFD_CLOEXEC, 0));
    // The target stays the caller's too: where the folder refuses a new file it is written in.
    if (ziel.art == AUSGABEZIEL::Art::Datei) {
        m_alt = CDeskriptor(::fcntl(ziel.fd.Get(), F_DUPFD_CLOEXEC, 0));
        m_altSt = ziel.st;
    }
}

std::unique_ptr<CErsetzen> CErsetzen::Oeffne(AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler)
{
    std::unique_ptr<CErsetzen> weg(new CErsetzen(ziel, geschuetzt));
    if (!weg->m_ordner.Gueltig() || (ziel.art == AUSGABEZIEL::Art::Datei && !weg->m_alt.Gueltig())) {
        fehler.System(errno);
        return nullptr;
    }
    // A file that may not be written stays, as it would if it were written in place.
    if (weg->m_alt.Gueltig() && ::access(FdPfad(weg->m_alt.Get()).c_str(), W_OK) != 0) {
        fehler.System(errno);
        return nullptr;
    }
    int fehlernummer = 0;
    for (int versuch = 0; versuch < 100; ++versuch) {
        weg->m_neuName = NeuerName(weg->m_name);
        // Readable by its owner only until it takes the target's place.
        CDeskriptor fd(::openat(weg->m_ordner.Get(), weg->m_neuName.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.Gueltig()) {
            weg->m_fd = std::move(fd);
            weg->m_platz = MeldeUnfertig(weg->m_ordner.Get(), weg->m_neuName);
            return weg;
        }
        fehlernummer = errno;
        if (fehlernummer != EEXIST) break;
    }
    weg->m_neuName.clear();
    fehler.System(fehlernummer);
    PruefeInode(FdPfad(weg->m_ordner.Get()), fehler);
    return nullptr;
}

CErsetzen::~CErsetzen() { Verwirf(); }

std::string CErsetzen::Schreibpfad(AUSGABEFEHLER&)
{
    // By the folder held open, so that no other folder put in its place is written.
    return FdPfad(m_ordner.Get()) + "/" + m_neuName;
}

bool CErsetzen::Bereite(AUSGABEFEHLER& fehler)
{
    // The disk may take the bytes only now; a full one says so here, not at the write.
    if (::fsync(m_fd.Get()) != 0) return fehler.System(errno);
    return SetzeRechte(fehler);
}

// The old file's owner, group, attributes and rights (a new file those of any new file there), on
// the descriptor, so that no other name is looked up for it.
bool CErsetzen::SetzeRechte(AUSGABEFEHLER& fehler)
{
    if (!m_alt.Gueltig()) return ::fchmod(m_fd.Get(), NeueRechte(m_ordner.Get())) == 0 || fehler.System(errno);
    struct stat st {};
    if (::fstat(m_fd.Get(), &st) == 0 && (st.st_uid != m_altSt.st_uid || st.st_gid != m_altSt.st_gid)) {
        // Where the process may not give the file away, it keeps at least the group if it can.
        if (::fchown(m_fd.Get(), m_altSt.st_uid, m_altSt.st_gid) != 0)
            (void)::fchown(m_fd.Get(), static_cast<uid_t>(-1), m_altSt.st_gid);
    }
    // The ACL first: the rights set after it are its owner, mask and other entries.
    if (!KopiereAttribute(m_alt.Get(), m_fd.Get(), fehler)) return false;
    return ::fchmod(m_fd.Get(), m_altSt.st_mode & 07777) == 0 || fehler.System(errno);
}

// The new file takes the target's place. The name is checked once more: it may have come to reach
// a protected file since it was looked up.
bool CErsetzen::Uebergib(AUSGABEFEHLER& fehler)
{
    struct stat st {};
    if (::fstatat(m_ordner.Get(), m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && IstGeschuetzt(m_geschuetzt, st))
        return fehler.Setze(Ausgabefehler::Projektdatei);
    if (::renameat(m_ordner.Get(), m_neuName.c_str(), m_ordner.Get(), m_name.c_str()) == 0) {
        m_neuName.clear();
        VergissUnfertig(std::exchange(m_platz, -1));
        // The rename is only durable once the folder is on the disk too.
        (void)::fsync(m_ordner.Get());
        return true;
    }
    const int grund = errno;
    // A file mounted on its own, or another user's file in a sticky folder, cannot be replaced,
    // only written.
    if ((grund != EBUSY && grund != EPERM) || !m_alt.Gueltig()) return fehler.System(grund);
    const CDeskriptor ziel(::open(FdPfad(m_alt.Get()).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!ziel.Gueltig()) return fehler.System(grund);
    return SchreibeEin(m_fd.Get(), ziel.Get(), m_geschuetzt, fehler);
}

void CErsetzen::Verwirf()
{
    m_fd.Schliesse();
    if (!m_neuName.empty()) ::unlinkat(m_ordner.Get(), m_neuName.c_str(), 0);
    m_neuName.clear();
    VergissUnfertig(std::exchange(m_platz, -1));
}

// --- Writing in ---------------------------------------------------------------------------------

std::unique_ptr<CEinsetzen> CEinsetzen::Oeffne(AUSGABEZIEL& ziel, int verweigert, const GESCHUETZT& geschuetzt,
                                               AUSGABEFEHLER& fehler)
{
    std::unique_ptr<CEinsetzen> weg(new CEinsetzen(geschuetzt));
    weg->m_ziel = CDeskriptor(::open(FdPfad(ziel.fd.Get()).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!weg->m_ziel.Gueltig() || ::fstat(weg->m_ziel.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fehler.System(verweigert);
        return nullptr;
    }
    weg->m_stufe = PrivaterSpeicher(fehler);
    if (!weg->m_stufe.Gueltig()) return nullptr;
    return weg;
}

std::string CEinsetzen::Schreibpfad(AUSGABEFEHLER&) { return FdPfad(m_stufe.Get()); }

bool CEinsetzen::Uebergib(AUSGABEFEHLER& fehler) { return SchreibeEin(m_stufe.Get(), m_ziel.Get(), m_geschuetzt, fehler); }

void CEinsetzen::Verwirf()
{
    m_stufe.Schliesse();
    m_ziel.Schliesse();
}

// --- Streams ------------------------------------------------------------------------------------

CStrom::CStrom(AUSGABEZIEL& ziel) : m_fd(std::move(ziel.fd)), m_regulaer(S_ISREG(ziel.st.st_mode)) {}

std::string CStrom::Schreibpfad(AUSGABEFEHLER& fehler)
{
    // A stream cannot be opened again by name: the writer writes to a private file that is passed
    // on at the end.
    if (!m_stufe.Gueltig()) m_stufe = PrivaterSpeicher(fehler);
    return m_stufe.Gueltig() ? FdPfad(m_stufe.Get()) : std::string();
}

bool CStrom::Uebergib(AUSGABEFEHLER& fehler)
{
    if (m_stufe.Gueltig() && !Uebertrage(m_stufe.Get(), m_fd.Get(), false, fehler)) return false;
    if (m_regulaer) (void)::fsync(m_fd.Get());
    const int fehlernummer = m_fd.Schliesse();
    return fehlernummer == 0 || fehler.System(fehlernummer);
}

void CStrom::Verwirf()
{
    m_stufe.Schliesse();
    m_fd.Schliesse();
}
