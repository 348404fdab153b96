// The test types the reader knows, one row each: number, catalogue rows, column scheme, sheet code
// base, and the short code and sheet title of the test object. The class to build and the sheet
// layout are sheets' facts; their table (sheets/versuche/Versuchsarten.cpp) has one row for
// every row here. A new test type gets a constant below, a row in Pruefarten.cpp and one there.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

// The test-type numbers, named after the test object of each.
namespace Pruefart {
enum Nr : int {
    Kornverteilung = 1000,
    Proctor = 1001,
    Verdichtung = 1002,
    Lastplatte = 1003, // dynamic plate load ("Fallgewicht")
    Rammsondierung = 1004,
    Plattendruck = 1005, // static plate load ("Lastplatte")
    Zustandsgrenzen = 1006,
    Troxler = 1007,
    Korndichte = 1008,
    Bindemittel = 1009,
    Bodenaustausch = 1010,
    Wassergehalt = 1011,
    Lastplatte15kg = 1012,
    Glueverlust = 1013,
    Sedimentation = 1014,
    Terzaghi = 1015,
    Kalkgehalt = 1016,
    Wasserdlkb = 1017,
    Vergleich = 1018,
    // 1019 is no test type.
    Notiz = 1020,
};
} // namespace Pruefart

// One catalogue row of a test type, less the number (the type's) and the variant number (the
// position among the type's variants, from 1).
struct PRUEFARTVARIANTE {
    std::string_view kuerzel; // empty: no such variant
    std::string_view name;
    std::string_view titel;
    std::string_view variantenText;
    std::string_view listentitel;
};

// The short code and sheet title of a test object; the leading blanks of a title are printed.
struct VERSUCHSBLATT {
    std::string_view kuerzel; // empty: no such version
    std::string_view titel;
};

struct PRUEFART {
    Pruefart::Nr nr;
    int spaltenSchema;  // column scheme of the measurement list and the results summary
    int blattcodeBasis; // the sheet code of page p is this plus p
    // The object's code and title; the second, where there is one, for test-type version 2.
    std::array<VERSUCHSBLATT, 2> blatt;
    // Its catalogue rows; only a type with sub-types has a second.
    std::array<PRUEFARTVARIANTE, 2> varianten;

    // The code and title of the object of a test-type version.
    const VERSUCHSBLATT& GetBlatt(int version) const
    {
        return version == 2 && !blatt[1].kuerzel.empty() ? blatt[1] : blatt[0];
    }
    bool HatVarianten() const { return !varianten[1].kuerzel.empty(); }
};

// Every test type, by number.
std::span<const PRUEFART> Pruefarten();

// The row of test type `nr` in a table of rows ordered by their `nr`; null when it has none.
template <typename Zeile>
const Zeile* FindNachNummer(std::span<const Zeile> zeilen, int nr)
{
    const auto it = std::ranges::lower_bound(zeilen, nr, {}, [](const Zeile& z) { return static_cast<int>(z.nr); });
    return it != zeilen.end() && it->nr == nr ? &*it : nullptr;
}
// Whether the rows' numbers rise, as FindNachNummer needs.
template <typename Zeile>
constexpr bool NachNummerGeordnet(std::span<const Zeile> zeilen)
{
    return std::ranges::adjacent_find(zeilen, [](const Zeile& a, const Zeile& b) { return a.nr >= b.nr; }) ==
           zeilen.end();
}
// The row of a number; null for a number that is no test type (1019 and anything outside 1000 to
// 1020).
const PRUEFART* FindPruefart(int nr);
