/*
 * Reads and edits value strings made of brace-enclosed items, each split into '|' fields and '@'
 * sub-values, and moves protocols between these strings and their XML documents. CVersuchData
 * keeps the two strings daten_allgemein and daten_speziell and raises m_modified when a setter
 * changes a value. CProtokoll adds the head attributes and measurements. ParseXml and
 * ParseXmlInPlace clear the strings and hand a cursor to ReadDocument. BuildXml writes everything
 * back through WriteProtokollXml, in the element order that ReadDocument looks them up.
 * SetItemField and ConvertAllgemein001 rework daten_allgemein outside the setters.
 */
#include "foundation/Protokoll.h"

#include "foundation/Pruefarten.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"
#include "foundation/XmlCursor.h"

#include <algorithm>

namespace {

// Every block a setter rebuilds, and every converted "0.0.1" block, gets exactly this many items,
// so items from index 20 on are not kept.
constexpr int kAllgemeinItems = 20;

// Item n of a value string, as GetEnclosedItem cuts it from the n-th "{" ... "}" pair.
std::string Item(std::string_view text, int n) { return GetEnclosedItem(text, "{", "}", n); }

} // namespace

// --- CVersuchData ---------------------------------------------------------------------------

std::string CVersuchData::GetAllgemeinField(int item, int field) const { return GetItemField(daten_allgemein, item, field); }
std::string CVersuchData::GetSpeziellField(int item, int field) const { return GetItemField(daten_speziell, item, field); }

std::string CVersuchData::GetSpeziellSubField(int item, int field, int sub) const
{
    return GetSubField(Item(daten_speziell, item), field, sub);
}

std::string CVersuchData::GetSpeziellItem(int item) const { return Item(daten_speziell, item); }

std::string CVersuchData::GetKopfblockDaten() const
{
    // For example, an item "a|b" is returned as "|a@b".
    std::string kopf = Item(daten_allgemein, 1);
    for (char& c : kopf)
        if (c == '|') c = '@';
    return "|" + kopf;
}

std::string CVersuchData::GetBlattDaten1() const { return Item(daten_speziell, 4); }
std::string CVersuchData::GetBlattDaten2() const { return Item(daten_speziell, 5); }

std::string CVersuchData::GetSpeziellFieldUnescaped(int item, int field) const
{
    // '#' is ASCII and never part of a multi-byte UTF-8 sequence, so bytes can be replaced.
    std::string text = GetSpeziellField(item, field);
    std::replace(text.begin(), text.end(), '#', '|');
    return text;
}

namespace {

// Braces would open or close an item, and '|' and '@' would split fields and sub-values. So, for
// example, "x|{y}@" is stored as "x#(y)#".
std::string EscapeValue(std::string_view value)
{
    std::string out(value);
    for (char& c : out) {
        switch (c) {
        case '{': c = '('; break;
        case '}': c = ')'; break;
        case '|':
        case '@': c = '#'; break;
        default: break;
        }
    }
    return out;
}

// The text split at `separator` with part n replaced; parts after the last are added empty.
std::string ReplacePart(std::string_view text, char separator, int n, std::string_view value)
{
    // Part n is always written, with empty parts padding up to it. If CountFields finds 2 parts in
    // "a|b", then n = 3 with value "z" gives count 4 and the result "a|b||z".
    const int count = std::max(CountFields(text, separator), n + 1);
    std::string out;
    for (int f = 0; f < count; ++f) {
        if (f > 0) out += separator;
        out += f == n ? std::string(value) : GetField(text, separator, f);
    }
    return out;
}

// The block as exactly 20 items with item m replaced; text outside braces is dropped.
std::string RebuildItems(std::string_view block, int m, std::string_view newItem)
{
    std::string out;
    for (int c = 0; c < kAllgemeinItems; ++c) {
        out += '{';
        // Items missing from the block are taken as Item returns them, so the result always has 20
        // pairs of braces.
        out += c == m ? std::string(newItem) : Item(block, c);
        out += '}';
    }
    return out;
}

} // namespace

bool CVersuchData::SetAllgemeinField(int item, int field, std::string_view value)
{
    // The value is compared before the block is rewritten, so an unchanged value leaves the flag
    // alone. Nothing here clears the flag.
    if (value != GetAllgemeinField(item, field)) m_modified = true;
    // The field is replaced inside its item and the whole block is then rebuilt, which also pads
    // missing fields of that item.
    const std::string newItem = ReplacePart(Item(daten_allgemein, item), '|', field, EscapeValue(value));
    daten_allgemein = RebuildItems(daten_allgemein, item, newItem);
    return true;
}

