// The page list of a protocol print job: every test of the job becomes as many entries as it has
// pages, so that the job's page numbers 1 to n map onto (test, page within the test).
#pragma once

#include <memory>
#include <vector>

class CDC;
class CVirtVersuch;
struct CRect;

// One page of the job.
struct DRUCKSEITE {
    CVirtVersuch* versuch = nullptr; // owned by the list
    int seite = 0;                   // page within the test, from 1
};

class CDruckseitenVerwaltung {
public:
    CDruckseitenVerwaltung();
    ~CDruckseitenVerwaltung();
    CDruckseitenVerwaltung(const CDruckseitenVerwaltung&) = delete;
    CDruckseitenVerwaltung& operator=(const CDruckseitenVerwaltung&) = delete;

    // Appends the test's pages (its page count is asked once) and keeps the test until the list
    // is emptied, also when it has no page.
    void AddDruckseiten(std::unique_ptr<CVirtVersuch> versuch);
    // The number of pages of the job.
    int GetDruckseitenCount() const { return static_cast<int>(m_seiten.size()); }
    // Page n of the job (from 1); null outside the job.
    const DRUCKSEITE* GetDruckseite(int n) const;
    // Deletes every test and every entry.
    void RemoveAllDruckseiten();
    // Prints page n of the job (from 1). A page outside the job prints nothing: the user is told
    // and the result is false.
    bool PrintDruckseite(int n, CDC* dc, const CRect& rect);

private:
    std::vector<DRUCKSEITE> m_seiten;
    // Every test given to the list, in the order given; each is deleted once, when the list is
    // emptied.
    std::vector<std::unique_ptr<CVirtVersuch>> m_versuche;
};
