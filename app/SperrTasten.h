// The lock-key indicators of the status bar: "UF" (Caps Lock), "NUM" (Num Lock) and "RF" (Scroll
// Lock) to the right of the message pane. Each pane is as wide as its text, shows it while its
// lock is on and is blank while it is off.
//
// The states come from a reader. The platform's reader asks the X server through XKB; where the
// platform reports no lock states (Wayland, offscreen, a server without XKB) there is no reader
// and the panes are not shown at all.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QStatusBar;
class QTimer;

struct SperrTastenZustand {
    bool umschalt = false; // Caps Lock
    bool num = false;      // Num Lock
    bool rollen = false;   // Scroll Lock

    friend bool operator==(const SperrTastenZustand&, const SperrTastenZustand&) = default;
};

// Reads the three lock states; nullopt when they cannot be read now.
using SperrTastenLeser = std::function<std::optional<SperrTastenZustand>()>;

// The reader of the running platform: X11 through XKB. An empty function where the platform does
// not report lock states.
SperrTastenLeser PlattformSperrTastenLeser();

class CSperrTastenAnzeige : public QObject {
    Q_OBJECT

public:
    enum : int { ID_INDICATOR_CAPS = 59137, ID_INDICATOR_NUM = 59138, ID_INDICATOR_SCRL = 59139 };
    // The polling interval: a reader costs one round trip to the X server.
    static constexpr int kAbfrageMs = 250;

    // Adds the three panes to the status bar (right of its message pane), named by their ids.
    CSperrTastenAnzeige(QStatusBar* statusBar, SperrTastenLeser leser);
    ~CSperrTastenAnzeige() override;

    // Replaces the reader (an empty one hides the panes) and shows its states at once.
    void SetLeser(SperrTastenLeser leser);
    bool HatLeser() const { return static_cast<bool>(m_leser); }

    // Reads the states once and shows them; the panes are hidden while they cannot be read.
    void Aktualisieren();
    // Reads at the next turn of the event loop; requests until then make one read.
    void BaldAktualisieren();

    // The pane of an indicator id, or nullptr.
    QLabel* GetPane(int id) const;

protected:
    // A key release anywhere in the program may have switched a lock.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SperrTastenLeser m_leser;
    std::array<QLabel*, 3> m_panes{};
    QTimer* m_abfrage;
    QTimer* m_sofort;
};
