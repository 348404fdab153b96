/*
 * Frames short texts as a 4-byte little-endian count plus the bytes, sends them over Qt local
 * sockets and reads them back whole on the listening side. Socket names are built from the user id
 * and, for readers, the process id, all inside one per-user folder, so senders find readers by
 * listing that folder. CNachrichtServer buffers per connection in OnReadyRead and emits one signal
 * per complete message, leaving the text to NachrichtText and IstVordergrundFuer.
 * EntferneVerwaisteLeserSockets prunes reader sockets whose process is gone, so that the folder
 * listing in SendeAnAlleLeser does not keep finding them.
 */
#include "app/Nachricht.h"

#include "app/VersucheApp.h"
#include "foundation/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Size of the count header; Verpacken writes it and OnReadyRead decodes it byte for byte in the
// same order.
constexpr int kKopfLaenge = 4;

QString LeserPraefix()
{
    // The user id keeps the names of different users apart in a shared temp folder;
    // NachrichtServerName appends the process id.
    return QStringLiteral("kuvreader-%1-").arg(static_cast<qulonglong>(::getuid()));
}

QByteArray Verpacken(std::string_view text)
{
    // The count is written low byte first: a text of 300 bytes gives the header 0x2C 0x01 0x00
    // 0x00. SendeNachricht rejects texts over kMaxNachrichtLaenge before this, so the size fits 32
    // bits.
    const auto count = static_cast<quint32>(text.size());
    QByteArray data;
    data.reserve(kKopfLaenge + static_cast<qsizetype>(text.size()));
    for (int i = 0; i < kKopfLaenge; ++i)
        data.append(static_cast<char>((count >> (8 * i)) & 0xFF));
    data.append(text.data(), static_cast<qsizetype>(text.size()));
    return data;
}

// The process id of a reader's socket name, or 0 when the name is not one that a reader of this
// user makes: the prefix, then the pid in decimal without sign or leading zero.
pid_t LeserPid(std::string_view name, std::string_view praefix)
{
    if (name.size() <= praefix.size() || name.substr(0, praefix.size()) != praefix) return 0;
    const std::string_view zahl = name.substr(praefix.size());
    // from_chars would take a minus sign; the rest must be digits to the end.
    if (zahl.front() < '1' || zahl.front() > '9') return 0;
    pid_t pid = 0;
    // With a prefix of "kuvreader-1000-", the name "kuvreader-1000-4711" gives 4711, while
    // "…-4711x" (stops early) and "…-0" (leading zero) give 0. A value too large for pid_t makes
    // from_chars fail, which also gives 0.
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), pid);
    if (fehler != std::errc() || ende != zahl.data() + zahl.size()) return 0;
    return pid;
}

} // namespace

QString NachrichtOrdner()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

std::string NachrichtText(const char* data, std::size_t count)
{
    if (data == nullptr) return {};
    // Stops at the first zero byte inside the counted bytes: "ab\0c" with count 4 gives "ab".
    // Without a zero the whole count is taken, and a null pointer gives an empty string.
    const void* zero = std::memchr(data, '\0', count);
    const std::size_t length = zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - data) : count;
    return std::string(data, length);
}

bool IstVordergrundFuer(std::string_view text, long threadId)
{
    if (text.substr(0, kVordergrund.size()) != kVordergrund) return false;
    // "IN_DEN_VORDERGRUND[4711]" matches thread id 4711; the id is compared as decimal text, so
    // "[04711]" does not match.
    return GetEnclosedItem(text, "[", "]", 0) == fmt::format("{}", threadId);
}

long MainThreadId()
{
    return static_cast<long>(::getpid());
}

QString NachrichtServerName(long prozessId)
{
    // Pairs with MainThreadId: a reader listens under its own process id, which is also the id the
    // front command names.
    return QDir(NachrichtOrdner()).filePath(LeserPraefix() + QString::number(prozessId));
}

QString HauptprogrammServerName()
{
    return QDir(NachrichtOrdner())
        .filePath(QStringLiteral("kuv_massnahmenuebersicht-%1").arg(static_cast<qulonglong>(::getuid())));
}

