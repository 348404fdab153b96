/*
 * Draws the printed protocol sheets on a GDI-style device context through a grid raster. Init must
 * run first: it creates the fonts and pens and loads the texts. DrawBlatt draws the page frame and
 * head block with DrawSeitenrahmen, then picks a layout function by sheet code and hands it the
 * two sheet blocks. Layouts draw with the building blocks at the end, which all draw through
 * `raster`. DrawSeitenrahmen must run before them because it gives the raster its device context
 * and grid. DrawRahmen stores the protocol number prefix that DrawKopfblock reads afterwards.
 */
#include "sheets/ProtokollBlatt.h"

#include "drawing/Dib.h"
#include "drawing/DruckDaten.h"
#include "foundation/Einstellungen.h"
#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"
#include "sheets/versuche/Versuchsarten.h"

#include <fmt/core.h>

#include <utility>

namespace {

// Held as given: nothing here frees it. Null means no logo is drawn.
CDib* g_firmenlogo = nullptr;

// The product line up the left margin of every sheet.
constexpr const char* kProduktzeile =
    "Projektdatenbank KUVLAB / KUVLAB.n  2001-2012 Omrik Salde GmbH, www.omrik-salde.de Version 4.1.5";

// The test type whose sheet codes include `code`, with the page the code names; null when none does.
const VERSUCHSART* VersuchsartOfBlattcode(int code, int& seite)
{
    // The codes of a type are basis+1 up to basis+kLetzteBlattcodeSeite; the basis itself belongs
    // to none. For basis 100, code 101 is page 1 and code 103 is page 3. The first type whose
    // range holds the code wins.
    for (const PRUEFART& art : Pruefarten()) {
        if (code > art.blattcodeBasis && code <= art.blattcodeBasis + kLetzteBlattcodeSeite) {
            seite = code - art.blattcodeBasis;
            return FindVersuchsart(art.nr);
        }
    }
    seite = 0;
    return nullptr;
}

// A type with its own head gets a frame without the head block and without the remark row (see
// DrawSeitenrahmen).
bool HatEigenenKopf(int code)
{
    int seite = 0;
    const VERSUCHSART* art = VersuchsartOfBlattcode(code, seite);
    return art != nullptr && art->eigenerKopf;
}

// The older numbering that no test object produces any more; codes 0 to 30 not listed have no layout.
constexpr std::pair<int, BlattLayout> kAlteBlattcodes[] = {
    {2, StandardLayout<&CProtokollBlatt::DrawProctorBlatt>},
    {3, StandardLayout<&CProtokollBlatt::DrawAltBlatt3>},
    {4, StandardLayout<&CProtokollBlatt::DrawAltBlatt4>},
    {6, StandardLayout<&CProtokollBlatt::DrawKornverteilungBlatt>},
    {9, StandardLayout<&CProtokollBlatt::DrawRammsondierungBlatt>},
    {12, StandardLayout<&CProtokollBlatt::DrawLastplatteBlatt>},
    {15, StandardLayout<&CProtokollBlatt::DrawPlattendruckBlatt>},
    {20, StandardLayout<&CProtokollBlatt::DrawVerdichtungBlatt>},
    {22, StandardLayout<&CProtokollBlatt::DrawZustandsgrenzenBlatt>},
    {23, StandardLayout<&CProtokollBlatt::DrawTroxlerBlatt>},
    {24, StandardLayout<&CProtokollBlatt::DrawKornverteilungAltBlatt>},
    {25, StandardLayout<&CProtokollBlatt::DrawProctorAltBlatt>},
    {27, StandardLayout<&CProtokollBlatt::DrawKorndichteBlatt>},
    {28, StandardLayout<&CProtokollBlatt::DrawBindemittelBlatt>},
    {29, StandardLayout<&CProtokollBlatt::DrawBodenaustauschBlatt>},
    {30, StandardLayout<&CProtokollBlatt::DrawWassergehaltBlatt>},
};

// The fields go unchanged into CreateFont as height, escapement, orientation and weight; width,
// italic, underline and strike-out are always zero or false.
struct FontDef {
    const char* face;
    int height;
    int escapement;
    int orientation;
    int weight;
};

// Fonts 0 to 16; font 17 is never created.
constexpr FontDef kFonts[17] = {
    {"Tahoma", 300, 0, 0, 400},
    {"Tahoma", 300, 0, 0, 700},
    {"Tahoma", 335, 0, 0, 400},
    {"Tahoma", 335, 0, 0, 700},
    {"Tahoma", 525, 0, 0, 400},
    {"Tahoma", 525, 0, 0, 700},
    {"Tahoma", 300, 2700, 0, 400},
    {"Tahoma", 300, 2701, 2701, 700},
    {"Symbol", 335, 1, 1, 400},
    {"Symbol", 335, 1, 1, 700},
    {"Arial", 335, 1, 1, 400},
    {"Courier New", 335, 1, 1, 400},
    {"Courier New", 335, 1, 1, 600},
    {"Courier New", 350, 1, 1, 400},
    {"Courier New", 330, 2701, 2701, 600},
    {"Arial", 335, 1, 1, 400},
    {"Times New Roman", 310, 2701, 2701, 400},
};

} // namespace

