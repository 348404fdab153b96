/*
 * Evaluates the measurement list's column filters against the upper-case values that a protocol
 * and its measurement offer. It also supplies the filter dialog's captions and candidate values,
 * and the list's per-column filter flags. PassesFilters takes each non-empty filter of columns 2
 * to 18 in turn. It fetches the cell value with FilterSpaltenwert and tests it with EvalFilter,
 * which combines the results of the filter's two EvalCondition calls.
 */
#include "foundation/Filter.h"

#include "foundation/Codepage.h"
#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"

#include <algorithm>
#include <set>

// Indexed by FilterOperator value, so entry 2 is the text of kGroesser; the array must hold
// exactly kFilterOperatorAnzahl texts.
const char* const kFilterOperatorTexte[kFilterOperatorAnzahl] = {
    "enthält", "enthält nicht", "größer", "größer gleich", "kleiner", "kleiner gleich",
};

bool EvalCondition(int op, std::string_view operand, std::string_view value)
{
    // This holds for every operator, "enthält nicht" and the comparisons included. A filter with
    // only one value therefore still passes its other condition under "und".
    if (operand.empty()) return true;
    // Texts compare byte by byte, as the list has always filtered: "9" is greater than "10".
    switch (op) {
    // A non-empty operand is never found in an empty value, so empty cells fail "enthält" and pass
    // "enthält nicht".
    case kEnthaelt: return value.find(operand) != std::string_view::npos;
    case kEnthaeltNicht: return value.find(operand) == std::string_view::npos;
    case kGroesser: return value > operand;
    case kGroesserGleich: return value >= operand;
    case kKleiner: return value < operand;
    case kKleinerGleich: return value <= operand;
    default: return true;
    }
}

bool EvalFilter(const CSpaltenFilter& filter, std::string_view value)
{
    if (filter.IsEmpty()) return true;
    const bool c1 = EvalCondition(filter.operator1, filter.wert1, value);
    const bool c2 = EvalCondition(filter.operator2, filter.wert2, value);
    // With "und", an empty second value makes c2 true, so c1 alone decides.
    if (!filter.oder) return c1 && c2;
    // An empty condition passes every value; joined by "oder" it would let everything through,
    // so only the condition with a value counts.
    if (filter.wert2.empty()) return c1;
    if (filter.wert1.empty()) return c2;
    return c1 || c2;
}

std::string FilterSpaltenwert(int column, const CProtokoll& p, const MESSUNG& messung, std::string_view titelPfad)
{
    // The title path comes from the caller. It is upper-cased like every value here, to match the
    // filter values, which are held in upper case.
    if (column == 2) return Utf8ToUpper(titelPfad);
    if (column < 3 || column > 18) return {};
    // j is the field index: column 3 is field 0 and column 10 is field 7, while j 1 to 3 (columns
    // 4 to 6) are taken from the measurement instead.
    switch (const int j = column - 3) {
    case 1: return Utf8ToUpper(messung.station);
    case 2: return Utf8ToUpper(messung.schicht);
    case 3: return Utf8ToUpper(messung.lage);
    default: return Utf8ToUpper(p.GetAllgemeinField(1, j));
    }
}

std::string_view FilterSpaltenTitel(int column)
{
    if (column == 0) return "LEER";
    if (column == 1) return "ART";
    if (column >= 2 && column <= 16) return Listenspalten[column].titel;
    return "";
}

std::vector<std::string> FilterKandidaten(const CProtokolle& protokolle, int column)
{
    std::set<std::string> werte;
    if (column >= 2) {
        for (int i = 0; i < protokolle.GetCount(); ++i) {
            const CProtokoll* p = protokolle.GetAt(i);
            if (!p) continue;
            // Values are kept as stored, without upper-casing. The set removes only byte-identical
            // duplicates, so "abc" and "ABC" both stay.
            std::string wert = column == 2 ? protokolle.GetTitelPfad(p->GetTitelID()) : p->GetAllgemeinField(1, column - 3);
            if (!wert.empty()) werte.insert(std::move(wert));
        }
    }
    // The value boxes list their entries sorted without regard to case.
    std::vector<std::string> liste(werte.begin(), werte.end());
    // The input comes from the set in byte order, and stable_sort keeps that order among entries
    // equal without regard to case, so "ABC" stays before "abc". Each comparison lower-cases both
    // strings anew.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const std::string& a, const std::string& b) { return Utf8ToLower(a) < Utf8ToLower(b); });
    return liste;
}

bool PassesFilters(const CSpaltenFilterListe& filters, const CProtokoll& p, const MESSUNG& messung,
                   std::string_view titelPfad)
{
    // Columns 0 and 1 offer no value and are never tested. The first filter a value fails ends the
    // check.
    for (int column = 2; column < kFilterSpalten; ++column) {
        const CSpaltenFilter& filter = filters[static_cast<std::size_t>(column)];
        if (filter.IsEmpty()) continue;
        if (!EvalFilter(filter, FilterSpaltenwert(column, p, messung, titelPfad))) return false;
    }
    return true;
}

std::string BuildSpaltenFlags(const CSpaltenFilterListe& filters)
{
    std::string flags;
    // Column 18 gets no entry. Example: a filter only on column 2 gives "||1|" followed by fifteen
    // "|".
    for (int column = 0; column <= 17; ++column) flags += filters[static_cast<std::size_t>(column)].IsEmpty() ? "|" : "1|";
    return flags;
}
