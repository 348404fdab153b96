/*
 * Describes the columns of the protocol lists and turns a protocol's data into the text and sort
 * key of each cell. Listenspalten is indexed by column key; its first field names the measured
 * value looked up in a measurement's run, and its last flag marks measured-value columns.
 * Spaltenschemata gives each scheme its column keys by position, and kEckdatenkoepfe gives each
 * scheme its summary header; static_asserts check both against the scheme numbers.
 * CProtokoll::GetColumnTextAndKey takes a key from a scheme position. It reads the measurement's
 * own fields, the values that CMesswerte parsed from the run, or the values the test type
 * computes, and builds sort keys with SortKeyOfNumber, BuildSortKey or upper-casing.
 */
#include "foundation/Spalten.h"

#include "foundation/Codepage.h"
#include "foundation/Protokoll.h"
#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"

#include <cmath>
#include <iterator>

#include <fmt/compile.h>
#include <fmt/printf.h>

// --- tables ---------------------------------------------------------------------------------

constinit const LISTENSPALTE Listenspalten[kListenspaltenAnzahl] = {
    {"", "Typ", "", "", 0, 0, 25, 0},                      // 0
    {"", "Prüfart", "", "", 0, 0, 116, 0},                 // 1
    {"", "Titel", "", "", 0, 0, 163, 0},                   // 2
    {"", "Bereich/Bauabschnitt", "", "", 0, 0, 113, 0},    // 3
    {"", "Station/Profil", "", "", 0, 0, 73, 0},           // 4
    {"", "Schicht/Höhe", "", "", 0, 0, 80, 0},             // 5
    {"", "Lage zur Achse", "", "", 0, 0, 101, 0},          // 6
    {"", "Bodenart", "", "", 0, 0, 61, 0},                 // 7
    {"", "Bodenherkunft", "", "", 0, 0, 90, 0},            // 8
    {"", "Bodenzustand", "", "", 0, 0, 82, 0},             // 9
    {"", "", "", "", 0, 0, 0, 0},                          // 10
    {"", "Protokoll-Nr.", "", "", 0, 0, 82, 0},            // 11
    {"", "Prüfdatum", "", "", 0, 0, 64, 0},                // 12
    {"", "von", "", "", 0, 0, 35, 0},                      // 13
    {"", "bis", "", "", 0, 0, 35, 0},                      // 14
    {"", "Prüfer", "", "", 0, 0, 2, 0},                    // 15
    {"", "Bearbeiter", "", "", 0, 0, 2, 0},                // 16
    {"EV1", "Ev1", "", "", 0, 0, 55, 2, true},             // 17
    {"EV2", "Ev2-Ist", "", "", 0, 0, 55, 2, true},         // 18
    {"EV2EV1", "Ev2/1-Ist", "", "", 0, 0, 55, 2, true},    // 19
    {"EVD", "Evd-Ist", "", "", 0, 0, 55, 2, true},         // 20
    {"WOPT", "wopt", "", "", 0, 0, 55, 2, true},           // 21
    {"RPR", "RPr", "", "", 0, 0, 55, 2, true},             // 22
    {"PRNR", "PV- Nr.", "", "", 0, 0, 82, 0, true},        // 23
    {"VERDGRAD", "DPr-Ist", "", "", 0, 0, 55, 2, true},    // 24
    {"WNAT", "wnat", "", "", 0, 0, 55, 2, true},           // 25
    {"N", "n", "", "", 0, 0, 55, 2, true},                 // 26
    {"NA", "na", "", "", 0, 0, 55, 2, true},               // 27
    {"", "interne Notiz", "", "", 0, 0, 80, 0},            // 28
    {"VERDR", "RD", "", "", 0, 0, 55, 2, true},            // 29
    {"EV2_SOLL", "Ev2-Soll", "", "", 0, 0, 55, 2, true},   // 30
    {"EV2EV1_SOLL", "Ev2/1-Soll", "", "", 0, 0, 55, 2, true}, // 31
    {"EVD_SOLL", "Evd-Soll", "", "", 0, 0, 55, 2, true},   // 32
    {"VERDGRAD_SOLL", "DPr-Soll", "", "", 0, 0, 55, 2, true}, // 33
    {"WOPT_X", "wopt'", "", "", 0, 0, 55, 2, true},        // 34
    {"RPR_X", "Rpr'", "", "", 0, 0, 55, 2, true},          // 35
    {"UE", "Ü", "", "", 0, 0, 55, 2, true},                // 36
    {"WZUG", "Wasserzug.", "", "", 0, 0, 70, 2},           // 37
    {"PRNR", "LP Nr.", "", "", 0, 0, 82, 0},               // 38
    {"DICKEBA", "Dicke BA", "", "", 0, 0, 55, 2},          // 39
    {"Dichte", "Dichte i.M.", "", "", 0, 0, 60, 2},        // 40
    {"WASSERDLKB", "k10", "", "[m/s]", 0, 0, 55, 2},       // 41
    {"KV1", "Nr. KV 1", "", "", 0, 0, 82, 0},              // 42
    {"KV2", "Nr. KV 2", "", "", 0, 0, 82, 0},              // 43
    {"KV3", "Nr. KV 3", "", "", 0, 0, 82, 0},              // 44
    {"T", "T", "", "", 0, 0, 55, 2},                       // 45
    {"Schulf", "U", "", "", 0, 0, 55, 2},                  // 46
    {"S", "S", "", "", 0, 0, 55, 2},                       // 47
    {"G", "G", "", "", 0, 0, 55, 2},                       // 48
    {"X", "X", "", "", 0, 0, 55, 2},                       // 49
    {"D10", "D10", "", "", 0, 0, 55, 2},                   // 50
    {"D15", "D15", "", "", 0, 0, 55, 2},                   // 51
    {"D17", "D17", "", "", 0, 0, 55, 2},                   // 52
    {"D30", "D30", "", "", 0, 0, 55, 2},                   // 53
    {"D50", "D50", "", "", 0, 0, 55, 2},                   // 54
    {"D60", "D60", "", "", 0, 0, 55, 2},                   // 55
    {"D85", "D85", "", "", 0, 0, 55, 2},                   // 56
    {"D100", "D100", "", "", 0, 0, 55, 2},                 // 57
    {"UN", "U", "", "", 0, 0, 55, 2},                      // 58
    {"PI", "Phi", "", "", 0, 0, 55, 2},                    // 59
    {"KALKGEH", "Vca i.M.", "", "", 0, 0, 55, 2, true},    // 60
    {"GLVERL", "Vgl i.M.", "", "", 0, 0, 55, 2, true},     // 61
    {"wl", "wl", "", "", 0, 0, 55, 2},                     // 62
    {"wp", "wp", "", "", 0, 0, 55, 2},                     // 63
    {"lp", "lp", "", "", 0, 0, 55, 2},                     // 64
    {"Ue4", "ü > 0,4", "", "", 0, 0, 55, 2},               // 65
    {"Ic", "Ic", "", "", 0, 0, 55, 2},                     // 66
    {"IL", "IL", "", "", 0, 0, 55, 2},                     // 67
    {".", "Bindemittel", "", "", 0, 0, 100, 0},            // 68
    {".", "Zugabe [M%]", "", "M%", 0, 0, 90, 2},           // 69
    {".", "Zugabe [kg/m³]", "", "kg/m³", 0, 0, 90, 2},     // 70
    {".", "Betreff", "", "", 0, 0, 90, 0},                 // 71
};

