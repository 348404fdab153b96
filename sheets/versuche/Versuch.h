// The base of the test types: one object stands for one protocol in one print job. It holds a
// copy of the protocol's two data blocks (read back from the protocol's XML form), the project's
// header and footer texts, and the sheet title and short code of its class; it knows how many
// pages it prints and prints one of them through the sheet toolkit.
#pragma once

#include "foundation/Protokoll.h"
#include "sheets/ProtokollBlatt.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDC;
struct CRect;

class CVirtVersuch : public CVersuchData {
public:
    // Pages a protocol can ask for. The page list makes one entry per page, so a damaged count
    // must not make it allocate without bound.
    static constexpr int kMaxSeiten = 99;

    CVirtVersuch();
    virtual ~CVirtVersuch();
    CVirtVersuch(const CVirtVersuch&) = delete;
    CVirtVersuch& operator=(const CVirtVersuch&) = delete;

    // Prints page `seite` (from 1) of the test.
    virtual void Print(int seite, CDC* dc, const CRect& rect) = 0;

    // Reads the text that CProtokoll::BuildXml writes. False, with the object unchanged, when the
    // text is not well-formed or has no protokoll element. Unless `titelBehalten` is set, the
    // class's sheet title goes into the protocol's title field when that and field 0 are empty.
    bool ParseXml(std::string_view xml, bool titelBehalten);

    // Field 0 of item 3 of daten_allgemein read as a number and limited to 0..kMaxSeiten; the
    // default page count when the field is empty.
    int GetPageCount() const;
    // The page count a test of this class has once ParseXml(xml, false) has read a document
    // carrying these data blocks, found without building that test: a print job counts the
    // pages of every protocol before it builds any.
    int GetPageCount(const CVersuchData& gelesen) const;

    // The project's header fields (the remark slot is kept but printed nowhere) and footer text.
    void SetKopfFusstext(const KOPFTEXT& kopf, std::string_view fusstext);

    // The whole printing of one page for the test types whose sheet the dispatcher draws. The
    // page lies in the sheet code; `seite` is not used.
    void PrintBlatt(int seite, CDC* dc, const CRect& rect, int code);
    // Frame and header block of one page for the test types that draw their own sheet body:
    // appends the header block and the two sheet blocks to `bloecke` (which the caller passes
    // empty) and draws the page frame with `blatt`.
    void BeginBlatt(int seite, CDC* dc, const CRect& rect, int code, CProtokollBlatt& blatt, DATENBLOECKE& bloecke);

    // The sheet code of a page: the class's fixed base plus the page. From the tenth page on that
    // sum would name a page of another test type (page 11 of a Proctor test the field density
    // sheet, page 21 of a comparison a memo), so those pages get the code of the frame alone.
    int GetBlattcode(int seite) const
    {
        return seite <= kLetzteBlattcodeSeite ? m_blattcodeBasis + seite : kBlattcodeNurRahmen;
    }

    std::string GetID() const { return m_ID; }
    std::string GetKuerzel() const { return m_kuerzel; }
    std::string GetTitelID() const { return m_titelID; }
    std::string GetPruefartID() const { return m_pruefartID; }
    void SetID(std::string_view id) { m_ID = id; }
    void SetKuerzel(std::string_view kuerzel) { m_kuerzel = kuerzel; }
    void SetTitelID(std::string_view titelId) { m_titelID = titelId; }
    bool IsModified() const { return m_modified; }
    void ClearModified() { m_modified = false; }

    // What the sheets read of the test besides its data blocks.
    std::string GetVersion() const { return m_version; }
    int GetPruefartVER() const { return m_pruefartVER; }
    const std::string& GetTitel() const { return m_titel; }
    int GetDefaultSeiten() const { return m_defaultSeiten; }
    const std::string& GetBezeichnung() const { return m_bezeichnung; }
    const std::string& GetAuftraggeber() const { return m_auftraggeber; }
    const std::string& GetKopftext2() const { return m_kopftext2; }
    const std::string& GetProtNrPraefix() const { return m_protNrPraefix; }
    const std::string& GetFusstext() const { return m_fusstext; }

    // --- Writers of the main program; the reader does not call them ---

    // Station, layer and position of measurement i; the lists grow as needed. False for a
    // negative index.
    bool SetMessungPosition(int i, std::string_view station, std::string_view schicht, std::string_view lage);
    // Stores a value under a key for measurement i, making its map when it has none. False for a
    // negative index.
    bool SetMessungWert(int i, std::string_view key, std::string_view value);
    // The values of measurement i as a measurement value run "[key|value]..." (empty values left
    // out); empty when the measurement has no values.
    std::string GetMessungText(int i) const;
    // The binder-quantity values of measurement 0, taken from item 2 of daten_speziell.
    void FillBindemittelMesswerte();
    // A protocol number longer than 6 characters ends in the short code.
    void AdjustProtokollNr();
    // The protokoll document of the test. Trims trailing blanks from the measurement positions.
    std::string BuildXml();
    // The older page frame: boxes for the header and footer areas, and the page and protocol IDs.
    void DrawAltRahmen(int seite, CDC* dc, const CRect& rect);

protected:
    // The short code, sheet title and sheet code base of a test type's object (the version
    // chooses where the type has two), default page count 1.
    void SetPruefart(int nr, int version);
    // The header fields of a printed page: the project's, and the protocol's own remark.
    KOPFTEXT GetDruckKopf() const;

    int m_kopfHoeheErste = 6000; // 0.01 mm; read only by the older page frame
    int m_fussHoehe = 2000;
    int m_kopfHoeheFolge = 2000;
    std::string m_titel;   // sheet title of the class
    std::string m_kuerzel; // short code of the class, or the protocol's pruefunterartKuerzel
    std::string m_pruefartID;
    int m_pruefartVER = 0;
    std::string m_bezeichnung;
    std::string m_auftraggeber;
    std::string m_kopftext2;
    std::string m_protNrPraefix;
    std::string m_fusstext;
    int m_defaultSeiten = 1;
    int m_blattcodeBasis = 0; // sheet code of page 0; set by the class
    std::vector<std::string> m_stationen;
    std::vector<std::string> m_schichten;
    std::vector<std::string> m_lagen;
    std::vector<std::string> m_reserve; // kept for the main program; nothing here uses it
    std::vector<std::unique_ptr<std::map<std::string, std::string>>> m_messwerte;
    std::string m_version;
    std::string m_ID;
    std::string m_titelID;

private:
    // The page count that field 0 of item 3 gives.
    int SeitenAusFeld(const std::string& feld) const;
    // Puts the class's sheet title into the title field when that and field 0 are empty.
    void TitelEinsetzen(CVersuchData& daten) const;
};
