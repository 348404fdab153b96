/*
 * Builds the three lock-key panes in the status bar and keeps them in step with a reader. While a
 * reader is set, a repeating timer polls it. A zero-interval single-shot timer, started on any key
 * release that the application-wide event filter sees, reads once more at the next turn of the
 * event loop. Both timers lead to Aktualisieren.
 */
#include "app/SperrTasten.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <QTimer>

#include <utility>

namespace {

struct Anzeige {
    int id;
    const char* text;
};

// In the order the panes stand in, left to right.
constexpr std::array<Anzeige, 3> kAnzeigen{{
    {CSperrTastenAnzeige::ID_INDICATOR_CAPS, "UF"},
    {CSperrTastenAnzeige::ID_INDICATOR_NUM, "NUM"},
    {CSperrTastenAnzeige::ID_INDICATOR_SCRL, "RF"},
}};

// Room left and right of a pane's text, in pixels.
constexpr int kRand = 3;

} // namespace

CSperrTastenAnzeige::CSperrTastenAnzeige(QStatusBar* statusBar, SperrTastenLeser leser)
    : QObject(statusBar), m_abfrage(new QTimer(this)), m_sofort(new QTimer(this))
{
    for (std::size_t i = 0; i < kAnzeigen.size(); ++i) {
        auto* pane = new QLabel(statusBar);
        // The id as object name lets a pane be found by name as well as through GetPane.
        pane->setObjectName(QString::number(kAnzeigen[i].id));
        pane->setAlignment(Qt::AlignCenter);
        pane->setMargin(kRand);
        // The width is the text's whether the lock is on or off, so the panes never move.
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(kAnzeigen[i].text)) + 2 * kRand);
        // Hidden until a read succeeds; Aktualisieren shows the panes.
        pane->hide();
        statusBar->addPermanentWidget(pane);
        m_panes[i] = pane;
    }

    m_abfrage->setObjectName(QStringLiteral("sperrTastenAbfrage"));
    m_abfrage->setInterval(kAbfrageMs);
    connect(m_abfrage, &QTimer::timeout, this, &CSperrTastenAnzeige::Aktualisieren);
    m_sofort->setSingleShot(true);
    m_sofort->setInterval(0);
    connect(m_sofort, &QTimer::timeout, this, &CSperrTastenAnzeige::Aktualisieren);

    QCoreApplication::instance()->installEventFilter(this);
    SetLeser(std::move(leser));
}

CSperrTastenAnzeige::~CSperrTastenAnzeige() = default;

void CSperrTastenAnzeige::SetLeser(SperrTastenLeser leser)
{
    m_leser = std::move(leser);
    if (m_leser)
        m_abfrage->start();
    else
        m_abfrage->stop();
    Aktualisieren();
}

void CSperrTastenAnzeige::Aktualisieren()
{
    const std::optional<SperrTastenZustand> zustand = m_leser ? m_leser() : std::nullopt;
    if (!zustand) {
        for (QLabel* pane : m_panes) pane->hide();
        return;
    }
    // Same order as kAnzeigen, since index i picks both the state and the pane's text.
    const std::array<bool, 3> an{zustand->umschalt, zustand->num, zustand->rollen};
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const QString text = an[i] ? QString::fromLatin1(kAnzeigen[i].text) : QString();
        // Text is set only when it differs, so a poll that finds nothing changed leaves the labels
        // untouched.
        if (m_panes[i]->text() != text) m_panes[i]->setText(text);
        m_panes[i]->show();
    }
}

void CSperrTastenAnzeige::BaldAktualisieren()
{
    // While the single-shot timer is pending, further requests are dropped, so a burst of key
    // releases makes one read; without a reader nothing is scheduled.
    if (m_leser && !m_sofort->isActive()) m_sofort->start();
}

QLabel* CSperrTastenAnzeige::GetPane(int id) const
{
    for (std::size_t i = 0; i < kAnzeigen.size(); ++i)
        if (kAnzeigen[i].id == id) return m_panes[i];
    return nullptr;
}

bool CSperrTastenAnzeige::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) BaldAktualisieren();
    // Returning the base result passes every event on unchanged; the filter only watches.
    return QObject::eventFilter(watched, event);
}
