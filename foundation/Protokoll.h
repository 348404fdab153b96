// One test protocol as the project file stores it: two value strings, its identifying
// attributes and its measurements.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CMesswerte;
class CXmlCursor;
struct ECKDATENKOPF;
struct PRUEFART;

// One measurement of a protocol.
struct MESSUNG {
    std::string lfdNr;   // running number as stored
    int nLfdNr = 0;      // lfdNr read as an integer
    std::string station;
    std::string schicht;
    std::string lage;
    std::string text;    // measurement value run: [key|value][key|value]...
};

// The head attributes of a protokoll document.
struct PROTOKOLLKOPF {
    std::string_view version;
    std::string_view id;
    std::string_view titelId;
    std::string_view pruefartId;
    int pruefartVer = 0;
    std::string_view kuerzel;
};

// The one writer of a protokoll document: its head, the two data blocks and the measurements, in
// the order and form the store keeps them. A loaded protocol and a test of the sheets both write
// through it.
std::string WriteProtokollXml(const PROTOKOLLKOPF& kopf, std::string_view allgemein, std::string_view speziell,
                              const std::vector<MESSUNG>& messungen);

// The two data blocks of a test; base of the protocol and of the test types of the sheets.
class CVersuchData {
public:
    std::string GetDatenAllgemein() const { return daten_allgemein; }
    std::string GetDatenSpeziell() const { return daten_speziell; }
    std::string GetAllgemeinField(int item, int field) const;
    std::string GetSpeziellField(int item, int field) const;
    std::string GetSpeziellSubField(int item, int field, int sub) const;
    std::string GetSpeziellItem(int item) const;
    // "|" and item 1 of daten_allgemein with its bars turned into '@': the header-block values.
    std::string GetKopfblockDaten() const;
    std::string GetBlattDaten1() const; // item 4 of daten_speziell
    std::string GetBlattDaten2() const; // item 5 of daten_speziell
    // Field n of item m of daten_speziell with every '#' turned back into '|': a diagram string
    // kept inside one field stores its own bars as '#'.
    std::string GetSpeziellFieldUnescaped(int item, int field) const;

    // Setters of the test types. The value is escaped ('{' -> '(', '|' and '@' -> '#',
    // '}' -> ')') so that it cannot break the value string, and the block is rebuilt as exactly
    // 20 items. They set the modified flag when the value differs from the stored one and
    // return true.
    bool SetAllgemeinField(int item, int field, std::string_view value);
    bool SetSpeziellField(int item, int field, std::string_view value);
    // Sub-value k ('@') of field n of item m of daten_speziell.
    bool SetSpeziellSubField(int item, int field, int sub, std::string_view value);
    // Replaces item m of daten_speziell as it stands (not escaped); sets the modified flag when
    // the text changed.
    bool SetSpeziellItem(int item, std::string_view value);

protected:
    std::string daten_allgemein;
    std::string daten_speziell;
    bool m_modified = false;
};

class CProtokoll : public CVersuchData {
public:
    CProtokoll() = default;
    CProtokoll(const CProtokoll& other) { *this = other; }
    // Copies everything but the modified flag.
    CProtokoll& operator=(const CProtokoll& other);

    // Reads a protokoll document into a freshly constructed protocol; false when the text is not
    // well-formed or has no root element protokoll. Documents of version "0.0.1" are converted.
    bool ParseXml(std::string_view xml);
    // ParseXml without copying the text first: `xml` is parsed where it lies, into `doc`, and is
    // overwritten. For the project reader, which owns each text and keeps one cursor for all,
    // so that the parser's memory is reused from one protocol to the next.
    bool ParseXmlInPlace(std::span<char> xml, CXmlCursor& doc);
    // The protokoll document of this protocol.
    std::string BuildXml() const;

    // The test type's row and the column scheme from the test-type number.
    void SetSpaltenSchema();

    std::string GetID() const { return ID; }
    std::string GetTitelID() const { return titel_ID; }
    std::string GetPruefartID() const { return pruefart_ID; }
    std::string GetPruefunterartKuerzel() const { return pruefunterartKuerzel; }
    std::string GetVersion() const { return version; }
    int GetPruefartNr() const { return m_pruefartNr; }
    int GetSpaltenSchema() const { return m_spaltenSchema; }
    int GetPruefartVER() const { return pruefart_VER; }

