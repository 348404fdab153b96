// The export of the selected measurements: to the clipboard as tab-separated text (Ctrl+C in the
// measurement list) or into a "*.messungen" file chosen in a save dialog (Ctrl+E).
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class CFortschritt;
class CMessungsListCtrl;
class CProtokolle;
class QWidget;

// The export lines of the selected rows, top to bottom; a row whose protocol is gone gives none.
// Every row is reported to `fortschritt`; when it asks to stop, no line is returned.
std::vector<std::string> BuildExportZeilen(const CMessungsListCtrl& liste, CProtokolle& protokolle, bool zwischenablage,
                                           CFortschritt* fortschritt = nullptr);

// The clipboard's text of the UTF-8 text that BuildZwischenablageText gives, turned in pieces, each
// reported to `fortschritt`; when it asks to stop, the result is empty.
QString ZwischenablageInhalt(const std::string& text, CFortschritt* fortschritt = nullptr);

// Puts the selected measurements on the clipboard or, after asking for a file name, into a file.
// Nothing happens without a selection; what fails is reported in a message box. The work shows
// the wait cursor and, when it lasts, a progress dialog; cancelled, it leaves the clipboard and
// the file as they were.
void ExportMessungen(const CMessungsListCtrl& liste, CProtokolle& protokolle, bool zwischenablage, QWidget* parent);

// The save dialog: returns the chosen path, or an empty text when the user cancels. A hook set
// here answers instead of the dialog (the tests use it); returns the previous hook.
using ExportDialogHook = std::function<QString(QWidget* parent, const QString& startOrdner)>;
ExportDialogHook SetExportDialogHook(ExportDialogHook hook);
// Where the save dialog starts: the program folder when it can be written to, else the user's
// documents folder.
QString ExportStartOrdner(const QString& programmOrdner);

// Writes the export lines as a "*.messungen" file, whole or not at all (CAusgabeDatei), never over
// `projekt`; each line is encoded as it goes out, so the file's bytes are never held whole. False
// and in `fehler` what to tell the user when it fails (that it was written, where only the flush
// after the rename failed). Every line is reported to `fortschritt`, and the last
// step, after the flush to the disk and just before the new file takes the old one's place; when it
// asks to stop, the target stays as it was and the result is false with `fehler` empty. Where the
// folder refuses the temporary file, a file in it that may be written is written in place once the
// whole content stands, so a cancel before that leaves it as it was too.
bool SchreibeExportDatei(const QString& pfad, const std::vector<std::string>& zeilen, QString& fehler,
                         CFortschritt* fortschritt = nullptr, const std::string& projekt = {});
