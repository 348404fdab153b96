#include "foundation/Protokolle.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/Codepage.h"
#include "foundation/Massnahme.h"
#include "foundation/Message.h"
#include "foundation/SatzDatei.h"
#include "foundation/TextUtil.h"
#include "foundation/XmlCursor.h"

namespace {

std::string TitelID(const std::string& entry) { return GetField(entry, '|', 0); }

} // namespace

CProtokolle::CProtokolle() = default;

CProtokolle::~CProtokolle() { Clear(); }

void CProtokolle::Clear()
{
    m_protokolle.clear();
    m_metadaten.clear();
    m_titelListe.clear();
    m_gewaehlteTitel.clear();
    m_ersterGewaehlterTitel.clear();
    m_titelIndex.clear();
    m_idIndex.clear();
    m_enthaeltMassnahme = false;
    m_lesefehler = {};
    m_beschaedigt.clear();
}

bool CProtokolle::Load(const std::string& path)
{
    CMassnahme massnahme;
    Clear();
    const bool geoeffnet = massnahme.Open(path);
    m_lesefehler = massnahme.GetSatzDatei().GetLesefehler();
    if (!geoeffnet) return false;
    m_enthaeltMassnahme = massnahme.EnthaeltMassnahme();
    m_beschaedigt = massnahme.GetBeschaedigteSaetze();
    // The reader ends with the load: its protocols are taken over, not copied.
    CopyFromMassnahme(massnahme, true);
    return true;
}

void CProtokolle::ChooseTitel(const std::string& titelId)
{
    if (m_gewaehlteTitel.empty()) m_ersterGewaehlterTitel = titelId;
    m_gewaehlteTitel.insert(titelId);
}

void CProtokolle::CopyFromMassnahme(CMassnahme& massnahme) { CopyFromMassnahme(massnahme, false); }

void CProtokolle::CopyFromMassnahme(CMassnahme& massnahme, bool uebernehmen)
{
    for (const char* key : {"ID", "bezeichnung", "protNrPraefix", "auftraggeber", "fusstext", "unterschrift"}) {
        std::string value = massnahme.GetMetadatenValue(key);
        if (std::string_view(key) == "auftraggeber") value = FormatAuftraggeber(value);
        SetMetadatenValue(std::string("massnahme_") + key, value);
    }
    std::vector<std::string> vorfahren;
    massnahme.GetTitelVorfahren("0", vorfahren);
    std::string pfad;
    for (const std::string& text : vorfahren) pfad += " --> " + text;
    SetMetadatenValue("massnahme_pfad", pfad);
    SetMetadatenValue("massnahme_dateiname", massnahme.GetDateiname());
    SetMetadatenValue("massnahme_dateipfad", massnahme.GetPfad());
    SetMetadatenValue("metameta", massnahme.GetMetadatenValue("metameta"));

    const std::vector<std::string>& titel = massnahme.GetTitelListe();
    m_titelListe.insert(m_titelListe.end(), titel.begin(), titel.end());
    BuildTitelIndex();

    // "0" first, then every title in list order. A title listed twice (or "0" in the list) is
    // taken once, so its protocols are not loaded twice.
    std::vector<std::string> gewaehlt{"0"};
    massnahme.GetUntertitel("0", gewaehlt);
    // A damaged title list names no titles, but hides no protocol: each title that a protocol
    // names is taken, in the order its first protocol stands in the file.
    if (massnahme.IsBeschaedigt(CSatzDatei::kTypTitelListe)) {
        for (int i = 0; i < massnahme.GetProtokollCount(); ++i)
            if (const CProtokoll* protokoll = massnahme.GetProtokoll(i)) gewaehlt.push_back(protokoll->GetTitelID());
    }
    std::vector<std::string> reihenfolge;
    for (const std::string& id : gewaehlt) {
        if (m_gewaehlteTitel.count(id) == 0) reihenfolge.push_back(id);
        ChooseTitel(id);
    }

    CSatzDatei& satzDatei = massnahme.GetSatzDatei();
    if (!satzDatei.OpenRead()) return;

    // The protocols of each chosen title, in file order; those of other titles are not loaded.
    std::unordered_map<std::string_view, std::size_t> rang;
    for (std::size_t r = 0; r < reihenfolge.size(); ++r) rang.emplace(reihenfolge[r], r);
    std::vector<std::vector<int>> proTitel(reihenfolge.size());
    for (int i = 0; i < massnahme.GetProtokollCount(); ++i) {
        const CProtokoll* protokoll = massnahme.GetProtokoll(i);
        if (protokoll == nullptr) continue;
        const auto r = rang.find(protokoll->GetTitelID());
        if (r != rang.end()) proTitel[r->second].push_back(i);
    }
    m_protokolle.reserve(m_protokolle.size() + static_cast<std::size_t>(massnahme.GetProtokollCount()));
    m_idIndex.reserve(m_protokolle.size() + static_cast<std::size_t>(massnahme.GetProtokollCount()));

    for (const std::vector<int>& group : proTitel) {
        for (int i : group) {
            const CProtokoll* gelesen = massnahme.GetProtokoll(i);
            const std::string id = gelesen->GetID();
            std::int32_t offset = -1;
            if (!satzDatei.GetKeyOffset(id, offset)) continue;
            // The record that the key points to was parsed by the reader already when it is this
            // protocol's own: take it over or copy it instead of reading and parsing the same
            // bytes again.
            if (offset == massnahme.GetProtokollOffset(i)) {
                AppendProtokoll(uebernehmen ? massnahme.TakeProtokoll(i) : std::make_unique<CProtokoll>(*gelesen));
                continue;
            }
            std::string text;
            if (!satzDatei.ReadRecordAt(offset, text)) continue;
            auto protokoll = std::make_unique<CProtokoll>();
            if (protokoll->ParseXml(text)) AppendProtokoll(std::move(protokoll));
        }
    }
    satzDatei.Close();
}

