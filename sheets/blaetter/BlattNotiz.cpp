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

constexpr int kZeilenProSeite = 50;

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
        // Memo pages after the ninth are printed as a bare frame.
        const int letzte = std::min(versuch->GetPageCount(), kLetzteBlattcodeSeite);
        anlagenSeite = SeiteOderNull(seitenText, letzte);
        if (anlagenSeite == 0) anlagenSeite = letzte;
    }

    raster.SetOrigin(0, 6);
    dc->SelectObject(fonts[Schrift::Tahoma335Fett]);
    dc->SelectObject(pens[Stift::Schwarz40]);
    raster.DrawTextAt(Platz::LinksUnten, 0, 1.2, daten.GetField(12));
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::RechtsUnten, 30.26, 1.2, fmt::format("Seite {} von {}", seite, seitenText));
    raster.DrawLine(-0.16, 1.7, 30.26, 1.7);

    // The reference block: the left column's values start at x 5, the right column's at 26.
    raster.SetOrigin(0, 9);
    DrawFeld(0, 5, 0, texte.GetText("KOPFBLOCK1", 0), daten.GetField(0));
    DrawFeld(0, 5, 1, "Betreff", daten.GetField(1));
    DrawFeld(0, 5, 2, "hier", daten.GetField(2));
    if (Einstellungen().GetProtokollnrDrucken())
        DrawFeld(23, 26, 0, "Notiz-Nr.", FormatProtokollNr(protNrPraefix, daten.GetField(3)));
    DrawFeld(23, 26, 1, "Datum", FormatDate(daten.GetField(4)));
    DrawFeld(23, 26, 2, texte.GetText("KOPFBLOCK1", 13), daten.GetField(5));
    raster.DrawLine(-0.16, 2.3, 30.26, 2.3);

    const std::string text = daten.GetField(6);
    const int erste = kZeilenProSeite * (seite - 1);
    dc->SelectObject(fonts[Schrift::Courier350]);
    raster.SetOrigin(1, 13);
    int letzteZeile = 0;
    for (int i = 0; i < kZeilenProSeite; ++i) {
        const std::string zeile = GetZeile(text, erste + i);
        raster.DrawTextAt(Platz::LinksUnten, 0, i, zeile);
        if (!zeile.empty()) letzteZeile = i;
    }

    const std::string anlagen = daten.GetField(7);
    if (anlagenSeite != seite || anlagen.empty()) return;
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::LinksUnten, 0, letzteZeile + 2, "Anlagen:");
    // Three columns, filled from top to bottom one after the other.
    const int reihen = (CountZeilen(anlagen) - 1) / 3 + 1;
    dc->SelectObject(fonts[Schrift::Courier350]);
    for (int i = 0; i < reihen; ++i) {
        const double y = letzteZeile + 3 + i;
        raster.DrawTextAt(Platz::LinksUnten, 0, y, GetZeile(anlagen, i));
        raster.DrawTextAt(Platz::LinksUnten, 8, y, GetZeile(anlagen, reihen + i));
        raster.DrawTextAt(Platz::LinksUnten, 16, y, GetZeile(anlagen, 2 * reihen + i));
    }
}
