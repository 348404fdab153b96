// The inter-program message: which texts bring the window to the front, and the socket that
// carries them.
#include "AppTest.h"

#include "app/MainFrame.h"
#include "app/Nachricht.h"
#include "app/VersucheApp.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

class NachrichtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CVersucheApp> m_app;

private slots:
    void initTestCase()
    {
        apptest::MessageCatcher messages;
        m_app = apptest::StartApp();
        QVERIFY(m_app != nullptr);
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

    // Nobody else's socket: the senders report a missing main program and send nothing too long.
    void sender()
    {
        apptest::MessageCatcher messages;
        SendeAnHauptprogramm("IN_DEN_VORDERGRUND[1]");
        QCOMPARE(messages.Count("Unable to find \"KUV Maßnahmenübersicht\""), 1);
        QVERIFY(!SendeNachricht(m_app->GetMainFrame()->GetNachrichtServerName(),
                                std::string(kMaxNachrichtLaenge + 1, 'x')));

        QTemporaryDir dir;
        const QString datei = dir.filePath(QStringLiteral("zeilen.txt"));
        QFile file(datei);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("erste Zeile\r\nzweite Zeile\n");
        file.close();
        std::string zeile;
        QVERIFY(ReadFirstLine(datei.toStdString(), zeile));
        QCOMPARE(QString::fromStdString(zeile), QStringLiteral("erste Zeile"));
        QVERIFY(!ReadFirstLine(dir.filePath(QStringLiteral("fehlt.txt")).toStdString(), zeile));
    }
};

KUV_APP_TEST(NachrichtTest);
#include "NachrichtTest.moc"
