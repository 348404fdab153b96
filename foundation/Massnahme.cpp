/*
 * Loads a project record file into memory and answers queries on it. Open scans the file through
 * CSatzDatei and parses each protocol as the scan delivers it; Read then fills the metadata, title
 * list and default texts and attaches the protocols in index order, taking over the pre-parsed
 * ones by offset. Title entries are flat '|'-separated strings (ID, text, level, a fourth field),
 * and the subtitle, ancestor and tree queries walk that list by level. m_protokolle and m_offsets
 * stay parallel, so index i means the same protocol in both. The Write methods rebuild one header
 * record as XML and append it to the file.
 */
#include "foundation/Massnahme.h"

#include <algorithm>

#include <fmt/format.h>

#include "foundation/AusgabeDatei.h"
#include "foundation/Codepage.h"
#include "foundation/Message.h"
#include "foundation/Protokolle.h"
#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"

namespace {

// Field 2 of a title entry read as a number: "12|Baugrube|2|x" gives level 2.
int Level(const std::string& entry) { return ParseInt(GetField(entry, '|', 2)); }
std::string TitelID(const std::string& entry) { return GetField(entry, '|', 0); }
std::string TitelText(const std::string& entry) { return GetField(entry, '|', 1); }

// Default texts are kept with Windows line ends.
std::string WithCrLf(std::string text)
{
    ReplaceSubstring(text, "\n", "\r\n", true);
    return text;
}

} // namespace

std::string FormatAuftraggeber(std::string_view value)
{
    // "Meier|x|Bonn" gives "Meier, Bonn"; "Meier||" gives "Meier, ", trimmed to "Meier"; an empty
    // value trims to "". Only the end is trimmed, so "|x|Bonn" keeps its leading ", ".
    std::string text = GetField(value, '|', 0) + ", " + GetField(value, '|', 2);
    while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
    return text;
}

const std::vector<std::string>& CMassnahme::MetadatenKeys()
{
    // Built once, on the first call. The order matters: Read searches the children in this order
    // and WriteMetadaten writes them in it.
    static const std::vector<std::string> keys = {
        "ID", "bezeichnung", "protNrPraefix", "notiz", "weitereNotiz", "auftraggeber", "auftragnr",
        "datumAngelegt", "datumBeendet", "ausfueFirma", "fusstext", "metameta", "unterschrift",
    };
    return keys;
}

CMassnahme::CMassnahme() = default;

CMassnahme::~CMassnahme() { ClearProtokolle(); }

void CMassnahme::ClearProtokolle()
{
    m_protokolle.clear();
    m_offsets.clear();
}

bool CMassnahme::Open(const std::string& path)
{
    m_pfad = path;
    m_satzDatei.SetPath(path);
    // Each protocol is parsed the moment the scan has read it, while its text is still in the
    // cache, and the index never holds the whole project as text; one cursor serves them all,
    // so the parser reuses its memory. Read takes them over.
    m_vorgelesen.clear();
    // Tells KeepProtokollTexte that the scan has taken texts out of the index, so that an early
    // stop in Read rescans the file.
    m_indexOhneTexte = true;
    CXmlCursor cursor;
    // The callback returns true whether or not the parse succeeds. A protocol that fails here is
    // not put in m_vorgelesen, so Read finds no entry at its offset and tries again from the index
    // text.
    const bool scanned = m_satzDatei.BuildIndex([this, &cursor](std::int32_t offset, std::string& text) {
        auto protokoll = std::make_unique<CProtokoll>();
        if (protokoll->ParseXmlInPlace(text, cursor)) {
            std::string id = protokoll->GetID();
            m_vorgelesen.push_back({offset, std::move(protokoll), std::move(id)});
        }
        return true;
    });
    // Only a failed scan gives false; the result of Read is not checked, so a file without a
    // header record still opens.
    if (!scanned) return false;
    Read();
    // Snapshot that IsNotizGeaendert compares against.
    m_notiz = GetMetadatenValue("notiz");
    return true;
}

bool CMassnahme::EnthaeltMassnahme() const { return m_satzDatei.EnthaeltMassnahme(); }