bool CVersuchData::SetSpeziellField(int item, int field, std::string_view value)
{
    if (value != GetSpeziellField(item, field)) m_modified = true;
    const std::string newItem = ReplacePart(Item(daten_speziell, item), '|', field, EscapeValue(value));
    daten_speziell = RebuildItems(daten_speziell, item, newItem);
    return true;
}

bool CVersuchData::SetSpeziellSubField(int item, int field, int sub, std::string_view value)
{
    if (value != GetSpeziellSubField(item, field, sub)) m_modified = true;
    const std::string oldItem = Item(daten_speziell, item);
    // The field is split at '@', its sub-value replaced and the field put back. For example, field
    // "1@2" with sub 2 and value "x" becomes "1@2@x".
    const std::string newField = ReplacePart(GetField(oldItem, '|', field), '@', sub, EscapeValue(value));
    daten_speziell = RebuildItems(daten_speziell, item, ReplacePart(oldItem, '|', field, newField));
    return true;
}

bool CVersuchData::SetSpeziellItem(int item, std::string_view value)
{
    // The result of SetEnclosedItem alone decides the flag. The value goes in without EscapeValue.
    if (SetEnclosedItem(daten_speziell, "{", "}", item, value)) m_modified = true;
    return true;
}

// --- CProtokoll -----------------------------------------------------------------------------

CProtokoll& CProtokoll::operator=(const CProtokoll& other)
{
    // The copy constructor delegates here, so a copy keeps its default m_modified of false.
    if (this == &other) return *this;
    daten_allgemein = other.daten_allgemein;
    daten_speziell = other.daten_speziell;
    version = other.version;
    ID = other.ID;
    titel_ID = other.titel_ID;
    pruefart_ID = other.pruefart_ID;
    m_pruefartNr = other.m_pruefartNr;
    m_pruefart = other.m_pruefart;
    m_spaltenSchema = other.m_spaltenSchema;
    pruefart_VER = other.pruefart_VER;
    pruefunterartKuerzel = other.pruefunterartKuerzel;
    m_messungen = other.m_messungen;
    return *this;
}

void CProtokoll::SetSpaltenSchema()
{
    // It has to run again whenever m_pruefartNr changes, as ReadDocument and Create do, or
    // m_pruefart and m_spaltenSchema describe the old test type.
    m_pruefart = FindPruefart(m_pruefartNr);
    m_spaltenSchema = GetSpaltenSchemaOfPruefart(m_pruefartNr);
}

bool CProtokoll::ParseXml(std::string_view xml)
{
    // The blocks are cleared so that a document without daten leaves them empty. m_messungen is
    // not cleared, so ReadDocument appends to whatever it holds.
    daten_allgemein.clear();
    daten_speziell.clear();

    CXmlCursor doc;
    return doc.SetDoc(xml) && ReadDocument(doc);
}

bool CProtokoll::ParseXmlInPlace(std::span<char> xml, CXmlCursor& doc)
{
    daten_allgemein.clear();
    daten_speziell.clear();

    // The caller's cursor is reused, and `xml` is parsed where it lies.
    return doc.SetDocInPlace(xml) && ReadDocument(doc);
}

