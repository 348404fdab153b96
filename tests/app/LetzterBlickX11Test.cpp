// The progress dialog's last look under a real X server: a press that the server has sent the
// program before the last look counts, however far Qt's reader has got with it; the press is made
// by another connection, as a user's click reaches the program. Runs on the xcb platform (ctest
// runs it on a virtual display); elsewhere it skips.
//
// Qt's reader thread takes events off the connection with xcb_wait_for_event and
// xcb_poll_for_queued_event; this executable defines both (exported to Qt's plugin by the link),
// so a test can hold that thread right after it has taken a press and before it hands the press
// on: the moment in which a click otherwise arrives only by chance. It also stands in for
// xcb_unmap_window, so that a test can look at the server's screen at the moment the dialog is
// taken off it.
#include "AppTest.h"

#include "app/FortschrittsDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressDialog>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// The reader's hold: armed by a test for the next press; it lasts until the test lets go, or for a
// second at most, so that a last look that waits for the reader gets its turn.
struct SHalt {
    std::mutex mutex;
    std::condition_variable bedingung;
    bool scharf = false;
    bool haelt = false;
    bool los = false;
    // The major opcode of XInput, whose events carry it; set before the first hold.
    std::atomic<int> xinput{-1};
};

SHalt& Halt()
{
    static SHalt halt;
    return halt;
}

// A press of a pointer button as Qt receives it: the core event (a sent click) or XInput 2's
// ButtonPress, a generic event (a click of the server's pointer).
bool IstDruck(const xcb_generic_event_t& ereignis)
{
    constexpr std::uint16_t kXI_ButtonPress = 4;
    const int typ = ereignis.response_type & 0x7F;
    if (typ == XCB_BUTTON_PRESS) return true;
    if (typ != XCB_GE_GENERIC) return false;
    const auto& generisch = reinterpret_cast<const xcb_ge_generic_event_t&>(ereignis);
    return generisch.extension == Halt().xinput && generisch.event_type == kXI_ButtonPress;
}

xcb_generic_event_t* HalteDruck(xcb_generic_event_t* ereignis)
{
    if (ereignis == nullptr || !IstDruck(*ereignis)) return ereignis;
    SHalt& halt = Halt();
    std::unique_lock sperre(halt.mutex);
    if (!halt.scharf) return ereignis;
    halt.scharf = false;
    halt.haelt = true;
    halt.bedingung.notify_all();
    halt.bedingung.wait_for(sperre, std::chrono::seconds(1), [&] { return halt.los; });
    halt.haelt = false;
    return ereignis;
}

// The reader holds the next press it takes.
void HalteNaechstenDruck(xcb_connection_t* verbindung)
{
    static const char kName[] = "XInputExtension";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> antwort(
        xcb_query_extension_reply(verbindung, xcb_query_extension(verbindung, sizeof kName - 1, kName), nullptr), &std::free);
    Halt().xinput = antwort != nullptr && antwort->present != 0 ? antwort->major_opcode : -1;
    const std::lock_guard sperre(Halt().mutex);
    Halt().scharf = true;
    Halt().los = false;
}

// True once the reader holds the press (within a few seconds).
bool DruckGehalten()
{
    SHalt& halt = Halt();
    std::unique_lock sperre(halt.mutex);
    return halt.bedingung.wait_for(sperre, std::chrono::seconds(5), [&] { return halt.haelt; });
}

void LassDruckLos()
{
    SHalt& halt = Halt();
    const std::lock_guard sperre(halt.mutex);
    halt.scharf = false;
    halt.los = true;
    halt.bedingung.notify_all();
}

template <typename Funktion>
Funktion* Echt(const char* name)
{
    return reinterpret_cast<Funktion*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* verbindung)
{
    static auto* const echt = Echt<xcb_generic_event_t*(xcb_connection_t*)>("xcb_wait_for_event");
    return HalteDruck(echt(verbindung));
}

extern "C" xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* verbindung)
{
    static auto* const echt = Echt<xcb_generic_event_t*(xcb_connection_t*)>("xcb_poll_for_queued_event");
    return HalteDruck(echt(verbindung));
}

