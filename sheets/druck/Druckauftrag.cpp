#include "sheets/druck/Druckauftrag.h"

#include "foundation/Fortschritt.h"
#include "foundation/Protokolle.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/versuche/Versuchsarten.h"

#include <map>
#include <utility>

namespace {

// The project's header and footer texts, the same on every page of a job.
struct DRUCKKOPF {
    KOPFTEXT kopf;
    std::string fusstext;
};

DRUCKKOPF GetDruckKopf(CProtokolle& projekt)
{
    return DRUCKKOPF{KOPFTEXT{projekt.GetMetadatenValue("massnahme_bezeichnung"), "",
                              projekt.GetMetadatenValue("massnahme_auftraggeber"),
                              projekt.GetMetadatenValue("massnahme_protNrPraefix")},
                     projekt.GetMetadatenValue("massnahme_fusstext")};
}

std::unique_ptr<CVirtVersuch> CreateDruckVersuch(const CProtokoll& protokoll, const DRUCKKOPF& kopf)
{
    std::unique_ptr<CVirtVersuch> versuch = CreateVersuch(protokoll.GetPruefartNr(), protokoll.GetPruefartVER());
    if (!versuch) return nullptr;
    // A document that cannot be read still prints, with empty data.
    versuch->ParseXml(protokoll.BuildXml(), false);
    versuch->SetKopfFusstext(kopf.kopf, kopf.fusstext);
    return versuch;
}

// Adds protocols to a job without building their tests: one empty test object of each test type
// and version tells whether the type has a sheet and how many pages a protocol of it has.
class CAuftragsAufbau {
public:
    CAuftragsAufbau(CDruckseitenVerwaltung& seiten, CProtokolle& projekt) : m_seiten(seiten), m_projekt(projekt) {}

    void Add(const CProtokoll& protokoll, DRUCKAUFTRAG_LUECKEN& luecken)
    {
        const std::pair<int, int> art{protokoll.GetPruefartNr(), protokoll.GetPruefartVER()};
        auto it = m_leer.find(art);
        if (it == m_leer.end()) it = m_leer.emplace(art, CreateVersuch(art.first, art.second)).first;
        if (!it->second) {
            luecken.ohneBlatt.push_back(protokoll.GetID());
            return;
        }
        // The header texts are read when the first test joins, as building the tests did.
        if (!m_bauen)
            m_bauen = std::make_shared<const DruckVersuchBauer>(
                [kopf = GetDruckKopf(m_projekt)](const CProtokoll& p) { return CreateDruckVersuch(p, kopf); });
        m_seiten.AddDruckseiten(protokoll, it->second->GetPageCount(protokoll), m_bauen);
    }

private:
    CDruckseitenVerwaltung& m_seiten;
    CProtokolle& m_projekt;
    std::shared_ptr<const DruckVersuchBauer> m_bauen;
    std::map<std::pair<int, int>, std::unique_ptr<CVirtVersuch>> m_leer; // null: no sheet
};

} // namespace

std::unique_ptr<CVirtVersuch> CreateDruckVersuch(const CProtokoll& protokoll, CProtokolle& projekt)
{
    return CreateDruckVersuch(protokoll, GetDruckKopf(projekt));
}

DRUCKAUFTRAG_LUECKEN BuildDruckseiten(CDruckseitenVerwaltung& seiten, CProtokolle& projekt,
                                      const std::vector<std::string>& ids, CFortschritt* fortschritt)
{
    seiten.RemoveAllDruckseiten();
    DRUCKAUFTRAG_LUECKEN luecken;
    CAuftragsAufbau aufbau(seiten, projekt);
    const long long anzahl = static_cast<long long>(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(i), anzahl)) {
            seiten.RemoveAllDruckseiten();
            return luecken;
        }
        const std::string& id = ids[i];
        const CProtokoll* protokoll = projekt.FindProtokoll(id);
        if (!protokoll) {
            luecken.unbekannt.push_back(id);
            continue;
        }
        aufbau.Add(*protokoll, luecken);
    }
    return luecken;
}

DRUCKAUFTRAG_LUECKEN BuildDruckseitenAlle(CDruckseitenVerwaltung& seiten, CProtokolle& projekt)
{
    seiten.RemoveAllDruckseiten();
    DRUCKAUFTRAG_LUECKEN luecken;
    CAuftragsAufbau aufbau(seiten, projekt);
    for (int i = 0; i < projekt.GetCount(); ++i) aufbau.Add(*projekt.GetAt(i), luecken);
    return luecken;
}

CRect GetDruckRect(int offsetX, int offsetY, int horzSize, int vertSize)
{
    return CRect{1000 - offsetX, -offsetY - 1000, horzSize * 100, 100 - vertSize * 100};
}