// clang-format off
constexpr std::array<SPALTENSCHEMA, kSpaltenschemaAnzahl> Spaltenschemata = {{
    {Spaltenschema::Allgemein,         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 22, 21, 25, 29, 26, 27, 24, 33, 18, 30, 19, 31, 20, 32}},
    {Spaltenschema::Verdichtung,       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 22, 21, 36, 35, 34, 25, 29, 26, 27, 24, 33}},
    {Spaltenschema::Bindemittel,       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 22, 21, 25, 37, 69, 70, 68}},
    {Spaltenschema::Bodenaustausch,    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 38, 18, 30, 39}},
    {Spaltenschema::Korndichte,        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 40}},
    {Spaltenschema::Wasserdlkb,        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 41}},
    {Spaltenschema::Filterstabilitaet, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 42, 43, 44}},
    {Spaltenschema::Kornverteilung,    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 58, 50, 51, 52, 53, 54, 55, 56, 57, 45, 46, 47, 48, 49, 59}},
    {Spaltenschema::Kalkgehalt,        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 60}},
    {Spaltenschema::Glueverlust,       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 61}},
    {Spaltenschema::Zustandsgrenzen,   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 62, 63, 64, 65, 25, 66, 67}},
    {Spaltenschema::Notiz,             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 71}},
}};
// clang-format on
static_assert(JedesSchemaEinmal(Spaltenschemata),
              "every column scheme needs its keys here, in the order of the numbers");

