// The inter-program message: a short text that the main program of the product family sends to
// the reader, "IN_DEN_VORDERGRUND[<id>]" bringing the reader whose id it names to the front.
//
// Every reader listens on a local socket that only its own user can reach, named
// "kuvreader-<user id>-<process id>" in the user's runtime folder; the process id stands for the
// main thread id the command names. A message on the socket is a 32-bit little-endian count
// followed by that many bytes of 8-bit text. A count above kMaxNachrichtLaenge, a connection that
// ends inside a message and anything else malformed are ignored.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

inline constexpr std::size_t kMaxNachrichtLaenge = 1024;
inline constexpr std::string_view kVordergrund = "IN_DEN_VORDERGRUND";
inline constexpr std::string_view kSchliessen = "UNBEDINGTES_SCHLIESSEN";

// The text of a message: its bytes up to the first zero byte, never past the counted length.
std::string NachrichtText(const char* data, std::size_t count);
// Whether the text asks the program with this main thread id to come to the front: it starts
// with "IN_DEN_VORDERGRUND" and the first "[...]" holds the id in decimal.
bool IstVordergrundFuer(std::string_view text, long threadId);
// This program's main thread id as the messages name it: the process id.
long MainThreadId();

// The folder of the readers' sockets: the user's runtime folder, else the temp folder.
QString NachrichtOrdner();
// The socket a reader of this user with that process id listens on.
QString NachrichtServerName(long prozessId);
// Removes from the folder the sockets of this user's readers whose process no longer runs: a
// reader that was killed leaves its socket behind, and the senders would try it for ever. Only
// sockets of this user named exactly as NachrichtServerName names them count; this process's
// own is left to Listen. Returns how many were removed; one that cannot be removed is skipped.
int EntferneVerwaisteLeserSockets(const QString& ordner);
// The socket the main program of the product family listens on.
QString HauptprogrammServerName();

// Listens for messages and reports each complete, well-formed one.
class CNachrichtServer : public QObject {
    Q_OBJECT

public:
    explicit CNachrichtServer(QObject* parent = nullptr);
    ~CNachrichtServer() override;

    // Listens on the name (a stale socket of that name is removed first); false when it cannot.
    bool Listen(const QString& name);
    QString GetServerName() const;

signals:
    // The counted bytes of one message.
    void nachrichtEmpfangen(const QByteArray& daten);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_server;
};

// ---- Senders. The reader itself sends nothing; these serve the product family's programs. ----

// Sends one message to a socket; false when nothing was delivered.
bool SendeNachricht(const QString& serverName, std::string_view text);
// Sends the text to the main program; when it is not running, says so.
void SendeAnHauptprogramm(std::string_view text);
// Sends "IN_DEN_VORDERGRUND" (or "UNBEDINGTES_SCHLIESSEN") followed by the text to every reader
// of this user.
void SendeAnAlleLeser(bool vordergrund, std::string_view text);
// "IN_DEN_VORDERGRUND[<text>]" to every reader of this user.
void HoleInDenVordergrund(std::string_view text);