bool CProtokoll::ReadDocument(CXmlCursor& doc)
{
    if (!doc.FindElem("protokoll")) return false;

    std::string ver;
    doc.GetAttribs({{"version", &version}, {"ID", &ID}, {"titel_ID", &titel_ID}, {"pruefart_ID", &pruefart_ID},
                    {"pruefart_VER", &ver}, {"pruefunterartKuerzel", &pruefunterartKuerzel}});
    // pruefart_VER is read through a local string because the member is an int.
    m_pruefartNr = ParseInt(pruefart_ID);
    pruefart_VER = ParseInt(ver);
    // This runs before the data is read, so a document without daten still has its test type and
    // scheme.
    SetSpaltenSchema();

    if (!doc.FindChildElem("daten")) return true;
    doc.IntoElem();

    // The child lookups follow the order in which WriteProtokollXml writes daten_allgemein,
    // daten_speziell and daten_messungen.
    if (doc.FindChildElem("daten_allgemein")) daten_allgemein = doc.GetChildData();
    // The version is raised as well, so BuildXml writes the converted block under "0.0.2".
    if (version == "0.0.1") {
        daten_allgemein = ConvertAllgemein001(daten_allgemein);
        version = "0.0.2";
    }
    if (doc.FindChildElem("daten_speziell")) daten_speziell = doc.GetChildData();

    if (doc.FindChildElem("daten_messungen") && doc.IntoElem()) {
        // Exactly the room needed, rather than growing (and copying) step by step.
        m_messungen.reserve(m_messungen.size() + doc.CountChildElems("messung"));
        while (doc.FindChildElem("messung")) {
            MESSUNG& m = m_messungen.emplace_back();
            doc.GetChildAttribs({{"lfdNr", &m.lfdNr}, {"station", &m.station}, {"schicht", &m.schicht}, {"lage", &m.lage}});
            // nLfdNr is kept next to the stored text lfdNr, for numeric use.
            m.nLfdNr = ParseInt(m.lfdNr);
            m.text = doc.GetChildData();
        }
    }
    return true;
}

// Both blocks and daten_messungen are written as elements even when they are empty. Each
// measurement's text becomes the data of its messung element, and its four keys become attributes.
std::string WriteProtokollXml(const PROTOKOLLKOPF& kopf, std::string_view allgemein, std::string_view speziell,
                              const std::vector<MESSUNG>& messungen)
{
    CXmlCursor doc;
    doc.AddElem("protokoll");
    doc.SetAttrib("version", kopf.version);
    doc.SetAttrib("ID", kopf.id);
    doc.SetAttrib("titel_ID", kopf.titelId);
    doc.SetAttrib("pruefart_ID", kopf.pruefartId);
    doc.SetAttrib("pruefart_VER", kopf.pruefartVer);
    doc.SetAttrib("pruefunterartKuerzel", kopf.kuerzel);
    doc.AddChildElem("daten");
    doc.IntoElem();
    doc.AddChildElem("daten_allgemein", allgemein);
    doc.AddChildElem("daten_speziell", speziell);
    doc.AddChildElem("daten_messungen");
    doc.IntoElem();
    for (const MESSUNG& m : messungen) {
        doc.AddChildElem("messung", m.text);
        doc.SetChildAttrib("lfdNr", m.lfdNr);
        doc.SetChildAttrib("station", m.station);
        doc.SetChildAttrib("schicht", m.schicht);
        doc.SetChildAttrib("lage", m.lage);
    }
    return doc.GetDoc();
}

std::string CProtokoll::BuildXml() const
{
    // The head holds views into this protocol's members, which stay valid for the whole call.
    return WriteProtokollXml({version, ID, titel_ID, pruefart_ID, pruefart_VER, pruefunterartKuerzel}, daten_allgemein,
                             daten_speziell, m_messungen);
}

bool CProtokoll::GetMessung(int i, MESSUNG& out) const
{
    if (i < 0 || i >= GetMessungCount()) return false;
    out = m_messungen[static_cast<std::size_t>(i)];
    return true;
}

std::string CProtokoll::GetProtokollNummer() const { return GetAllgemeinField(1, 8); }
std::string CProtokoll::GetPruefdatum() const { return GetAllgemeinField(1, 9); }

std::array<std::string, CProtokoll::kAllgemeineFelder> CProtokoll::GetAllgemeineFelder() const
{
    const std::string item = Item(daten_allgemein, 1);
    std::array<std::string, kAllgemeineFelder> felder;
    // Fields missing from item 1 come back as GetField returns them for a missing index.
    for (int n = 0; n < kAllgemeineFelder; ++n) felder[static_cast<std::size_t>(n)] = GetField(item, '|', n);
    return felder;
}

std::string CProtokoll::GetInterneNotiz() const { return GetAllgemeinField(2, 0); }

std::vector<std::pair<std::string, std::string>> CProtokoll::GetKennwerte() const
{
    const std::string item = Item(daten_speziell, 6);
    std::vector<std::pair<std::string, std::string>> werte;
    // Names and values alternate at even and odd positions. For example, "Ev2_45_Evd_30" gives
    // (Ev2, 45) and (Evd, 30), and the loop stops at position 4, where the name is empty.
    for (int k = 0;; k += 2) {
        std::string name = GetField(item, '_', k);
        if (name.empty()) break;
        werte.emplace_back(std::move(name), GetField(item, '_', k + 1));
    }
    return werte;
}

