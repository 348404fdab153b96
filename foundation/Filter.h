// The column filters of the measurement list: up to two conditions on a column's value, joined
// by "und" or "oder", and their evaluation. A filter is kept as a structured value, never as a
// '|'-joined text, so a '|' in a value the user typed stays part of that value.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CProtokoll;
class CProtokolle;
struct MESSUNG;

// Operators of a condition, in the order of the dialog's lists.
enum FilterOperator : int {
    kEnthaelt = 0,       // "enthält"
    kEnthaeltNicht = 1,  // "enthält nicht"
    kGroesser = 2,       // "größer"
    kGroesserGleich = 3, // "größer gleich"
    kKleiner = 4,        // "kleiner"
    kKleinerGleich = 5,  // "kleiner gleich"
};
inline constexpr int kFilterOperatorAnzahl = 6;
// The operator texts of the dialog, by number.
extern const char* const kFilterOperatorTexte[kFilterOperatorAnzahl];

// One column's filter. Values are held in upper case (the dialog converts them). A filter whose
// two values are both empty is no filter.
struct CSpaltenFilter {
    bool oder = false;     // the conditions are joined by "oder" (else "und")
    int operator1 = 0;
    std::string wert1;
    int operator2 = 0;
    std::string wert2;

    bool IsEmpty() const { return wert1.empty() && wert2.empty(); }
    bool operator==(const CSpaltenFilter&) const = default;
};

// One filter per measurement-list column 0..18.
inline constexpr int kFilterSpalten = 19;
using CSpaltenFilterListe = std::array<CSpaltenFilter, kFilterSpalten>;

// Whether a cell value (in upper case) passes a filter. An empty filter passes. With "und" both
// conditions must hold; with "oder" one of them, where a condition without a value takes no part
// (so "oder" with one empty value tests the other condition alone).
bool EvalFilter(const CSpaltenFilter& filter, std::string_view value);
// One condition: an empty operand passes; comparisons are byte-wise text comparisons (not
// numeric: "9" is greater than "10"), containment a substring search. An operator outside 0..5
// passes.
bool EvalCondition(int op, std::string_view operand, std::string_view value);

// The value a measurement offers to the filter of a column, in upper case: column 2 the title
// path (given), columns 3 to 18 field column-3 of item 1 of daten_allgemein except that columns
// 4, 5 and 6 take the measurement's station, layer and position. Columns 0 and 1 have none.
std::string FilterSpaltenwert(int column, const CProtokoll& p, const MESSUNG& messung, std::string_view titelPfad);
// The caption of a column in the filter dialog: "LEER" and "ART" for columns 0 and 1, the column
// table's caption of the same key for 2 to 16, none for 17 and 18.
std::string_view FilterSpaltenTitel(int column);
// The values the filter dialog offers for a column: every protocol's value of it (column 2 the
// title path, columns 3 to 18 field column-3 of item 1 of daten_allgemein), each once, sorted
// without regard to case; none for columns 0 and 1.
std::vector<std::string> FilterKandidaten(const CProtokolle& protokolle, int column);
// Whether a measurement passes every column filter (columns 2 to 18).
bool PassesFilters(const CSpaltenFilterListe& filters, const CProtokoll& p, const MESSUNG& messung,
                   std::string_view titelPfad);
// The list's column flags: "1|" for each of the columns 0 to 17 with a filter, "|" otherwise.
std::string BuildSpaltenFlags(const CSpaltenFilterListe& filters);
