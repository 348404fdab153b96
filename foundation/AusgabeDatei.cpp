#include "foundation/AusgabeDatei.h"

#include "foundation/AusgabeWege.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before they go to the system: a PDF writer hands over many small pieces.
constexpr std::size_t kPufferGroesse = std::size_t{1} << 20;
// How much of the end is kept for the closing mark.
constexpr std::size_t kEndeLaenge = 64;

bool IstLeerraum(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

constexpr const char* kKeinInode = "Auf dem Datenträger ist keine Dateinummer (Inode) mehr frei.";

} // namespace

std::string CAusgabeDatei::Systemtext(int nummer) { return ::Systemtext(nummer); }

std::string CAusgabeDatei::Systemtext(int nummer, const std::string& ort)
{
    AUSGABEFEHLER fehler;
    fehler.System(nummer);
    // What is not there yet is on the file system of the nearest folder that is.
    std::string da = ort;
    struct stat st {};
    while (!da.empty() && ::stat(da.c_str(), &st) != 0) {
        const std::size_t slash = da.find_last_of('/', da.find_last_not_of('/'));
        da.resize(slash == std::string::npos ? 0 : std::max<std::size_t>(slash, 1));
    }
    if (da.empty()) da.assign(1, '.');
    fehler.PruefeInode(da);
    return fehler.keinInode ? kKeinInode : Systemtext(nummer);
}

CAusgabeDatei::CAusgabeDatei(std::string ziel) : m_ziel(std::move(ziel)) {}

CAusgabeDatei::~CAusgabeDatei() = default;

void CAusgabeDatei::Schuetze(const std::string& pfad)
{
    struct stat st {};
    // Only a regular file can be a project: a device such as /dev/null stays an output.
    if (!pfad.empty() && ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode)) m_geschuetzt.emplace_back(st.st_dev, st.st_ino);
}

std::string CAusgabeDatei::GetGrund() const
{
    const std::string system = m_fehler.keinInode ? kKeinInode : Systemtext(m_fehler.nummer);
    switch (m_fehler.art) {
    case Fehlerart::Unbestaetigt: return std::string("Die Datei ") + kUnbestaetigt + ": " + system;
    case Fehlerart::Teilweise: return "Die Datei wurde beim Überschreiben unterbrochen und kann teils alt, teils neu sein: " + system;
    case Fehlerart::Keiner: return {};
    case Fehlerart::Projektdatei:
        return m_schutzgrund.empty() ? "Das ist die Projektdatei, die gelesen wird; sie wird nicht überschrieben." : m_schutzgrund;
    case Fehlerart::Ordner: return "Das ist ein Ordner.";
    case Fehlerart::Socket: return "Das ist ein Socket; in ihn kann keine Datei geschrieben werden.";
    case Fehlerart::Unvollstaendig: return "Die Ausgabe ist unvollständig.";
    case Fehlerart::Zwischenspeicher: {
        std::string text = m_fehler.angelegt ? "In die Zwischendatei im Ordner " : "Im Ordner für Zwischendateien ";
        text += m_fehler.ordner;
        text += m_fehler.angelegt ? " kann nicht geschrieben werden: " : " kann keine Datei angelegt werden: ";
        text += system;
        return text;
    }
    case Fehlerart::System: break;
    }
    return system;
}

std::string CAusgabeDatei::GetMeldung(std::string_view was, const std::string& name) const
{
    if (IstUnbestaetigt()) return "Die Datei " + name + " " + kUnbestaetigt + ": " + Systemtext(m_fehler.nummer);
    std::string text(was);
    if (!text.empty()) text += ' ';
    text += "kann nicht geschrieben werden: " + name;
    const std::string grund = GetGrund();
    return grund.empty() ? text : text + ": " + grund;
}

