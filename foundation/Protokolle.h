// The loaded project as the rest of the program sees it: metadata under "massnahme_" keys, the
// title list and the protocols, in the order titles "0" first, then the title list.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/Protokoll.h"
#include "foundation/SatzDatei.h"
#include "foundation/TextUtil.h"

class CMassnahme;

class CProtokolle {
public:
    CProtokolle();
    virtual ~CProtokolle();
    CProtokolle(const CProtokolle&) = delete;
    CProtokolle& operator=(const CProtokolle&) = delete;

    // Empties the project and reads the file. Returns whether the file could be read at all;
    // an unreadable file leaves an empty project, never the previous one.
    bool Load(const std::string& path);
    // Whether the file of the last Load held anything of a project (a metadata record, a title
    // list or a protocol record); false after Clear and for a file that could not be read.
    bool EnthaeltMassnahme() const { return m_enthaeltMassnahme; }
    // Why the last Load could not read the file, or a read of it failed on the way (what was read
    // before is loaded then); empty when it read the whole file, and after Clear.
    const LESEFEHLER& GetLesefehler() const { return m_lesefehler; }
    // The metadata record and title list of the last Load that are there but damaged (cut XML, a
    // NUL byte, an unclosed tag, another root element); empty after Clear. Such a record reads as
    // empty and the sound protocols are loaded all the same: with a damaged title list every
    // protocol, by the title it names.
    const std::vector<BESCHAEDIGTER_SATZ>& GetBeschaedigteSaetze() const { return m_beschaedigt; }
    // Copies metadata, titles and the protocols of the chosen titles out of a reader; the reader
    // keeps its protocols, so it can be copied from again.
    void CopyFromMassnahme(CMassnahme& massnahme);
    void Clear();

    int GetCount() const { return static_cast<int>(m_protokolle.size()); }
    // Protocol i; nullptr when i is out of range.
    CProtokoll* GetAt(int i) const;
    // The last protocol with the ID; nullptr when there is none. Found through an index kept with
    // the list, so a lookup costs the same however large the project is.
    CProtokoll* FindProtokoll(std::string_view id) const;

    // A missing key is added with an empty value.
    std::string GetMetadatenValue(const std::string& key);
    void SetMetadatenValue(const std::string& key, std::string_view value);
    const std::map<std::string, std::string>& GetMetadaten() const { return m_metadaten; }

    const std::vector<std::string>& GetTitelListe() const { return m_titelListe; }
    std::string GetTitelText(std::string_view titelId) const;
    std::string GetParentTitelID(std::string_view titelId) const;
    // Ancestors and the title, outermost first, joined by " -> ".
    std::string GetTitelPfad(std::string_view titelId) const;

    // --- Operations of the main program; the reader does not call them ---

    bool LoadUebersicht(const std::string& path);
    bool LoadFromUebersicht(std::string_view xml);
    bool AddProtokoll(std::unique_ptr<CProtokoll> protokoll);
    int CountProtokolleZuTitel(std::string_view titelId) const;
    bool GetProtokollIDs(std::string_view titelId, std::vector<std::string>& ids) const;
    std::string GetTitelbaum() const { return m_titelbaum; }
    bool IsTitelGewaehlt(const std::string& titelId) const;
    std::string GetErsterGewaehlterTitel() const;
    bool RemoveProtokoll(std::string_view id);
    bool SetDaten(std::string_view id, std::string_view allgemein, std::string_view speziell);
    bool SetTitelID(std::string_view id, std::string_view titelId);

private:
    // What the title lookups need of one title ID, so that they do not walk the list.
    struct TitelInfo {
        std::string text;   // of the first entry with the ID
        std::string parent; // ID of the parent of the last entry with the ID; empty when none
        const TitelInfo* parentInfo = nullptr; // that parent's lookup; null when its ID is empty
    };

    // With `uebernehmen`, protocols the reader parsed already are taken from it instead of copied:
    // only for a reader that is dropped right after.
    void CopyFromMassnahme(CMassnahme& massnahme, bool uebernehmen);
    void ChooseTitel(const std::string& titelId);
    // Rebuilds the title lookups from the title list; called whenever the list is filled.
    void BuildTitelIndex();
    const TitelInfo* FindTitelInfo(std::string_view titelId) const;
    // Appends a protocol and indexes it by its ID; a later protocol with the same ID takes the
    // index over, as FindProtokoll answers with the last one.
    void AppendProtokoll(std::unique_ptr<CProtokoll> protokoll);

    std::string m_titelbaum;
    bool m_enthaeltMassnahme = false;
    LESEFEHLER m_lesefehler;
    std::vector<BESCHAEDIGTER_SATZ> m_beschaedigt;
    std::map<std::string, std::string> m_metadaten;
    std::vector<std::string> m_titelListe;
    std::set<std::string> m_gewaehlteTitel;
    std::string m_ersterGewaehlterTitel;
    std::vector<std::unique_ptr<CProtokoll>> m_protokolle;
    std::unordered_map<std::string, TitelInfo, TextHash, std::equal_to<>> m_titelIndex;
    std::unordered_map<std::string, CProtokoll*, TextHash, std::equal_to<>> m_idIndex;
};

// Loads a project for a tool: empty when the file holds one, else why not, naming the file as the
// tools say it ("Datei kann nicht gelesen werden: FILE: reason" - also when a read failed on the
// way - or "Datei enthält keine Maßnahme: FILE").
std::string LadeProjekt(CProtokolle& projekt, const std::string& pfad);
// The damaged records of the last load, one line each as the tools name them after their own name:
// "Datei ist beschädigt: FILE: Der Satz der Metadaten (Typ 2, Offset 0) ist kein wohlgeformtes XML."
std::vector<std::string> SchadensMeldungen(const CProtokolle& projekt, const std::string& pfad);

// Title ID to title path, from a titel_liste document. Nothing in the reader creates one.
class CTitelVerwaltung {
public:
    void LoadTitelListe(std::string_view xml);
    // The path of a title; "(Fehler)" when the ID is not mapped.
    std::string GetTitelPfad(const std::string& titelId) const;

private:
    std::map<std::string, std::string> m_pfade;
};