namespace {

// One row per scheme, in scheme order, as the static_assert below demands; the header texts keep
// their inline tags as they are and are passed on unchanged.
constexpr std::array<ECKDATENKOPF, kSpaltenschemaAnzahl> kEckdatenkoepfe = {{
    {Spaltenschema::Allgemein,
     {"Verdichtungsprüfungen", "Tragfähigkeitsprüfungen"},
     {"Proctorversuch ohne ü", "Bodenprobe", "Verdichtgr.", "Ev2", "Ev2 / Ev1", "Evd"},
     {"PV-Nr.", "<fs>r<fn><t>Pr", "wopt", "wnat", "<fs>r<fn><t>D", "n", "na", "<fs>r<fn><t>Pr<n>-Ist",
      "<fs>r<fn><t>Pr<n>-So.", "Ist", "Soll", "Ist", "Soll", "Evd-Ist", "Evd-Soll"},
     {"", "[g/cm3]", "", "", "[g/cm3]", "", "", "[%]", "[%]", "[MN/m²]", "[MN/m²]", "", "", "[MN/m²]", "[MN/m²]"}},
    {Spaltenschema::Verdichtung,
     {"Verdichtungsprüfungen", ""},
     {"Proctorversuch ohne ü", "Proctorvers. mit ü", "Bodenprobe", "Verdichtgr.", "", ""},
     {"PV-Nr.", "<fs>r<fn><t>Pr", "wopt", "ü", "<fs>r<fn><t>Pr<n>'", "wopt'", "wnat", "<fs>r<fn><t>D", "n", "na",
      "<fs>r<fn><t>Pr<n>-Ist", "<fs>r<fn><t>Pr<n>-So."},
     {"", "[g/cm3]", "", "", "[g/cm3]", "", "", "[g/cm]", "", "", "[%]", "[%]"}},
    {Spaltenschema::Bindemittel,
     {"Verdichtungsprüfungen", ""},
     {"Proctorversuch", "Wasser", "Bindemittel", "Bindemittelart", "", ""},
     {"PV-Nr.", "<fs>r<fn><t>Pr", "wopt", "wnat", "Zugabe", "", "", "Zugabe", "Zugabe"},
     {"", "[g/cm3]", "", "", "[g/cm3]", "", "", "[M%]", "[kg/m³]"}},
    {Spaltenschema::Bodenaustausch,
     {"Bodenaustausch", ""},
     {},
     {"LP-Nr.", "Ev2-Ist", "Ev2-Soll", "Dicke"},
     {"", "[MN/m²]", "[MN/m²]", "cm"}},
    {Spaltenschema::Korndichte, {"Korndichte", ""}, {"Rohdichte"}, {"im Mittel"}, {"[g/cm³]"}},
    {Spaltenschema::Wasserdlkb, {"Wasserdurchlässigkeitsbeiwert", ""}, {}, {"k10"}, {"[m/s]"}},
    {Spaltenschema::Filterstabilitaet, {"Filterstabilität", ""}, {"Kornverteilung"}, {"Nr 1", "Nr 2", "Nr 3"}, {}},
    {Spaltenschema::Kornverteilung,
     {"Siebweite bei den Durchgangssummen", "Anteile der Kornfraktionen"},
     {},
     {"ungleichf.", "D10", "D15", "D17", "D30", "D50", "D60", "D85", "D100", "T", "U", "S", "G", "X", "<fs>j<fn>"},
     {"u", "[mm]", "[mm]", "[mm]", "[mm]", "[mm]", "[mm]", "[mm]", "[mm]", "[%]", "[%]", "[%]", "[%]", "[%]", "[°]"}},
    {Spaltenschema::Kalkgehalt, {"Kalkgehalt", ""}, {"im Mittel"}, {"V<t>Ca"}, {"[%]"}},
    {Spaltenschema::Glueverlust, {"Glühverlust", ""}, {"im Mittel"}, {"V<t>gl"}, {}},
    {Spaltenschema::Zustandsgrenzen, {"Zustandsgrenzen", ""}, {}, {"wl", "wp", "lp", "Ü > 0,4", "wnat", "lc", "Il"}, {}},
    {Spaltenschema::Notiz, {}, {"Betreff"}, {}, {}},
}};
static_assert(JedesSchemaEinmal(kEckdatenkoepfe),
              "every column scheme needs its summary header here, in the order of the numbers");

} // namespace