bool CMassnahme::LiesKopfsatz(CXmlCursor& xml, std::uint8_t typ, std::string_view wurzel)
{
    const bool metadaten = typ == CSatzDatei::kTypMetadaten;
    const std::int32_t offset = metadaten ? m_satzDatei.GetMetadatenOffset() : m_satzDatei.GetTitelListeOffset();
    const bool wohlgeformt = xml.SetDoc(metadaten ? m_satzDatei.ReadMetadaten() : m_satzDatei.ReadTitelListe());
    if (wohlgeformt && xml.FindElem(wurzel)) return true;
    // A negative offset means there is no record of this type, which Read treats as missing rather
    // than damaged. wohlgeformt records whether the text parsed at all or only lacked the root
    // element.
    if (offset >= 0) m_beschaedigt.push_back({typ, offset, wohlgeformt});
    return false;
}

bool CMassnahme::IsBeschaedigt(std::uint8_t typ) const
{
    // Read clears this list and calls LiesKopfsatz twice, so it holds at most two entries.
    return std::any_of(m_beschaedigt.begin(), m_beschaedigt.end(),
                       [typ](const BESCHAEDIGTER_SATZ& satz) { return satz.typ == typ; });
}

bool CMassnahme::Read()
{
    // Only the damage list is reset. Titles and protocols are appended to what is already held,
    // and the reserve calls below allow for that.
    m_beschaedigt.clear();
    m_satzDatei.OpenRead();
    CXmlCursor xml;

    // Without a metadata record or a title list nothing further is read, as in the main program.
    // One that is there but damaged hides nothing else: it reads as empty, is noted, and the
    // protocols are read all the same.
    const auto fehlt = [this] {
        // Closes the file and gives the index its texts back before the early false.
        m_satzDatei.Close();
        KeepProtokollTexte();
        return false;
    };

    // Metadata: the elements are searched in key order; one standing before an element already
    // found is not seen, as in the main program.
    if (LiesKopfsatz(xml, CSatzDatei::kTypMetadaten, "metadaten")) {
        // A key that is not found is set to empty, so every key in MetadatenKeys exists after a
        // read.
        for (const std::string& key : MetadatenKeys())
            m_metadaten[key] = xml.FindChildElem(key) ? xml.GetChildData() : std::string();
    } else if (m_satzDatei.GetMetadatenOffset() < 0) {
        return fehlt();
    }
    m_metadaten["ID"] = m_projektID;

    if (LiesKopfsatz(xml, CSatzDatei::kTypTitelListe, "titel_liste")) {
        while (xml.FindChildElem("titel")) m_titelListe.push_back(xml.GetChildData());
    } else if (m_satzDatei.GetTitelListeOffset() < 0) {
        return fehlt();
    }

    // No damage tracking and no early stop for this record: if it is missing or bad, m_vorgaben is
    // left as it was. A duplicate ID keeps the last text.
    if (xml.SetDoc(m_satzDatei.ReadVorgabedaten()) && xml.FindElem("vorgabedaten")) {
        while (xml.FindChildElem("vorgabe"))
            m_vorgaben[xml.GetChildAttrib("ID")] = WithCrLf(xml.GetChildData());
    }
    m_satzDatei.Close();

    // Protocols come from the index, in file order: parsed already by the scan of Open, or else
    // parsed now from the index text, which is released then so that the project is not held
    // twice in memory.
    const std::size_t count = m_satzDatei.GetProtokollIndex().size();
    m_protokolle.reserve(m_protokolle.size() + count);
    m_offsets.reserve(m_offsets.size() + count);
    m_satzDatei.ReserveKeys(count);
    // The index and m_vorgelesen are both in file order, so a single forward iterator pairs them.
    // Example: pre-parsed offsets 0, 400, 900 against index offsets 0, 400, 650, 900 leaves 650 to
    // be parsed from its index text.
    auto vorgelesen = m_vorgelesen.begin();
    for (const CSatzDatei::ProtokollEintrag& entry : m_satzDatei.GetProtokollIndex()) {
        const std::int32_t offset = entry.offset;
        while (vorgelesen != m_vorgelesen.end() && vorgelesen->offset < offset) ++vorgelesen;
        std::unique_ptr<CProtokoll> protokoll;
        if (vorgelesen != m_vorgelesen.end() && vorgelesen->offset == offset) {
            protokoll = std::move(vorgelesen->protokoll);
            // Maps the protocol ID to its record offset, using the ID copied during the scan.
            m_satzDatei.SetKeyOffset(vorgelesen->id, offset);
        } else {
            std::string text = m_satzDatei.TakeIndexText(offset);
            protokoll = std::make_unique<CProtokoll>();
            // A protocol that fails is dropped from both vectors, which keeps them paired.
            if (!protokoll->ParseXmlInPlace(text, xml)) continue;
            m_satzDatei.SetKeyOffset(protokoll->GetID(), offset);
        }
        m_protokolle.push_back(std::move(protokoll));
        m_offsets.push_back(offset);
    }
    // Releases pre-parsed protocols that found no index entry. The flag goes back to false, so a
    // later KeepProtokollTexte does not rescan.
    m_vorgelesen.clear();
    m_indexOhneTexte = false;
    return true;
}

