// The inter-program message: which texts bring the window to the front, and the socket that
// carries them.
#include "AppTest.h"

#include "app/MainFrame.h"
#include "app/Nachricht.h"
#include "app/VersucheApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What stands in the socket folder under a reader's name.
enum class Eintrag { Socket, Datei, Link, Ordner, FremderSocket };

// A socket file as a killed reader leaves it: bound, closed, never unlinked.
bool MacheSocket(const QString& pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(name.size()) >= sizeof(adresse.sun_path)) return false;
    std::memcpy(adresse.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool gebunden = ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof(adresse)) == 0;
    ::close(fd);
    return gebunden;
}

// Whether anything stands under the path, a dangling link included.
bool Vorhanden(const QString& pfad)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
}

bool LaeuftNicht(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The name a reader of this user with that process id listens on, without the folder.
QString LeserName(long pid)
{
    return QFileInfo(NachrichtServerName(pid)).fileName();
}

QByteArray Eigen(const char* vorn = "", const char* hinten = "")
{
    return QByteArray(vorn) + "IN_DEN_VORDERGRUND[" + QByteArray::number(static_cast<qlonglong>(MainThreadId())) + "]" +
           hinten;
}

// Count, then bytes, as the senders put a message on the socket.
QByteArray Rahmen(quint32 count, const QByteArray& bytes)
{
    QByteArray data;
    for (int i = 0; i < 4; ++i)
        data.append(static_cast<char>((count >> (8 * i)) & 0xFF));
    return data + bytes;
}

} // namespace

Q_DECLARE_METATYPE(Eintrag)

class NachrichtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CVersucheApp> m_app;
    // A process that has ended and been reaped, and a number no process can have.
    long m_toterPid = 0;
    long m_ueberPidMax = 0;