// Field k of the text when it is split at kZeilenumbruch; CountZeilen counts those fields.
std::string GetZeile(std::string_view text, int k) { return GetDelimitedField(text, kZeilenumbruch, k); }
int CountZeilen(std::string_view text) { return CountDelimitedFields(text, kZeilenumbruch); }

void SetFirmenlogo(CDib* logo) { g_firmenlogo = logo; }
CDib* GetFirmenlogo() { return g_firmenlogo; }

CProtokollBlatt::CProtokollBlatt() = default;
CProtokollBlatt::~CProtokollBlatt() = default;

// Fonts are created in the order of kFonts, so fonts[i] is the font that the Schrift index i
// names. The result is only that of texte.Fill(); the fonts and pens are made either way.
bool CProtokollBlatt::Init(CVirtVersuch* test)
{
    versuch = test;
    for (std::size_t i = 0; i < std::size(kFonts); ++i) {
        const FontDef& f = kFonts[i];
        fonts[i].CreateFont(f.height, 0, f.escapement, f.orientation, f.weight, false, false, false, f.face);
    }
    pens[Stift::Grau1].CreatePen(PS_SOLID, 1, RGB(100, 100, 100));
    pens[Stift::Schwarz20].CreatePen(PS_SOLID, 20, RGB(0, 0, 0));
    pens[Stift::Schwarz40].CreatePen(PS_SOLID, 40, RGB(0, 0, 0));
    pens[Stift::HellgrauPunktiert20].CreatePen(PS_DOT, 20, RGB(220, 220, 220));
    pens[Stift::SchwarzPunktiert1].CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    return texte.Fill();
}

// For callers that do not need the page number.
BlattLayout CProtokollBlatt::GetBlattLayout(int code)
{
    int seite = 0;
    return GetBlattLayout(code, seite);
}

BlattLayout CProtokollBlatt::GetBlattLayout(int code, int& seite)
{
    // The test types' codes are checked first; the old numbering is used only for codes that no
    // type claims. For example, page 2 of a type without blattJeSeite gives null, so DrawBlatt
    // draws only the frame for it.
    if (const VERSUCHSART* art = VersuchsartOfBlattcode(code, seite)) {
        // Only page 1 of a test has a sheet body, unless the type has one on each page.
        return seite == 1 || art->blattJeSeite ? art->layout : nullptr;
    }
    for (const auto& [alt, layout] : kAlteBlattcodes)
        if (alt == code) return layout;
    return nullptr;
}

void CProtokollBlatt::DrawBlatt(CDC* dc, const CRect& rect, int code, const DATENBLOECKE& bloecke,
                                const KOPFTEXT& kopf, const std::string& fusstext, const std::string& titel)
{
    // The frame is drawn even when no layout follows; it also gives the raster the device context
    // that the layout draws with.
    DrawSeitenrahmen(dc, rect, code, bloecke, kopf, fusstext);

    int seite = 0;
    const BlattLayout layout = GetBlattLayout(code, seite);
    // Without both sheet blocks there is nothing to lay out; the page keeps its frame.
    if (layout == nullptr || bloecke.size() < 3) return;
    layout(*this, BLATTSEITE{dc, rect, seite, bloecke[1], bloecke[2], titel});
}

