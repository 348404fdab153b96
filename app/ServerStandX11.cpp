// Kept apart from the rest of the window because the X11 headers define names that clash with Qt's.
#include "app/ServerStand.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Notes the marker when it comes through Qt's event path, and keeps it from anyone else.
class CMarke : public QAbstractNativeEventFilter {
public:
    CMarke(xcb_atom_t art, std::uint32_t nummer) : m_art(art), m_nummer(nummer) {}

    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr*) override
    {
        if (typ != QByteArrayLiteral("xcb_generic_event_t")) return false;
        const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
        if ((ereignis->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        const auto* botschaft = static_cast<const xcb_client_message_event_t*>(nachricht);
        if (botschaft->type != m_art || botschaft->format != 32 || botschaft->data.data32[0] != m_nummer) return false;
        angekommen = true;
        return true;
    }

    bool angekommen = false;

private:
    xcb_atom_t m_art;
    std::uint32_t m_nummer;
};

xcb_atom_t MarkenArt(xcb_connection_t* verbindung)
{
    static const char kName[] = "_KUV_SERVERSTAND";
    const xcb_intern_atom_cookie_t frage = xcb_intern_atom(verbindung, 0, sizeof kName - 1, kName);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> antwort(xcb_intern_atom_reply(verbindung, frage, nullptr),
                                                                                &std::free);
    return antwort != nullptr ? antwort->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

void LiesBisZumServerStand(QWidget* fenster)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* verbindung = x11 != nullptr ? x11->connection() : nullptr;
    static const xcb_atom_t art = verbindung != nullptr ? MarkenArt(verbindung) : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    if (verbindung == nullptr || fenster == nullptr || art == XCB_ATOM_NONE) {
        QCoreApplication::processEvents();
        return;
    }
    static std::uint32_t zaehler = 0;
    CMarke marke(art, ++zaehler);
    QCoreApplication::instance()->installNativeEventFilter(&marke);
    // To the program's own window: with no event mask the server sends it to the window's creator.
    xcb_client_message_event_t ereignis{};
    ereignis.response_type = XCB_CLIENT_MESSAGE;
    ereignis.format = 32;
    ereignis.window = static_cast<xcb_window_t>(fenster->window()->winId());
    ereignis.type = art;
    ereignis.data.data32[0] = zaehler;
    const xcb_void_cookie_t gesendet = xcb_send_event_checked(verbindung, 0, ereignis.window, XCB_EVENT_MASK_NO_EVENT,
                                                              reinterpret_cast<const char*>(&ereignis));
    // A marker the server refused never comes; one it took always does, however long Qt's reader
    // takes (a busy machine, a debugger): the wait has no other end than the connection's.
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> abgelehnt(xcb_request_check(verbindung, gesendet), &std::free);
    while (abgelehnt == nullptr && !marke.angekommen && xcb_connection_has_error(verbindung) == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!marke.angekommen) QThread::usleep(200);
    }
    // What was taken in along with the marker is handed on as Qt's events now.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeNativeEventFilter(&marke);
}