std::string LadeProjekt(CProtokolle& projekt, const std::string& pfad)
{
    const bool geladen = projekt.Load(pfad);
    if (!geladen || projekt.GetLesefehler())
        return "Datei kann nicht gelesen werden: " + pfad + ": " + LesefehlerText(projekt.GetLesefehler());
    if (!projekt.EnthaeltMassnahme()) return "Datei enthält keine Maßnahme: " + pfad;
    return {};
}

std::vector<std::string> SchadensMeldungen(const CProtokolle& projekt, const std::string& pfad)
{
    std::vector<std::string> zeilen;
    for (const BESCHAEDIGTER_SATZ& satz : projekt.GetBeschaedigteSaetze())
        zeilen.push_back("Datei ist beschädigt: " + pfad + ": " + BeschaedigungText(satz));
    return zeilen;
}

CProtokoll* CProtokolle::GetAt(int i) const
{
    if (i < 0 || i >= GetCount()) return nullptr;
    return m_protokolle[static_cast<std::size_t>(i)].get();
}

CProtokoll* CProtokolle::FindProtokoll(std::string_view id) const
{
    const auto it = m_idIndex.find(id);
    return it == m_idIndex.end() ? nullptr : it->second;
}

void CProtokolle::AppendProtokoll(std::unique_ptr<CProtokoll> protokoll)
{
    CProtokoll* p = protokoll.get();
    m_protokolle.push_back(std::move(protokoll));
    m_idIndex.insert_or_assign(p->GetID(), p);
}


std::string CProtokolle::GetMetadatenValue(const std::string& key) { return m_metadaten[key]; }

void CProtokolle::SetMetadatenValue(const std::string& key, std::string_view value) { m_metadaten[key] = value; }