void CMassnahme::KeepProtokollTexte()
{
    // Read stopped before the protocols: the index keeps their texts for a later Read, as it
    // does after a plain scan. Scanning again puts back what the scan of Open took.
    if (!m_indexOhneTexte) return;
    m_vorgelesen.clear();
    m_indexOhneTexte = false;
    m_satzDatei.BuildIndex();
}

std::string CMassnahme::GetMetadatenValue(const std::string& key) { return m_metadaten[key]; }

std::string CMassnahme::GetDateiname() const
{
    // Both separators are accepted. A bare name with no separator is returned as it is, and the
    // tag is not removed from it.
    const std::size_t slash = m_pfad.find_last_of("/\\");
    if (slash == std::string::npos) return m_pfad;
    std::string name = m_pfad.substr(slash + 1);
    const std::string tag = GetComputerUserTag();
    ReplaceSubstring(name, tag, "", true);
    return name;
}

bool CMassnahme::SplitTitel(int i, std::string& id, std::string& text, std::string& level, std::string& fourth) const
{
    // An index out of range clears all four outputs, so no stale values remain.
    if (i < 0 || i >= static_cast<int>(m_titelListe.size())) {
        id.clear();
        text.clear();
        level.clear();
        fourth.clear();
        return false;
    }
    const std::string& entry = m_titelListe[static_cast<std::size_t>(i)];
    id = GetField(entry, '|', 0);
    text = GetField(entry, '|', 1);
    level = GetField(entry, '|', 2);
    fourth = GetField(entry, '|', 3);
    return true;
}

bool CMassnahme::GetUntertitel(const std::string& titelId, std::vector<std::string>& ids) const
{
    // "0" stands for the root: every title ID, in list order.
    if (titelId == "0") {
        for (const std::string& entry : m_titelListe) ids.push_back(TitelID(entry));
        return true;
    }
    bool found = false;
    int level = 0;
    // The titles below are the run of entries after the match with a greater level. With levels
    // 1,2,3,2,1 and the first entry as the match, entries 2 to 4 are appended and the fifth stops
    // the run. If there is no match, ids is left untouched.
    for (const std::string& entry : m_titelListe) {
        if (!found) {
            if (TitelID(entry) == titelId) {
                found = true;
                level = Level(entry);
            }
            continue;
        }
        if (Level(entry) <= level) break;
        ids.push_back(TitelID(entry));
    }
    return found;
}

void CMassnahme::GetTitelVorfahren(const std::string& titelId, std::vector<std::string>& texts) const
{
    texts.clear();
    // Stays -1 when the ID is not found; the walk below then does not run and texts stays empty.
    int start = -1;
    for (std::size_t i = 0; i < m_titelListe.size(); ++i) {
        if (TitelID(m_titelListe[i]) == titelId) {
            start = static_cast<int>(i);
            break;
        }
    }
    // Collected innermost first and turned round once: inserting at the front would move every
    // text already found for each ancestor.
    int lowest = 999;
    for (int i = start; i >= 0; --i) {
        const std::string& entry = m_titelListe[static_cast<std::size_t>(i)];
        const int level = Level(entry);
        if (level < lowest) {
            texts.push_back(TitelText(entry));
            lowest = level;
        }
        if (level == 1) break;
    }
    std::reverse(texts.begin(), texts.end());
}

const CProtokoll* CMassnahme::GetProtokoll(int i) const
{
    if (i < 0 || i >= GetProtokollCount()) return nullptr;
    return m_protokolle[static_cast<std::size_t>(i)].get();
}

std::int32_t CMassnahme::GetProtokollOffset(int i) const
{
    if (i < 0 || i >= GetProtokollCount()) return -1;
    return m_offsets[static_cast<std::size_t>(i)];
}