// The only way to reach the summary headers from outside this file; the reference stays valid for
// the whole program, as the table is a namespace-scope constant.
const std::array<ECKDATENKOPF, kSpaltenschemaAnzahl>& Eckdatenkoepfe() { return kEckdatenkoepfe; }

namespace {

// Unknown scheme numbers are left to ZeileDesSchemas; the returned row always has
// kSchemaPositionen entries, zero-filled behind the scheme's last key.
const std::array<int, kSchemaPositionen>& Schema(int schema) { return ZeileDesSchemas(Spaltenschemata, schema).keys; }

// Example: "12.5" parses to 12.5 and becomes "0000012.5000", twelve characters wide, so positive
// numbers compare as texts in numeric order.
void SortKeyOfNumber(std::string_view text, std::string& sortKey)
{
    // Numbers sort as fixed-width texts; values near 0 and texts that are no number keep the text.
    // A list asks this for every measured value of every row, so a finite number is formatted by
    // a format compiled beforehand, into the caller's text.
    if (text.empty()) {
        // An empty text gives an empty key without parsing.
        sortKey.clear();
        return;
    }
    const double x = ParseNumber(text);
    // The negated comparison also catches NaN, so a text that parses to NaN keeps its text and
    // only infinities reach the sprintf branch below.
    if (!(std::fabs(x) > 0.001)) {
        sortKey.assign(text);
    } else if (std::isfinite(x)) {
        sortKey.clear();
        // Clearing and appending reuses the capacity of the caller's string instead of building a
        // new one per value.
        fmt::format_to(std::back_inserter(sortKey), FMT_COMPILE("{:012.4f}"), x);
    } else {
        sortKey = fmt::sprintf("%012.4f", x);
    }
}

// The bounds check comes first, so a negative key or one past the table is simply no
// measured-value column instead of an out-of-range read.
bool IsMesswertKey(int key) { return key >= 0 && key < kListenspaltenAnzahl && Listenspalten[key].messwert; }

} // namespace

// --- free functions -------------------------------------------------------------------------

bool HaengtVonMessungAb(int key)
{
    // Keys 4, 5 and 6 (station, layer, position) are read from the MESSUNG in GetColumnTextAndKey,
    // as are measured values, so these cells differ from measurement to measurement.
    return key == 4 || key == 5 || key == 6 || IsMesswertKey(key);
}

int GetSpaltenSchemaOfPruefart(int pruefartNr)
{
    // A test type number that FindPruefart does not know falls back to the general scheme.
    const PRUEFART* art = FindPruefart(pruefartNr);
    return art != nullptr ? art->spaltenSchema : Spaltenschema::Allgemein;
}

int GetSchemaSpaltenAnzahl(int schema)
{
    // Key 0 is only meaningful at position 0, so the first 0 after it marks the end of the scheme;
    // the Korndichte scheme lists 18 keys, so position 18 holds 0 and the count is 18.
    const auto& keys = Schema(schema);
    for (int j = 1; j < kSchemaPositionen; ++j)
        if (keys[static_cast<std::size_t>(j)] == 0) return j;
    // Reached only when every position is used.
    return kSchemaPositionen;
}

int GetSchemaSpaltenKey(int schema, int position)
{
    // Positions outside the scheme (also negative ones) read the first column, never past the table.
    if (position < 0 || position >= kSchemaPositionen) position = 0;
    // Example: in the Korndichte scheme position 17 gives key 40, position 18 gives 0 from the
    // zero fill, and position -1 gives key 0.
    return Schema(schema)[static_cast<std::size_t>(position)];
}

// Example: for "[EV1|45,3][EV2|120]" and "EV2", the first item's field 0 is "EV1", the search
// moves past its "[", the second item matches and "120" is returned. A missing key, an unclosed
// "[" or an empty item all give an empty text.
std::string GetMesswert(std::string_view messwerte, std::string_view schluessel)
{
    // Items as GetEnclosedItem takes them: each "[" opens one, up to the next "]" after it. The
    // walk is linear; the lists ask for every cell of every measurement.
    std::size_t search = 0;
    for (;;) {
        const std::size_t open = messwerte.find('[', search);
        if (open == std::string_view::npos) return {};
        const std::size_t close = messwerte.find(']', open + 1);
        if (close == std::string_view::npos) return {};
        const std::string_view item = messwerte.substr(open + 1, close - open - 1);
        if (item.empty()) return {}; // "[]" ends the run
        if (GetField(item, '|', 0) == schluessel) return GetField(item, '|', 1);
        // Moving on from just behind the "[" rather than behind the "]" makes any "[" inside an
        // item start an item of its own.
        search = open + 1;
    }
}