namespace {

// The screen of the X server where a window is about to be taken off it, read through a connection
// of its own: what a person sees at that moment. Null where it cannot be read.
QImage BildschirmBei(QRect bereich)
{
    xcb_connection_t* verbindung = xcb_connect(nullptr, nullptr);
    QImage bild;
    if (verbindung != nullptr && xcb_connection_has_error(verbindung) == 0) {
        const xcb_screen_t* bildschirm = xcb_setup_roots_iterator(xcb_get_setup(verbindung)).data;
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> antwort(
            xcb_get_image_reply(verbindung,
                                xcb_get_image(verbindung, XCB_IMAGE_FORMAT_Z_PIXMAP, bildschirm->root,
                                              static_cast<std::int16_t>(bereich.x()), static_cast<std::int16_t>(bereich.y()),
                                              static_cast<std::uint16_t>(bereich.width()),
                                              static_cast<std::uint16_t>(bereich.height()), ~0u),
                                nullptr),
            &std::free);
        const auto groesse = static_cast<qsizetype>(bereich.width()) * bereich.height() * 4;
        if (antwort != nullptr && antwort->depth == 24 && xcb_get_image_data_length(antwort.get()) == groesse)
            bild = QImage(xcb_get_image_data(antwort.get()), bereich.width(), bereich.height(), bereich.width() * 4,
                          QImage::Format_RGB32)
                       .copy();
    }
    if (verbindung != nullptr) xcb_disconnect(verbindung);
    return bild;
}

// What the server showed of a widget when its window was taken off the screen, beside what the
// widget itself held then.
struct SAbgang {
    QWidget* widget = nullptr;
    xcb_window_t fenster = XCB_WINDOW_NONE;
    std::optional<QImage> gezeigt;
    QImage gemalt;
};

SAbgang& Abgang()
{
    static SAbgang abgang;
    return abgang;
}

} // namespace

