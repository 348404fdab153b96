#include "foundation/AusgabeWege.h"

#include "foundation/Prozessschutz.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string_view>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>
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
// The system's stored form of an ACL: a 4-byte version, then 8-byte entries of a tag (16 bits),
// the rights (16 bits) and an id; the tags of the entries that make a file's rights.
constexpr ssize_t kAclKopf = 4;
constexpr ssize_t kAclEintrag = 8;
constexpr int kAclBesitzer = 0x01; // ACL_USER_OBJ
constexpr int kAclGruppe = 0x04;   // ACL_GROUP_OBJ
constexpr int kAclMaske = 0x10;    // ACL_MASK
constexpr int kAclAndere = 0x20;   // ACL_OTHER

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
    unsigned char acl[kAclKopf + kAclEintrag * 64];
    const ssize_t n = ::getxattr(FdPfad(ordner).c_str(), kAclVorgabe, acl, sizeof acl);
    if (n < kAclKopf + kAclEintrag) return 0666 & ~Umask();
    int besitzer = 0, gruppe = 0, maske = -1, andere = 0;
    for (ssize_t i = kAclKopf; i + kAclEintrag <= n; i += kAclEintrag) {
        const int marke = acl[i] | (acl[i + 1] << 8);
        const int recht = (acl[i + 2] | (acl[i + 3] << 8)) & 7;
        switch (marke) {
        case kAclBesitzer: besitzer = recht; break;
        case kAclGruppe: gruppe = recht; break;
        case kAclMaske: maske = recht; break;
        case kAclAndere: andere = recht; break;
        default: break;
        }
    }
    const int g = maske >= 0 ? maske : gruppe;
    return static_cast<mode_t>(((besitzer & 6) << 6) | ((g & 6) << 3) | (andere & 6));
}

// Attributes that belong to the old content, not to the file: a write drops a file capability (so
// the shell's `>` leaves none), and an integrity hash or signature would not fit the new content.
bool GehoertZumInhalt(const std::string& name)
{
    return name == "security.capability" || name == "security.ima" || name == "security.evm";
}

// The old file's extended attributes, its ACL among them, on the new file, but none that belongs
// to the old content; 0, or the system's reason where the ACL could not be kept (the new file would
// let in whom the old one kept out). Another's attribute that may not be read or set is left.
int KopiereAttribute(int alt, int neu)
{
    ssize_t laenge = ::flistxattr(alt, nullptr, 0);
    if (laenge <= 0) return 0;
    std::vector<char> namen(static_cast<std::size_t>(laenge));
    laenge = ::flistxattr(alt, namen.data(), namen.size());
    if (laenge <= 0) return 0;
    std::vector<char> wert;
    for (std::size_t i = 0; i < static_cast<std::size_t>(laenge);) {
        const std::string name(namen.data() + i);
        i += name.size() + 1;
        if (GehoertZumInhalt(name)) continue;
        const bool acl = name == kAclZugriff;
        const ssize_t groesse = ::fgetxattr(alt, name.c_str(), nullptr, 0);
        if (groesse < 0) {
            if (acl) return errno;
            continue;
        }
        wert.resize(static_cast<std::size_t>(groesse));
        const ssize_t gelesen = ::fgetxattr(alt, name.c_str(), wert.data(), wert.size());
        const bool gesetzt = gelesen >= 0 && ::fsetxattr(neu, name.c_str(), wert.data(), static_cast<std::size_t>(gelesen), 0) == 0;
        if (!gesetzt && acl) return errno != 0 ? errno : EIO;
    }
    return 0;
}

