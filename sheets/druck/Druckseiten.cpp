#include "sheets/druck/Druckseiten.h"

#include "foundation/Message.h"
#include "sheets/versuche/Versuch.h"

#include <string>

CDruckseitenVerwaltung::CDruckseitenVerwaltung() = default;

CDruckseitenVerwaltung::~CDruckseitenVerwaltung() { RemoveAllDruckseiten(); }

void CDruckseitenVerwaltung::AddDruckseiten(std::unique_ptr<CVirtVersuch> versuch)
{
    if (!versuch) return;
    const int seiten = versuch->GetPageCount();
    for (int seite = 1; seite <= seiten; ++seite) m_seiten.push_back(DRUCKSEITE{versuch.get(), seite});
    // Kept even without pages, so that the caller need not know whether the list took it.
    m_versuche.push_back(std::move(versuch));
}

const DRUCKSEITE* CDruckseitenVerwaltung::GetDruckseite(int n) const
{
    if (n < 1 || n > GetDruckseitenCount()) return nullptr;
    return &m_seiten[static_cast<std::size_t>(n - 1)];
}

void CDruckseitenVerwaltung::RemoveAllDruckseiten()
{
    m_seiten.clear();
    m_versuche.clear();
}

bool CDruckseitenVerwaltung::PrintDruckseite(int n, CDC* dc, const CRect& rect)
{
    const DRUCKSEITE* seite = GetDruckseite(n);
    if (!seite) {
        ShowMessage("Die Seite " + std::to_string(n) + " gehört nicht zum Druckauftrag (" +
                    std::to_string(GetDruckseitenCount()) + " Seiten); sie wird nicht gedruckt.");
        return false;
    }
    seite->versuch->Print(seite->seite, dc, rect);
    return true;
}
