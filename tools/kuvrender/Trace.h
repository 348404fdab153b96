// The trace of a print job: what each page draws, as the recording device context sees it, as
// JSON. Logical units (0.01 mm, y upwards); colours "#rrggbb".
//
//   {"datei": FILE, "seiten": [{"seite": n, "protokoll": ID, "seiteImProtokoll": m,
//                               "aufrufe": [call, ...]}, ...]}
//
// A call has "art" (the drawing call: MoveTo, LineTo, Rectangle, Ellipse, Polygon, FillRect,
// TextOut, DrawText, StretchDIBits, SetDIBitsToDevice) and what that call draws with:
//   "punkte"    [[x, y], ...]    MoveTo (target), LineTo (start, end), Polygon, TextOut (reference
//                                point; the current position under TA_UPDATECP)
//   "rechteck"  {links, oben, rechts, unten}  Rectangle, Ellipse, FillRect, DrawText (as passed)
//   "text"                       TextOut, DrawText
//   "format"                     DrawText: the DT_ flags
//   "zeilen"    [{text, links, oben}]  DrawText: the lines as placed, with their cells' corner
//   "schrift"   {name, hoehe, gewicht, kursiv, winkel}  texts: the font used (winkel: escapement)
//   "ausrichtung"                TextOut: the TA_ flags
//   "textfarbe", "hintergrund"   texts: the text colour and the background mode ("transparent"
//                                or "deckend")
//   "stift"     {stil, breite, farbe}  lines and shapes: the pen (PS_ style)
//   "pinsel"    {stil, farbe}    shapes and FillRect: the brush (0 solid, 1 none)
//   "ziel", "quelle"  {links, oben, rechts, unten}, "bild" {breite, hoehe}  bitmap calls: the
//                                destination, the source part and the bitmap's size;
//                                SetDIBitsToDevice also "ersteZeile" and "zeilenzahl" (scan lines)
#pragma once

#include "platform/gdi/RecordingDc.h"

#include <nlohmann/json.hpp>

#include "foundation/AusgabeDatei.h"

#include <string>

std::string TraceFarbe(COLORREF color);
nlohmann::ordered_json TraceAufruf(const RecordingDc::Call& call);

// The trace document, written page by page as the job draws them, so that a job of any length
// holds one page's calls at a time. One page head and one call per line, so that it reads and
// diffs by line. Written whole or not at all (CAusgabeDatei): the target takes the document only
// when Schliesse succeeds; a pipe or device (/dev/stdout) is written to as the pages come.
class CTraceDatei {
public:
    // Opens the target for writing, never over `projekt`; Offen tells whether that worked.
    CTraceDatei(const std::string& pfad, const std::string& datei, const std::string& projekt);
    bool Offen() const { return m_offen; }
    // Appends one page of the job with every call recorded on it.
    bool Seite(int seite, const std::string& protokoll, int seiteImProtokoll, const RecordingDc& dc);
    // Ends the document and puts it in place of the target; false when anything failed.
    bool Schliesse();
    // The output file, for the reason of a failure.
    const CAusgabeDatei& GetDatei() const { return m_datei; }

private:
    CAusgabeDatei m_datei;
    int m_seiten = 0;
    bool m_offen = false;
};
