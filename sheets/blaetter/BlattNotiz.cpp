// Memo sheet: heading, reference block, fifty body lines per page and, on the last page, the
// attachments in three columns.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"
#include "sheets/versuche/Versuch.h"

#include <algorithm>

#include <fmt/core.h>

namespace {

constexpr const char* kZeilenumbruch = "#CRLF#";
constexpr int kZeilenProSeite = 50;
// Memo pages after this one are printed as a bare frame (their sheet codes have no layout).
constexpr int kLetzteNotizSeite = 9;

// Whether the page text is a whole positive number within 1..maximum, and which one.
int SeiteOderNull(const std::string& text, int maximum)
{
    const std::string_view ziffern = "0123456789";
    std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos || ziffern.find(text[a]) == std::string_view::npos) return 0;
    const int n = ParseInt(text);
    return n >= 1 && n <= maximum ? n : 0;
}

} // namespace

void CProtokollBlatt::DrawNotizBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                     const std::string& /*b2*/, int seite)
{
    const CDruckDaten daten(b1);
    const std::string seitenText = daten.GetField(10);

    // The page that carries the attachments. A stored page number that names no printed memo page
    // (empty, no number, beyond the test's pages) would lose them; they then go on the last page.
    int anlagenSeite = ParseInt(seitenText);
    if (versuch != nullptr) {
        const int letzte = std::min(versuch->GetPageCount(), kLetzteNotizSeite);
        anlagenSeite = SeiteOderNull(seitenText, letzte);
        if (anlagenSeite == 0) anlagenSeite = letzte;
    }

    raster.SetOrigin(0, 6);
    dc->SelectObject(fonts[3]);
    dc->SelectObject(pens[2]);
    raster.DrawTextAt(3, 0, 1.2, daten.GetField(12));
    dc->SelectObject(fonts[0]);
    raster.DrawTextAt(9, 30.26, 1.2, fmt::format("Seite {} von {}", seite, seitenText));
    raster.DrawLine(-0.16, 1.7, 30.26, 1.7);

    raster.SetOrigin(0, 9);
    // Label, colon and value; the left column's values start at x 5, the right column's at 26.
    auto eintrag = [&](double labelX, double wertX, double y, const std::string& label, const std::string& wert) {
        raster.DrawTextAt(3, labelX, y, label);
        raster.DrawTextAt(6, wertX, y, ":");
        raster.DrawTextAt(3, wertX, y, wert);
    };
    eintrag(0, 5, 0, texte.GetText("KOPFBLOCK1", 0), daten.GetField(0));
    eintrag(0, 5, 1, "Betreff", daten.GetField(1));
    eintrag(0, 5, 2, "hier", daten.GetField(2));
    if (Einstellungen().GetProtokollnrDrucken())
        eintrag(23, 26, 0, "Notiz-Nr.", protNrPraefix + "-" + daten.GetField(3));
    eintrag(23, 26, 1, "Datum", FormatDate(daten.GetField(4)));
    eintrag(23, 26, 2, texte.GetText("KOPFBLOCK1", 13), daten.GetField(5));
    raster.DrawLine(-0.16, 2.3, 30.26, 2.3);

    const std::string text = daten.GetField(6);
    const int erste = kZeilenProSeite * (seite - 1);
    dc->SelectObject(fonts[13]);
    raster.SetOrigin(1, 13);
    int letzteZeile = 0;
    for (int i = 0; i < kZeilenProSeite; ++i) {
        const std::string zeile = GetDelimitedField(text, kZeilenumbruch, erste + i);
        raster.DrawTextAt(3, 0, i, zeile);
        if (!zeile.empty()) letzteZeile = i;
    }

    const std::string anlagen = daten.GetField(7);
    if (anlagenSeite != seite || anlagen.empty()) return;
    dc->SelectObject(fonts[0]);
    raster.DrawTextAt(3, 0, letzteZeile + 2, "Anlagen:");
    const int n = CountDelimitedFields(anlagen, kZeilenumbruch);
    const int reihen = (n - 1) / 3 + 1;
    dc->SelectObject(fonts[13]);
    for (int i = 0; i < reihen; ++i) {
        const double y = letzteZeile + 3 + i;
        raster.DrawTextAt(3, 0, y, GetDelimitedField(anlagen, kZeilenumbruch, i));
        raster.DrawTextAt(3, 8, y, GetDelimitedField(anlagen, kZeilenumbruch, reihen + i));
        raster.DrawTextAt(3, 16, y, GetDelimitedField(anlagen, kZeilenumbruch, 2 * reihen + i));
    }
}
