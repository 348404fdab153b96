#include "app/FortschrittsDialog.h"

#include "app/ServerStand.h"
#include "app/VersucheApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// How often a showing dialog takes its turn: often enough to feel live, seldom enough that a
// report per row costs next to nothing.
constexpr int kTaktMs = 40;
// How long the full bar stays on the screen before the dialog goes: long enough to be seen, short
// enough not to hold up the result.
constexpr int kVollMs = 200;
// How long a dialog shown only at the last step may take to come on the screen.
constexpr int kAufdeckenMs = 500;

FortschrittHook& Hook()
{
    static FortschrittHook hook;
    return hook;
}

int& StandardVerzoegerung()
{
    static int verzoegerung = CFortschrittsDialog::kVerzoegerungMs;
    return verzoegerung;
}

bool HatFenster()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// What the user does while the last look reads the window system's events. The dialog is off the
// screen by then, so it no longer blocks the other windows, while the work is not yet over: every
// input is dropped, as the modal dialog dropped it before, and one that reached the dialog (a
// press it got while it still showed) is judged: does it ask to cancel?
class CLetzteEingaben : public QObject {
public:
    explicit CLetzteEingaben(const QProgressDialog& dialog)
        : m_dialog(dialog)
        , m_fenster(dialog.windowHandle())
        , m_abbrechen(dialog.findChild<QAbstractButton*>())
    {
        qApp->installEventFilter(this);
    }
    ~CLetzteEingaben() override { qApp->removeEventFilter(this); }
    CLetzteEingaben(const CLetzteEingaben&) = delete;
    CLetzteEingaben& operator=(const CLetzteEingaben&) = delete;

    bool Abbruch() const { return m_abbruch; }

protected:
    bool eventFilter(QObject* ziel, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
            if (event->spontaneous() && FragtAbbruch(ziel, event)) m_abbruch = true;
            return event->spontaneous();
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return event->spontaneous();
        case QEvent::Shortcut:
            // A key that reached another window may still be a command's shortcut.
            return true;
        default:
            return false;
        }
    }

private:
    // Where on the dialog an event to `ziel` lies, or nothing when it went elsewhere.
    std::optional<QPoint> AufDemDialog(QObject* ziel, QPoint punkt) const
    {
        if (ziel == m_fenster) return punkt;
        if (!ziel->isWidgetType()) return std::nullopt;
        const auto* widget = static_cast<const QWidget*>(ziel);
        if (widget != &m_dialog && !m_dialog.isAncestorOf(widget)) return std::nullopt;
        return widget->mapTo(&m_dialog, punkt);
    }

    bool FragtAbbruch(QObject* ziel, QEvent* event) const
    {
        if (event->type() == QEvent::Close) return AufDemDialog(ziel, {}).has_value();
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            if (!AufDemDialog(ziel, {})) return false;
            const int taste = static_cast<const QKeyEvent*>(event)->key();
            if (taste == Qt::Key_Escape) return true;
            // The keys that press the button that has the focus.
            return m_abbrechen != nullptr && m_dialog.focusWidget() == m_abbrechen &&
                   (taste == Qt::Key_Space || taste == Qt::Key_Return || taste == Qt::Key_Enter);
        }
        const auto* maus = static_cast<const QMouseEvent*>(event);
        if (maus->button() != Qt::LeftButton || m_abbrechen == nullptr) return false;
        const std::optional<QPoint> punkt = AufDemDialog(ziel, maus->position().toPoint());
        return punkt && QRect(m_abbrechen->mapTo(&m_dialog, QPoint()), m_abbrechen->size()).contains(*punkt);
    }

    const QProgressDialog& m_dialog;
    const QWindow* m_fenster;
    const QAbstractButton* m_abbrechen;
    bool m_abbruch = false;
};

} // namespace

CWarteCursor::CWarteCursor()
{
    if (!HatFenster()) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_gesetzt = true;
}

CWarteCursor::~CWarteCursor()
{
    if (m_gesetzt && HatFenster()) QGuiApplication::restoreOverrideCursor();
}

CFortschrittsDialog::CFortschrittsDialog(QWidget* parent, const QString& text, int verzoegerungMs)
    : m_parent(parent)
    , m_text(text)
    , m_verzoegerung(verzoegerungMs == kStandardVerzoegerung ? StandardVerzoegerung() : verzoegerungMs)
{
    m_warten.emplace();
    m_seitBeginn.start();
}

CFortschrittsDialog::~CFortschrittsDialog()
{
    Beenden();
}

void CFortschrittsDialog::Beenden()
{
    m_beendet = true;
    SchliesseDialog();
    m_warten.reset();
}

void CFortschrittsDialog::SchliesseDialog()
{
    if (m_dialog == nullptr) return;
    // Hiding takes the dialog off the screen at once, before whatever comes next.
    m_dialog->hide();
    m_dialog.reset();
    QGuiApplication::restoreOverrideCursor();
}

void CFortschrittsDialog::SetText(const QString& text)
{
    m_text = text;
    // The new part shows at its next report.
    if (m_dialog != nullptr) m_seitAnzeige.invalidate();
}