std::unique_ptr<CProtokoll> CMassnahme::TakeProtokoll(int i)
{
    // The slot keeps a null pointer, which the counting and export loops skip through their p
    // checks.
    if (i < 0 || i >= GetProtokollCount()) return nullptr;
    return std::move(m_protokolle[static_cast<std::size_t>(i)]);
}

// --- Operations of the main program ---------------------------------------------------------

void CMassnahme::CopyToProtokolle(CProtokolle& protokolle) { protokolle.CopyFromMassnahme(*this); }

bool CMassnahme::LoadXml(const std::string& path)
{
    std::string bytes;
    // The bytes are converted from CP1252 to UTF-8 before parsing. On failure m_pfad is left
    // unchanged. The result of LoadFromDocument is not passed on, so a document without a
    // massnahme root still gives true.
    if (!ReadWholeFile(path, bytes)) return false;
    CXmlCursor doc;
    if (!doc.SetDoc(Cp1252ToUtf8(bytes))) {
        ShowMessage("m_xml.SetDoc() fehlgeschlagen");
        return false;
    }
    m_pfad = path;
    LoadFromDocument(doc);
    return true;
}

bool CMassnahme::LoadFromDocument(CXmlCursor& doc)
{
    if (!doc.FindElem("massnahme")) return false;
    // This list lacks metameta and unterschrift. A key that is absent keeps its earlier value,
    // whereas Read would set it to empty.
    static const char* const kKeys[] = {"ID", "bezeichnung", "protNrPraefix", "notiz", "weitereNotiz", "auftraggeber",
                                        "auftragnr", "datumAngelegt", "datumBeendet", "ausfueFirma", "fusstext"};
    for (const char* key : kKeys)
        if (doc.FindChildElem(key)) m_metadaten[key] = doc.GetChildData();
    m_metadaten["ID"] = m_projektID;

    if (doc.FindChildElem("titel_liste")) {
        doc.IntoElem();
        while (doc.FindChildElem("titel")) m_titelListe.push_back(doc.GetChildData());
        doc.OutOfElem();
    }
    if (doc.FindChildElem("protokolle")) {
        doc.IntoElem();
        while (doc.FindChildElem("protokoll")) {
            auto protokoll = std::make_unique<CProtokoll>();
            if (protokoll->ParseXml(doc.GetChildSubDoc())) {
                m_protokolle.push_back(std::move(protokoll));
                // Protocols from an XML document have no record, hence -1.
                m_offsets.push_back(-1);
            }
        }
        doc.OutOfElem();
    }
    if (doc.FindChildElem("vorgabedaten")) {
        doc.IntoElem();
        while (doc.FindChildElem("vorgabe")) m_vorgaben[doc.GetChildAttrib("ID")] = WithCrLf(doc.GetChildData());
        doc.OutOfElem();
    }
    return true;
}

bool CMassnahme::OpenInOrdner(const std::string& ordner, std::map<std::string, std::string>& metadaten)
{
    // operator[] adds an empty dateiname entry if none exists, which makes the path ordner + "/".
    const std::string path = ordner + "/" + metadaten["dateiname"];
    m_pfad = path;
    m_satzDatei.SetPath(path);
    // No callback is passed, so Read parses every protocol from its index text.
    m_satzDatei.BuildIndex();
    Read();
    m_notiz = GetMetadatenValue("notiz");
    m_titelListe.clear();
    return true;
}

bool CMassnahme::ExportProtokolle(int mode, const std::string& path) const
{
    CAusgabeDatei out(path);
    out.Schuetze(m_pfad);
    if (!out.Oeffne()) return false;
    // Mode 1 exports the Proctor tests, mode 5 the static plate load tests; their number is
    // compared as text, as the protocol holds it.
    const int art = mode == 1 ? Pruefart::Proctor : mode == 5 ? Pruefart::Plattendruck : 0;
    const std::string pruefart = std::to_string(art);
    for (const auto& p : m_protokolle)
        if (art != 0 && p && p->GetPruefartID() == pruefart && !out.Schreibe(Utf8ToCp1252(p->GetExportZeile()) + "\r\n"))
            return false;
    return out.Schliesse();
}

