#include "foundation/SatzDatei.h"

#include "foundation/Codepage.h"
#include "foundation/Prozessschutz.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kMaxOffset = std::numeric_limits<std::int32_t>::max();

struct Kopf {
    std::uint32_t length = 0;
    std::uint8_t type = 0;
    std::uint8_t deleted = 0;
};

enum class Gelesen { Ok, Ende, Abgeschnitten, Fehler };

std::uint32_t DecodeLength(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void EncodeKopf(std::string& out, std::uint32_t length, std::uint8_t type, std::uint8_t deleted)
{
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>((length >> 16) & 0xFF);
    out += static_cast<char>((length >> 24) & 0xFF);
    out += static_cast<char>(type);
    out += static_cast<char>(deleted);
}

// Length, type and deleted byte at the current position. Ende: not a single byte left.
Gelesen ReadKopf(int fd, Kopf& kopf)
{
    unsigned char raw[CSatzDatei::kKopfLaenge];
    LESEFEHLER fehler;
    const std::size_t got = LiesAlles(fd, raw, sizeof raw, fehler);
    if (fehler) return Gelesen::Fehler;
    if (got == 0) return Gelesen::Ende;
    if (got < sizeof raw) return Gelesen::Abgeschnitten;
    kopf.length = DecodeLength(raw);
    kopf.type = raw[4];
    kopf.deleted = raw[5];
    return Gelesen::Ok;
}

Gelesen ReadText(int fd, std::uint32_t length, std::string& bytes)
{
    bytes.resize(length);
    LESEFEHLER fehler;
    const std::size_t got = LiesAlles(fd, bytes.data(), length, fehler);
    if (fehler) return Gelesen::Fehler;
    return got == length ? Gelesen::Ok : Gelesen::Abgeschnitten;
}

// Hands out the bytes of a file front to back from a buffer that is refilled in large reads, so a
// scan makes one system call per block instead of two per record. A read may return less than
// asked for; it reads on until the block is filled or the file ends.
class BlockLeser {
public:
    // Large enough for the longest record with its header, small enough to stay in the cache.
    static constexpr std::size_t kBlock = 256 * 1024;
    static_assert(kBlock >= CSatzDatei::kKopfLaenge + CSatzDatei::kMaxTextLaenge);

    explicit BlockLeser(int fd) : m_fd(fd), m_buffer(new unsigned char[kBlock]) {}

    // Makes at least `count` bytes (count <= kBlock) available at Data(). False when the file
    // ends or a read fails first.
    bool Need(std::size_t count)
    {
        if (m_end - m_begin >= count) return true;
        if (m_begin > 0) {
            std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        while (m_end < count && !m_done) {
            const ssize_t n = ::read(m_fd, m_buffer.get() + m_end, kBlock - m_end);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0) m_fehler = errno;
                m_done = true;
                break;
            }
            m_end += static_cast<std::size_t>(n);
        }
        return m_end >= count;
    }

    const unsigned char* Data() const { return m_buffer.get() + m_begin; }
    std::size_t Verfuegbar() const { return m_end - m_begin; }
    void Skip(std::size_t count) { m_begin += count; }
    // The errno of the read that ended the file early; 0 when it ended at its end.
    int Fehler() const { return m_fehler; }

private:
    int m_fd;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_done = false;
    int m_fehler = 0;
};

// A record's text ends at its first NUL, as it does for the writers.
std::string_view UpToNul(std::string_view bytes)
{
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

} // namespace