extern "C" xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* verbindung, xcb_window_t fenster)
{
    static auto* const echt = Echt<xcb_void_cookie_t(xcb_connection_t*, xcb_window_t)>("xcb_unmap_window");
    SAbgang& abgang = Abgang();
    if (abgang.widget != nullptr && fenster == abgang.fenster && !abgang.gezeigt) {
        abgang.gezeigt = BildschirmBei(QRect(abgang.widget->mapToGlobal(QPoint()), abgang.widget->size()));
        abgang.gemalt = abgang.widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    return echt(verbindung, fenster);
}

namespace {

enum class EKlick { Gesendet, Geraet };

// A click (press and release of the left button) at `punkt` of the window `fenster`, made by a
// connection of its own: sent to the window as core events, or made by the server's pointer
// through XTest, which reaches the program as a user's click does (as XInput 2 events, which Qt
// selects). When this returns, the server has sent the click on to the program.
bool KlickVonAussen(const QWidget& fenster, QPoint punkt, EKlick art)
{
    int bildschirm = 0;
    xcb_connection_t* verbindung = xcb_connect(nullptr, &bildschirm);
    if (verbindung == nullptr || xcb_connection_has_error(verbindung) != 0) {
        if (verbindung != nullptr) xcb_disconnect(verbindung);
        return false;
    }
    const QPoint global = fenster.mapToGlobal(punkt);
    const xcb_window_t wurzel = xcb_setup_roots_iterator(xcb_get_setup(verbindung)).data->root;
    if (art == EKlick::Geraet) {
        const auto x = static_cast<std::int16_t>(global.x());
        const auto y = static_cast<std::int16_t>(global.y());
        xcb_test_fake_input(verbindung, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, wurzel, x, y, 0);
        xcb_test_fake_input(verbindung, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(verbindung, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    } else {
        for (const std::uint8_t typ : {std::uint8_t{XCB_BUTTON_PRESS}, std::uint8_t{XCB_BUTTON_RELEASE}}) {
            xcb_button_press_event_t ereignis{};
            ereignis.response_type = typ;
            ereignis.detail = 1;
            ereignis.time = XCB_CURRENT_TIME;
            ereignis.root = wurzel;
            ereignis.event = static_cast<xcb_window_t>(fenster.window()->winId());
            ereignis.root_x = static_cast<std::int16_t>(global.x());
            ereignis.root_y = static_cast<std::int16_t>(global.y());
            ereignis.event_x = static_cast<std::int16_t>(punkt.x());
            ereignis.event_y = static_cast<std::int16_t>(punkt.y());
            ereignis.state = typ == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
            ereignis.same_screen = 1;
            // No event mask: the server hands it to the program that made the window.
            xcb_send_event(verbindung, 0, ereignis.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ereignis));
        }
    }
    // A round trip: the server has handled the requests, so the click is on its way to the program.
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> antwort(
        xcb_get_input_focus_reply(verbindung, xcb_get_input_focus(verbindung), nullptr), &std::free);
    xcb_disconnect(verbindung);
    return antwort != nullptr;
}

} // namespace

class LetzterBlickX11Test : public QObject {
    Q_OBJECT

private slots:
    void klickVorDemLetztenBlick_data()
    {
        QTest::addColumn<QString>("wo");
        QTest::addColumn<bool>("zeiger");
        QTest::addColumn<bool>("gehalten");
        QTest::addColumn<bool>("abgebrochen");
        QTest::newRow("kein Klick") << QString() << false << false << false;
        for (const bool zeiger : {false, true}) {
            const char* wie = zeiger ? "Zeiger" : "gesendet";
            QTest::addRow("auf Abbrechen, %s", wie) << QStringLiteral("Abbrechen") << zeiger << false << true;
            QTest::addRow("neben Abbrechen, %s", wie) << QStringLiteral("daneben") << zeiger << false << false;
            // Qt's reader has taken the press off the connection and not yet handed it on.
            QTest::addRow("auf Abbrechen, %s, beim Leser", wie) << QStringLiteral("Abbrechen") << zeiger << true << true;
            QTest::addRow("neben Abbrechen, %s, beim Leser", wie) << QStringLiteral("daneben") << zeiger << true << false;
        }
    }

    void klickVorDemLetztenBlick()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs the xcb platform on an X server");
        QFETCH(QString, wo);
        QFETCH(bool, zeiger);
        QFETCH(bool, gehalten);
        QFETCH(bool, abgebrochen);
        QWidget fenster;
        fenster.resize(500, 400);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        CFortschrittsDialog fortschritt(&fenster, QStringLiteral("Zeile %1 von %2 wird verteilt..."), 0);
        QVERIFY(fortschritt.Weiter(5, 10));
        QProgressDialog* dialog = fortschritt.GetDialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Placed and shown by the window manager, if any.
        QTest::qWait(200);
        const auto* abbrechen = dialog->findChild<QAbstractButton*>();
        QVERIFY(abbrechen != nullptr);
        QPoint punkt = abbrechen->mapTo(dialog, abbrechen->rect().center());
        if (wo == QLatin1String("daneben")) punkt.setY(abbrechen->mapTo(dialog, QPoint()).y() - 8);
        // The click reaches the program while it works and reads nothing: only the last look sees it.
        if (gehalten) HalteNaechstenDruck(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection());
        if (!wo.isEmpty()) QVERIFY(KlickVonAussen(*dialog, punkt, zeiger ? EKlick::Geraet : EKlick::Gesendet));
        if (gehalten) QVERIFY(DruckGehalten());
        const bool weiter = fortschritt.LetzterSchritt(10);
        LassDruckLos();
        QCOMPARE(weiter, !abgebrochen);
        QCOMPARE(fortschritt.IsAbgebrochen(), abgebrochen);
        fortschritt.Beenden();
    }

    // The full bar with the closing text is on the screen when the dialog leaves it: the server
    // has drawn the last step before it takes the dialog off, not only the step before, also
    // where the closing text makes the dialog wider.
    void vollerBalkenAufDemBildschirm_data()
    {
        QTest::addColumn<QString>("schluss");
        QTest::addColumn<bool>("gleich");
        const QString kurz = QStringLiteral("Die Seitenansicht mit 10 Seiten wird geöffnet...");
        const QString lang =
            QStringLiteral("Die Zusammenstellung der Prüfergebnisse mit 329955 Messungen auf 10 Seiten wird geöffnet...");
        QTest::newRow("kurzer Schlusstext") << kurz << false;
        QTest::newRow("Schlusstext, der den Dialog breiter macht") << lang << false;
        // The work ends just after the dialog was first shown, before the window system has put
        // it on the screen.
        QTest::newRow("gleich nach dem Erscheinen") << kurz << true;
    }

    void vollerBalkenAufDemBildschirm()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs the xcb platform on an X server");
        QFETCH(QString, schluss);
        QFETCH(bool, gleich);
        QWidget fenster;
        fenster.resize(500, 400);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        for (const long long vorher : {0LL, 7LL, 9LL}) {
            CFortschrittsDialog fortschritt(&fenster, QStringLiteral("Zeile %1 von %2 wird verteilt..."), 0);
            QVERIFY(fortschritt.Weiter(vorher, 10));
            QProgressDialog* dialog = fortschritt.GetDialog();
            QVERIFY(dialog != nullptr);
            if (!gleich) {
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                QTest::qWait(200);
            }
            SAbgang& abgang = Abgang();
            abgang = SAbgang{};
            abgang.widget = dialog;
            abgang.fenster = static_cast<xcb_window_t>(dialog->winId());
            // The work goes on without a look at the window, and then comes to its closing text.
            fortschritt.SetText(schluss);
            const bool weiter = fortschritt.LetzterSchritt(10);
            abgang.widget = nullptr;
            QVERIFY(weiter);
            QVERIFY2(abgang.gezeigt.has_value(), "the dialog was not taken off the screen");
            QVERIFY2(!abgang.gezeigt->isNull(), "the server's screen could not be read");
            if (*abgang.gezeigt != abgang.gemalt) {
                const QString ort = QDir(QDir::tempPath()).filePath(QStringLiteral("voller-balken-%1"));
                abgang.gezeigt->save(ort.arg(QStringLiteral("gezeigt.png")));
                abgang.gemalt.save(ort.arg(QStringLiteral("gemalt.png")));
                QFAIL(qPrintable(QStringLiteral("the server did not show the full bar with the closing text (%1)")
                                     .arg(ort.arg(QStringLiteral("*.png")))));
            }
            fortschritt.Beenden();
        }
    }
};

KUV_APP_TEST(LetzterBlickX11Test);

#include "LetzterBlickX11Test.moc"