// Draws from the test given to Init; the sheet blocks are not used.
void VergleichLayout(CProtokollBlatt& blatt, const BLATTSEITE& s)
{
    blatt.DrawVergleichBlatt(s.dc, s.rect, blatt.versuch, s.titel);
}

void NotizLayout(CProtokollBlatt& blatt, const BLATTSEITE& s)
{
    blatt.DrawNotizBlatt(s.dc, s.rect, s.b1, s.b2, s.seite);
}

void CProtokollBlatt::DrawSeitenrahmen(CDC* dc, const CRect& rect, int code, const DATENBLOECKE& bloecke,
                                       const KOPFTEXT& kopf, const std::string& fusstext)
{
    dc->SetBkMode(TRANSPARENT);
    // Every page starts from the same grid with origin (0, 0), so nothing set by the previous page
    // carries over.
    raster.Init(2500, -1620, 16800, 26000, 30, 67);
    raster.SetDC(dc);
    raster.SetOrigin(0, 0);

    // A frame without the remark row and no head block, even when blocks are given.
    if (HatEigenenKopf(code)) {
        DrawRahmen(dc, rect, kopf, fusstext, false);
        return;
    }
    DrawRahmen(dc, rect, kopf, fusstext, true);
    if (!bloecke.empty()) DrawKopfblock(dc, rect, bloecke[0]);
}

void CProtokollBlatt::DrawRahmen(CDC* dc, const CRect& /*rect*/, const KOPFTEXT& kopf, const std::string& fusstext,
                                 bool mitBemerkung)
{
    // Kept for DrawKopfblock, which runs after this on the same page and formats field 8 with it.
    protNrPraefix = kopf.protNrPraefix;

    dc->SelectObject(pens[Stift::Schwarz40]);
    raster.SetOrigin(0, 0);

    // The logo fills the band above the project lines, half a millimetre inside it.
    if (CDib* logo = GetFirmenlogo()) {
        // The corners of the band between the frame's top edge and the line at y 3.0. The 50-unit
        // inset is subtracted from the top y and added to the bottom y, so device y falls down the
        // page.
        const CPoint a = raster.GetDevicePoint(-0.16, -1.6);
        const CPoint b = raster.GetDevicePoint(30.26, 3.0);
        logo->Draw(dc, CRect{a.x + 50, a.y - 50, b.x - 50, b.y + 50}, CRect{0, 0, logo->GetWidth(), logo->GetHeight()});
    }

    // The outer frame; the horizontal lines below (3.0, 5.7, 64.0, 65.4) divide it into head,
    // body, remark and footer bands.
    raster.DrawRect(-0.16, -1.6, 30.26, 68.0);

    dc->SelectObject(fonts[Schrift::Tahoma335Fett]);
    raster.DrawLine(-0.16, 3.0, 30.26, 3.0);
    raster.DrawTextAt(Platz::LinksUnten, 0, 4.4, texte.GetText("KOPFBLOCK0", 0));
    raster.DrawTextAt(Platz::LinksUnten, 5, 4.4, kopf.bezeichnung);

    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::LinksUnten, 0, 5.45, "Auftraggeber");
    raster.DrawTextAt(Platz::LinksUnten, 5, 5.45, kopf.auftraggeber);

    raster.DrawLine(-0.16, 5.7, 30.26, 5.7);
    dc->SelectObject(pens[Stift::Schwarz40]);
    // The footer band from 65.4 to 68.0 is split at x 22.5 into a left and a right half, each with
    // two text rows.
    raster.DrawLine(-0.16, 65.4, 30.26, 65.4);
    raster.DrawLine(22.5, 65.4, 22.5, 68.0);

    // Field 4 "0" asks for the proportional face; anything else keeps the fixed-pitch one.
    dc->SelectObject(GetField(fusstext, '|', 4) == "0" ? fonts[Schrift::Arial335] : fonts[Schrift::Courier335]);
    // Fields 0 and 1 of the footer text go to the left half, fields 2 and 3 to the right, hanging
    // from rows 65.7 and 66.6.
    raster.DrawTextAt(Platz::LinksOben, -0.16, 65.7, GetField(fusstext, '|', 0));
    raster.DrawTextAt(Platz::LinksOben, -0.16, 66.6, GetField(fusstext, '|', 1));
    raster.DrawTextAt(Platz::LinksOben, 22.5, 65.7, GetField(fusstext, '|', 2));
    raster.DrawTextAt(Platz::LinksOben, 22.5, 66.6, GetField(fusstext, '|', 3));

    // The remark row lies between the lines at 64.0 and 65.4; its text stands on 65.2.
    if (mitBemerkung) {
        dc->SelectObject(pens[Stift::Schwarz20]);
        raster.DrawLine(-0.16, 64.0, 30.26, 64.0);
        dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
        raster.DrawTextAt(Platz::LinksUnten, 0, 65.2, "Bemerkung:");
        dc->SelectObject(fonts[Schrift::Tahoma300]);
        raster.DrawTextAt(Platz::LinksUnten, 3.5, 65.2, kopf.bemerkung);
    }

    dc->SelectObject(fonts[Schrift::Tahoma300Gedreht]);
    // Drawn in the rotated font at x -0.45, left of the frame's edge at -0.16.
    raster.DrawTextAt(Platz::LinksUnten, -0.45, 68.1, kProduktzeile);
}

