/*
 * Turns system error numbers and non-regular file kinds into German texts, and wraps open, read
 * and write in loops that retry interrupted calls and go on over short counts. OpenForReading is
 * the gate for ReadWholeFile: it admits only regular files, and the LESEFEHLER it fills goes to
 * LesefehlerText. SchreibeAlles either writes at a tracked offset with pwrite or writes as a
 * stream, waiting whenever a non-blocking stream takes nothing.
 */
#include "foundation/Dateizugriff.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

std::string Systemtext(int nummer)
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
    case EOPNOTSUPP: return "Das Dateisystem unterstützt das nicht.";
    case EAGAIN: return "Die Ausgabe nimmt gerade nichts an.";
    case ENOTSOCK:
    case ECONNRESET: return "Die Verbindung wurde zurückgesetzt.";
    case ESTALE: return "Die Datei ist auf dem Netzlaufwerk nicht mehr gültig.";
    default: break;
    }
    return "Systemfehler Nr. " + std::to_string(nummer) + ".";
}

std::string LesefehlerText(const LESEFEHLER& fehler)
{
    // The file kind is checked before the number, because a non-regular file comes with nummer 0
    // and would otherwise read as "Systemfehler Nr. 0."
    if (S_ISFIFO(fehler.art)) return "Das ist eine Pipe (FIFO), keine Datei.";
    if (S_ISCHR(fehler.art) || S_ISBLK(fehler.art)) return "Das ist ein Gerät, keine Datei.";
    if (S_ISSOCK(fehler.art)) return "Das ist ein Socket, keine Datei.";
    return Systemtext(fehler.nummer);
}

// Device and inode are compared together, since inode numbers alone repeat across file systems.
bool GleicheDatei(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int OpenForReading(const std::string& path, LESEFEHLER* fehler)
{
    const auto scheitert = [&](int nummer, mode_t art = 0) {
        if (fehler != nullptr) *fehler = LESEFEHLER{nummer, art};
        return -1;
    };
    if (path.empty()) return scheitert(ENOENT);
    // Without blocking: opening a FIFO would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved here because the stat that follows may overwrite it.
        const int nummer = errno;
        // A socket cannot be opened at all; say what it is rather than that no one listens.
        struct stat st {};
        if (nummer == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return scheitert(0, S_IFSOCK);
        return scheitert(nummer);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int nummer = errno;
        ::close(fd);
        return scheitert(nummer);
    }
    // A folder is reported as the number EISDIR; any other kind keeps only its S_IFMT bits in art,
    // with nummer 0.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? scheitert(EISDIR) : scheitert(0, st.st_mode & S_IFMT);
    }
    // O_NONBLOCK was only needed for the open; it is cleared once the file is known to be regular,
    // so later reads block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int nummer = errno;
        ::close(fd);
        return scheitert(nummer);
    }
    return fd;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, LESEFEHLER* fehler)
{
    const int fd = OpenForReading(path, fehler);
    if (fd < 0) return false;
    bytes.clear();
    // Blocks of 64 KiB are appended until read returns 0 at the end of the file.
    char block[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        // A failing read ends the loop with false, but bytes keeps what was read before it; the
        // descriptor is closed either way.
        if (n < 0) {
            ok = false;
            if (fehler != nullptr) *fehler = LESEFEHLER{errno, 0};
        }
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

std::size_t LiesAlles(int fd, void* puffer, std::size_t anzahl, LESEFEHLER& fehler)
{
    auto* ziel = static_cast<char*>(puffer);
    std::size_t gelesen = 0;
    // A count below anzahl means either the end of the file or an error; only an error sets
    // fehler, so callers tell the two apart by it.
    while (gelesen < anzahl) {
        const ssize_t n = ::read(fd, ziel + gelesen, anzahl - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fehler = LESEFEHLER{errno, 0};
        if (n <= 0) break;
        gelesen += static_cast<std::size_t>(n);
    }
    return gelesen;
}

bool SchreibeAlles(int fd, const char* daten, std::size_t laenge, off_t* position)
{
    std::size_t weg = 0;
    while (weg < laenge) {
        // pwrite writes at *position + weg and leaves the descriptor's own offset alone; for
        // example, laenge 10 at position 100 goes on at 104 after a short write of 4.
        const ssize_t n = position != nullptr ? ::pwrite(fd, daten + weg, laenge - weg, *position + static_cast<off_t>(weg))
                                              : ::write(fd, daten + weg, laenge - weg);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A stream set not to block by whoever shares it: wait until it takes more.
            pollfd bereit{fd, POLLOUT, 0};
            // poll waits without a time limit; an interrupted poll simply leads to another write
            // attempt.
            if (::poll(&bereit, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (n <= 0) {
            // A write of 0 bytes sets errno to EIO, so the caller always finds an error number.
            if (n == 0) errno = EIO;
            return false;
        }
        weg += static_cast<std::size_t>(n);
    }
    // The position moves only once every byte is written; after a failure it still holds the
    // start.
    if (position != nullptr) *position += static_cast<off_t>(laenge);
    return true;
}