std::string BuildSortKey(std::string_view text)
{
    if (text.empty()) return {};
    const char first = text.front();
    // Only a text that starts with a digit or a sign and ends with a digit is treated as a number;
    // "km 3" or "3a" sort as the text itself.
    if (!(IsDigit(first) || first == '+' || first == '-') || !IsDigit(text.back())) return std::string(text);

    // Every separator of a station becomes a decimal point, so "1+250" sorts as 1.25. A leading
    // '-' becomes a point too ("-5" sorts as 0.5); the lists have always sorted that way.
    std::string number(text);
    for (const char separator : {'+', ',', ':', ';', '-'})
        for (char& c : number)
            if (c == separator) c = '.';
    // A list makes this for every row: a finite number by a format compiled beforehand.
    const double x = ParseNumber(number);
    // Infinities and NaN cannot take the compiled format path, so they go through sprintf.
    if (!std::isfinite(x)) return fmt::sprintf("%010.4f", x);
    // Example: "1+250" has become "1.250", parses to 1.25 and gives "00001.2500", ten characters
    // wide.
    return fmt::format(FMT_COMPILE("{:010.4f}"), x);
}

// Only the ASCII digits count, so bytes of UTF-8 characters never pass as digits whatever the
// locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// --- CMesswerte -----------------------------------------------------------------------------

void CMesswerte::SetProtokoll(const CProtokoll& p)
{
    // Only a pointer is kept, so the protocol must live as long as this object uses it; cached
    // special values belonged to the earlier protocol and are dropped.
    m_protokoll = &p;
    m_speziell.clear();
}