std::string BeschaedigungText(const BESCHAEDIGTER_SATZ& satz)
{
    std::string satzName = "Der Satz";
    const char* wurzel = "";
    switch (satz.typ) {
    case CSatzDatei::kTypMetadaten: satzName += " der Metadaten"; wurzel = "metadaten"; break;
    case CSatzDatei::kTypTitelListe: satzName += " der Titelliste"; wurzel = "titel_liste"; break;
    case CSatzDatei::kTypVorgabedaten: satzName += " der Vorgabedaten"; wurzel = "vorgabedaten"; break;
    default: break;
    }
    const std::string text = satzName + " (Typ " + std::to_string(satz.typ) + ", Offset " + std::to_string(satz.offset) + ") ";
    if (!satz.wohlgeformt || *wurzel == '\0') return text + "ist kein wohlgeformtes XML.";
    return text + "hat nicht das Wurzelelement <" + wurzel + ">.";
}

CSatzDatei::CSatzDatei() = default;

CSatzDatei::~CSatzDatei()
{
    FreeBuffer();
    Close();
    Entsperre();
}

bool CSatzDatei::SetPath(const std::string& path)
{
    m_path = path;
    m_lesefehler = {};
    FreeBuffer();
    return true;
}

void CSatzDatei::FreeBuffer() {}

bool CSatzDatei::OpenFile(bool forWriting)
{
    Close();
    if (!forWriting) {
        m_fd = OpenForReading(m_path, &m_lesefehler);
    } else if (!m_path.empty()) {
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        struct stat st {};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode)))
            Close();
    }
    m_writable = forWriting && m_fd >= 0;
    return m_fd >= 0;
}

void CSatzDatei::OpenMemory()
{
    Close();
    m_speicher.clear();
    m_imSpeicher = true;
    m_writable = true;
}

bool CSatzDatei::OpenRead()
{
    FreeBuffer();
    return OpenFile(false);
}

bool CSatzDatei::OpenWrite()
{
    return OpenFile(true);
}

bool CSatzDatei::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_writable = false;
    m_imSpeicher = false;
    return true;
}

std::int64_t CSatzDatei::GetPosition() const
{
    if (m_fd < 0) return -1;
    return static_cast<std::int64_t>(::lseek(m_fd, 0, SEEK_CUR));
}