void CProtokollBlatt::DrawKopfblock(CDC* dc, const CRect& /*rect*/, const std::string& kopfblock)
{
    // Values come from row 1 of the head block; labels come from the texts under KOPFBLOCK1 with
    // the same index.
    const CDruckDaten daten(kopfblock);
    auto wert = [&](int k) { return daten.GetText(1, k); };
    auto label = [&](int k) { return texte.GetText("KOPFBLOCK1", k); };

    // Fields 0-3 stand on the rows of the left column, 4-7 hang below them, 12-15 below the right
    // column; 8 to 11 stand on the upper rows of the right column.
    auto zeichne = [&](int k, bool mitLabel, const std::string& text) {
        // Positions are relative to origin (0, 7). Field 2 stands on row 2; field 5 hangs from 5 -
        // 4 + 3.6 = 4.6 in the left column; field 13 hangs from 4.6 in the right column (x 23 and
        // 26); field 9 stands on row 1 on the right.
        if (k <= 3) DrawFeld(0, 5, k, label(k), text, mitLabel);
        else if (k <= 7) DrawFeld(0, 5, k - 4 + 3.6, label(k), text, mitLabel, false);
        else if (k >= 12) DrawFeld(23, 26, k - 12 + 3.6, label(k), text, mitLabel, false);
        else DrawFeld(23, 26, k - 8, label(k), text, mitLabel);
    };

    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.SetOrigin(0, 7);

    // Each row's left field comes first, then the fields hanging below it. A label and its colon
    // appear only when the label text is not empty; the value is drawn either way.
    for (int k : {0, 4, 12, 1, 5, 13, 2, 6, 14, 3, 7, 15}) zeichne(k, !label(k).empty(), wert(k));
    // Without the setting, field 8 draws nothing at all, not even its label.
    if (Einstellungen().GetProtokollnrDrucken()) zeichne(8, !label(8).empty(), FormatProtokollNr(protNrPraefix, wert(8)));
    zeichne(9, !label(9).empty(), FormatDate(wert(9)));
    // The times make sense only beside a value.
    for (int k : {10, 11}) zeichne(k, !wert(k).empty(), wert(k));

    // The vertical line at x 22.5 separates the right column from y 5.7 to 15.0; the line at 10.2
    // closes its upper rows.
    raster.SetOrigin(0, 0);
    dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawLine(22.5, 5.7, 22.5, 15.0);
    raster.DrawLine(22.5, 10.2, 30.26, 10.2);

    // The band from 15 to 16.7 holds the title that DrawTitel writes at 16.4. The origin, the bold
    // font and the 40 pen are left set for the layout.
    raster.SetOrigin(0, 15);
    dc->SelectObject(fonts[Schrift::Tahoma335Fett]);
    dc->SelectObject(pens[Stift::Schwarz40]);
    raster.DrawLine(-0.16, 0, 30.26, 0);
    raster.DrawLine(-0.16, 1.7, 30.26, 1.7);
}