// Replaces the earlier items. Each item splits at its first "|" into key and value, and the value
// ends at the next "|": "[EV2|120|x]" gives key "EV2" and value "120", and an item without "|"
// gives the whole item as key with an empty value.
void CMesswerte::Lies(std::string_view run)
{
    // The items as GetMesswert walks them: each "[" opens one, up to the next "]" after it; an
    // empty item ends the run.
    m_items.clear();
    for (std::size_t open = run.find('['); open != std::string_view::npos; open = run.find('[', open + 1)) {
        const std::size_t close = run.find(']', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view item = run.substr(open + 1, close - open - 1);
        if (item.empty()) break;
        const std::size_t strich = item.find('|');
        std::string_view wert;
        if (strich != std::string_view::npos) {
            wert = item.substr(strich + 1);
            wert = wert.substr(0, wert.find('|'));
        }
        m_items.emplace_back(item.substr(0, strich), wert);
    }
}

// A linear search through a small cache: each key is computed once per protocol, through the
// protocol with measurement 0, together with its sort key. Without a protocol the text stays
// empty.
const CMesswerte::Speziell& CMesswerte::GetSpeziell(int key)
{
    for (const Speziell& wert : m_speziell)
        if (wert.key == key) return wert;
    Speziell& wert = m_speziell.emplace_back();
    wert.key = key;
    if (m_protokoll) m_protokoll->GetSpeziellColumnValue(key, 0, wert.text);
    SortKeyOfNumber(wert.text, wert.sortKey);
    return wert;
}

// --- CProtokoll -----------------------------------------------------------------------------

std::string CProtokoll::GetPruefdatumText() const
{
    // Counts UTF-8 characters, not bytes: the year is the first four characters, the month
    // characters 4 and 5, the day the last two, so a stored "YYYYMMDD" becomes "DD.MM.YYYY".
    const std::string datum = GetPruefdatum();
    if (datum.empty()) return {};
    const std::size_t length = Utf8Length(datum);
    const int tag = ParseInt(Utf8Substr(datum, length >= 2 ? length - 2 : 0));
    const int monat = ParseInt(Utf8Substr(datum, 4, 2));
    const int jahr = ParseInt(Utf8Substr(datum, 0, 4));
    return fmt::sprintf("%02d.%02d.%d", tag, monat, jahr);
}

void CProtokoll::GetColumnTextAndKey(std::string_view prefix, int key, const MESSUNG& messung, std::string& text,
                                     std::string& sortKey) const
{
    // Each call parses the run anew, and only for measured-value keys; the overload that takes a
    // CMesswerte lets a caller parse once and ask for several columns.
    CMesswerte werte;
    werte.SetProtokoll(*this);
    if (IsMesswertKey(key)) werte.Lies(messung.text);
    GetColumnTextAndKey(prefix, key, messung, werte, &text, sortKey);
}

void CProtokoll::GetColumnTextAndKey(std::string_view prefix, int key, const MESSUNG& messung, CMesswerte& werte,
                                     std::string* anzeige, std::string& sortKey) const
{
    // The measurement's own texts and values are the cells of every row; they are copied to the
    // display text only when it is wanted.
    std::string ohneAnzeige;
    // Writes go to the caller's display text when one is given, otherwise to a local string that
    // is thrown away.
    std::string& text = anzeige ? *anzeige : ohneAnzeige;
    text.clear();
    // For the measurement's own fields the sort key is moved in, and the display text is copied
    // only when wanted.
    const auto vonMessung = [anzeige, &sortKey](std::string_view wert, std::string schluessel) {
        if (anzeige) anzeige->assign(wert);
        sortKey = std::move(schluessel);
    };
    switch (key) {
    case 3: text = GetAllgemeinField(1, 0); break;
    // The station is upper-cased before BuildSortKey, so "1+250" sorts as "00001.2500" and texts
    // that are no number sort case-insensitively.
    case 4: vonMessung(messung.station, BuildSortKey(Utf8ToUpper(messung.station))); return;
    case 5: vonMessung(messung.schicht, Utf8ToUpper(messung.schicht)); return;
    case 6: vonMessung(messung.lage, Utf8ToUpper(messung.lage)); return;
    case 7:
    case 8:
    case 9:
    // Read from GetAllgemeinField(1, key - 3): key 7 reads field 4 and key 10 reads field 7.
    case 10: text = GetAllgemeinField(1, key - 3); break;
    case 11: text = FormatProtokollNr(prefix, GetProtokollNummer()); break;
    case 12:
        // The stored date is the sort key as it is; only the display text is formatted.
        sortKey = GetPruefdatum();
        text = FormatDate(sortKey);
        return;
    case 13:
    case 14:
    case 15:
    // Same mapping: key 13 reads field 10 and key 16 reads field 13.
    case 16: text = GetAllgemeinField(1, key - 3); break;
    case 28: text = GetInterneNotiz(); break;
    default:
        if (IsMesswertKey(key)) {
            // The test type can blank a column; text was cleared above, so both results end up
            // empty.
            if (m_pruefart != nullptr && m_pruefart->LaesstLeer(key)) {
                sortKey.clear();
                return;
            }
            // The measured value, else what the test type keeps for the column.
            if (const std::string_view wert = werte.Get(Listenspalten[key].schluessel); !wert.empty()) {
                if (anzeige) anzeige->assign(wert);
                SortKeyOfNumber(wert, sortKey);
            } else if (const CMesswerte::Speziell& speziell = werte.GetSpeziell(key); speziell.text.empty()) {
                sortKey.clear();
            } else {
                if (anzeige) *anzeige = speziell.text;
                sortKey = speziell.sortKey;
            }
            return;
        }
        // Any other key goes to the test type's own values; text stays empty when the type has
        // none for the key.
        GetSpeziellColumnValue(key, messung.nLfdNr, text);
        break;
    }
    // The remaining columns sort by their upper-cased text, so case does not change the order.
    sortKey = Utf8ToUpper(text);
}

// Maps the position to a key through the protocol's scheme, uses an empty prefix and drops the
// sort key.
std::string CProtokoll::GetColumnText(int position, const MESSUNG& messung) const
{
    std::string text;
    std::string sortKey;
    GetColumnTextAndKey("", GetSchemaSpaltenKey(m_spaltenSchema, position), messung, text, sortKey);
    return text;
}

void CProtokoll::GetSpeziellColumnValue(int key, int /*messungNr*/, std::string& text) const
{
    // Without a test type, or when no own value matches the key, text is left as the caller passed
    // it. The first matching own value wins; it is computed by its berechne function when it has
    // one, otherwise Eigenwert::Gelesen reads it. The measurement number is not used.
    if (m_pruefart == nullptr) return;
    for (const EIGENERWERT& wert : m_pruefart->eigeneWerte)
        if (wert.key == key) {
            text = wert.berechne != nullptr ? wert.berechne(*this, wert) : Eigenwert::Gelesen(*this, wert);
            return;
        }
}

void CProtokoll::GetEckdatenKopf(ECKDATENKOPF& kopf) const
{
    // Copies the header row of the protocol's scheme into kopf.
    kopf = ZeileDesSchemas(kEckdatenkoepfe, m_spaltenSchema);
}
