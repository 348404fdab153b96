/*
 * Builds the '|'-separated summary rows of protocol measurements and turns them into clipboard or
 * file export lines. BuildEckdatenZeile finds the chosen measurement through FindMessung. It
 * writes ten cells from the header block, the measurement and the short code, then fifteen column
 * texts, each cell followed by '|'. BuildExportZeile puts the protocol number in front and appends
 * the test type's extra values, which ExportWerte reads through FindLastEmptyRun and the field
 * accessors. AppendExportZeile joins lines for either target. GetAlleMessungen lists every
 * measurement of a project, and FindMessungNachName resolves a "protocol:number" name back to one.
 */
#include "sheets/eckdaten/EckdatenZeile.h"

#include "foundation/Codepage.h"
#include "foundation/Protokolle.h"
#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"

#include <fmt/printf.h>

#include <algorithm>
#include <string>

namespace {

// Item 1 of daten_allgemein: the header-block values.
constexpr int kKopfItem = 1;
// List positions whose texts fill cells 10 to 24.
constexpr int kErsteWertSpalte = 17;
// With the ten cells written before them, these make the 25 cells of a row: list positions 17 to
// 31 fill cells 10 to 24.
constexpr int kWertZellen = 15;

// A value as one cell: a '|' would start a new cell, so it is written as '#' (the escape the
// value strings use for it); a line break or tab would split the line or the clipboard's fields,
// so it becomes a blank.
void AppendZelle(std::string& out, std::string_view wert)
{
    for (std::size_t i = 0; i < wert.size(); ++i) {
        const char c = wert[i];
        if (c == '|') {
            out += '#';
        } else if (c == '\r') {
            out += ' ';
            // A "\r\n" pair becomes a single blank, not two.
            if (i + 1 < wert.size() && wert[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
}

void AppendZelleMitStrich(std::string& out, std::string_view wert)
{
    AppendZelle(out, wert);
    out += '|';
}

// The values the test type of the protocol's short code adds to its export line.
std::string ExportWerte(const CProtokoll& p, bool zwischenablage)
{
    std::string out;
    const PRUEFART* art = FindPruefartNachKuerzel(p.GetPruefunterartKuerzel());
    // A short code with no known test type adds no values.
    if (art == nullptr) return out;
    for (const EXPORTWERT& wert : art->exportWerte) {
        std::string feld = p.GetSpeziellField(wert.item, wert.feld);
        // Each value is preceded by '|', so the values follow the row's cells as further cells.
        out += '|';
        switch (wert.art) {
        case EXPORTWERT::Zahl:
            if (zwischenablage) SetLocaleDecimal(feld, true);
            AppendZelle(out, feld);
            break;
        case EXPORTWERT::Text: AppendZelle(out, feld); break;
        case EXPORTWERT::Tiefe: {
            // Every blow count stands for 10 cm of depth; the file shows the user's separator too.
            std::string tiefe = fmt::sprintf("%.1f", 0.1 * FindLastEmptyRun(feld, '@', 30));
            SetLocaleDecimal(tiefe, false);
            out += tiefe;
            break;
        }
        // The position of the last non-empty field among the first five, as a plain integer.
        case EXPORTWERT::Anzahl: out += std::to_string(FindLastEmptyRun(feld, '@', 5)); break;
        }
    }
    return out;
}

} // namespace

const MESSUNG* FindMessung(const CProtokoll& protokoll, const MESSUNGSWAHL& messung)
{
    const std::vector<MESSUNG>& alle = protokoll.GetMessungen();
    if (alle.empty()) return nullptr;
    // The stored index is used only while the measurement there still has the wanted number.
    // Otherwise the list is searched by number, and when nothing matches, the last measurement is
    // taken.
    if (messung.index >= 0 && messung.index < static_cast<int>(alle.size())) {
        const MESSUNG& m = alle[static_cast<std::size_t>(messung.index)];
        if (m.lfdNr == messung.lfdNr) return &m;
    }
    for (const MESSUNG& m : alle)
        if (m.lfdNr == messung.lfdNr) return &m;
    return &alle.back();
}

std::string BuildEckdatenZeile(const CProtokoll& protokoll, const MESSUNGSWAHL& messung, bool fuerExport)
{
    // Stands in when the protocol has no measurements, so its default values fill the measurement
    // cells.
    static const MESSUNG keine;
    const MESSUNG* gefunden = FindMessung(protokoll, messung);
    const MESSUNG& m = gefunden ? *gefunden : keine;

    // The header values are item 1 in braces within daten_allgemein, split at '|'. Cells 0 and 1
    // take fields 8 and 9, where field 9 is the date, reformatted only for export.
    const std::string kopf = GetEnclosedItem(protokoll.GetDatenAllgemein(), "{", "}", kKopfItem);
    const auto feld = [&kopf](int n) { return GetField(kopf, '|', n); };

    std::string zeile;
    AppendZelleMitStrich(zeile, feld(8));
    AppendZelleMitStrich(zeile, fuerExport ? FormatDate(feld(9)) : feld(9));
    AppendZelleMitStrich(zeile, feld(0));
    AppendZelleMitStrich(zeile, m.station);
    AppendZelleMitStrich(zeile, m.schicht);
    AppendZelleMitStrich(zeile, m.lage);
    AppendZelleMitStrich(zeile, feld(4));
    AppendZelleMitStrich(zeile, feld(5));
    AppendZelleMitStrich(zeile, feld(6));
    AppendZelleMitStrich(zeile, protokoll.GetPruefunterartKuerzel());
    for (int j = kErsteWertSpalte; j < kErsteWertSpalte + kWertZellen; ++j) {
        std::string text = protokoll.GetColumnText(j, m);
        if (fuerExport) SetLocaleDecimal(text, false);
        AppendZelleMitStrich(zeile, text);
    }
    return zeile;
}

// Returns the 1-based position of the last non-empty field among the first n, or 0. For "3@@7@"
// with n = 5, the fields are "3", "", "7" and "": anzahl becomes 1, then 3, and the loop stops at
// the last separator, returning 3.
int FindLastEmptyRun(std::string_view text, char separator, int n)
{
    int anzahl = 0;
    std::size_t anfang = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t ende = text.find(separator, anfang);
        const std::size_t laenge = (ende == std::string_view::npos ? text.size() : ende) - anfang;
        if (laenge > 0) anzahl = i + 1;
        if (ende == std::string_view::npos) break; // the fields after the last are empty
        anfang = ende + 1;
    }
    return anzahl;
}

std::string BuildExportZeile(const CProtokoll& protokoll, const MESSUNGSWAHL& messung, std::string_view praefix,
                             bool zwischenablage)
{
    std::string zeile;
    // The row begins with the protocol's own number.
    AppendZelle(zeile, FormatProtokollNr(praefix, {}));
    zeile += BuildEckdatenZeile(protokoll, messung, zwischenablage);
    zeile += ExportWerte(protokoll, zwischenablage);
    return zeile;
}

void AppendExportZeile(std::string& out, std::string_view zeile, std::size_t nummer, bool zwischenablage)
{
    if (zwischenablage) {
        // Lines are joined by '\n', with nothing after the last one.
        if (nummer > 0) out += '\n';
        const std::size_t anfang = out.size();
        out += zeile;
        // '|' is ASCII and never part of a multi-byte character.
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(anfang), out.end(), '|', '\t');
        return;
    }
    // A file line is the whole row in quotes, converted to Windows-1252 and ended by CRLF.
    out += '"';
    out += Utf8ToCp1252(zeile);
    out += "\"\r\n";
}

std::string BuildZwischenablageText(const std::vector<std::string>& zeilen, CFortschritt* fortschritt)
{
    std::string text;
    const auto anzahl = static_cast<long long>(zeilen.size());
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        // When the progress asks to stop, the text built so far is dropped and an empty string
        // returned.
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(i), anzahl)) return {};
        AppendExportZeile(text, zeilen[i], i, true);
    }
    return text;
}