private slots:
    void initTestCase()
    {
        apptest::MessageCatcher messages;
        m_app = apptest::StartApp();
        QVERIFY(m_app != nullptr);

        const pid_t kind = ::fork();
        if (kind == 0) ::_exit(0);
        QVERIFY(kind > 0);
        int status = 0;
        QCOMPARE(::waitpid(kind, &status, 0), kind);
        m_toterPid = kind;

        QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
        QVERIFY(pidMax.open(QIODevice::ReadOnly));
        m_ueberPidMax = pidMax.readAll().trimmed().toLong() + 1;
        QVERIFY(m_ueberPidMax > 1);
    }

    void cleanupTestCase() { m_app.reset(); }

    // The bytes as they arrive and how many of them the message counts.
    void texte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("vordergrund");
        const QByteArray eigen = Eigen();
        const int n = static_cast<int>(eigen.size());
        const QByteArray fremd =
            "IN_DEN_VORDERGRUND[" + QByteArray::number(static_cast<qlonglong>(MainThreadId()) + 1) + "]";
        QTest::newRow("eigene Kennung") << eigen << n << true;
        QTest::newRow("andere Kennung") << fremd << static_cast<int>(fremd.size()) << false;
        QTest::newRow("ohne Klammern") << QByteArray("IN_DEN_VORDERGRUND") << 18 << false;
        QTest::newRow("leere Klammern") << QByteArray("IN_DEN_VORDERGRUND[]") << 20 << false;
        QTest::newRow("Zeichen davor") << Eigen(" ") << n + 1 << false;
        QTest::newRow("klein geschrieben") << Eigen().toLower() << n << false;
        QTest::newRow("Text danach") << Eigen("", "XYZ") << n + 3 << true;
        QTest::newRow("in der Klammer gekürzt") << eigen << n - 2 << false;
        QTest::newRow("nach der Klammer gekürzt") << Eigen("", "XYZ") << n << true;
        QTest::newRow("Nullbyte nach der Klammer") << Eigen("", QByteArray("\0junk", 5).constData()) << n + 5 << true;
        QTest::newRow("Nullbyte im Befehl") << QByteArray("IN_DEN\0", 7) + Eigen().mid(6) << n + 1 << false;
        QTest::newRow("Schließen") << QByteArray("UNBEDINGTES_SCHLIESSEN") + Eigen().mid(18) << n + 4 << false;
        QTest::newRow("leer") << QByteArray() << 0 << false;
    }

    void texte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(bool, vordergrund);
        // The frame sees exactly the counted bytes; nothing after them may count.
        const QByteArray gezaehlt = bytes.left(count);
        QSignalSpy spy(m_app->GetMainFrame(), &CMainFrame::inDenVordergrundGeholt);
        QCOMPARE(m_app->GetMainFrame()->OnCopyData(gezaehlt), vordergrund);
        QCOMPARE(spy.count(), vordergrund ? 1 : 0);
        QCOMPARE(IstVordergrundFuer(NachrichtText(bytes.constData(), static_cast<std::size_t>(count)), MainThreadId()),
                 vordergrund);
    }

    // One message over the frame's own socket, as the main program sends it.
    void ueberDenSocket()
    {
        CMainFrame* frame = m_app->GetMainFrame();
        const QString name = frame->GetNachrichtServerName();
        QVERIFY(!name.isEmpty());
        QVERIFY(name.contains(QStringLiteral("kuvreader-")));
        QSignalSpy spy(frame, &CMainFrame::inDenVordergrundGeholt);
        QVERIFY(SendeNachricht(name, Eigen().toStdString()));
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
    }

    // Only whole messages of a bounded length are taken: an over-long count closes the
    // connection, a connection that ends inside a message leaves nothing behind.
    void fehlerhafteRahmen()
    {
        QTemporaryDir dir;
        CNachrichtServer server;
        QVERIFY(server.Listen(dir.filePath(QStringLiteral("kuvreader-test"))));
        QSignalSpy spy(&server, &CNachrichtServer::nachrichtEmpfangen);

        {
            QLocalSocket zuLang;
            zuLang.connectToServer(server.GetServerName());
            QVERIFY(zuLang.waitForConnected(5000));
            QSignalSpy getrennt(&zuLang, &QLocalSocket::disconnected);
            zuLang.write(Rahmen(static_cast<quint32>(kMaxNachrichtLaenge) + 1, QByteArray(64, 'A')));
            zuLang.flush();
            QVERIFY(getrennt.wait(5000));
        }
        {
            QLocalSocket abgebrochen;
            abgebrochen.connectToServer(server.GetServerName());
            QVERIFY(abgebrochen.waitForConnected(5000));
            abgebrochen.write(Rahmen(40, Eigen()));
            abgebrochen.flush();
            abgebrochen.disconnectFromServer();
        }
        {
            // Two messages on one connection, the longest allowed last.
            QLocalSocket gut;
            gut.connectToServer(server.GetServerName());
            QVERIFY(gut.waitForConnected(5000));
            gut.write(Rahmen(static_cast<quint32>(Eigen().size()), Eigen()) +
                      Rahmen(static_cast<quint32>(kMaxNachrichtLaenge), QByteArray(kMaxNachrichtLaenge, 'x')));
            gut.flush();
            QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
        }
        QCOMPARE(spy.at(0).at(0).toByteArray(), Eigen());
        QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray(kMaxNachrichtLaenge, 'x'));
    }

    // Only a socket of this user under the exact name of a reader whose process is gone is
    // removed; everything else in the folder stays.
    void verwaisteSockets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Eintrag>("eintrag");
        QTest::addColumn<bool>("entfernt");
        const QString tot = LeserName(m_toterPid);
        const QString praefix = LeserName(0).chopped(1);
        const QString zahl = QString::number(m_toterPid);

        QTest::newRow("beendeter Prozess") << tot << Eintrag::Socket << true;
        QTest::newRow("über pid_max") << LeserName(m_ueberPidMax) << Eintrag::Socket << true;
        QTest::newRow("eigener Prozess") << LeserName(MainThreadId()) << Eintrag::Socket << false;
        QTest::newRow("laufender Elternprozess") << LeserName(::getppid()) << Eintrag::Socket << false;
        QTest::newRow("Prozess 1") << LeserName(1) << Eintrag::Socket << false;
        QTest::newRow("reguläre Datei") << tot << Eintrag::Datei << false;
        QTest::newRow("symbolischer Link") << tot << Eintrag::Link << false;
        QTest::newRow("Ordner") << tot << Eintrag::Ordner << false;
        // Only root can give a socket to another user.
        if (::geteuid() == 0) QTest::newRow("fremder Besitzer") << tot << Eintrag::FremderSocket << false;
        QTest::newRow("Buchstabe in der Zahl") << tot + QStringLiteral("a") << Eintrag::Socket << false;
        QTest::newRow("Pluszeichen") << praefix + QStringLiteral("+") + zahl << Eintrag::Socket << false;
        QTest::newRow("Minuszeichen") << praefix + QStringLiteral("-") + zahl << Eintrag::Socket << false;
        QTest::newRow("Leerzeichen") << praefix + QStringLiteral(" ") + zahl << Eintrag::Socket << false;
        QTest::newRow("führende Null") << praefix + QStringLiteral("0") + zahl << Eintrag::Socket << false;
        QTest::newRow("null") << praefix + QStringLiteral("0") << Eintrag::Socket << false;
        QTest::newRow("ohne Zahl") << praefix << Eintrag::Socket << false;
        QTest::newRow("Zeichen davor") << QStringLiteral("x") + tot << Eintrag::Socket << false;
        QTest::newRow("Endung") << tot + QStringLiteral(".alt") << Eintrag::Socket << false;
        QTest::newRow("groß geschrieben") << tot.toUpper() << Eintrag::Socket << false;
        QTest::newRow("Überlauf") << praefix + QStringLiteral("99999999999999999999") << Eintrag::Socket << false;
        // Cut to 32 bits this would be the ended process.
        QTest::newRow("Überlauf auf einen toten Prozess")
            << praefix + QString::number((1LL << 32) + m_toterPid) << Eintrag::Socket << false;
        QTest::newRow("anderer Benutzer")
            << QStringLiteral("kuvreader-%1-%2").arg(static_cast<qulonglong>(::getuid()) + 1).arg(zahl)
            << Eintrag::Socket << false;
    }

    void verwaisteSockets()
    {
        QFETCH(QString, name);
        QFETCH(Eintrag, eintrag);
        QFETCH(bool, entfernt);
        QVERIFY2(LaeuftNicht(m_toterPid), "the ended child's pid was taken again");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pfad = dir.filePath(name);
        // A link's target is itself a stale reader socket, in a folder of its own: neither may go.
        const QString ziel = dir.filePath(QStringLiteral("ziel/") + LeserName(m_toterPid));
        switch (eintrag) {
        case Eintrag::Socket:
            QVERIFY(MacheSocket(pfad));
            break;
        case Eintrag::FremderSocket:
            QVERIFY(MacheSocket(pfad));
            QCOMPARE(::chown(QFile::encodeName(pfad).constData(), 65534, 65534), 0);
            break;
        case Eintrag::Datei: {
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            break;
        }
        case Eintrag::Link:
            QVERIFY(QDir().mkpath(QFileInfo(ziel).absolutePath()));
            QVERIFY(MacheSocket(ziel));
            QCOMPARE(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(pfad).constData()), 0);
            break;
        case Eintrag::Ordner:
            QVERIFY(QDir().mkpath(pfad));
            break;
        }

        QCOMPARE(EntferneVerwaisteLeserSockets(dir.path()), entfernt ? 1 : 0);
        QCOMPARE(Vorhanden(pfad), !entfernt);
        if (eintrag == Eintrag::Link) QVERIFY(Vorhanden(ziel));
    }

    // Several readers' sockets in one folder, this reader's own listening among them: the dead
    // ones go, the own one still takes messages. A folder that is not there removes nothing.
    void verwaisteSocketsNebenEigenem()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CNachrichtServer server;
        QVERIFY(server.Listen(dir.filePath(LeserName(MainThreadId()))));
        QSignalSpy spy(&server, &CNachrichtServer::nachrichtEmpfangen);
        QVERIFY(MacheSocket(dir.filePath(LeserName(m_toterPid))));
        QVERIFY(MacheSocket(dir.filePath(LeserName(m_ueberPidMax))));
        QVERIFY(MacheSocket(dir.filePath(LeserName(::getppid()))));

        QCOMPARE(EntferneVerwaisteLeserSockets(dir.path()), 2);
        // Sorted by name, so the order depends on the two process ids' digits.
        QStringList erwartet({LeserName(::getppid()), LeserName(MainThreadId())});
        erwartet.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::System | QDir::Files, QDir::Name), erwartet);
        QVERIFY(SendeNachricht(server.GetServerName(), "IN_DEN_VORDERGRUND[1]"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);

        QCOMPARE(EntferneVerwaisteLeserSockets(dir.filePath(QStringLiteral("fehlt"))), 0);
    }

    // The start of the program clears a killed reader's socket from the runtime folder and then
    // listens on its own.
    void startEntferntVerwaisteSockets()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY(!runtime.isEmpty());
        QCOMPARE(QFileInfo(NachrichtOrdner()).canonicalFilePath(), QFileInfo(runtime).canonicalFilePath());
        const QString verwaist = NachrichtServerName(m_toterPid);
        QVERIFY(LaeuftNicht(m_toterPid));
        QVERIFY(MacheSocket(verwaist));

        m_app.reset();
        {
            apptest::MessageCatcher messages;
            m_app = apptest::StartApp();
        }
        QVERIFY(m_app != nullptr);
        QVERIFY(!Vorhanden(verwaist));

        CMainFrame* frame = m_app->GetMainFrame();
        QCOMPARE(frame->GetNachrichtServerName(), NachrichtServerName(MainThreadId()));
        QSignalSpy spy(frame, &CMainFrame::inDenVordergrundGeholt);
        QVERIFY(SendeNachricht(frame->GetNachrichtServerName(), Eigen().toStdString()));
        QVERIFY(spy.wait(5000));
    }

    // Nobody else's socket: the senders report a missing main program and send nothing too long.
    void sender()
    {
        apptest::MessageCatcher messages;
        SendeAnHauptprogramm("IN_DEN_VORDERGRUND[1]");
        QCOMPARE(messages.Count("Unable to find \"KUV Maßnahmenübersicht\""), 1);
        QVERIFY(!SendeNachricht(m_app->GetMainFrame()->GetNachrichtServerName(),
                                std::string(kMaxNachrichtLaenge + 1, 'x')));
    }
};

KUV_APP_TEST(NachrichtTest);
#include "NachrichtTest.moc"