void CMassnahme::BuildTitelbaum()
{
    constexpr int kWidth = 15;
    // Each title gets a 15-character row of '0'. A '2' marks its own node in column level-1;
    // levels outside 1..15 get no mark.
    m_titelbaum.assign(m_titelListe.size(), std::string(kWidth, '0'));
    for (std::size_t i = 0; i < m_titelListe.size(); ++i) {
        const int level = Level(m_titelListe[i]);
        if (level >= 1 && level <= kWidth) m_titelbaum[i][static_cast<std::size_t>(level - 1)] = '2';
    }
    // Works bottom-up: a column up to the entry's own level continues downwards when the next row
    // is non-'0' there, becoming '3' on the node itself and '1' otherwise. Levels 1,2,2 give
    // "200", "030", "020". The last row never gains marks.
    for (int k = static_cast<int>(m_titelListe.size()) - 2; k >= 0; --k) {
        const int level = Level(m_titelListe[static_cast<std::size_t>(k)]);
        std::string& line = m_titelbaum[static_cast<std::size_t>(k)];
        const std::string& next = m_titelbaum[static_cast<std::size_t>(k + 1)];
        for (int c = 0; c < level && c < kWidth; ++c) {
            const auto pos = static_cast<std::size_t>(c);
            if (next[pos] != '0') line[pos] = line[pos] == '2' ? '3' : '1';
        }
    }
}

std::string CMassnahme::GetTitelbaumZeile(int i) const
{
    // Empty for every i until BuildTitelbaum has run.
    if (i < 0 || i >= static_cast<int>(m_titelbaum.size())) return {};
    return m_titelbaum[static_cast<std::size_t>(i)];
}

int CMassnahme::CountProtokolleZuTitel(const std::string& titelId) const
{
    int count = 0;
    for (const auto& p : m_protokolle)
        if (p && p->GetTitelID() == titelId) ++count;
    return count;
}

int CMassnahme::CountProtokolleUnterTitel(const std::string& titelId) const
{
    std::vector<std::string> ids;
    // If the title is not found, only its direct protocols are counted. For "0" the result is the
    // protocols filed under "0" plus those under every title.
    GetUntertitel(titelId, ids);
    int count = CountProtokolleZuTitel(titelId);
    for (const std::string& id : ids) count += CountProtokolleZuTitel(id);
    return count;
}

bool CMassnahme::GetProtokollIDs(const std::string& titelId, std::vector<std::string>& ids) const
{
    for (const auto& p : m_protokolle)
        if (p && p->GetTitelID() == titelId) ids.push_back(p->GetID());
    return true;
}

int CMassnahme::GetProtokollNummern(std::vector<std::string>& nummern) const
{
    for (const auto& p : m_protokolle) {
        if (!p) continue;
        std::string nummer = p->GetProtokollNummer();
        if (!nummer.empty()) nummern.push_back(std::move(nummer));
    }
    // Null slots and protocols with empty numbers are counted too, so the result can exceed the
    // number of entries added to nummern.
    return GetProtokollCount();
}

bool CMassnahme::FindTitel(const std::string& titelId, std::string& text, int& level, std::string& fourth) const
{
    for (const std::string& entry : m_titelListe) {
        if (TitelID(entry) != titelId) continue;
        text = TitelText(entry);
        level = Level(entry);
        fourth = GetField(entry, '|', 3);
        return true;
    }
    return false;
}

// GetMetadatenValue adds an empty "notiz" if it is missing, so a project with no note compares ""
// with "".
bool CMassnahme::IsNotizGeaendert() { return m_notiz != GetMetadatenValue("notiz"); }

void CMassnahme::SetMetadatenValue(const std::string& key, std::string_view value) { m_metadaten[key] = value; }

std::string CMassnahme::GetVorgabe(const std::string& id) const
{
    const auto it = m_vorgaben.find(id);
    return it == m_vorgaben.end() ? std::string() : it->second;
}

void CMassnahme::SetVorgabe(const std::string& id, std::string_view text) { m_vorgaben[id] = text; }

bool CMassnahme::SetTitelListe(const std::vector<std::string>& titel)
{
    // Only a list of the same length is accepted; it replaces the whole list and is written at
    // once.
    if (titel.size() != m_titelListe.size()) return false;
    m_titelListe = titel;
    return WriteTitelListe();
}

