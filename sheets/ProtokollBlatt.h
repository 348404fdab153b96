// The drawing kit for one page of a protocol sheet: the sheet fonts and pens, the sheet texts, the
// page grid, the page frame with logo, header block and footer, the table renderer, the building
// blocks that sheet bodies share (title, ruled boxes, quantity rows, fields, value columns), and
// the dispatcher from sheet code to sheet layout. A test object makes one per printed page.
#pragma once

#include "drawing/DruckDaten.h"
#include "drawing/DruckRaster.h"
#include "foundation/BlattTexte.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDC;
class CDib;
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

// The sheet fonts, named after what they are: face, height (0.01 mm), weight, and turned when the
// text runs up the page. The values are the font numbers the layouts are written in.
namespace Schrift {
enum Nr : int {
    Tahoma300 = 0,
    Tahoma300Fett = 1,
    Tahoma335 = 2,
    Tahoma335Fett = 3,
    Tahoma525 = 4,
    Tahoma525Fett = 5,
    Tahoma300Gedreht = 6,     // escapement 270 degrees
    Tahoma300FettGedreht = 7, // escapement and orientation 270.1 degrees
    Symbol335 = 8,
    Symbol335Fett = 9,
    Arial335 = 10,
    Courier335 = 11,
    Courier335Halbfett = 12,
    Courier350 = 13,
    Courier330HalbfettGedreht = 14,
    Arial335Zweite = 15, // the same font as Arial335, a font of its own
    Times310Gedreht = 16,
    Leer = 17, // never created
};
} // namespace Schrift

// The sheet pens, named after their colour, style and width (0.01 mm).
namespace Stift {
enum Nr : int {
    Grau1 = 0,
    Schwarz20 = 1,
    Schwarz40 = 2,
    HellgrauPunktiert20 = 3,
    SchwarzPunktiert1 = 4,
    Leer = 5, // never created
};
} // namespace Stift

// The sheet code that selects the normal frame with its header block and no layout. A page from
// the tenth on gets it: base + page would already name a sheet of another test type.
constexpr int kBlattcodeNurRahmen = 0;
// The last page of a test that has a sheet code of its own.
constexpr int kLetzteBlattcodeSeite = 9;

// Multi-line fields hold their lines separated by this marker.
constexpr std::string_view kZeilenumbruch = "#CRLF#";
// Line k (from 0) of a multi-line field; empty past its last line.
std::string GetZeile(std::string_view text, int k);
// The number of lines of a multi-line field (an empty field has one, empty line).
int CountZeilen(std::string_view text);

// A ruled box, drawn in this order: the outline (unless `rahmen` is off), the strong rows across
// the box and the strong column edges from top to bottom, all in the frame pen; then the thin rows
// across the box and the runs of thin column edges in the line pen; then the runs of `laeufe` in
// the order listed, each in its own pen. A box whose lines go in another order lists them there.
// Every member has an initialiser, so that a literal names only what the box uses.
struct LINIENKASTEN {
    // Vertical lines at the edges from row y1 to row y2.
    struct Kanten {
        std::span<const double> x;
        double y1 = 0;
        double y2 = 0;
    };
    // Lines in the frame pen (`stark`) or the line pen: the outline of the run's rectangle when
    // `rahmen`, then the rows from x1 to x2, then the column edges from y1 to y2. A bound left
    // unset is the box's.
    struct Lauf {
        bool stark = false;
        bool rahmen = false;
        std::vector<double> zeilen{};
        std::vector<double> kanten{};
        std::optional<double> x1{}, y1{}, x2{}, y2{};
    };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool rahmen = true;
    std::vector<double> starkeZeilen{};
    std::vector<double> starkeKanten{};
    std::vector<double> zeilen{}; // thin rows from x1 to x2
    std::vector<Kanten> kanten{}; // thin column edges
    std::vector<Lauf> laeufe{};
    int rahmenStift = Stift::Schwarz20;
    int linienStift = Stift::Grau1;
};
// Grid positions of a named array for a run.
inline std::vector<double> Linien(std::span<const double> x) { return {x.begin(), x.end()}; }

