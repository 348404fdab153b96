// The summary row of one measurement, which the results summary prints, and the export lines
// built from it for the clipboard and the "*.messungen" file. No Qt: the view, kuvrender and
// kuvdump build the same rows.
#pragma once

#include "foundation/Fortschritt.h"
#include "foundation/Protokoll.h"

class CProtokolle;

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Which measurement of a protocol a list row stands for: its running number as stored, and its
// position among the protocol's measurements. The measurement at the position counts when its
// running number is the row's, so two measurements with the same running number are told apart;
// otherwise (a position of -1, or a project that changed) the first measurement with the running
// number counts, else the protocol's last one.
struct MESSUNGSWAHL {
    std::string lfdNr;
    int index = -1;
};

// The measurement a row stands for (see MESSUNGSWAHL); null when the protocol has none.
const MESSUNG* FindMessung(const CProtokoll& protokoll, const MESSUNGSWAHL& messung);

// The 25-cell summary row of the measurement, every cell followed by '|'. With `fuerExport` the
// date is shown day.month.year and the first decimal separator of each value cell is the user's.
// A protocol without measurements gives empty station, layer and position cells. Inside a cell a
// '|' becomes '#' and a line break or tab a blank, so the row always has its 25 cells.
std::string BuildEckdatenZeile(const CProtokoll& protokoll, const MESSUNGSWAHL& messung, bool fuerExport);

// The number of values up to the last filled one among the first n fields of the text split at
// the separator: the index after the last filled field among them (0 when none is filled).
int FindLastEmptyRun(std::string_view text, char separator, int n);

// The export line of one measurement: prefix, "-", the summary row and the values of its test type.
std::string BuildExportZeile(const CProtokoll& protokoll, const MESSUNGSWAHL& messung, std::string_view praefix,
                             bool zwischenablage);
// Appends export line number `nummer` (from 0) as it is written out. For the clipboard (UTF-8): a
// "\n" before every line but the first, fields separated by tabs. For the "*.messungen" file: the
// line in double quotes, CR LF after it, Windows-1252. The whole text is these pieces in order, so
// an export can be written line by line as it is built.
void AppendExportZeile(std::string& out, std::string_view zeile, std::size_t nummer, bool zwischenablage);
// The clipboard text of the lines. Every line is reported to `fortschritt`; when it asks to stop,
// the text is empty.
std::string BuildZwischenablageText(const std::vector<std::string>& zeilen, CFortschritt* fortschritt = nullptr);
// The bytes of a "*.messungen" file of the lines.
std::string BuildExportDatei(const std::vector<std::string>& zeilen);

// A measurement of the project: its protocol and which of its measurements.
struct PROJEKTMESSUNG {
    const CProtokoll* protokoll = nullptr;
    MESSUNGSWAHL messung;
};

// Every measurement of every protocol, in load order.
std::vector<PROJEKTMESSUNG> GetAlleMessungen(const CProtokolle& projekt);

// How a measurement named "ID:LFDNR" (split at the last ':') is found in the project.
enum class MESSUNGSNAME { Gefunden, Unlesbar, KeinProtokoll, KeineMessung };
// The first measurement of protocol ID with that running number, as the tools name measurements.
MESSUNGSNAME FindMessungNachName(const CProtokolle& projekt, std::string_view name, PROJEKTMESSUNG& gefunden);
