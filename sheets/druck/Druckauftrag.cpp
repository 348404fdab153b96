#include "sheets/druck/Druckauftrag.h"

#include "foundation/Fortschritt.h"
#include "foundation/Protokolle.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/versuche/Versuchsarten.h"

namespace {

void AddProtokoll(CDruckseitenVerwaltung& seiten, CProtokolle& projekt, const CProtokoll& protokoll,
                  DRUCKAUFTRAG_LUECKEN& luecken)
{
    std::unique_ptr<CVirtVersuch> versuch = CreateDruckVersuch(protokoll, projekt);
    if (!versuch) {
        luecken.ohneBlatt.push_back(protokoll.GetID());
        return;
    }
    seiten.AddDruckseiten(std::move(versuch));
}

} // namespace

std::unique_ptr<CVirtVersuch> CreateDruckVersuch(const CProtokoll& protokoll, CProtokolle& projekt)
{
    std::unique_ptr<CVirtVersuch> versuch = CreateVersuch(protokoll.GetPruefartNr(), protokoll.GetPruefartVER());
    if (!versuch) return nullptr;
    // A document that cannot be read still prints, with empty data.
    versuch->ParseXml(protokoll.BuildXml(), false);
    const KOPFTEXT kopf{projekt.GetMetadatenValue("massnahme_bezeichnung"), "",
                        projekt.GetMetadatenValue("massnahme_auftraggeber"),
                        projekt.GetMetadatenValue("massnahme_protNrPraefix")};
    versuch->SetKopfFusstext(kopf, projekt.GetMetadatenValue("massnahme_fusstext"));
    return versuch;
}

DRUCKAUFTRAG_LUECKEN BuildDruckseiten(CDruckseitenVerwaltung& seiten, CProtokolle& projekt,
                                      const std::vector<std::string>& ids, CFortschritt* fortschritt)
{
    seiten.RemoveAllDruckseiten();
    DRUCKAUFTRAG_LUECKEN luecken;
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
        AddProtokoll(seiten, projekt, *protokoll, luecken);
    }
    return luecken;
}

DRUCKAUFTRAG_LUECKEN BuildDruckseitenAlle(CDruckseitenVerwaltung& seiten, CProtokolle& projekt)
{
    seiten.RemoveAllDruckseiten();
    DRUCKAUFTRAG_LUECKEN luecken;
    for (int i = 0; i < projekt.GetCount(); ++i) AddProtokoll(seiten, projekt, *projekt.GetAt(i), luecken);
    return luecken;
}

CRect GetDruckRect(int offsetX, int offsetY, int horzSize, int vertSize)
{
    return CRect{1000 - offsetX, -offsetY - 1000, horzSize * 100, 100 - vertSize * 100};
}