void CProtokolle::BuildTitelIndex()
{
    // One pass: the parent of an entry is the nearest entry before it one level higher, whatever
    // lies between; a level is remembered by the last entry that had it. The levels are compared
    // in 64 bits, so the lowest level has no parent instead of wrapping round to the highest.
    m_titelIndex.clear();
    m_titelIndex.reserve(m_titelListe.size());
    std::unordered_map<long long, std::size_t> letzterMitLevel;
    for (std::size_t i = 0; i < m_titelListe.size(); ++i) {
        const std::string& entry = m_titelListe[i];
        const long long level = ParseInt(GetField(entry, '|', 2));
        const auto parent = letzterMitLevel.find(level - 1);
        auto [it, neu] = m_titelIndex.try_emplace(TitelID(entry));
        if (neu) it->second.text = GetField(entry, '|', 1);
        // A later entry with the same ID decides the parent.
        it->second.parent = parent == letzterMitLevel.end() ? std::string() : TitelID(m_titelListe[parent->second]);
        letzterMitLevel[level] = i;
    }
    // The nodes of the map stay where they are, so a path can follow its parents directly.
    for (auto& [id, info] : m_titelIndex)
        if (!info.parent.empty()) info.parentInfo = &m_titelIndex.find(info.parent)->second;
}

const CProtokolle::TitelInfo* CProtokolle::FindTitelInfo(std::string_view titelId) const
{
    const auto it = m_titelIndex.find(titelId);
    return it == m_titelIndex.end() ? nullptr : &it->second;
}

std::string CProtokolle::GetTitelText(std::string_view titelId) const
{
    const TitelInfo* info = FindTitelInfo(titelId);
    return info == nullptr ? std::string() : info->text;
}

std::string CProtokolle::GetParentTitelID(std::string_view titelId) const
{
    const TitelInfo* info = FindTitelInfo(titelId);
    return info == nullptr ? std::string() : info->parent;
}

std::string CProtokolle::GetTitelPfad(std::string_view titelId) const
{
    // Innermost first; titles listed twice can make the chain run in a circle, so it stops after
    // as many steps as there are entries.
    const TitelInfo* info = FindTitelInfo(titelId);
    if (info == nullptr) return {};
    std::vector<const TitelInfo*> kette{info};
    std::size_t laenge = info->text.size();
    for (std::size_t n = 0; n < m_titelListe.size() && kette.back()->parentInfo != nullptr; ++n) {
        kette.push_back(kette.back()->parentInfo);
        laenge += 4 + kette.back()->text.size();
    }
    std::string pfad;
    pfad.reserve(laenge);
    for (auto it = kette.rbegin(); it != kette.rend(); ++it) {
        if (it != kette.rbegin()) pfad += " -> ";
        pfad += (*it)->text;
    }
    return pfad;
}

// --- Operations of the main program ---------------------------------------------------------

bool CProtokolle::LoadUebersicht(const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    const std::string text = Cp1252ToUtf8(bytes);
    CXmlCursor check;
    if (!check.SetDoc(text)) {
        ShowMessage("m_xml.SetDoc() fehlgeschlagen");
        return false;
    }
    return LoadFromUebersicht(text);
}

bool CProtokolle::LoadFromUebersicht(std::string_view xml)
{
    CXmlCursor doc;
    if (!doc.SetDoc(xml) || !doc.FindElem("protokolle4uebersicht")) return false;
    for (const char* key : {"massnahme_ID", "massnahme_bezeichnung", "massnahme_protNrPraefix", "massnahme_auftraggeber",
                            "massnahme_fusstext", "massnahme_unterschrift", "massnahme_dateiname", "massnahme_pfad",
                            "massnahme_dateipfad", "metameta"})
        if (doc.FindChildElem(key)) m_metadaten[key] = doc.GetChildData();

    if (!doc.FindChildElem("titelbaum")) return true;
    m_titelbaum = doc.GetChildSubDoc();
    doc.IntoElem();
    while (doc.FindChildElem("titel")) m_titelListe.push_back(doc.GetChildData());
    doc.OutOfElem();
    BuildTitelIndex();

    if (doc.FindChildElem("gewaehlteTitel")) {
        doc.IntoElem();
        while (doc.FindChildElem("titel_ID")) ChooseTitel(doc.GetChildData());
        doc.OutOfElem();
    }

    CSatzDatei satzDatei;
    satzDatei.SetPath(m_metadaten["massnahme_dateipfad"]);
    satzDatei.OpenRead();
    if (doc.FindChildElem("protokolle")) {
        doc.IntoElem();
        while (doc.FindChildElem("protokoll_pos")) {
            std::string text;
            if (!satzDatei.ReadRecordAt(ParseInt(doc.GetChildData()), text)) continue;
            auto protokoll = std::make_unique<CProtokoll>();
            if (protokoll->ParseXml(text)) AppendProtokoll(std::move(protokoll));
        }
        doc.OutOfElem();
    }
    satzDatei.Close();
    return true;
}