bool CSatzDatei::Seek(std::int64_t offset)
{
    if (m_fd < 0 || offset < 0) return false;
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::size_t CSatzDatei::ReadBytes(void* buffer, std::size_t count)
{
    if (m_fd < 0) return 0;
    LESEFEHLER fehler;
    const std::size_t got = LiesAlles(m_fd, buffer, count, fehler);
    if (fehler) m_lesefehler = fehler;
    return got;
}

bool CSatzDatei::EnthaeltMassnahme() const
{
    return m_metadatenOffset >= 0 || m_titelListeOffset >= 0 || !m_index.empty();
}

void CSatzDatei::IndexProtokoll(std::int32_t offset, std::string text)
{
    // Offsets grow during a scan, so this appends; a second scan of the same store replaces
    // the entries it finds again, as a map keyed by offset would.
    if (m_index.empty() || m_index.back().offset < offset) {
        m_index.push_back({offset, std::move(text)});
        return;
    }
    auto it = std::lower_bound(m_index.begin(), m_index.end(), offset,
        [](const ProtokollEintrag& e, std::int32_t o) { return e.offset < o; });
    if (it != m_index.end() && it->offset == offset)
        it->text = std::move(text);
    else
        m_index.insert(it, {offset, std::move(text)});
}

bool CSatzDatei::BuildIndex() { return BuildIndex(nullptr); }

bool CSatzDatei::BuildIndex(const ProtokollNehmer& take)
{
    FreeBuffer();
    if (!OpenFile(false)) return false;

    struct stat gescannt {};
    m_scanLaenge = -1;
    if (::fstat(m_fd, &gescannt) == 0) {
        m_scanLaenge = static_cast<std::int64_t>(gescannt.st_size);
        m_scanDatei = gescannt;
    }
    BlockLeser leser(m_fd);
    std::string decoded; // reused for the texts offered to `take`
    std::int64_t position = 0;
    ScanHalt halt = ScanHalt::Ende;
    // Why the scan stops where the file has bytes left at `position`: nothing (the end), part of
    // a header, or a read that failed.
    const auto haltBeiMangel = [&](std::size_t da) {
        if (leser.Fehler() != 0) return ScanHalt::Lesefehler;
        if (da == 0) return ScanHalt::Ende;
        return da < kKopfLaenge ? ScanHalt::KopfAbgeschnitten : ScanHalt::SatzAbgeschnitten;
    };
    for (;;) {
        // Offsets are 32-bit; a record that starts beyond that range cannot be addressed.
        if (position > kMaxOffset) {
            halt = leser.Need(1) ? ScanHalt::ZuWeit : haltBeiMangel(0);
            break;
        }
        const auto offset = static_cast<std::int32_t>(position);
        // The file ends, is cut off inside the header or cannot be read.
        if (!leser.Need(kKopfLaenge)) {
            leser.Need(1);
            halt = haltBeiMangel(leser.Verfuegbar());
            break;
        }
        const std::uint32_t length = DecodeLength(leser.Data());
        if (length > kMaxTextLaenge) {
            halt = ScanHalt::LaengeZuGross;
            break;
        }
        // A record cut off by the end of the file is not indexed.
        if (!leser.Need(kKopfLaenge + length)) {
            halt = leser.Fehler() != 0 ? ScanHalt::Lesefehler : ScanHalt::SatzAbgeschnitten;
            break;
        }
        const unsigned char* kopf = leser.Data();
        const std::uint8_t type = kopf[4];
        const std::uint8_t deleted = kopf[5];
        const std::string_view text(reinterpret_cast<const char*>(kopf) + kKopfLaenge, length);
        leser.Skip(kKopfLaenge + length);
        position += kKopfLaenge + length;
        if (deleted != 0) continue;
        switch (type) {
        case kTypProtokoll:
            if (!take) {
                IndexProtokoll(offset, Cp1252ToUtf8(UpToNul(text)));
                break;
            }
            Cp1252ToUtf8(UpToNul(text), decoded);
            IndexProtokoll(offset, take(offset, decoded) ? std::string() : decoded);
            break;
        case kTypMetadaten: m_metadatenOffset = offset; break;
        case kTypTitelListe: m_titelListeOffset = offset; break;
        case kTypVorgabedaten: m_vorgabedatenOffset = offset; break;
        default: break;
        }
    }
    if (leser.Fehler() != 0) m_lesefehler = {leser.Fehler(), 0};
    m_scanHalt = halt;
    m_scanEnde = position;
    Close();
    return true;
}

bool CSatzDatei::ReadRecordAt(std::int32_t offset, std::string& text)
{
    text.clear();
    if (!Seek(offset)) return false;
    Kopf kopf;
    if (ReadKopf(m_fd, kopf) != Gelesen::Ok) return false;
    if (kopf.length > kMaxTextLaenge) return false;
    std::string bytes;
    if (ReadText(m_fd, kopf.length, bytes) != Gelesen::Ok) return false;
    text = Cp1252ToUtf8(UpToNul(bytes));
    return true;
}

bool CSatzDatei::ReadCurrent(std::int32_t offset, std::string& text)
{
    text.clear();
    if (offset < 0) return false;
    return ReadRecordAt(offset, text);
}

std::string CSatzDatei::ReadMetadaten()
{
    std::string text;
    ReadCurrent(m_metadatenOffset, text);
    return text;
}

std::string CSatzDatei::ReadTitelListe()
{
    std::string text;
    ReadCurrent(m_titelListeOffset, text);
    return text;
}

std::string CSatzDatei::ReadVorgabedaten()
{
    std::string text;
    ReadCurrent(m_vorgabedatenOffset, text);
    return text;
}

bool CSatzDatei::EncodeText(std::string_view text, std::string& bytes)
{
    bytes = Utf8ToCp1252(text);
    bytes.resize(UpToNul(bytes).size());
    // A longer text would be stored with a length that ends every later scan.
    return bytes.size() <= kMaxTextLaenge;
}

std::int32_t CSatzDatei::AppendAtEnd(std::uint8_t type, std::string_view bytes)
{
    if (!m_writable) return -1;
    if (m_imSpeicher) {
        const auto end = static_cast<std::int64_t>(m_speicher.size());
        if (end > kMaxOffset) return -1;
        EncodeKopf(m_speicher, static_cast<std::uint32_t>(bytes.size()), type, 0);
        m_speicher.append(bytes);
        return static_cast<std::int32_t>(end);
    }
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0 || end > kMaxOffset) return -1;
    std::string record;
    record.reserve(kKopfLaenge + bytes.size());
    EncodeKopf(record, static_cast<std::uint32_t>(bytes.size()), type, 0);
    record.append(bytes);
    if (!SchreibeAlles(m_fd, record.data(), record.size(), nullptr)) {
        // Leave no partial record behind: it would end every later scan.
        if (::ftruncate(m_fd, end) != 0) {}
        return -1;
    }
    return static_cast<std::int32_t>(end);
}