std::string FormatProtokollNr(std::string_view praefix, std::string_view nummer)
{
    std::string text;
    text.reserve(praefix.size() + 1 + nummer.size());
    // For example, "A" and "17" give "A-17". The reserve is exactly the final length.
    text.append(praefix).append("-").append(nummer);
    return text;
}

bool CProtokoll::Create(std::string_view id, std::string_view titelId, std::string_view pruefartId)
{
    ID = id;
    titel_ID = titelId;
    pruefart_ID = pruefartId;
    // Measurements, pruefart_VER and pruefunterartKuerzel keep their earlier values. Only the ID
    // fields, the version, the blocks and the scheme are set.
    m_pruefartNr = ParseInt(pruefart_ID);
    version = "0.0.2";
    daten_allgemein.clear();
    daten_speziell.clear();
    SetSpaltenSchema();
    return true;
}

void CProtokoll::SetDaten(std::string_view allgemein, std::string_view speziell)
{
    daten_allgemein = allgemein;
    daten_speziell = speziell;
}

// Unlike SetAllgemeinField, this writes the value without EscapeValue, leaves m_modified alone and
// does not pad the block to 20 items.
void CProtokoll::SetProtokollNummer(std::string_view nummer) { daten_allgemein = SetItemField(daten_allgemein, 1, 8, nummer); }
void CProtokoll::SetPruefdatum(std::string_view datum) { daten_allgemein = SetItemField(daten_allgemein, 1, 9, datum); }

std::string CProtokoll::GetExportZeile() const
{
    // The line has the form "[number][item 1 of daten_allgemein][item 3 of daten_speziell]".
    std::string zeile = "[";
    return zeile.append(GetProtokollNummer()).append("][").append(Item(daten_allgemein, 1)).append("][")
        .append(Item(daten_speziell, 3)).append("]");
}

// --- free functions -------------------------------------------------------------------------

std::string SetItemField(std::string_view text, int item, int field, std::string_view value)
{
    // Items are taken up to a sentinel item appended to the text, as the main program does.
    static constexpr std::string_view kSentinel = "42234Ende34432";
    // The sentinel item closes the text, so the scan below ends there and does not run into text
    // after the last item.
    std::string withSentinel(text);
    withSentinel += "{";
    withSentinel += kSentinel;
    withSentinel += "}";

    // Counting '{' bounds the loop, including the sentinel's own brace.
    const auto openings = std::count(withSentinel.begin(), withSentinel.end(), '{');
    std::vector<std::string> items;
    for (int i = 0; i < openings; ++i) {
        std::string it = Item(withSentinel, i);
        if (it == kSentinel) break;
        items.push_back(std::move(it));
    }
    // An item index past the items found, or a negative field, returns the text as it was.
    if (item < 0 || item >= static_cast<int>(items.size()) || field < 0) return std::string(text);

    std::string& target = items[static_cast<std::size_t>(item)];
    // As in ReplacePart, a field beyond the last is reached by padding with empty fields.
    const int last = std::max(CountFields(target, '|') - 1, field);
    std::string rebuilt;
    for (int f = 0; f <= last; ++f) {
        if (f > 0) rebuilt += '|';
        rebuilt += f == field ? std::string(value) : GetField(target, '|', f);
    }
    target = std::move(rebuilt);

    std::string out;
    // Only the items found are written back, not a fixed 20, and any text between braces is lost.
    for (const std::string& it : items) out += "{" + it + "}";
    return out;
}

std::string ConvertAllgemein001(std::string_view allgemein)
{
    std::string out;
    for (int c = 0; c < kAllgemeinItems; ++c) {
        std::string item = Item(allgemein, c);
        // Only item 1 changes. Every other item is copied as Item returns it.
        if (c == 1) {
            std::string rebuilt;
            const int count = CountFields(item, '|');
            for (int f = 0; f < count; ++f) {
                std::string value = GetField(item, '|', f);
                // Older files kept the prefix in the protocol number ("A-17"); a leading '-' is a sign.
                if (f == 8 && value.find('-', 1) != std::string::npos)
                    value = value.substr(value.find('-') + 1);
                rebuilt += value;
                rebuilt += '|';
            }
            while (!rebuilt.empty() && rebuilt.back() == '|') rebuilt.pop_back();
            item = std::move(rebuilt);
        }
        out += "{" + item + "}";
    }
    return out;
}
