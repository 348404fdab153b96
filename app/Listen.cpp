#include "app/Listen.h"

#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

namespace {

// One protocol's share of a fill, with what the threads need of the catalogue and the title
// paths looked up beforehand on the calling thread (the catalogue keeps a selection, the path
// cache is a map).
struct Auftrag {
    int index = 0;
    const CProtokoll* p = nullptr;
    std::optional<std::string_view> name; // catalogue name; none when the catalogue has no row
    const std::string* pfad = nullptr;
    std::vector<int> messungen;        // the measurements listed
    std::size_t ersteZeile = 0;        // number of rows of the protocols before
};

std::vector<Auftrag> Auftraege(CAppListCtrl& liste, const std::string& pruefart)
{
    const CListenDaten& daten = liste.GetDaten();
    std::vector<Auftrag> auftraege;
    auftraege.reserve(static_cast<std::size_t>(daten.protokolle->GetCount()));
    for (int i = 0; i < daten.protokolle->GetCount(); ++i) {
        const CProtokoll* p = daten.protokolle->GetAt(i);
        if (!p || (!pruefart.empty() && pruefart != p->GetPruefartID())) continue;
        Auftrag& a = auftraege.emplace_back();
        a.index = i;
        a.p = p;
        a.name = CPruefartKatalog::FindName(p->GetPruefartID(), p->GetPruefartVER());
        a.pfad = &liste.GetTitelPfad(p->GetTitelID());
    }
    return auftraege;
}

// The measurements of the protocol that pass the filters (null: all).
void WaehleMessungen(Auftrag& a, const CSpaltenFilterListe* filters)
{
    const auto& messungen = a.p->GetMessungen();
    a.messungen.clear();
    for (int k = 0; k < static_cast<int>(messungen.size()); ++k)
        if (!filters || PassesFilters(*filters, *a.p, messungen[static_cast<std::size_t>(k)], *a.pfad)) a.messungen.push_back(k);
}

std::string_view NameOderLeer(const Auftrag& a) { return a.name.value_or(std::string_view()); }

bool IrgendeinFilter(const CSpaltenFilterListe& filters)
{
    return std::any_of(filters.begin(), filters.end(), [](const CSpaltenFilter& f) { return !f.IsEmpty(); });
}

} // namespace

void FillListen(CPage1& page1, CPage3& page3)
{
    CProtokollListCtrl& protokollListe = page1.GetList();
    CMessungsListCtrl& messungsListe = page3.GetList();
    protokollListe.ClearTitelPfadCache();
    messungsListe.ClearTitelPfadCache();

    const std::string prefix = protokollListe.GetDaten().protokolle->GetMetadatenValue("massnahme_protNrPraefix");
    protokollListe.SetListNummer(1, prefix);
    messungsListe.SetListNummer(2, prefix);

    FillProtokollListe(protokollListe);
    // The test type and filters the user chose stay in force for the new project.
    page3.RefillMessungen();

    protokollListe.SortItems(1);
    messungsListe.SortItems(1);
    page3.UpdateCounters();
}

void FillProtokollListe(CProtokollListCtrl& liste)
{
    liste.DeleteAllRows();
    const std::vector<Auftrag> auftraege = Auftraege(liste, std::string());
    std::vector<int> indizes;
    indizes.reserve(auftraege.size());
    for (const Auftrag& a : auftraege) indizes.push_back(a.index);
    const std::vector<std::uint32_t> plaetze = ZielPlaetze(indizes);

    CZeilenVektor zeilen(auftraege.size());
    std::vector<CTextArena> arenen(ListenThreads(auftraege.size()));
    const std::string& prefix = liste.GetPrefix();
    ParallelFuer(auftraege.size(), [&](std::size_t t, std::size_t anfang, std::size_t ende) {
        CZeilenBauer bauer;
        for (std::size_t k = anfang; k < ende; ++k)
            zeilen[k] = MakeProtokollZeile(*auftraege[k].p, prefix, auftraege[k].name, *auftraege[k].pfad, bauer);
        arenen[t] = std::move(bauer.arena);
    });
    liste.GetModel().SetZeilen(std::move(zeilen), plaetze, std::move(arenen));
}

void FillMessungsListe(CMessungsListCtrl& liste, const std::string& pruefart, const CSpaltenFilterListe* filter)
{
    liste.DeleteAllRows();
    liste.SetSpaltenSchemaFromPruefart(pruefart);
    liste.BuildColumns();

    CSpaltenFilterListe filters;
    bool gefiltert = false;
    if (filter) {
        filters = *filter;
        gefiltert = IrgendeinFilter(filters);
    }

    std::vector<Auftrag> auftraege = Auftraege(liste, pruefart);
    ParallelFuer(auftraege.size(), [&](std::size_t, std::size_t anfang, std::size_t ende) {
        for (std::size_t k = anfang; k < ende; ++k) WaehleMessungen(auftraege[k], gefiltert ? &filters : nullptr);
    });

    // Each measurement row goes in at its protocol's index, as the list control has always
    // inserted them.
    std::vector<int> indizes;
    for (Auftrag& a : auftraege) {
        a.ersteZeile = indizes.size();
        indizes.insert(indizes.end(), a.messungen.size(), a.index);
    }
    // Where each row is shown does not depend on its texts: worked out while the rows are made.
    std::vector<std::uint32_t> plaetze;
    std::jthread platzRechner([&plaetze, &indizes] { plaetze = ZielPlaetze(indizes); });

    // All rows in one go: a row at a time would have the view follow every insertion.
    CZeilenVektor zeilen(indizes.size());
    std::vector<CTextArena> arenen(ListenThreads(auftraege.size()));
    const int schema = liste.GetSpaltenSchema();
    const std::string& prefix = liste.GetPrefix();
    ParallelFuer(auftraege.size(), [&](std::size_t t, std::size_t anfang, std::size_t ende) {
        CZeilenBauer bauer;
        std::vector<CListenZeile> protokollZeilen;
        for (std::size_t k = anfang; k < ende; ++k) {
            const Auftrag& a = auftraege[k];
            protokollZeilen.clear();
            MakeMessungsZeilen(*a.p, a.index, a.messungen, schema, prefix, NameOderLeer(a), *a.pfad, bauer, protokollZeilen);
            for (std::size_t r = 0; r < protokollZeilen.size(); ++r) zeilen[a.ersteZeile + r] = std::move(protokollZeilen[r]);
        }
        arenen[t] = std::move(bauer.arena);
    });
    platzRechner.join();
    liste.GetModel().SetZeilen(std::move(zeilen), plaetze, std::move(arenen));
}

void AddMessungen(CMessungsListCtrl& liste, int protokollIndex, const CProtokoll& p, const CSpaltenFilterListe* filters)
{
    Auftrag a;
    a.index = protokollIndex;
    a.p = &p;
    a.name = CPruefartKatalog::FindName(p.GetPruefartID(), p.GetPruefartVER());
    a.pfad = &liste.GetTitelPfad(p.GetTitelID());
    WaehleMessungen(a, filters);

    std::vector<CZeilenPaket> pakete(1);
    CZeilenBauer bauer;
    MakeMessungsZeilen(p, protokollIndex, a.messungen, liste.GetSpaltenSchema(), liste.GetPrefix(), NameOderLeer(a), *a.pfad,
                       bauer, pakete[0].zeilen);
    pakete[0].indizes.assign(pakete[0].zeilen.size(), protokollIndex);
    pakete[0].arena = std::move(bauer.arena);
    liste.GetModel().InsertRows(std::move(pakete));
}