bool CSatzDatei::WriteRecord(std::uint8_t type, std::string_view text)
{
    std::string bytes;
    if (!m_writable || !EncodeText(text, bytes)) return false;
    return AppendAtEnd(type, bytes) >= 0;
}

std::int32_t CSatzDatei::AppendRecord(std::uint8_t type, std::string_view text, std::int32_t previousOffset)
{
    std::string bytes;
    if (!m_writable || !EncodeText(text, bytes)) return -1;
    // The new version goes in before the old one is marked, so a live record of the type remains
    // whatever happens in between.
    const std::int32_t offset = AppendAtEnd(type, bytes);
    if (offset < 0) return -1;
    if (previousOffset >= 0)
        MarkDeleted(previousOffset);
    return offset;
}

std::int32_t CSatzDatei::WriteMetadaten(std::string_view text)
{
    const std::int32_t offset = AppendRecord(kTypMetadaten, text, m_metadatenOffset);
    if (offset >= 0) m_metadatenOffset = offset;
    return offset;
}

std::int32_t CSatzDatei::WriteTitelListe(std::string_view text)
{
    const std::int32_t offset = AppendRecord(kTypTitelListe, text, m_titelListeOffset);
    if (offset >= 0) m_titelListeOffset = offset;
    return offset;
}

std::int32_t CSatzDatei::WriteVorgabedaten(std::string_view text)
{
    const std::int32_t offset = AppendRecord(kTypVorgabedaten, text, m_vorgabedatenOffset);
    if (offset >= 0) m_vorgabedatenOffset = offset;
    return offset;
}

bool CSatzDatei::AddProtokollRecord(const std::string& key, std::string_view text)
{
    std::string bytes;
    if (!m_writable || !EncodeText(text, bytes)) return false;
    const std::int32_t offset = AppendAtEnd(kTypProtokoll, bytes);
    if (offset < 0) return false;
    m_keys[key] = offset;
    return true;
}

bool CSatzDatei::ReplaceProtokollRecord(const std::string& key, std::string_view text)
{
    std::string bytes;
    if (!m_writable || !EncodeText(text, bytes)) return false;
    // The new version goes in before the old one is marked, so that a failed append leaves the old
    // one live. Only a record before the new one is an earlier version.
    const std::int32_t offset = AppendAtEnd(kTypProtokoll, bytes);
    if (offset < 0) return false;
    if (const auto it = m_keys.find(key); it != m_keys.end() && it->second < offset)
        MarkDeleted(it->second);
    m_keys[key] = offset;
    return true;
}

bool CSatzDatei::RemoveProtokollRecord(const std::string& key)
{
    if (!m_writable) return false;
    const auto it = m_keys.find(key);
    if (it == m_keys.end()) return false;
    if (!MarkDeleted(it->second)) return false;
    m_keys.erase(it);
    return true;
}

