// What the window shows while it works on a selection: the wait cursor for the whole piece of
// work, and for work that lasts, a progress dialog with "Abbrechen" that appears only after a short
// delay, so that quick work on a few rows flashes nothing.
#pragma once

#include "foundation/Fortschritt.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

// The wait cursor over the whole program while it lives; nested guards stack. It goes however the
// scope is left, also by an exception.
class CWarteCursor {
public:
    CWarteCursor();
    ~CWarteCursor();
    CWarteCursor(const CWarteCursor&) = delete;
    CWarteCursor& operator=(const CWarteCursor&) = delete;

private:
    bool m_gesetzt = false;
};

// One piece of work as the user sees it: the wait cursor from the start, and a modal progress
// dialog over `parent` once the work has run for `verzoegerungMs`. While the dialog shows, every
// report lets the window repaint (at most every few hundredths of a second, so that reporting
// stays cheap) and the user may cancel; from then on every report answers false. The text may
// hold %1 and %2 for the step being worked on and the number of steps ("Seite %1 von %2 wird
// gedruckt..."). Beenden, or the end of its life, takes both away.
class CFortschrittsDialog : public CFortschritt {
public:
    static constexpr int kVerzoegerungMs = 500;
    // The delay of a dialog made without one: kVerzoegerungMs, or what SetFortschrittVerzoegerung set.
    static constexpr int kStandardVerzoegerung = -1;

    explicit CFortschrittsDialog(QWidget* parent, const QString& text, int verzoegerungMs = kStandardVerzoegerung);
    ~CFortschrittsDialog() override;
    CFortschrittsDialog(const CFortschrittsDialog&) = delete;
    CFortschrittsDialog& operator=(const CFortschrittsDialog&) = delete;

    // The next part of the work: its text; its steps count from 0 again.
    void SetText(const QString& text);
    const QString& GetText() const { return m_text; }

    // A showing dialog takes its turn at most every few hundredths of a second, but always at the
    // last step (erledigt == gesamt), so that a cancel pressed meanwhile counts before the result
    // goes out.
    bool Weiter(long long erledigt, long long gesamt) override;
    // The last look before the result goes out (a question or a commit), the one order of every
    // job's end: a showing dialog first shows the full bar with its text of the moment (the
    // closing message), drawn on the screen before anything else happens and left there for a
    // fifth of a second, then leaves the screen, then the window system is synced, and
    // every input that reached the dialog up to then is read, also one still on its way while the
    // work kept the program from reading; a press on "Abbrechen", Escape, "Abbrechen" held down or
    // a cancel already made stops the work. So a press on the visible "Abbrechen" always counts,
    // and after this point there is none to press. The wait cursor stays until Beenden; later
    // reports show nothing.
    bool LetzterSchritt(long long gesamt) override;
    bool IsAbgebrochen() const { return m_abgebrochen; }
    // The work is over (a message may follow): dialog and wait cursor go; later reports show nothing.
    void Beenden();
    // The dialog once it shows, else null.
    QProgressDialog* GetDialog() const { return m_dialog.get(); }

private:
    void Zeige(long long erledigt, long long gesamt);
    // The full bar of the last step: painted, drawn by the display server and left on the screen
    // for a moment before the last look.
    void ZeigeVoll();
    bool LetzterBlick();
    void SchliesseDialog();

    std::optional<CWarteCursor> m_warten;
    QWidget* m_parent;
    QString m_text;
    int m_verzoegerung;
    QElapsedTimer m_seitBeginn;
    QElapsedTimer m_seitAnzeige;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_abgebrochen = false;
    bool m_beendet = false;
};

// A hook set here answers every report of every progress dialog in its place, with the dialog's
// text (placeholders unfilled); false cancels. The tests use it to cancel at a chosen step and to
// look at the window meanwhile. Returns the previous hook.
using FortschrittHook = std::function<bool(const QString& text, long long erledigt, long long gesamt)>;
FortschrittHook SetFortschrittHook(FortschrittHook hook);
// The delay of every dialog made without one of its own; the tests set 0 to have the dialog at the
// first report. Returns the previous delay.
int SetFortschrittVerzoegerung(int verzoegerungMs);