// `kanten` needs spalten + 1 edges; rows are one grid unit high, and the text of row t stands on y
// = t + 1. Each cell is followed by the cells after it flagged kZelleKeine. For edges {0, 2, 4,
// 6}, if column 2 is flagged, column 1 spans 2 to 6, and no line is drawn at 4.
void CProtokollBlatt::DrawTabelle(const CDruckDatenBase& quelle, const double* kanten, int ersteZeile, int spalten,
                                  int zeilen, bool mitLinien)
{
    CDC* dc = raster.GetDC();
    // Nothing is drawn without a device context or edges, or with a negative column count.
    if (dc == nullptr || kanten == nullptr || spalten < 0) return;
    dc->SelectObject(fonts[Schrift::Tahoma300]);

    if (mitLinien) {
        dc->SelectObject(pens[Stift::Schwarz20]);
        raster.DrawRect(0, 0, kanten[spalten], zeilen);
        dc->SelectObject(pens[Stift::Grau1]);
        for (int i = 1; i < zeilen; ++i) raster.DrawLine(0, i, kanten[spalten], i);
    }

    // Kept so that the normal fonts can be restored after each cell drawn in the second font.
    const CFormelText markup = raster.GetFormel();
    double y = 1.0;
    for (int t = 0; t < zeilen; ++t) {
        double x = kanten[0];
        bool verschoben = false;
        for (int j = 0; j < spalten; ++j) {
            std::uint32_t flags = 0;
            const std::string text = quelle.GetText(ersteZeile + t, j, flags);
            while (j + 1 < spalten) {
                std::uint32_t folgende = 0;
                quelle.GetText(ersteZeile + t, j + 1, folgende);
                if (!(folgende & kZelleKeine)) break;
                ++j;
            }
            const double rechts = kanten[j + 1];

            const bool zweiteSchrift = (flags & kZelleZweiteSchrift) != 0;
            // `verschoben` starts false on each row, so every row with a second-font cell adds
            // another 0.1. With such cells in rows 0 and 2, the rows stand on 1.1, 2.1 and 3.2.
            // Cells earlier in that same row were drawn before the shift.
            if (zweiteSchrift) {
                raster.SetFonts(&fonts[Schrift::Tahoma335Fett], markup.symbolFont, markup.rise);
                // The bold line sits a little lower; the rows below keep that shift.
                if (!verschoben) {
                    y += 0.1;
                    verschoben = true;
                }
            }
            if (flags & kZelleZentriert)
                raster.DrawTextCentered(Platz::FormelMitteUnten, x, rechts, y, text);
            else
                raster.DrawTextAt(Platz::FormelLinksUnten, x, y, text);
            if (zweiteSchrift) raster.SetFonts(markup.normalFont, markup.symbolFont, markup.rise);

            // Only the right edge of each cell gets a line; the leftmost edge is the frame drawn
            // above.
            if (mitLinien) raster.DrawLine(rechts, t, rechts, t + 1);
            x = rechts;
        }
        y += 1.0;
    }
}

// Sets the device context and origin itself, so it can be drawn without a frame. It lays numbered
// dotted lines on every grid row from 0 to 68 and every column from 0 to 30.
void CProtokollBlatt::DrawRasterHilfe(CDC* dc)
{
    raster.SetDC(dc);
    raster.SetOrigin(0, 0);
    dc->SelectObject(pens[Stift::HellgrauPunktiert20]);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    for (int i = 0; i <= 68; ++i) {
        raster.DrawLine(-0.5, i, 31, i);
        raster.DrawTextAt(Platz::RechtsUnten, -0.5, i + 0.5, fmt::format("{}", i));
    }
    for (int i = 0; i <= 30; ++i) {
        raster.DrawLine(i, -1, i, 68.5);
        raster.DrawTextAt(Platz::MitteUnten, i, -1, fmt::format("{}", i));
    }
}

// ---- Building blocks ----

void CProtokollBlatt::DrawTitel(const std::string& titel)
{
    // Origin (0, 16) stays set for the layout code that follows.
    if (CDC* dc = raster.GetDC()) dc->SelectObject(fonts[Schrift::Tahoma335Fett]);
    raster.SetOrigin(0, 16);
    raster.DrawTextAt(Platz::LinksUnten, 0, 0.4, titel);
}