// Where the label, symbol and unit of a quantity row stand: grid x and placement code of each.
struct GROESSENSPALTEN {
    double labelX = 0;
    int labelCode = Platz::LinksUnten;
    double symbolX = 0;
    int symbolCode = Platz::FormelLinksUnten;
    double einheitX = 0;
    int einheitCode = Platz::MitteUnten;
};

// The text of value column j (from 0).
using SPALTENTEXT = std::function<std::string(int)>;
// Sub-value j of the field as the text of value column j; the source must outlive the drawing.
inline SPALTENTEXT Unterwerte(const CDruckDatenBase& quelle, int feld)
{
    return [&quelle, feld](int j) { return quelle.GetText(feld, j); };
}

// The company logo that every sheet prints; the application (or kuvrender) loads it once and
// installs it here. None installed: sheets print without a logo.
void SetFirmenlogo(CDib* logo);
CDib* GetFirmenlogo();

class CProtokollBlatt;

// What a sheet layout draws from: device context and page rectangle, the page of the test (from
// 1; 0 for the older codes), sheet blocks 1 and 2 and the sheet title.
struct BLATTSEITE {
    CDC* dc;
    const CRect& rect;
    int seite;
    const std::string& b1;
    const std::string& b2;
    const std::string& titel;
};
// A sheet layout: the sheet body of a page, drawn with the toolkit. The layout of each test type
// stands in the table of test-type classes (sheets/versuche/Versuchsarten.cpp); a null layout
// draws nothing beyond the frame.
using BlattLayout = void (*)(CProtokollBlatt& blatt, const BLATTSEITE& seite);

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
    // The layout DrawBlatt draws for a sheet code (current codes and the older codes 0 to 30);
    // null for the frame alone. `seite` receives the page of the test that the code names.
    static BlattLayout GetBlattLayout(int code);
    static BlattLayout GetBlattLayout(int code, int& seite);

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

    // ---- Building blocks of the sheet bodies; they draw through the grid's device context ----

    // The sheet title between the two lines below the header block, in Tahoma 335 bold (which
    // stays selected). Leaves the grid origin at the title row, (0, 16).
    void DrawTitel(const std::string& titel);
    // A ruled box at the current grid origin; the pen of its last run (or the line pen) stays
    // selected.
    void DrawLinienkasten(const LINIENKASTEN& kasten);
    // A quantity row at row y: the label, and the symbol (caption mark-up) and unit when they
    // are not empty.
    void DrawGroesse(const GROESSENSPALTEN& spalten, double y, std::string_view label, std::string_view symbol,
                     std::string_view einheit);
    // A field: the label, a colon centred on the value's x and the value from there. `unten`
    // sets them on row y (codes 3, 6, 3), otherwise they hang from it (codes 1, 4, 1). Without
    // `mitLabel` only the value is drawn.
    void DrawFeld(double labelX, double wertX, double y, std::string_view label, std::string_view wert,
                  bool mitLabel = true, bool unten = true);
    // A measured value: the label at labelX, a colon centred on doppelpunktX, the value ending at
    // wertX and its unit starting there, all on row y.
    void DrawMesswert(double labelX, double doppelpunktX, double wertX, double y, std::string_view label,
                      std::string_view wert, std::string_view einheit);
    // One text per value column at row y; column j runs from kanten[j] to kanten[j + 1]. Centred
    // in the column, or placed `abstand` left of its right edge (with code 11 or 12 the decimal
    // separators of a row of columns line up there).
    void DrawSpaltenMitte(std::span<const double> kanten, double y, int code, const SPALTENTEXT& text);
    void DrawSpaltenRechts(std::span<const double> kanten, double abstand, double y, int code, const SPALTENTEXT& text);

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

// The layout of a sheet member that takes device context, rectangle, sheet blocks 1 and 2 and the
// sheet title.
template <void (CProtokollBlatt::*Zeichne)(CDC*, const CRect&, const std::string&, const std::string&,
                                           const std::string&)>
void StandardLayout(CProtokollBlatt& blatt, const BLATTSEITE& s)
{
    (blatt.*Zeichne)(s.dc, s.rect, s.b1, s.b2, s.titel);
}
// The comparison sheet draws from the test object; the memo sheet takes its page.
void VergleichLayout(CProtokollBlatt& blatt, const BLATTSEITE& s);
void NotizLayout(CProtokollBlatt& blatt, const BLATTSEITE& s);
