// The test types the reader knows, one row each: number, catalogue rows, column scheme, sheet code
// base, the short code and sheet title of the test object, and what the type adds to the lists,
// the summary and the export line. The class to build and the sheet layout are sheets' facts;
// their table (sheets/versuche/Versuchsarten.cpp) has one row for every row here, which the build
// checks. A new test type gets a constant below, a row in the table below and one there.
#pragma once

#include "foundation/Spalten.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

class CProtokoll;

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

// A value a test type keeps in daten_speziell for one of its list and summary columns: field
// `feld` of item `item`, or sub-value `sub` of that field. `berechne`, where set, makes the value
// from the protocol and this row instead.
struct EIGENERWERT {
    int key;
    int item;
    int feld;
    int sub = -1; // -1: the whole field
    std::string (*berechne)(const CProtokoll&, const EIGENERWERT&) = nullptr;
};

// The values of the rows that make more of daten_speziell than one field.
namespace Eigenwert {
// The field or sub-value as stored; what a row without `berechne` gives.
std::string Gelesen(const CProtokoll& p, const EIGENERWERT& wert);
// A blank before the stored value.
std::string MitLeerzeichen(const CProtokoll& p, const EIGENERWERT& wert);
// The stored value only when the Proctor test has no oversize fraction ü (item 2, field 7), or
// only when it has one: with ü the values move to the corrected columns.
std::string OhneUeberkorn(const CProtokoll& p, const EIGENERWERT& wert);
std::string MitUeberkorn(const CProtokoll& p, const EIGENERWERT& wert);
// The last filled sub-value of the field from `sub` down to 1: the largest sieve in use.
std::string LetzterGefuellter(const CProtokoll& p, const EIGENERWERT& wert);
} // namespace Eigenwert

// A value a test type adds at the end of its export line (Ctrl+C and Ctrl+E), from field `feld`
// of item `item` of daten_speziell.
struct EXPORTWERT {
    enum Art {
        Zahl,   // the field; on the clipboard with the user's decimal separator
        Text,   // the field as it is
        Tiefe,  // the depth of a probing: 10 cm for each of the first 30 sub-values filled
        Anzahl, // the number of the first 5 sub-values filled
    };
    Art art;
    int item;
    int feld;
};

