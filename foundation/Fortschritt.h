// Progress of a long piece of work on a selection (building a print job, paginating, exporting,
// printing to a file) and the user's wish to stop it. The work reports its steps; when the answer
// is false it stops at once and leaves nothing half-built behind (it empties what it was filling).
// Whoever shows the progress knows that the user cancelled; the work need not report it.
// Before its result goes out (the clipboard replaced, a file put in the old one's place, a preview
// opened) the work reports the last step, LetzterSchritt(gesamt): a cancel up to then still holds,
// none after it is taken. So whatever takes long is done before it, and only the result going out
// comes after.
#pragma once

class CFortschritt {
public:
    virtual ~CFortschritt() = default;
    // `erledigt` of `gesamt` steps are done. False: stop.
    virtual bool Weiter(long long erledigt, long long gesamt) = 0;
    // All `gesamt` steps are done and the result is about to go out. False: stop, nothing goes out.
    // True: from here on the work cannot be stopped, and whoever shows the progress offers no way
    // to stop it any more.
    virtual bool LetzterSchritt(long long gesamt) { return Weiter(gesamt, gesamt); }
};