// A new file in the folder `ordner`, announced for removal on a signal and made while those
// signals are held, so that no moment is left in which it stands unannounced. Its name is `name`
// with a random ending. Where no more unfinished files can be announced, none is made (EMFILE).
CDeskriptor NeueDatei(int ordner, const std::string& name, int flags, std::string& neuName, int& platz, int& fehlernummer)
{
    for (int versuch = 0; versuch < 100; ++versuch) {
        const CSignalaufschub aufschub;
        neuName = NeuerName(name);
        platz = MeldeUnfertig(ordner, neuName);
        if (platz < 0) {
            fehlernummer = EMFILE;
            break;
        }
        CDeskriptor fd(::openat(ordner, neuName.c_str(), flags | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.Gueltig()) return fd;
        fehlernummer = errno;
        VergissUnfertig(std::exchange(platz, -1));
        if (fehlernummer != EEXIST) break;
    }
    neuName.clear();
    return CDeskriptor();
}

// A private file without a name in the user's temporary folder: nothing of it stays behind.
ZWISCHENDATEI PrivaterSpeicher(AUSGABEFEHLER& fehler)
{
    const char* tmp = std::getenv("TMPDIR");
    ZWISCHENDATEI stufe;
    stufe.ordner = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    stufe.fd = CDeskriptor(::open(stufe.ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    int fehlernummer = errno;
    if (!stufe.fd.Gueltig() && (fehlernummer == EOPNOTSUPP || fehlernummer == EISDIR || fehlernummer == EINVAL)) {
        // A file system without nameless files: a named one that loses its name at once.
        const CDeskriptor ordner(::open(stufe.ordner.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        fehlernummer = errno;
        if (ordner.Gueltig()) {
            std::string name;
            int platz = -1;
            stufe.fd = NeueDatei(ordner.Get(), "kuv-ausgabe", O_RDWR, name, platz, fehlernummer);
            if (stufe.fd.Gueltig()) ::unlinkat(ordner.Get(), name.c_str(), 0);
            VergissUnfertig(platz);
        }
    }
    if (!stufe.fd.Gueltig()) fehler.Zwischenspeicher(fehlernummer, stufe.ordner, false);
    return stufe;
}

// The content of `quelle`, from its start, into `ziel`: at its start (then cut to the content's
// length and flushed) where `ab_anfang`, else as a stream. Into a file at its start, a failure
// says that the file is no longer as it was.
bool Uebertrage(int quelle, int ziel, bool ab_anfang, AUSGABEFEHLER& fehler)
{
    const Ausgabefehler angebrochen = ab_anfang ? Ausgabefehler::Teilweise : Ausgabefehler::System;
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
            return fehler.Setze(angebrochen, errno);
    }
    if (ab_anfang && ::ftruncate(ziel, lesen) != 0) return fehler.Setze(angebrochen, errno);
    if (ab_anfang && ::fsync(ziel) != 0) return fehler.Setze(Ausgabefehler::Unbestaetigt, errno);
    return true;
}

} // namespace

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
    // From the first byte written to the cut, the file is neither the old nor the new one: a signal
    // that ends the program waits until it is the new one.
    const CSignalaufschub aufschub;
    return Uebertrage(quelle, ziel, true, fehler);
}

// --- Replacing --------------------------------------------------------------------------------

CErsetzen::CErsetzen(const AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt) : m_geschuetzt(geschuetzt), m_name(ziel.name)
{
    // Opened for reading where it may be, so that it can be flushed after the rename; a folder
    // that may be searched but not listed still takes the file.
    CDeskriptor lesbar(::openat(ziel.ordner.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    m_ordnerLesbar = lesbar.Gueltig();
    m_ordner = m_ordnerLesbar ? std::move(lesbar) : CDeskriptor(::fcntl(ziel.ordner.Get(), F_DUPFD_CLOEXEC, 0));
    if (ziel.art == AUSGABEZIEL::Art::Datei) {
        m_alt = CDeskriptor(::fcntl(ziel.fd.Get(), F_DUPFD_CLOEXEC, 0));
        m_altSt = ziel.st;
    }
}

CErsetzen::OEFFNUNG CErsetzen::Oeffne(const AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler)
{
    std::unique_ptr<CErsetzen> weg(new CErsetzen(ziel, geschuetzt));
    if (!weg->m_ordner.Gueltig() || (ziel.art == AUSGABEZIEL::Art::Datei && !weg->m_alt.Gueltig())) {
        fehler.System(errno);
        return {};
    }
    AUSGABEFEHLER neu;
    if (!weg->MacheNeueDatei(neu)) {
        // A folder that takes no new file may still hold a file that may be written.
        if (weg->m_alt.Gueltig() && (neu.nummer == EACCES || neu.nummer == EPERM || neu.nummer == EROFS))
            return {Ersetzbar::Einsetzen, nullptr};
        fehler = neu;
        return {};
    }
    if (weg->m_alt.Gueltig()) {
        const Ersetzbar art = weg->KannDasAlteErsetzen(neu);
        if (art != Ersetzbar::Ja) {
            if (art == Ersetzbar::Nein) fehler = neu;
            return {art, nullptr};
        }
    }
    return {Ersetzbar::Ja, std::move(weg)};
}

bool CErsetzen::MacheNeueDatei(AUSGABEFEHLER& fehler)
{
    int fehlernummer = 0;
    // Readable by its owner only until it takes the target's place.
    m_fd = NeueDatei(m_ordner.Get(), m_name, O_RDWR, m_neuName, m_platz, fehlernummer);
    if (m_fd.Gueltig()) return true;
    fehler.System(fehlernummer);
    fehler.PruefeInode(FdPfad(m_ordner.Get()));
    return false;
}

// Whether the new file can stand in for the old one, so that a rename changes only the content:
// the old file is no mount of its own, and the new one takes its owner, group and ACL. Einsetzen
// where it cannot (the new file is then private again), Nein where the system failed.
CErsetzen::Ersetzbar CErsetzen::KannDasAlteErsetzen(AUSGABEFEHLER& fehler)
{
    struct statx alt {};
    struct statx ordner {};
    if (::statx(m_alt.Get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &alt) == 0 &&
        ::statx(m_ordner.Get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &ordner) == 0 && (alt.stx_mask & STATX_MNT_ID) != 0 &&
        (ordner.stx_mask & STATX_MNT_ID) != 0 && alt.stx_mnt_id != ordner.stx_mnt_id)
        return Ersetzbar::Einsetzen;
    struct stat st {};
    if (::fstat(m_fd.Get(), &st) != 0) {
        fehler.System(errno);
        return Ersetzbar::Nein;
    }
    if ((st.st_uid != m_altSt.st_uid || st.st_gid != m_altSt.st_gid) &&
        ::fchown(m_fd.Get(), m_altSt.st_uid, m_altSt.st_gid) != 0)
        return Ersetzbar::Einsetzen;
    // The ACL is tried now and masked until the file is complete: the rights set after it are its
    // owner, mask and other entries.
    const bool aclGeht = KopiereAttribute(m_alt.Get(), m_fd.Get()) == 0;
    if (::fchmod(m_fd.Get(), 0600) != 0) {
        fehler.System(errno);
        return Ersetzbar::Nein;
    }
    return aclGeht ? Ersetzbar::Ja : Ersetzbar::Einsetzen;
}

CErsetzen::~CErsetzen() { Verwirf(); }

std::string CErsetzen::Schreibpfad(AUSGABEFEHLER&)
{
    // The open file itself: a name in the folder could be swapped for a link by whoever may
    // write there.
    return FdPfad(m_fd.Get());
}

bool CErsetzen::Bereite(AUSGABEFEHLER& fehler)
{
    // The disk may take the bytes only now; a full one says so here, not at the write.
    if (::fsync(m_fd.Get()) != 0) return fehler.System(errno);
    return SetzeRechte(fehler);
}

// The old file's attributes and rights once more, now that the content stands, or those of any new
// file there; on the descriptor, so that no other name is looked up for it.
bool CErsetzen::SetzeRechte(AUSGABEFEHLER& fehler)
{
    if (!m_alt.Gueltig()) return ::fchmod(m_fd.Get(), NeueRechte(m_ordner.Get())) == 0 || fehler.System(errno);
    if (const int acl = KopiereAttribute(m_alt.Get(), m_fd.Get())) return fehler.System(acl);
    return ::fchmod(m_fd.Get(), m_altSt.st_mode & 07777) == 0 || fehler.System(errno);
}

// Whether the new file's name still holds the new file: whoever may write in the folder could have
// put another file or a link in its place.
bool CErsetzen::StehtNochDa() const
{
    struct stat offen {};
    struct stat dort {};
    return !m_neuName.empty() && ::fstat(m_fd.Get(), &offen) == 0 &&
           ::fstatat(m_ordner.Get(), m_neuName.c_str(), &dort, AT_SYMLINK_NOFOLLOW) == 0 && GleicheDatei(offen, dort);
}

// The new file under the free target name, never over what appeared there meanwhile: Besetzt
// where something stands there now, Fehler with the system's reason.
CErsetzen::Platz CErsetzen::Platziere(AUSGABEFEHLER& fehler)
{
    const int ordner = m_ordner.Get();
    int nummer = ::renameat2(ordner, m_neuName.c_str(), ordner, m_name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (nummer == EINVAL || nummer == ENOSYS) {
        // A file system without the rename's flags (NFS, for one): a second name is made only where
        // none stands; the temporary one then goes, where it still holds the new file.
        nummer = ::linkat(ordner, m_neuName.c_str(), ordner, m_name.c_str(), 0) == 0 ? 0 : errno;
        if (nummer == 0 && StehtNochDa()) ::unlinkat(ordner, m_neuName.c_str(), 0);
        // Nor a second name: the name was free just before; a file put there since is the one
        // thing a plain rename still replaces.
        if (nummer == EPERM || nummer == EOPNOTSUPP || nummer == EMLINK)
            nummer = ::renameat(ordner, m_neuName.c_str(), ordner, m_name.c_str()) == 0 ? 0 : errno;
    }
    if (nummer == 0) return Platz::Gesetzt;
    if (nummer == EEXIST) return Platz::Besetzt;
    fehler.System(nummer);
    return Platz::Fehler;
}

// What stands at the target's name where it is not what was judged, judged as the walk judges any
// target: a file that may be written, by this name in this folder, for which the new file can
// stand in, is the target from now on; a name that is free again is taken as a new one. Anything
// else (a link, a FIFO, a device, another's file that only writing in could keep) is left as it
// stands.
bool CErsetzen::NimmWasDortSteht(AUSGABEFEHLER& fehler)
{
    AUSGABEZIEL ziel;
    if (!FindeAusgabeziel(m_ordner.Get(), m_name, m_geschuetzt, ziel, fehler)) return false;
    struct stat ordner {};
    struct stat dort {};
    if (!ziel.ordner.Gueltig() || ziel.name != m_name || ::fstat(ziel.ordner.Get(), &dort) != 0 ||
        ::fstat(m_ordner.Get(), &ordner) != 0 || !GleicheDatei(ordner, dort))
        return fehler.System(EEXIST);
    if (ziel.art == AUSGABEZIEL::Art::Neu) return true;
    m_alt = std::move(ziel.fd);
    m_altSt = ziel.st;
    AUSGABEFEHLER grund;
    switch (KannDasAlteErsetzen(grund)) {
    case Ersetzbar::Ja: break;
    case Ersetzbar::Einsetzen: return fehler.System(EEXIST);
    case Ersetzbar::Nein: fehler = grund; return false;
    }
    return SetzeRechte(fehler);
}

// The new file takes the target's place: a free name only while it is free, an existing target
// only while its name still holds the file that was judged; whatever stands there instead is
// judged first. Once it stands there, a failure to flush the folder says that it was written.
bool CErsetzen::Uebergib(AUSGABEFEHLER& fehler)
{
    if (!StehtNochDa()) {
        // Not ours any more: the name is left to whoever put something there.
        m_neuName.clear();
        return fehler.System(EBUSY);
    }
    // From the placing to the forgetting of the unfinished name, an ending signal waits: its
    // cleanup would otherwise remove by that name what may by then be another's file.
    {
        const CSignalaufschub aufschub;
        // A name that keeps changing is given up after a few looks, as the walk gives it up.
        for (int versuch = 1;; ++versuch) {
            struct stat dort {};
            const bool frei = ::fstatat(m_ordner.Get(), m_name.c_str(), &dort, AT_SYMLINK_NOFOLLOW) != 0;
            if (frei && errno != ENOENT) return fehler.System(errno);
            // The name may have come to reach a protected file since it was looked up.
            if (!frei && IstGeschuetzt(m_geschuetzt, dort)) return fehler.Setze(Ausgabefehler::Projektdatei);
            if (frei) {
                const Platz platz = Platziere(fehler);
                if (platz == Platz::Gesetzt) break;
                if (platz == Platz::Fehler) return false;
            } else if (m_alt.Gueltig() && GleicheDatei(dort, m_altSt)) {
                // Between this look and the rename, only one who may replace or remove the judged
                // file (in a sticky folder its owner or the folder's) can put another in its
                // place, and loses only what they put there.
                if (::renameat(m_ordner.Get(), m_neuName.c_str(), m_ordner.Get(), m_name.c_str()) != 0)
                    return fehler.System(errno);
                break;
            }
            if (versuch == 5) return fehler.System(EBUSY);
            if (!NimmWasDortSteht(fehler)) return false;
        }
        m_neuName.clear();
        VergissUnfertig(std::exchange(m_platz, -1));
    }
    // The rename is only durable once the folder is on the disk too. A folder that may be searched
    // but not read cannot be flushed by itself: its whole file system is. The new content stands
    // in the target's place already: a failure here no longer leaves the old file.
    if (m_ordnerLesbar ? ::fsync(m_ordner.Get()) != 0 && errno != EINVAL : ::syncfs(m_fd.Get()) != 0)
        return fehler.Setze(Ausgabefehler::Unbestaetigt, errno);
    return true;
}

void CErsetzen::Verwirf()
{
    if (StehtNochDa()) ::unlinkat(m_ordner.Get(), m_neuName.c_str(), 0);
    m_neuName.clear();
    VergissUnfertig(std::exchange(m_platz, -1));
    m_fd.Schliesse();
}

// --- Writing in ---------------------------------------------------------------------------------

std::unique_ptr<CEinsetzen> CEinsetzen::Oeffne(AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler)
{
    std::unique_ptr<CEinsetzen> weg(new CEinsetzen(geschuetzt));
    weg->m_ziel = std::move(ziel.fd);
    weg->m_stufe = PrivaterSpeicher(fehler);
    if (!weg->m_stufe.fd.Gueltig()) return nullptr;
    return weg;
}

std::string CEinsetzen::Schreibpfad(AUSGABEFEHLER&) { return FdPfad(m_stufe.fd.Get()); }

bool CEinsetzen::Uebergib(AUSGABEFEHLER& fehler) { return SchreibeEin(m_stufe.fd.Get(), m_ziel.Get(), m_geschuetzt, fehler); }

void CEinsetzen::Verwirf()
{
    m_stufe.fd.Schliesse();
    m_ziel.Schliesse();
}

// --- Streams ------------------------------------------------------------------------------------

CStrom::CStrom(AUSGABEZIEL& ziel) : m_fd(std::move(ziel.fd)), m_regulaer(S_ISREG(ziel.st.st_mode)) {}

std::string CStrom::Schreibpfad(AUSGABEFEHLER& fehler)
{
    // A stream cannot be opened again by name: the writer writes to a private file that is passed
    // on at the end.
    if (!m_stufe.fd.Gueltig()) m_stufe = PrivaterSpeicher(fehler);
    return m_stufe.fd.Gueltig() ? FdPfad(m_stufe.fd.Get()) : std::string();
}

bool CStrom::Uebergib(AUSGABEFEHLER& fehler)
{
    if (m_stufe.fd.Gueltig() && !Uebertrage(m_stufe.fd.Get(), m_fd.Get(), false, fehler)) return false;
    // A regular file behind the descriptor has its bytes on the disk only once flushed; one that
    // cannot be flushed at all (EINVAL) is no failure. The bytes stand in it already.
    if (m_regulaer && ::fsync(m_fd.Get()) != 0 && errno != EINVAL) return fehler.Setze(Ausgabefehler::Unbestaetigt, errno);
    const int fehlernummer = m_fd.Schliesse();
    return fehlernummer == 0 || fehler.System(fehlernummer);
}

void CStrom::Verwirf()
{
    m_stufe.fd.Schliesse();
    m_fd.Schliesse();
}
