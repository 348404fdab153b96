// The page list of a protocol print job: every test of the job becomes as many entries as it has
// pages, so that the job's page numbers 1 to n map onto (test, page within the test). A test is
// given built, or as a protocol and its page count and built only when one of its pages is
// needed: a job of thousands of protocols keeps a few tests, not all of them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CDC;
class CProtokoll;
class CVirtVersuch;
class CDruckseitenVerwaltung;
struct CRect;

// The test of a page. It is built when it is first used through the handle; the list keeps the
// last few built, so a pointer got through the handle stays valid only until the list has built
// kGebauteVersuche other tests. Handles are equal when they stand for the same test of the list.
class CDruckVersuch {
public:
    CVirtVersuch* get() const;
    CVirtVersuch* operator->() const { return get(); }
    CVirtVersuch& operator*() const { return *get(); }
    bool operator==(const CDruckVersuch& other) const = default;

private:
    friend class CDruckseitenVerwaltung;
    CDruckVersuch(const CDruckseitenVerwaltung* liste, std::size_t nr) : m_liste(liste), m_nr(nr) {}

    const CDruckseitenVerwaltung* m_liste = nullptr;
    std::size_t m_nr = 0; // the test's place in the order the list was given them
};

// One page of the job.
struct DRUCKSEITE {
    CDruckVersuch versuch; // owned by the list
    int seite = 0;         // page within the test, from 1
};

// Builds the test of a protocol. Asked again for the same protocol, it builds the same test.
using DruckVersuchBauer = std::function<std::unique_ptr<CVirtVersuch>(const CProtokoll&)>;

class CDruckseitenVerwaltung {
public:
    // Tests given as protocols that the list keeps built: enough for the pages a preview shows
    // at once and for printing in order, which builds each test once.
    static constexpr std::size_t kGebauteVersuche = 8;

    CDruckseitenVerwaltung();
    ~CDruckseitenVerwaltung();
    CDruckseitenVerwaltung(const CDruckseitenVerwaltung&) = delete;
    CDruckseitenVerwaltung& operator=(const CDruckseitenVerwaltung&) = delete;

    // Appends the test's pages (its page count is asked once) and keeps the test until the list
    // is emptied, also when it has no page.
    void AddDruckseiten(std::unique_ptr<CVirtVersuch> versuch);
    // Appends `seiten` pages of the protocol's test without building it; `bauen` builds it when
    // one of its pages is needed. The protocol is referred to, not copied: it must stay as it is
    // until the list is emptied, so a job is emptied before its project is loaded anew.
    void AddDruckseiten(const CProtokoll& protokoll, int seiten, std::shared_ptr<const DruckVersuchBauer> bauen);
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
    friend class CDruckVersuch;

    // One test of the job, in the order given.
    struct Versuch {
        std::unique_ptr<CVirtVersuch> versuch;      // given built, or built and kept for now
        const CProtokoll* protokoll = nullptr;      // the protocol of a test built when needed
        std::shared_ptr<const DruckVersuchBauer> bauen;
    };

    // The test, built first when it is not at hand; null only when its builder gives none.
    CVirtVersuch* GetVersuch(std::size_t nr) const;

    std::vector<DRUCKSEITE> m_seiten;
    mutable std::vector<Versuch> m_versuche;
    // The tests built from protocols that are kept, the one used last first.
    mutable std::array<std::size_t, kGebauteVersuche> m_zuletzt{};
    mutable std::size_t m_zuletztCount = 0;
};