bool CProtokolle::AddProtokoll(std::unique_ptr<CProtokoll> protokoll)
{
    if (!protokoll) return false;
    AppendProtokoll(std::move(protokoll));
    return true;
}

int CProtokolle::CountProtokolleZuTitel(std::string_view titelId) const
{
    return static_cast<int>(std::count_if(m_protokolle.begin(), m_protokolle.end(),
                                          [&](const auto& p) { return p->GetTitelID() == titelId; }));
}

bool CProtokolle::GetProtokollIDs(std::string_view titelId, std::vector<std::string>& ids) const
{
    for (const auto& p : m_protokolle)
        if (p->GetTitelID() == titelId) ids.push_back(p->GetID());
    return true;
}

bool CProtokolle::IsTitelGewaehlt(const std::string& titelId) const { return m_gewaehlteTitel.count(titelId) != 0; }

std::string CProtokolle::GetErsterGewaehlterTitel() const
{
    if (IsTitelGewaehlt("0")) return "0||0";
    for (const std::string& entry : m_titelListe)
        if (IsTitelGewaehlt(TitelID(entry))) return entry;
    return {};
}

bool CProtokolle::RemoveProtokoll(std::string_view id)
{
    const auto before = m_protokolle.size();
    std::erase_if(m_protokolle, [&](const auto& p) { return p->GetID() == id; });
    if (m_protokolle.size() == before) return false;
    // Every protocol with the ID is gone, so is its entry.
    m_idIndex.erase(m_idIndex.find(id));
    return true;
}

bool CProtokolle::SetDaten(std::string_view id, std::string_view allgemein, std::string_view speziell)
{
    bool matched = false;
    for (const auto& p : m_protokolle) {
        if (p->GetID() != id) continue;
        p->SetDaten(allgemein, speziell);
        matched = true;
    }
    return matched;
}

bool CProtokolle::SetTitelID(std::string_view id, std::string_view titelId)
{
    bool matched = false;
    for (const auto& p : m_protokolle) {
        if (p->GetID() != id) continue;
        p->SetTitelID(titelId);
        matched = true;
    }
    return matched;
}

// --- CTitelVerwaltung -----------------------------------------------------------------------

void CTitelVerwaltung::LoadTitelListe(std::string_view xml)
{
    CXmlCursor doc;
    if (!doc.SetDoc(xml) || !doc.FindElem("titel_liste")) return;
    // The ancestors' texts, each followed by " -> ", kept as one text with the end of each
    // ancestor's part, so that a title's path is cut from the one before instead of joined anew.
    std::string vorfahren;
    std::vector<std::size_t> enden;
    while (doc.FindChildElem("titel")) {
        const std::string entry = doc.GetChildData();
        const int level = ParseInt(GetField(entry, '|', 2));
        const std::size_t bleiben = std::min(enden.size(), static_cast<std::size_t>(std::max(level, 1) - 1));
        enden.resize(bleiben);
        vorfahren.resize(bleiben == 0 ? 0 : enden.back());
        vorfahren += GetField(entry, '|', 1);
        vorfahren += " -> ";
        enden.push_back(vorfahren.size());
        std::string pfad = vorfahren;
        while (!pfad.empty() && (pfad.back() == ' ' || pfad.back() == '-' || pfad.back() == '>')) pfad.pop_back();
        m_pfade[TitelID(entry)] = std::move(pfad);
    }
}

std::string CTitelVerwaltung::GetTitelPfad(const std::string& titelId) const
{
    const auto it = m_pfade.find(titelId);
    return it == m_pfade.end() ? std::string("(Fehler)") : it->second;
}