std::string BuildExportDatei(const std::vector<std::string>& zeilen)
{
    std::string bytes;
    for (std::size_t i = 0; i < zeilen.size(); ++i) AppendExportZeile(bytes, zeilen[i], i, false);
    return bytes;
}

std::vector<PROJEKTMESSUNG> GetAlleMessungen(const CProtokolle& projekt)
{
    std::vector<PROJEKTMESSUNG> alle;
    for (int i = 0; i < projekt.GetCount(); ++i) {
        const CProtokoll* p = projekt.GetAt(i);
        const auto& messungen = p->GetMessungen();
        for (std::size_t k = 0; k < messungen.size(); ++k)
            alle.push_back({p, MESSUNGSWAHL{messungen[k].lfdNr, static_cast<int>(k)}});
    }
    return alle;
}

MESSUNGSNAME FindMessungNachName(const CProtokolle& projekt, std::string_view name, PROJEKTMESSUNG& gefunden)
{
    // Splits at the last ':', so "P:12:3" names protocol "P:12" and measurement "3". A missing
    // colon, or one at the start, makes the name unreadable.
    const std::size_t doppelpunkt = name.rfind(':');
    if (doppelpunkt == std::string_view::npos || doppelpunkt == 0) return MESSUNGSNAME::Unlesbar;
    const CProtokoll* p = projekt.FindProtokoll(name.substr(0, doppelpunkt));
    if (p == nullptr) return MESSUNGSNAME::KeinProtokoll;
    const std::string_view lfdNr = name.substr(doppelpunkt + 1);
    const auto& messungen = p->GetMessungen();
    for (std::size_t k = 0; k < messungen.size(); ++k) {
        if (messungen[k].lfdNr != lfdNr) continue;
        gefunden = {p, MESSUNGSWAHL{std::string(lfdNr), static_cast<int>(k)}};
        return MESSUNGSNAME::Gefunden;
    }
    return MESSUNGSNAME::KeineMessung;
}
