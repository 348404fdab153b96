// The columns of the measurement lists and of the results summary: the column table, the column
// schemes (chosen by test type), the summary header of each scheme, and the helpers that
// read a measurement value run and build sort keys. The protocol turns a measurement into column
// texts (CProtokoll::GetColumnTextAndKey and its relatives).
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CProtokoll;

constexpr int kListenspaltenAnzahl = 72;
constexpr int kSchemaPositionen = 36;
constexpr int kEckdatenSpalten = 15;

// The column schemes, by name. The numbers are kept with the users' column widths and shown by
// kuvdump, so a scheme keeps its number and a new one takes the next, before Anzahl.
namespace Spaltenschema {
enum Nr : int {
    Allgemein = 0, // also the scheme of any number that is no test type
    Verdichtung = 1,
    Bindemittel = 2,
    Bodenaustausch = 3,
    Korndichte = 4,
    Wasserdlkb = 5,
    Filterstabilitaet = 6,
    Kornverteilung = 7,
    Kalkgehalt = 8,
    Glueverlust = 9,
    Zustandsgrenzen = 10,
    Notiz = 11,
    Anzahl // no scheme: how many there are
};
} // namespace Spaltenschema

constexpr int kSpaltenschemaAnzahl = Spaltenschema::Anzahl;

// Whether a table of the schemes holds one row for each, in the order of their numbers, so that
// a scheme's row is found by its number. Every such table (keys, summary headers, the summary's
// column forms) asserts it: a scheme without its row, or with two, does not build.
constexpr bool JedesSchemaEinmal(const auto& zeilen)
{
    if (std::size(zeilen) != static_cast<std::size_t>(kSpaltenschemaAnzahl)) return false;
    int schema = 0;
    for (const auto& zeile : zeilen)
        if (zeile.schema != schema++) return false;
    return true;
}

// The row of a scheme in such a table; a number that is no scheme reads the common scheme's row.
constexpr const auto& ZeileDesSchemas(const auto& zeilen, int schema)
{
    const int zeile = schema >= 0 && schema < kSpaltenschemaAnzahl ? schema : Spaltenschema::Allgemein;
    return zeilen[static_cast<std::size_t>(zeile)];
}

// One row of the column table; the row number is the column key.
struct LISTENSPALTE {
    std::string_view schluessel; // key of the column's value in a value run; empty or "." when not from a run
    std::string_view titel;      // caption of the list header
    std::string_view text2;      // empty in every row
    std::string_view einheit;
    int wert1;                   // 0 in every row
    int wert2;                   // 0 in every row
    int breite;                  // default width in pixels
    int ausrichtung;             // text format: 0 left, 2 right
    // Whether the column shows a measured value, read from the measurement's value run.
    bool messwert = false;
};

extern const LISTENSPALTE Listenspalten[kListenspaltenAnzahl];

// The column keys of a scheme: keys 0 to 16, the scheme's own keys, then 0 up to the end. The
// first 0 after position 0 ends the scheme's columns.
struct SPALTENSCHEMA {
    Spaltenschema::Nr schema;
    std::array<int, kSchemaPositionen> keys;
};

// Every scheme's keys, by number.
extern const std::array<SPALTENSCHEMA, kSpaltenschemaAnzahl> Spaltenschemata;

// Header of one scheme in the results summary; captions may hold caption mark-up.
struct ECKDATENKOPF {
    Spaltenschema::Nr schema = Spaltenschema::Allgemein;
    std::array<std::string_view, 2> gruppe;
    std::array<std::string_view, 6> untergruppe;
    std::array<std::string_view, kEckdatenSpalten> spalte;
    std::array<std::string_view, kEckdatenSpalten> einheit;
};

// Every scheme's summary header, by number.
const std::array<ECKDATENKOPF, kSpaltenschemaAnzahl>& Eckdatenkoepfe();

// The column scheme of a test-type number; a number that is no test type has the common scheme.
int GetSpaltenSchemaOfPruefart(int pruefartNr);

// Number of columns of a scheme: the position of the first key 0 after position 0 (36 when there
// is none). A number that is no scheme counts as the common scheme.
int GetSchemaSpaltenAnzahl(int schema);
// Column key at a position of a scheme. A position outside 0 to 35 counts as position 0, a number
// that is no scheme as the common scheme.
int GetSchemaSpaltenKey(int schema, int position);

// The value of the first item "[key|value]" of a measurement value run whose key equals
// `schluessel`; empty when there is none. An empty item ends the run.
std::string GetMesswert(std::string_view messwerte, std::string_view schluessel);

// Whether a column's text depends on the measurement (station, layer, position and the measured
// values); every other column reads the same for all measurements of a protocol.
bool HaengtVonMessungAb(int key);

// What the column rule reads of a measurement's measured values: its value run, read once by Lies
// (Get finds what GetMesswert finds), and the values the protocol's test type keeps for measured
// columns (CProtokoll::GetSpeziellColumnValue), looked up once per protocol. A list row asks for
// some fifteen of them, and reading the run anew for each costs more than the rest of the row.
class CMesswerte {
public:
    // The protocol whose measurements are read next; forgets the values of the one before.
    void SetProtokoll(const CProtokoll& p);
    // Reads a measurement's value run, which must stay as it is while values are taken from it.
    void Lies(std::string_view run);
    std::string_view Get(std::string_view schluessel) const
    {
        for (const auto& [key, wert] : m_items)
            if (key == schluessel) return wert;
        return {};
    }
    // The test type's own value of column `key` (empty when it keeps none, or no protocol is set)
    // with its sort key as a measured value's. Valid until the next call.
    struct Speziell {
        int key = 0;
        std::string text;
        std::string sortKey;
    };
    const Speziell& GetSpeziell(int key);

private:
    const CProtokoll* m_protokoll = nullptr;
    std::vector<std::pair<std::string_view, std::string_view>> m_items;
    std::vector<Speziell> m_speziell;
};

// A sort key for station-like texts ("1+250" -> "00001.2500"); other texts come back unchanged.
std::string BuildSortKey(std::string_view text);

bool IsDigit(char c);