// What the test types add to the lists and the export line; a type without a list here adds
// nothing.
namespace PruefartWerte {
inline constexpr EIGENERWERT kKornverteilung[] = {
    // Fractions and sieve sizes in field 15 of item 4.
    {45, 4, 15, 0}, {46, 4, 15, 2}, {47, 4, 15, 3}, {48, 4, 15, 4}, {49, 4, 15, 5}, {58, 4, 15, 6},
    {50, 4, 15, 10}, {51, 4, 15, 11}, {52, 4, 15, 12}, {53, 4, 15, 13}, {54, 4, 15, 14}, {55, 4, 15, 15},
    {56, 4, 15, 16}, {59, 4, 15, 17},
    {57, 2, 0, 15, Eigenwert::LetzterGefuellter},
};
inline constexpr EIGENERWERT kProctor[] = {
    {21, 4, 19, 0, Eigenwert::OhneUeberkorn}, {22, 4, 20, 0, Eigenwert::OhneUeberkorn},
    {34, 4, 19, 0, Eigenwert::MitUeberkorn},  {35, 4, 20, 0, Eigenwert::MitUeberkorn},
    {36, 2, 7},
};
// A Proctor test shows no value for RD, whatever its measurements hold.
inline constexpr int kProctorOhneMesswert[] = {29};
inline constexpr EIGENERWERT kZustandsgrenzen[] = {
    {62, 4, 8}, {63, 4, 9}, {64, 4, 10}, {65, 4, 18}, {66, 4, 11}, {67, 4, 12}, {25, 4, 5},
};
inline constexpr EIGENERWERT kKorndichte[] = {{40, 4, 9}};
inline constexpr EIGENERWERT kBindemittel[] = {
    {23, 2, 0}, {21, 2, 2}, {22, 2, 3}, {25, 2, 4}, {37, 2, 9},
    {68, 2, 6, -1, Eigenwert::MitLeerzeichen}, {69, 2, 7}, {70, 2, 8},
};
inline constexpr EIGENERWERT kBodenaustausch[] = {{38, 2, 0}, {18, 2, 2}, {30, 2, 3}, {39, 4, 6}};
inline constexpr EIGENERWERT kGlueverlust[] = {{61, 4, 9}};
// The numbers of the three grain-size tests.
inline constexpr EIGENERWERT kTerzaghi[] = {{42, 2, 4, 5}, {43, 2, 5, 5}, {44, 2, 6, 5}};
inline constexpr EIGENERWERT kKalkgehalt[] = {{60, 4, 12}};
inline constexpr EIGENERWERT kWasserdlkb[] = {{41, 4, 27, 0}};
inline constexpr EIGENERWERT kNotiz[] = {{71, 4, 1}};

inline constexpr EXPORTWERT kKornverteilungExport[] = {{EXPORTWERT::Zahl, 4, 0}, {EXPORTWERT::Zahl, 4, 3}};
inline constexpr EXPORTWERT kRammsondierungExport[] = {{EXPORTWERT::Tiefe, 2, 0}, {EXPORTWERT::Text, 2, 3}};
inline constexpr EXPORTWERT kKorndichteExport[] = {{EXPORTWERT::Anzahl, 4, 7}};
inline constexpr EXPORTWERT kWassergehaltExport[] = {{EXPORTWERT::Anzahl, 4, 9}};
inline constexpr EXPORTWERT kGlueverlustExport[] = {{EXPORTWERT::Anzahl, 4, 5}};
inline constexpr EXPORTWERT kKalkgehaltExport[] = {{EXPORTWERT::Anzahl, 2, 11}};
} // namespace PruefartWerte

struct PRUEFART {
    Pruefart::Nr nr;
    Spaltenschema::Nr spaltenSchema; // column scheme of the measurement list and the results summary
    int blattcodeBasis; // the sheet code of page p is this plus p
    // The object's code and title; the second, where there is one, for test-type version 2.
    std::array<VERSUCHSBLATT, 2> blatt;
    // Its catalogue rows; only a type with sub-types has a second.
    std::array<PRUEFARTVARIANTE, 2> varianten;
    // The values the type keeps for columns of the lists and the summary: for a measured-value
    // column when the measurement holds none, for any other column always.
    std::span<const EIGENERWERT> eigeneWerte = {};
    // Measured-value columns the type leaves empty.
    std::span<const int> ohneMesswert = {};
    // What its export line adds; chosen by the protocol's short code, which names a catalogue row.
    std::span<const EXPORTWERT> exportWerte = {};
    // Where the catalogue shows another code than the row's: for each of its rows, and for the
    // type once selected (the comparisons share one entry).
    std::string_view kuerzelAnzeige = {};
    std::string_view auswahlAnzeige = {};

    // The code and title of the object of a test-type version.
    const VERSUCHSBLATT& GetBlatt(int version) const
    {
        return version == 2 && !blatt[1].kuerzel.empty() ? blatt[1] : blatt[0];
    }
    bool HatVarianten() const { return !varianten[1].kuerzel.empty(); }
    // Whether it leaves this measured-value column empty.
    bool LaesstLeer(int key) const { return std::ranges::find(ohneMesswert, key) != ohneMesswert.end(); }
};