bool CFortschrittsDialog::Weiter(long long erledigt, long long gesamt)
{
    if (m_abgebrochen) return false;
    if (Hook()) {
        m_abgebrochen = !Hook()(m_text, erledigt, gesamt);
        return !m_abgebrochen;
    }
    if (m_dialog == nullptr) {
        if (m_beendet || m_seitBeginn.elapsed() < m_verzoegerung || !HatFenster()) return true;
    } else if (m_dialog->wasCanceled()) {
        m_abgebrochen = true;
        return false;
    } else if (erledigt < gesamt && m_seitAnzeige.isValid() && m_seitAnzeige.elapsed() < kTaktMs) {
        return true;
    }
    Zeige(erledigt, gesamt);
    return !m_abgebrochen;
}

bool CFortschrittsDialog::LetzterSchritt(long long gesamt)
{
    if (m_abgebrochen) return false;
    if (Hook()) {
        if (!Weiter(gesamt, gesamt)) return false;
    } else if (m_dialog != nullptr) {
        // What shows last is the truth: the bar full with the closing text, and only then the
        // last look, which still sees a press on the dialog as it shows that.
        Zeige(gesamt, gesamt);
        ZeigeVoll();
        if (!LetzterBlick()) return false;
    }
    // The result goes out now; nothing can stop it any more, so nothing offers to.
    m_beendet = true;
    return true;
}

bool CFortschrittsDialog::LetzterBlick()
{
    // A press not yet released is a press on "Abbrechen" all the same: there is no later look
    // that could see the click. (Hiding lets go of it.)
    const auto* abbrechen = m_dialog->findChild<QAbstractButton*>();
    const bool gehalten = abbrechen != nullptr && abbrechen->isDown();
    const CLetzteEingaben eingaben(*m_dialog);
    // Off the screen first: the window system sends nothing to the dialog after it has taken
    // this in. The sync sends the hiding on its way and then brings every press that reached the
    // dialog before (the work may have kept the program from reading it for a while).
    m_dialog->hide();
    QGuiApplication::sync();
    // The sync alone does not see a press that Qt's reader had taken off the connection but not
    // yet handed on: every input the server sent before is read through Qt's own path.
    LiesBisZumServerStand(m_parent != nullptr ? m_parent : m_dialog.get());
    m_abgebrochen = gehalten || eingaben.Abbruch() || m_dialog->wasCanceled();
    if (m_abgebrochen) return false;
    SchliesseDialog();
    return true;
}

void CFortschrittsDialog::ZeigeVoll()
{
    if (m_dialog->wasCanceled()) return;
    // A dialog shown only just now is drawn once the window system has put it on the screen.
    const QWindow* fenster = m_dialog->windowHandle();
    QElapsedTimer seit;
    seit.start();
    while (fenster != nullptr && !fenster->isExposed() && seit.elapsed() < kAufdeckenMs) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // Painted now rather than at the event loop's next turn, which may come only after the dialog
    // has gone; the sync returns once the display server has drawn what it was sent.
    m_dialog->repaint();
    QGuiApplication::sync();
    // Then the full bar stays a moment, as the dialog did all along: it takes a press on
    // "Abbrechen", which ends the moment.
    QEventLoop warten;
    QTimer uhr;
    uhr.setSingleShot(true);
    QObject::connect(&uhr, &QTimer::timeout, &warten, &QEventLoop::quit);
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, &warten, &QEventLoop::quit);
    uhr.start(kVollMs);
    if (!m_dialog->wasCanceled()) warten.exec();
}

void CFortschrittsDialog::Zeige(long long erledigt, long long gesamt)
{
    if (m_dialog == nullptr) {
        m_dialog = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Abbrechen"), 0, 0, m_parent);
        m_dialog->setWindowTitle(AppTitel());
        // Nothing else of the program takes input while the work runs, so nothing starts it again.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setMinimumWidth(360);
        // The arrow with the busy sign: the button "Abbrechen" can be clicked.
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    QString text = m_text;
    if (text.contains(QLatin1String("%1")))
        text = text.arg(std::clamp(erledigt + 1, 1LL, std::max(gesamt, 1LL))).arg(gesamt);
    if (m_dialog->labelText() != text) m_dialog->setLabelText(text);
    if (gesamt <= 0) {
        m_dialog->setRange(0, 0);
    } else {
        const int hoechstens = static_cast<int>(std::min<long long>(gesamt, INT_MAX / 2));
        m_dialog->setRange(0, hoechstens);
        m_dialog->setValue(static_cast<int>(static_cast<double>(std::clamp(erledigt, 0LL, gesamt)) / static_cast<double>(gesamt) * hoechstens));
    }
    if (!m_dialog->isVisible()) m_dialog->show();
    QCoreApplication::processEvents();
    m_abgebrochen = m_dialog->wasCanceled();
    m_seitAnzeige.start();
}

FortschrittHook SetFortschrittHook(FortschrittHook hook)
{
    FortschrittHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int SetFortschrittVerzoegerung(int verzoegerungMs)
{
    return std::exchange(StandardVerzoegerung(), verzoegerungMs);
}