void CProtokollBlatt::DrawLinienkasten(const LINIENKASTEN& k)
{
    // The frame pen draws the frame, the strong rows and the strong edges; the line pen draws the
    // other rows and edges. Each run picks its pen by `stark` and takes any coordinate it leaves
    // unset from the box. The pen of the last run stays selected.
    CDC* dc = raster.GetDC();
    if (dc == nullptr) return;
    dc->SelectObject(Pen(k.rahmenStift));
    if (k.rahmen) raster.DrawRect(k.x1, k.y1, k.x2, k.y2);
    raster.DrawRowLines(k.x1, k.x2, k.starkeZeilen);
    raster.DrawColumnLines(k.starkeKanten, k.y1, k.y2);
    dc->SelectObject(Pen(k.linienStift));
    raster.DrawRowLines(k.x1, k.x2, k.zeilen);
    for (const LINIENKASTEN::Kanten& lauf : k.kanten) raster.DrawColumnLines(lauf.x, lauf.y1, lauf.y2);
    for (const LINIENKASTEN::Lauf& lauf : k.laeufe) {
        const double x1 = lauf.x1.value_or(k.x1), y1 = lauf.y1.value_or(k.y1);
        const double x2 = lauf.x2.value_or(k.x2), y2 = lauf.y2.value_or(k.y2);
        dc->SelectObject(Pen(lauf.stark ? k.rahmenStift : k.linienStift));
        if (lauf.rahmen) raster.DrawRect(x1, y1, x2, y2);
        raster.DrawRowLines(x1, x2, lauf.zeilen);
        raster.DrawColumnLines(lauf.kanten, y1, y2);
    }
}

void CProtokollBlatt::DrawGroesse(const GROESSENSPALTEN& s, double y, std::string_view label, std::string_view symbol,
                                  std::string_view einheit)
{
    // The symbol and the unit are skipped when empty; the label is always drawn.
    raster.DrawTextAt(s.labelCode, s.labelX, y, label);
    if (!symbol.empty()) raster.DrawTextAt(s.symbolCode, s.symbolX, y, symbol);
    if (!einheit.empty()) raster.DrawTextAt(s.einheitCode, s.einheitX, y, einheit);
}

void CProtokollBlatt::DrawFeld(double labelX, double wertX, double y, std::string_view label, std::string_view wert,
                               bool mitLabel, bool unten)
{
    // With `unten`, label and value stand on y; otherwise they hang from it. The colon is centred
    // on wertX, where the value begins.
    const int textCode = unten ? Platz::LinksUnten : Platz::LinksOben;
    if (mitLabel) {
        raster.DrawTextAt(textCode, labelX, y, label);
        raster.DrawTextAt(unten ? Platz::MitteUnten : Platz::MitteOben, wertX, y, ":");
    }
    raster.DrawTextAt(textCode, wertX, y, wert);
}

void CProtokollBlatt::DrawMesswert(double labelX, double doppelpunktX, double wertX, double y, std::string_view label,
                                   std::string_view wert, std::string_view einheit)
{
    // The value ends at wertX and the unit begins there, so the two meet at that x.
    raster.DrawTextAt(Platz::LinksUnten, labelX, y, label);
    raster.DrawTextAt(Platz::MitteUnten, doppelpunktX, y, ":");
    raster.DrawTextAt(Platz::RechtsUnten, wertX, y, wert);
    raster.DrawTextAt(Platz::LinksUnten, wertX, y, einheit);
}

void CProtokollBlatt::DrawSpaltenMitte(std::span<const double> kanten, double y, int code, const SPALTENTEXT& text)
{
    // n edges make n - 1 columns, and `text` is asked once for each column index; fewer than two
    // edges draw nothing.
    for (std::size_t j = 0; j + 1 < kanten.size(); ++j)
        raster.DrawTextInColumn(code, &kanten[j], y, text(static_cast<int>(j)));
}

void CProtokollBlatt::DrawSpaltenRechts(std::span<const double> kanten, double abstand, double y, int code,
                                        const SPALTENTEXT& text)
{
    // Each column's text is placed `abstand` left of that column's right edge.
    for (std::size_t j = 0; j + 1 < kanten.size(); ++j)
        raster.DrawTextAt(code, kanten[j + 1] - abstand, y, text(static_cast<int>(j)));
}
