/*
 * Maps job pages onto tests through handles that hold only a test's index in m_versuche. Tests
 * given built stay until the list is emptied. Tests given as a protocol are built on first use,
 * and an array of at most kGebauteVersuche indices keeps them, most recently used first. When that
 * array is full, the least recently used test is freed to make room.
 */
#include "sheets/druck/Druckseiten.h"

#include "foundation/Message.h"
#include "sheets/versuche/Versuch.h"

#include <algorithm>
#include <string>

// Goes through GetVersuch, so this call may build the test. A default handle with no list gives
// null.
CVirtVersuch* CDruckVersuch::get() const { return m_liste != nullptr ? m_liste->GetVersuch(m_nr) : nullptr; }

CDruckseitenVerwaltung::CDruckseitenVerwaltung() = default;

CDruckseitenVerwaltung::~CDruckseitenVerwaltung() { RemoveAllDruckseiten(); }

void CDruckseitenVerwaltung::AddDruckseiten(std::unique_ptr<CVirtVersuch> versuch)
{
    if (!versuch) return;
    const int seiten = versuch->GetPageCount();
    // The index is the size before the push below, which is the place the test takes.
    const CDruckVersuch handle(this, m_versuche.size());
    for (int seite = 1; seite <= seiten; ++seite) m_seiten.push_back(DRUCKSEITE{handle, seite});
    // Kept even without pages, so that the caller need not know whether the list took it.
    m_versuche.push_back(Versuch{std::move(versuch), nullptr, nullptr});
}

void CDruckseitenVerwaltung::AddDruckseiten(const CProtokoll& protokoll, int seiten,
                                            std::shared_ptr<const DruckVersuchBauer> bauen)
{
    const CDruckVersuch handle(this, m_versuche.size());
    for (int seite = 1; seite <= seiten; ++seite) m_seiten.push_back(DRUCKSEITE{handle, seite});
    m_versuche.push_back(Versuch{nullptr, &protokoll, std::move(bauen)});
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
    m_zuletztCount = 0;
}

CVirtVersuch* CDruckseitenVerwaltung::GetVersuch(std::size_t nr) const
{
    if (nr >= m_versuche.size()) return nullptr;
    Versuch& eintrag = m_versuche[nr];
    // An entry without a protocol was given built and is never freed here.
    if (eintrag.protokoll == nullptr) return eintrag.versuch.get(); // given built, kept for good

    // The kept tests, the one used last first: a test used again moves to the front, a new one
    // takes the place of the one used longest ago.
    const auto begin = m_zuletzt.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(m_zuletztCount);
    auto platz = std::find(begin, end, nr);
    if (platz == end) {
        if (!eintrag.bauen) return nullptr;
        std::unique_ptr<CVirtVersuch> versuch = (*eintrag.bauen)(*eintrag.protokoll);
        if (!versuch) return nullptr;
        // The last kept slot holds the index used longest ago. Its test is freed and the slot is
        // reused for this one.
        if (m_zuletztCount == m_zuletzt.size()) {
            platz = end - 1;
            m_versuche[*platz].versuch.reset();
        } else {
            platz = end;
            ++m_zuletztCount;
        }
        eintrag.versuch = std::move(versuch);
    }
    // Moves the chosen slot to the front and shifts the ones before it back by one. For example,
    // [4,7,2] with the slot at 2 becomes [2,4,7].
    std::rotate(begin, platz, platz + 1);
    *begin = nr;
    return eintrag.versuch.get();
}

bool CDruckseitenVerwaltung::PrintDruckseite(int n, CDC* dc, const CRect& rect)
{
    const DRUCKSEITE* seite = GetDruckseite(n);
    if (!seite) {
        ShowMessage("Die Seite " + std::to_string(n) + " gehört nicht zum Druckauftrag (" +
                    std::to_string(GetDruckseitenCount()) + " Seiten); sie wird nicht gedruckt.");
        return false;
    }
    CVirtVersuch* versuch = seite->versuch.get();
    // Null when the entry has no builder or its builder gives no test.
    if (versuch == nullptr) return false;
    versuch->Print(seite->seite, dc, rect);
    return true;
}
