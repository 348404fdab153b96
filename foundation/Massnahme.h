// Reader of one project file: its metadata, title list, default texts and protocols. It lives
// for one load of the project (CProtokolle::Load) and is copied from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Protokoll.h"
#include "foundation/SatzDatei.h"
#include "foundation/XmlCursor.h"

class CProtokolle;

// The client as the sheets show it: field 0 of the stored value, ", ", field 2, without the commas
// and blanks that are left at the end when fields are missing.
std::string FormatAuftraggeber(std::string_view value);

class CMassnahme {
public:
    // The metadata keys in the order the metadaten record holds them.
    static const std::vector<std::string>& MetadatenKeys();

    CMassnahme();
    virtual ~CMassnahme();
    CMassnahme(const CMassnahme&) = delete;
    CMassnahme& operator=(const CMassnahme&) = delete;

    // Scans and reads the file; false when it could not be opened and scanned.
    bool Open(const std::string& path);
    // Reads the current records and every protocol; false when it stopped early: the file has no
    // metadata record or no title list. A metadata record or title list that is there but damaged
    // (BESCHAEDIGTER_SATZ) is noted and read as empty, and the rest is read on.
    bool Read();
    // The damaged current records that Read found, in file-format order (metadata, title list).
    const std::vector<BESCHAEDIGTER_SATZ>& GetBeschaedigteSaetze() const { return m_beschaedigt; }
    // Whether the current record of the type was found damaged.
    bool IsBeschaedigt(std::uint8_t typ) const;
    // Whether the scanned file holds anything of a project: a metadata record, a title list or a
    // protocol record. An empty file or random bytes scan without error and hold none.
    bool EnthaeltMassnahme() const;

    // The value of a metadata key; a missing key is added with an empty value.
    std::string GetMetadatenValue(const std::string& key);
    int GetProtokollCount() const { return static_cast<int>(m_protokolle.size()); }
    std::string GetPfad() const { return m_pfad; }
    // The file name without the computer-user tag.
    std::string GetDateiname() const;

    // Fields 0-3 of title entry i (ID, text, level, fourth field); false, all empty, when i is
    // not an entry.
    bool SplitTitel(int i, std::string& id, std::string& text, std::string& level, std::string& fourth) const;
    // Appends the IDs of the titles below the title; whether the title was found ("0": always).
    bool GetUntertitel(const std::string& titelId, std::vector<std::string>& ids) const;
    // The texts of the title and its ancestors, outermost first; empty when not found.
    void GetTitelVorfahren(const std::string& titelId, std::vector<std::string>& texts) const;

    const std::vector<std::string>& GetTitelListe() const { return m_titelListe; }

    // Protocol i and the offset of the record it was read from.
    const CProtokoll* GetProtokoll(int i) const;
    std::int32_t GetProtokollOffset(int i) const;
    // Hands protocol i over to a caller; the entry stays, empty.
    std::unique_ptr<CProtokoll> TakeProtokoll(int i);
    CSatzDatei& GetSatzDatei() { return m_satzDatei; }

    // --- Operations of the main program; the reader does not call them ---

    void CopyToProtokolle(CProtokolle& protokolle);
    bool LoadXml(const std::string& path);
    bool LoadFromDocument(CXmlCursor& doc);
    bool OpenInOrdner(const std::string& ordner, std::map<std::string, std::string>& metadaten);
    bool ExportProtokolle(int mode, const std::string& path) const;
    void BuildTitelbaum();
    std::string GetTitelbaumZeile(int i) const;
    int CountProtokolleZuTitel(const std::string& titelId) const;
    int CountProtokolleUnterTitel(const std::string& titelId) const;
    bool GetProtokollIDs(const std::string& titelId, std::vector<std::string>& ids) const;
    int GetProtokollNummern(std::vector<std::string>& nummern) const;
    bool FindTitel(const std::string& titelId, std::string& text, int& level, std::string& fourth) const;
    bool IsNotizGeaendert();
    void SetMetadatenValue(const std::string& key, std::string_view value);
    std::string GetVorgabe(const std::string& id) const;
    int GetVorgabeCount() const { return static_cast<int>(m_vorgaben.size()); }
    void SetVorgabe(const std::string& id, std::string_view text);
    bool SetTitelListe(const std::vector<std::string>& titel);
    bool WriteMetadaten();
    bool WriteTitelListe();
    bool WriteVorgabedaten();
    void BuildUebersichtXml(std::string& xml, const std::string& titelId);

private:
    // Sets the cursor on the current record of the type when it is a document with the root
    // element; a record that is there but is none is noted as damaged.
    bool LiesKopfsatz(CXmlCursor& xml, std::uint8_t typ, std::string_view wurzel);
    bool AppendDocument(std::int32_t (CSatzDatei::*write)(std::string_view), const std::string& xml);
    void ClearProtokolle();
    void KeepProtokollTexte();

    struct Vorgelesen {
        std::int32_t offset;
        std::unique_ptr<CProtokoll> protokoll;
        std::string id; // copied while the protocol is in the cache; Read maps it to the offset
    };

    std::string m_projektID; // never set here; replaces the metadata value ID after reading
    CSatzDatei m_satzDatei;
    std::string m_notiz;
    std::string m_pfad;
    std::map<std::string, std::string> m_vorgaben;
    std::map<std::string, std::string> m_metadaten;
    std::vector<std::string> m_titelListe;
    std::vector<std::string> m_titelbaum;
    std::vector<std::unique_ptr<CProtokoll>> m_protokolle;
    std::vector<std::int32_t> m_offsets; // record offset of each protocol, -1 when not from the file
    // The protocols parsed by the scan of Open, in file order, until Read takes them over;
    // meanwhile the index lacks their texts.
    std::vector<Vorgelesen> m_vorgelesen;
    bool m_indexOhneTexte = false;
    std::vector<BESCHAEDIGTER_SATZ> m_beschaedigt;
};