int EntferneVerwaisteLeserSockets(const QString& ordner)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(ordner).constData()), ::closedir);
    if (dir == nullptr) return 0;
    const std::string praefix = LeserPraefix().toStdString();
    std::vector<std::pair<std::string, pid_t>> kandidaten;
    // Names are collected first and removed afterwards, because POSIX leaves it unspecified
    // whether readdir returns entries that change while it walks the folder. This process's own
    // pid is skipped so that a live socket is never considered.
    while (const dirent* eintrag = ::readdir(dir.get())) {
        const pid_t pid = LeserPid(eintrag->d_name, praefix);
        if (pid > 0 && pid != ::getpid()) kandidaten.emplace_back(eintrag->d_name, pid);
    }

    int entfernt = 0;
    // The later stat and unlink go relative to the opened folder, so they hit the same folder that
    // was listed.
    const int fd = ::dirfd(dir.get());
    for (const auto& [name, pid] : kandidaten) {
        // Never through a link, and only a socket of this user: anything else of that name is
        // not a reader's.
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) continue;
        // EPERM means the process runs under another user: it exists.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (::unlinkat(fd, name.c_str(), 0) == 0) ++entfernt;
    }
    return entfernt;
}

CNachrichtServer::CNachrichtServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // Only this user may connect: project data of one user never reach another user's reader.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CNachrichtServer::OnNewConnection);
}

CNachrichtServer::~CNachrichtServer() = default;

bool CNachrichtServer::Listen(const QString& name)
{
    // Deletes a socket file left from an earlier run; otherwise listen would fail because the
    // address is in use.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString CNachrichtServer::GetServerName() const
{
    return m_server->fullServerName();
}

void CNachrichtServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The socket is captured so that each connection is read on its own; messages from
        // different senders never mix.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected would raise no signal, so they are
        // read here.
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void CNachrichtServer::OnReadyRead(QLocalSocket* socket)
{
    // Whole messages only: wait until the count and all counted bytes are there.
    while (socket->bytesAvailable() >= kKopfLaenge) {
        // peek leaves the header in the buffer until the whole message is there. For example, 05
        // 00 00 00 followed by "hello" waits for all 9 bytes and then emits "hello".
        const QByteArray kopf = socket->peek(kKopfLaenge);
        quint32 count = 0;
        for (int i = 0; i < kKopfLaenge; ++i)
            count |= static_cast<quint32>(static_cast<unsigned char>(kopf[i])) << (8 * i);
        if (count > kMaxNachrichtLaenge) {
            // Too long to be a command: drop the connection with everything on it.
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < kKopfLaenge + static_cast<qint64>(count)) return;
        socket->read(kKopfLaenge);
        const QByteArray daten = socket->read(count);
        emit nachrichtEmpfangen(daten);
    }
}

bool SendeNachricht(const QString& serverName, std::string_view text)
{
    if (text.size() > kMaxNachrichtLaenge) return false;
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(1000)) return false;
    const QByteArray data = Verpacken(text);
    if (socket.write(data) != data.size()) return false;
    // waitForBytesWritten returns false when nothing was left to wait for, so an empty write
    // buffer also counts as delivered.
    const bool written = socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
    return written;
}

void SendeAnHauptprogramm(std::string_view text)
{
    if (!SendeNachricht(HauptprogrammServerName(), text))
        KuvMessageBox(QStringLiteral("Unable to find \"KUV Maßnahmenübersicht\""));
}

void SendeAnAlleLeser(bool vordergrund, std::string_view text)
{
    std::string befehl(vordergrund ? kVordergrund : kSchliessen);
    befehl.append(text);
    const QDir folder(NachrichtOrdner());
    // QDir::System is needed because Qt counts sockets on Unix as system files. Every match gets
    // the command, whether or not its process still runs.
    const QStringList names = folder.entryList({LeserPraefix() + QStringLiteral("*")}, QDir::System | QDir::Files);
    for (const QString& name : names)
        SendeNachricht(folder.filePath(name), befehl);
}

void HoleInDenVordergrund(std::string_view text)
{
    std::string klammer;
    // The id goes inside brackets, where IstVordergrundFuer looks for it.
    klammer.reserve(text.size() + 2);
    klammer.push_back('[');
    klammer.append(text);
    klammer.push_back(']');
    SendeAnAlleLeser(true, klammer);
}