bool CSatzDatei::MarkDeleted(std::int32_t offset)
{
    if (!m_writable || offset < 0) return false;
    if (m_imSpeicher) {
        if (static_cast<std::int64_t>(offset) + kKopfLaenge > static_cast<std::int64_t>(m_speicher.size())) return false;
        m_speicher[static_cast<std::size_t>(offset) + 5] = 1;
        return true;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || static_cast<std::int64_t>(offset) + kKopfLaenge > st.st_size)
        return false;
    if (::lseek(m_fd, static_cast<off_t>(offset) + 5, SEEK_SET) < 0) return false;
    const char deleted = 1;
    return SchreibeAlles(m_fd, &deleted, 1, nullptr);
}

bool CSatzDatei::OpenAppend(LESEFEHLER& fehler)
{
    Close();
    fehler = {};
    if (m_path.empty()) {
        fehler = {ENOENT, 0};
        return false;
    }
    // Without blocking: a FIFO opened for reading and writing does not wait, but say so anyway.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fehler = {errno, 0};
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fehler = {errno, 0};
    } else if (!S_ISREG(st.st_mode)) {
        fehler = S_ISDIR(st.st_mode) ? LESEFEHLER{EISDIR, 0} : LESEFEHLER{0, st.st_mode & S_IFMT};
    } else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        fehler = {errno, 0};
    }
    if (fehler) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_writable = true;
    return true;
}

bool CSatzDatei::Sperre(int& fehler)
{
    fehler = 0;
    Entsperre();
    m_sperre = OpenForReading(m_path, &m_lesefehler);
    if (m_sperre < 0) return false;
    while (::flock(m_sperre, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        fehler = errno;
        Entsperre();
        return false;
    }
    return true;
}

void CSatzDatei::Entsperre()
{
    if (m_sperre >= 0) ::close(m_sperre);
    m_sperre = -1;
}

bool CSatzDatei::UnveraendertSeitScan() const
{
    struct stat st {};
    struct stat gesperrt {};
    if (m_fd < 0 || m_imSpeicher || ::fstat(m_fd, &st) != 0) return false;
    // The name may have come to reach another file since it was locked.
    if (m_sperre >= 0 && (::fstat(m_sperre, &gesperrt) != 0 || !GleicheDatei(gesperrt, st)))
        return false;
    return GleicheDatei(st, m_scanDatei) && static_cast<std::int64_t>(st.st_size) == m_scanLaenge;
}

std::int32_t CSatzDatei::AppendInPlace(std::uint8_t type, std::string_view text, std::int32_t previousOffset,
                                       bool geloescht, int& fehler, bool& rueckgaengig)
{
    fehler = 0;
    rueckgaengig = true;
    std::string bytes;
    if (!m_writable || m_imSpeicher || m_fd < 0) {
        fehler = EBADF;
        return -1;
    }
    if (!EncodeText(text, bytes)) {
        fehler = EINVAL;
        return -1;
    }
    // A signal that ends the program waits until the file is complete or as it was.
    const CSignalaufschub aufschub;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        fehler = errno;
        return -1;
    }
    const off_t end = st.st_size;
    if (end > kMaxOffset) {
        fehler = EFBIG;
        return -1;
    }
    std::string record;
    record.reserve(kKopfLaenge + bytes.size());
    EncodeKopf(record, static_cast<std::uint32_t>(bytes.size()), type, geloescht ? 1 : 0);
    record.append(bytes);

    const auto schreibe = [&](const char* daten, std::size_t laenge, off_t wo) { return SchreibeAlles(m_fd, daten, laenge, &wo); };
    const bool markiere = previousOffset >= 0 && previousOffset < end;
    bool markiert = false;
    bool ok = schreibe(record.data(), record.size(), end) && ::fdatasync(m_fd) == 0;
    if (!ok) fehler = errno != 0 ? errno : EIO;
    if (ok && markiere) {
        // Only a record that is there is marked: its header lies wholly before the old end.
        if (static_cast<std::int64_t>(previousOffset) + kKopfLaenge > end) {
            ok = false;
            fehler = EINVAL;
        } else {
            const char deleted = 1;
            markiert = true; // a failed write may still have reached the file
            ok = schreibe(&deleted, 1, static_cast<off_t>(previousOffset) + 5) && ::fdatasync(m_fd) == 0;
            if (!ok) fehler = errno != 0 ? errno : EIO;
        }
    }
    if (ok) return static_cast<std::int32_t>(end);

    // Back to what it was: the old record live, the file cut to its old length.
    bool zurueck = true;
    if (markiert) {
        const char live = 0;
        zurueck = schreibe(&live, 1, static_cast<off_t>(previousOffset) + 5);
    }
    while (::ftruncate(m_fd, end) != 0) {
        if (errno == EINTR) continue;
        zurueck = false;
        break;
    }
    if (::fdatasync(m_fd) != 0) zurueck = false;
    rueckgaengig = zurueck;
    return -1;
}