bool CAusgabeDatei::Oeffne()
{
    if (m_weg || m_fertig || m_fehler.Gesetzt()) return false;
    AUSGABEZIEL ziel;
    if (!FindeAusgabeziel(m_ziel, m_geschuetzt, ziel, m_fehler)) return false;
    if (ziel.art == AUSGABEZIEL::Art::Strom) {
        m_weg = std::make_unique<CStrom>(ziel);
        m_strom = true;
        return true;
    }
    // The one place that decides whether the target is replaced or written in.
    CErsetzen::OEFFNUNG ersetzen = CErsetzen::Oeffne(ziel, m_geschuetzt, m_fehler);
    if (ersetzen.art == CErsetzen::Ersetzbar::Ja) m_weg = std::move(ersetzen.weg);
    if (ersetzen.art != CErsetzen::Ersetzbar::Einsetzen) return m_weg != nullptr;
    m_weg = CEinsetzen::Oeffne(ziel, m_geschuetzt, m_fehler);
    m_eingesetzt = m_weg != nullptr;
    return m_eingesetzt;
}

const std::string& CAusgabeDatei::GetSchreibpfad()
{
    m_schreibpfad = m_weg && !m_fehler.Gesetzt() ? m_weg->Schreibpfad(m_fehler) : std::string();
    return m_schreibpfad;
}

bool CAusgabeDatei::Schreibe(std::string_view bytes)
{
    if (!m_weg || m_fehler.Gesetzt()) return false;
    m_geschrieben += bytes.size();
    if (bytes.size() >= kEndeLaenge) {
        m_ende.assign(bytes.substr(bytes.size() - kEndeLaenge));
    } else {
        m_ende.append(bytes);
        if (m_ende.size() > kEndeLaenge) m_ende.erase(0, m_ende.size() - kEndeLaenge);
    }
    m_puffer.append(bytes);
    return m_puffer.size() < kPufferGroesse || SchreibePufferAus();
}

// A failed write to `fd`: where that is the private file of the temporary folder, the folder is
// named, not the target.
bool CAusgabeDatei::Fehlschlag(int fd, int nummer)
{
    const std::string zwischenordner = m_weg ? m_weg->ZwischenordnerVon(fd) : std::string();
    return zwischenordner.empty() ? m_fehler.System(nummer) : m_fehler.Zwischenspeicher(nummer, zwischenordner, true);
}

bool CAusgabeDatei::SchreibePufferAus()
{
    if (m_puffer.empty()) return true;
    const bool ok = SchreibeAlles(m_weg->Fd(), m_puffer.data(), m_puffer.size(), nullptr);
    const int fehler = errno;
    m_puffer.clear();
    return ok || Fehlschlag(m_weg->Fd(), fehler);
}

bool CAusgabeDatei::SchreibeProbe()
{
    if (m_fehler.Gesetzt()) return true;
    const int fd = m_weg ? m_weg->InhaltFd() : -1;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // As much as a page of a PDF: what a writer that stopped would have needed next.
    const std::string probe(std::size_t{64} << 10, '\0');
    off_t position = st.st_size;
    int fehler = 0;
    if (!SchreibeAlles(fd, probe.data(), probe.size(), &position) || ::fdatasync(fd) != 0) fehler = errno;
    if (::ftruncate(fd, st.st_size) != 0 && fehler == 0) fehler = errno;
    if (fehler == 0) return false;
    Fehlschlag(fd, fehler);
    return true;
}

bool CAusgabeDatei::PruefeSchluss()
{
    if (m_schluss.empty()) return true;
    std::string ende = m_ende;
    const int fd = m_weg->InhaltFd();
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

bool CAusgabeDatei::Schliesse(const std::function<bool()>& nochGewollt)
{
    if (m_fertig) return true;
    if (!m_weg) return m_fehler.System(EBADF);
    bool ok = !m_fehler.Gesetzt() && SchreibePufferAus() && m_weg->Bereite(m_fehler);
    if (ok && !PruefeSchluss()) ok = m_fehler.Setze(Fehlerart::Unvollstaendig);
    // The last moment at which giving up still leaves the target as it was.
    if (ok && nochGewollt && !nochGewollt()) ok = false;
    if (ok) ok = m_weg->Uebergib(m_fehler);
    Verwirf();
    m_fertig = ok;
    return ok;
}

void CAusgabeDatei::Verwirf()
{
    if (m_weg) m_weg->Verwirf();
    m_weg.reset();
    m_puffer.clear();
    m_schreibpfad.clear();
}