    int GetMessungCount() const { return static_cast<int>(m_messungen.size()); }
    // Copies measurement i; false (and the record untouched) when i is out of range.
    bool GetMessung(int i, MESSUNG& out) const;
    const std::vector<MESSUNG>& GetMessungen() const { return m_messungen; }

    // item 1, field 8 of daten_allgemein; as the lists and sheets show it, see FormatProtokollNr
    std::string GetProtokollNummer() const;
    std::string GetPruefdatum() const;      // item 1, field 9 of daten_allgemein, unformatted
    // The test date as "dd.mm.yyyy"; empty when there is none.
    std::string GetPruefdatumText() const;
    // The general fields, item 1 of daten_allgemein, in their order: area, station, layer,
    // position, soil type, origin and state, remark, protocol number (8), test date (9), times
    // from and to, tester, editor and two more; a missing field is empty.
    static constexpr int kAllgemeineFelder = 16;
    std::array<std::string, kAllgemeineFelder> GetAllgemeineFelder() const;
    // The internal note: item 2, field 0 of daten_allgemein.
    std::string GetInterneNotiz() const;
    // The test's key values, name and value, from item 6 of daten_speziell, where they stand in
    // turn separated by '_'; they end at the first empty name.
    std::vector<std::pair<std::string, std::string>> GetKennwerte() const;

    // Column texts of the lists (see foundation/Spalten.h for the tables).
    // Display text and sort key of column `key` for a measurement; `prefix` goes before the
    // protocol number.
    void GetColumnTextAndKey(std::string_view prefix, int key, const MESSUNG& messung, std::string& text,
                             std::string& sortKey) const;
    // The same with the measured values read beforehand (`werte`: this protocol, the measurement's
    // run), for a row that asks for many columns; without `text` only the sort key is made.
    void GetColumnTextAndKey(std::string_view prefix, int key, const MESSUNG& messung, CMesswerte& werte,
                             std::string* text, std::string& sortKey) const;
    // Display text of the column at `position` of the protocol's scheme.
    std::string GetColumnText(int position, const MESSUNG& messung) const;
    // The value this test type keeps in daten_speziell for a column; `text` stays unchanged when
    // the test type keeps none for that key. The measurement number is not used.
    void GetSpeziellColumnValue(int key, int messungNr, std::string& text) const;
    // The summary header of the protocol's scheme.
    void GetEckdatenKopf(ECKDATENKOPF& kopf) const;

    // Writers of the main program; the reader does not call them.
    bool Create(std::string_view id, std::string_view titelId, std::string_view pruefartId);
    void SetID(std::string_view id) { ID = id; }
    void SetTitelID(std::string_view titelId) { titel_ID = titelId; }
    void SetPruefunterartKuerzel(std::string_view kuerzel) { pruefunterartKuerzel = kuerzel; }
    void SetDaten(std::string_view allgemein, std::string_view speziell);
    void SetProtokollNummer(std::string_view nummer);
    void SetPruefdatum(std::string_view datum);
    void RemoveAllMessungen() { m_messungen.clear(); }
    void AddMessung(const MESSUNG& messung) { m_messungen.push_back(messung); }
    std::string GetExportZeile() const;

private:
    bool ReadDocument(CXmlCursor& doc);

    std::string version;
    std::string ID;
    std::string titel_ID;
    std::string pruefart_ID;
    int m_pruefartNr = 0;
    // The row of m_pruefartNr in the test-type table (null: no test type), looked up once: the
    // lists ask it for every measured-value cell.
    const PRUEFART* m_pruefart = nullptr;
    int m_spaltenSchema = 0;
    int pruefart_VER = 0;
    std::string pruefunterartKuerzel;
    std::vector<MESSUNG> m_messungen;
};

// The value string with field n of item m replaced; every item in braces, text outside the
// braces dropped. An item that does not exist leaves the text unchanged.
std::string SetItemField(std::string_view text, int item, int field, std::string_view value);

// daten_allgemein of a "0.0.1" document in the form of "0.0.2": exactly 20 items, and the
// protocol number in item 1 without the prefix before its first '-'.
std::string ConvertAllgemein001(std::string_view allgemein);

// The protocol number as the lists, sheets, summary and export show it: the project's prefix, "-",
// the protocol's own number.
std::string FormatProtokollNr(std::string_view praefix, std::string_view nummer);