bool CMassnahme::AppendDocument(std::int32_t (CSatzDatei::*write)(std::string_view), const std::string& xml)
{
    // The given CSatzDatei write member is called through the pointer between OpenWrite and Close.
    // It is skipped when OpenWrite fails, and true is returned either way.
    if (m_satzDatei.OpenWrite()) {
        (m_satzDatei.*write)(xml);
        m_satzDatei.Close();
    }
    return true;
}

bool CMassnahme::WriteMetadaten()
{
    CXmlCursor doc;
    doc.AddElem("metadaten");
    // Every key is written in MetadatenKeys order, empty ones included; operator[] adds any that
    // are missing.
    for (const std::string& key : MetadatenKeys()) doc.AddChildElem(key, m_metadaten[key]);
    return AppendDocument(&CSatzDatei::WriteMetadaten, doc.GetDoc());
}

bool CMassnahme::WriteTitelListe()
{
    CXmlCursor doc;
    doc.AddElem("titel_liste");
    for (const std::string& entry : m_titelListe) doc.AddChildElem("titel", entry);
    return AppendDocument(&CSatzDatei::WriteTitelListe, doc.GetDoc());
}

bool CMassnahme::WriteVorgabedaten()
{
    CXmlCursor doc;
    doc.AddElem("vorgabedaten");
    // The map yields the texts sorted by ID. The attribute goes on the child that was just added.
    for (const auto& [id, text] : m_vorgaben) {
        doc.AddChildElem("vorgabe", text);
        doc.SetChildAttrib("ID", id);
    }
    return AppendDocument(&CSatzDatei::WriteVorgabedaten, doc.GetDoc());
}

void CMassnahme::BuildUebersichtXml(std::string& xml, const std::string& titelId)
{
    CXmlCursor doc;
    doc.AddElem("protokolle4uebersicht");
    doc.SetAttrib("version", "0.0.1");
    doc.AddChildElem("massnahme_ID", GetMetadatenValue("ID"));
    doc.AddChildElem("massnahme_bezeichnung", GetMetadatenValue("bezeichnung"));
    doc.AddChildElem("massnahme_protNrPraefix", GetMetadatenValue("protNrPraefix"));
    doc.AddChildElem("massnahme_auftraggeber", FormatAuftraggeber(GetMetadatenValue("auftraggeber")));
    doc.AddChildElem("massnahme_fusstext", GetMetadatenValue("fusstext"));
    doc.AddChildElem("massnahme_unterschrift", GetMetadatenValue("unterschrift"));

    std::vector<std::string> vorfahren;
    GetTitelVorfahren(titelId, vorfahren);
    std::string pfad;
    // Each ancestor gets an arrow in front, so A, D, E give " --> A --> D --> E".
    for (const std::string& text : vorfahren) pfad += " --> " + text;
    doc.AddChildElem("massnahme_pfad", pfad);
    doc.AddChildElem("massnahme_dateiname", GetDateiname());
    doc.AddChildElem("massnahme_dateipfad", m_pfad);
    doc.AddChildElem("metameta", GetMetadatenValue("metameta"));

    doc.AddChildElem("titelbaum");
    doc.IntoElem();
    for (const std::string& entry : m_titelListe) doc.AddChildElem("titel", entry);
    doc.OutOfElem();

    // The chosen title comes first and its descendants are appended after it. Protocols below are
    // grouped by title in this order and, within each title, by file order.
    std::vector<std::string> gewaehlt{titelId};
    GetUntertitel(titelId, gewaehlt);
    doc.AddChildElem("gewaehlteTitel");
    doc.IntoElem();
    for (const std::string& id : gewaehlt) doc.AddChildElem("titel_ID", id);
    doc.OutOfElem();

    doc.AddChildElem("protokolle");
    doc.IntoElem();
    for (const std::string& id : gewaehlt) {
        for (std::size_t i = 0; i < m_protokolle.size(); ++i) {
            const auto& p = m_protokolle[i];
            if (!p || p->GetTitelID() != id) continue;
            std::int32_t offset = m_offsets[i];
            // m_offsets[i] is passed in as the starting value, and GetKeyOffset may overwrite it
            // from the ID-to-offset map that Read filled.
            m_satzDatei.GetKeyOffset(p->GetID(), offset);
            doc.AddChildElem("protokoll_pos", fmt::format("{}", offset));
        }
    }
    doc.OutOfElem();
    xml = doc.GetDoc();
}
