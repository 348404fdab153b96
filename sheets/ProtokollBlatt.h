// The drawing kit for one page of a protocol sheet: the sheet fonts and pens, the sheet texts, the
// page grid, the page frame with logo, header block and footer, the table renderer, and the
// dispatcher from sheet code to sheet layout. A test object makes one per printed page.
#pragma once

#include "drawing/DruckRaster.h"
#include "foundation/BlattTexte.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <string>
#include <vector>

class CDC;
class CDib;
class CDruckDatenBase;
class CPPDruckDaten;
class CVirtVersuch;

// The header fields of a printed page. They travel as fields, so that a '|' in the project name
// cannot push the client or the prefix into other fields.
struct KOPFTEXT {
    std::string bezeichnung;   // project name
    std::string bemerkung;     // remark of the protocol (the sheet frame's remark line)
    std::string auftraggeber;  // client
    std::string protNrPraefix; // protocol-number prefix
};

// Entry 0 the header block, entry 1 sheet block 1, entry 2 sheet block 2.
using DATENBLOECKE = std::vector<std::string>;

// The company logo that every sheet prints; the application (or kuvrender) loads it once and
// installs it here. None installed: sheets print without a logo.
void SetFirmenlogo(CDib* logo);
CDib* GetFirmenlogo();

// The sheet layout that a sheet code selects (DrawBlatt); `Keine` draws nothing beyond the frame.
enum class BlattLayout {
    Keine,
    Kornverteilung,
    Proctor,
    Verdichtung,
    Lastplatte,
    Rammsondierung,
    Plattendruck,
    Zustandsgrenzen,
    Troxler,
    Korndichte,
    Bindemittel,
    Bodenaustausch,
    Wassergehalt,
    Vergleich,
    Notiz,
    AltBlatt3,
    AltBlatt4,
    KornverteilungAlt,
    ProctorAlt,
};

class CProtokollBlatt {
public:
    CProtokollBlatt();
    ~CProtokollBlatt();
    CProtokollBlatt(const CProtokollBlatt&) = delete;
    CProtokollBlatt& operator=(const CProtokollBlatt&) = delete;

    // Keeps the test, creates fonts 0 to 16 and pens 0 to 4, fills the sheet texts; returns the
    // result of filling them.
    bool Init(CVirtVersuch* test);

    // Frame and sheet of one page.
    void DrawBlatt(CDC* dc, const CRect& rect, int code, const DATENBLOECKE& bloecke, const KOPFTEXT& kopf,
                   const std::string& fusstext, const std::string& titel);
    // The page frame only (logo band, page rectangle, title lines, footer, and unless the code is a
    // memo code the remark line and the header block).
    void DrawSeitenrahmen(CDC* dc, const CRect& rect, int code, const DATENBLOECKE& bloecke, const KOPFTEXT& kopf,
                          const std::string& fusstext);
    void DrawRahmen(CDC* dc, const CRect& rect, const KOPFTEXT& kopf, const std::string& fusstext, bool mitBemerkung);
    void DrawKopfblock(CDC* dc, const CRect& rect, const std::string& kopfblock);
    // A cell table at the current grid origin; `kanten` holds the column edges e[0..spalten].
    void DrawTabelle(const CDruckDatenBase& quelle, const double* kanten, int ersteZeile, int spalten, int zeilen,
                     bool mitLinien);
    void DrawRasterHilfe(CDC* dc);
    // The layout DrawBlatt draws for a sheet code (current codes and the older codes 0 to 30).
    static BlattLayout GetBlattLayout(int code);

    // Sheet layouts reached through DrawBlatt, and the five sheet bodies that their test types
    // call themselves. Each takes sheet block 1, sheet block 2 and the title unless noted.
    void DrawKornverteilungBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawProctorBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawVerdichtungBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawLastplatteBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawRammsondierungBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawPlattendruckBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawZustandsgrenzenBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawTroxlerBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawKorndichteBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawBindemittelBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawBodenaustauschBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawWassergehaltBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawVergleichBlatt(CDC* dc, const CRect& rect, CVirtVersuch* test, const std::string& titel);
    void DrawNotizBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, int seite);
    void DrawGlueverlustBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawKalkgehaltBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel, CPPDruckDaten& tabelle);
    void DrawSedimentationBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel, CPPDruckDaten& tabelle);
    void DrawTerzaghiBlatt(CDC* dc, const CRect& rect, std::string b1, std::string b2, std::string titel, CPPDruckDaten& tabelle);
    void DrawWasserdlkbBlatt(CVirtVersuch* test, CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel, CPPDruckDaten& tabelle);
    // Older numbering (codes 0 to 30).
    void DrawProctorAltBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawKornverteilungAltBlatt(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawAltBlatt3(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawAltBlatt4(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);
    void DrawAltDiagrammRahmen(CDC* dc, const CRect& rect, const std::string& b1, const std::string& b2, const std::string& titel);

    // What the sheet layouts and diagram renderers draw with.
    const CFont& Font(int i) const { return fonts[static_cast<std::size_t>(i)]; }
    const CPen& Pen(int i) const { return pens[static_cast<std::size_t>(i)]; }
    CDC* GetDC() const { return raster.GetDC(); }

    std::array<CFont, 18> fonts;
    std::array<CPen, 6> pens;
    CVirtVersuch* versuch = nullptr;
    CBlattTexte texte;
    CDruckRaster raster;
    std::string protNrPraefix;
};