// One row per test type, in the order of the numbers (the catalogue keeps it). A catalogue row
// reads code, name, title, variant text, list title; an object reads code, sheet title.
// In this header so that the build can hold sheets' table of test types against it.
inline constexpr PRUEFART kPruefartTabelle[] = {
    {Pruefart::Kornverteilung, Spaltenschema::Kornverteilung, 10000,
     {{{"KV", " Bestimmung der Korngrößenverteilung nach DIN 18123"}}},
     {{{"KV", "Korngrößenverteilung", "Bestimmung der Korngrößenverteilung", "", "Bestimmung der Korngrößenverteilung"}}},
     PruefartWerte::kKornverteilung, {}, PruefartWerte::kKornverteilungExport},
    {Pruefart::Proctor, Spaltenschema::Verdichtung, 10010,
     {{{"PV", " Proctorversuch nach DIN 18127"}}},
     {{{"PV", "Proctorversuch", "Proctorversuch nach DIN 18127", "", "Proctorversuch"}}},
     PruefartWerte::kProctor, PruefartWerte::kProctorOhneMesswert},
    {Pruefart::Verdichtung, Spaltenschema::Verdichtung, 10020,
     {{{"D?", "Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2"}}},
     {{{"D_", "Verdichtung", "Bestimmung der Dichte des Bodens (Feldversuche)", "", "Bestimmung der Dichte des Bodens"}}}},
    {Pruefart::Lastplatte, Spaltenschema::Allgemein, 10030,
     {{{"LD", " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3"}}},
     {{{"LD", "Fallgewicht", "Dynamischer Plattendruckversuch", "", "Dynamischer Plattendruckversuch"}}}},
    {Pruefart::Rammsondierung, Spaltenschema::Allgemein, 10040,
     {{{"RS", " Erkundung durch Sondierung nach DIN 4094"}}},
     {{{"RS", "Rammsondierung", "Erkundung durch Sondierung", "", "Erkundung durch Sondierung"}}},
     {}, {}, PruefartWerte::kRammsondierungExport},
    {Pruefart::Plattendruck, Spaltenschema::Allgemein, 10050,
     {{{"LP", " Plattendruckversuch nach DIN 18134"}}},
     {{{"LP", "Lastplatte", "Plattendruckversuch", "", "Plattendruckversuch"}}}},
    {Pruefart::Zustandsgrenzen, Spaltenschema::Zustandsgrenzen, 10060,
     {{{"ZG", "Zustandsgrenzen nach DIN 18122 Teil 1"}}},
     {{{"ZG", "Zustandsgrenzen", "Zustandsgrenzen", "", "Zustandsgrenzen"}}},
     PruefartWerte::kZustandsgrenzen},
    {Pruefart::Troxler, Spaltenschema::Verdichtung, 10070,
     {{{"DT", " Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3"}}},
     {{{"DT", "Troxler", "Radiometrische Dichtebestimmung des Bodens", "", "Radiometrische Dichtebestimmung des Bodens"}}}},
    {Pruefart::Korndichte, Spaltenschema::Korndichte, 10080,
     {{{"KD", " Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2"}}},
     {{{"KD", "Korndichte", "Bestimmung der Rohdichte mit Pyknometer", "", "Bestimmung der Rohdichte mit Pyknometer"}}},
     PruefartWerte::kKorndichte, {}, PruefartWerte::kKorndichteExport},
    {Pruefart::Bindemittel, Spaltenschema::Bindemittel, 10090,
     {{{"BV", " Empfehlung für die Bindemittelmenge"}}},
     {{{"BV", "Bindemittelmenge", "Empfehlung für die Bindemittelmenge", "", "Empfehlung für die Bindemittelmenge"}}},
     PruefartWerte::kBindemittel},
    {Pruefart::Bodenaustausch, Spaltenschema::Bodenaustausch, 10100,
     {{{"BA", " Empfehlung für die Bodenaustauschdicke"}}},
     {{{"BA", "Bodenaustauschdicke", "Empfehlung für die Bodenaustauschdicke", "", "Empfehlung für die Bodenaustauschdicke"}}},
     PruefartWerte::kBodenaustausch},
    {Pruefart::Wassergehalt, Spaltenschema::Allgemein, 10110,
     {{{"WG", " Bestimmung des Wassergehaltes nach DIN 18121"}}},
     {{{"WG", "Wassergehalt", "Bestimmung des Wassergehaltes", "", "Bestimmung des Wassergehaltes"}}},
     {}, {}, PruefartWerte::kWassergehaltExport},
    {Pruefart::Lastplatte15kg, Spaltenschema::Allgemein, 10120,
     {{{"L5", " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)"}}},
     {{{"L5", "Fallgewicht (15kg)", "Dynamischer Plattendruckversuch (15kg)", "", "Dynamischer Plattendruckversuch (15kg)"}}}},
    {Pruefart::Glueverlust, Spaltenschema::Glueverlust, 10130,
     {{{"GV", "Bestimmung des Glühverlustes nach DIN 18128"}}},
     {{{"GV", "Glühverlust", "Glühverlust nach DIN 18128", "", "Glühverlust nach DIN 18128"}}},
     PruefartWerte::kGlueverlust, {}, PruefartWerte::kGlueverlustExport},
    {Pruefart::Sedimentation, Spaltenschema::Allgemein, 10140,
     {{{"SE", "Sedimentation nach DIN 18123-6 (Schlämmanalyse)"}}},
     {{{"SE", "Sedimentation", "Sedimentation nach DIN 18123", "", "Sedimentation nach DIN 18123"}}}},
    {Pruefart::Terzaghi, Spaltenschema::Filterstabilitaet, 10150,
     {{{"FT", "Nachweis der Filterstabilität nach Terzaghi"}}},
     {{{"FT", "Filterstabilität", "Nachweis der Filterstabilität nach Terzaghi", "", "Nachweis der Filterstabilität nach Terzaghi"}}},
     PruefartWerte::kTerzaghi},
    {Pruefart::Kalkgehalt, Spaltenschema::Kalkgehalt, 10160,
     {{{"CA", "Bestimmung des Kalkgehaltes nach DIN 18129"}}},
     {{{"CA", "Kalkgehalt", "Bestimmung des Kalkgehaltes nach DIN 18129", "", "Bestimmung des Kalkgehaltes nach DIN 18129"}}},
     PruefartWerte::kKalkgehalt, {}, PruefartWerte::kKalkgehaltExport},
    {Pruefart::Wasserdlkb, Spaltenschema::Wasserdlkb, 10170,
     {{{"WD", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130"}}},
     {{{"WD", "Wasserdurchlässigkeitsbeiwert k", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 k",
        "konstantes Gefälle", "Bestimmung des Wasserdurchlässigkeitsbeiw."},
       {"WD", "Wasserdurchlässigkeitsbeiwert v", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 v",
        "veränderliches Gefälle", "Bestimmung des Wasserdurchlässigkeitsbeiw."}}},
     PruefartWerte::kWasserdlkb},
    {Pruefart::Vergleich, Spaltenschema::Allgemein, 10180,
     {{{"GK", " Kornverteilungen vergleichen"}, {"GP", " Proctorversuche vergleichen"}}},
     {{{"GK", "Kornverteilungen vergleichen", "Kornverteilungen vergleichen", "",
        "Kornverteilungen oder Proctorversuche vergl."},
       {"GP", "Proctorversuche vergleichen", "Proctorversuche vergleichen", "",
        "Kornverteilungen oder Proctorversuche vergl."}}},
     {}, {}, {}, "GK/GP", "GK/KP"},
    {Pruefart::Notiz, Spaltenschema::Notiz, 10200,
     {{{"AN", " Aktennotiz"}}},
     {{{"AN", "Aktennotiz", "Aktennotiz", "", "Aktennotiz"}}},
     PruefartWerte::kNotiz},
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
// The row of a number; null for a number that is no test type (1019 and any number not in the
// table).
const PRUEFART* FindPruefart(int nr);
// The test type one of whose catalogue rows has the short code `kuerzel`; null when none has.
const PRUEFART* FindPruefartNachKuerzel(std::string_view kuerzel);
