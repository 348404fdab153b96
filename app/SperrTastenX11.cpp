// The platform's lock-key reader. Kept apart from the panes because the X11 headers define
// names (KeyRelease, None, Bool, Status) that clash with Qt's.
#include "app/SperrTasten.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

#include <array>

namespace {

// The indicator names every XKB keymap gives the three lock LEDs.
constexpr std::array<const char*, 3> kIndikatorNamen{"Caps Lock", "Num Lock", "Scroll Lock"};

} // namespace

SperrTastenLeser PlattformSperrTastenLeser()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) return {};
    Display* display = x11->display();
    if (display == nullptr) return {};

    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return {};

    // The LED index of each name is looked up once, so that a poll is one request: the state of
    // all indicators as a bit mask.
    std::array<int, 3> bits{-1, -1, -1};
    bool einer = false;
    for (std::size_t i = 0; i < kIndikatorNamen.size(); ++i) {
        const Atom name = XInternAtom(display, kIndikatorNamen[i], True);
        if (name == None) continue;
        int index = -1;
        Bool an = False;
        if (XkbGetNamedIndicator(display, name, &index, &an, nullptr, nullptr) && index >= 0 && index < 32) {
            bits[i] = index;
            einer = true;
        }
    }
    if (!einer) return {};

    // The display lives as long as the application, which outlives every window.
    return [display, bits]() -> std::optional<SperrTastenZustand> {
        unsigned int zustand = 0;
        if (XkbGetIndicatorState(display, XkbUseCoreKbd, &zustand) != Success) return std::nullopt;
        const auto an = [zustand](int bit) { return bit >= 0 && (zustand & (1U << bit)) != 0; };
        return SperrTastenZustand{an(bits[0]), an(bits[1]), an(bits[2])};
    };
}
