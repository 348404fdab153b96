#include "app/FortschrittsDialog.h"

#include "app/VersucheApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QProgressDialog>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// How often a showing dialog takes its turn: often enough to feel live, seldom enough that a
// report per row costs next to nothing.
constexpr int kTaktMs = 40;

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
        Zeige(gesamt, gesamt, true);
        // A press not yet released is a press on "Abbrechen" all the same: there is no later look
        // that could see the click.
        const auto* abbrechen = m_dialog->findChild<QAbstractButton*>();
        if (abbrechen != nullptr && abbrechen->isDown()) m_abgebrochen = true;
        if (m_abgebrochen) return false;
        SchliesseDialog();
    }
    // The result goes out now; nothing can stop it any more, so nothing offers to.
    m_beendet = true;
    return true;
}

void CFortschrittsDialog::Zeige(long long erledigt, long long gesamt, bool zuletzt)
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
    // At the last look, a press still on its way from the window system (the work may have kept
    // the program from reading it for a while) is fetched first: one round trip.
    if (zuletzt)
        QGuiApplication::sync();
    else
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