bool CSatzDatei::Compact(const std::string& source, const std::string& destination)
{
    const int in = OpenForReading(source);
    if (in < 0) return false;
    const int out = destination.empty()
        ? -1
        : ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }

    bool ok = true;
    std::string record;
    std::string bytes;
    for (;;) {
        Kopf kopf;
        const Gelesen kopfGelesen = ReadKopf(in, kopf);
        if (kopfGelesen == Gelesen::Ende) break;
        // A cut-off record or an impossible length: what follows cannot be trusted, and the
        // caller must not take the copy for complete.
        if (kopfGelesen != Gelesen::Ok || kopf.length > kMaxTextLaenge
            || ReadText(in, kopf.length, bytes) != Gelesen::Ok) {
            ok = false;
            break;
        }
        if (kopf.deleted != 0) continue;
        record.clear();
        EncodeKopf(record, kopf.length, kopf.type, kopf.deleted);
        record += bytes;
        if (!SchreibeAlles(out, record.data(), record.size(), nullptr)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    return ok;
}

bool CSatzDatei::CheckLength(const std::string& path)
{
    const int fd = OpenForReading(path);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const auto fileLength = static_cast<std::uint64_t>(st.st_size);

    // 64 bits: a stored length near 2^32 must not wrap the sum round to a small number.
    std::uint64_t sum = 0;
    bool failed = false;
    while (!failed) {
        unsigned char raw[4];
        LESEFEHLER fehler;
        const std::size_t got = LiesAlles(fd, raw, sizeof raw, fehler);
        failed = static_cast<bool>(fehler);
        if (failed || got < sizeof raw) break; // a partial length field leaves the sum short
        sum += static_cast<std::uint64_t>(DecodeLength(raw)) + kKopfLaenge;
        if (sum >= fileLength) break;
        if (::lseek(fd, static_cast<off_t>(sum), SEEK_SET) < 0) failed = true;
    }
    ::close(fd);
    return !failed && sum == fileLength;
}

const std::string* CSatzDatei::FindIndexText(std::int32_t offset) const
{
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), offset,
        [](const ProtokollEintrag& e, std::int32_t o) { return e.offset < o; });
    return it != m_index.end() && it->offset == offset ? &it->text : nullptr;
}

std::string CSatzDatei::TakeIndexText(std::int32_t offset)
{
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), offset,
        [](const ProtokollEintrag& e, std::int32_t o) { return e.offset < o; });
    if (it == m_index.end() || it->offset != offset) return {};
    std::string text = std::move(it->text);
    it->text.clear();
    it->text.shrink_to_fit();
    return text;
}

void CSatzDatei::SetKeyOffset(const std::string& id, std::int32_t offset)
{
    m_keys[id] = offset;
}

bool CSatzDatei::GetKeyOffset(const std::string& id, std::int32_t& offset) const
{
    const auto it = m_keys.find(id);
    if (it == m_keys.end()) return false;
    offset = it->second;
    return true;
}
