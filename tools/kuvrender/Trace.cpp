/*
 * Turns each recorded drawing call into a JSON object and writes the trace document page by page.
 * CTraceDatei writes the document head when built, adds one page per Seite call, and closes the
 * open arrays in Schliesse, so calls must come in that order. Every write keeps the m_offen flag:
 * once a write fails, later Seite and Schliesse calls return false without writing.
 */
#include "tools/kuvrender/Trace.h"

#include <fmt/format.h>


namespace {

using Json = nlohmann::ordered_json;
using Kind = RecordingDc::Kind;

// A value outside the listed kinds falls through the switch and is named "?".
const char* ArtName(Kind kind)
{
    switch (kind) {
    case Kind::MoveTo: return "MoveTo";
    case Kind::LineTo: return "LineTo";
    case Kind::Rectangle: return "Rectangle";
    case Kind::Ellipse: return "Ellipse";
    case Kind::Polygon: return "Polygon";
    case Kind::FillRect: return "FillRect";
    case Kind::TextOut: return "TextOut";
    case Kind::DrawText: return "DrawText";
    case Kind::StretchDIBits: return "StretchDIBits";
    case Kind::SetDIBitsToDevice: return "SetDIBitsToDevice";
    }
    return "?";
}

// Texts come from project files and sheets; a malformed byte must not stop the trace.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json Rechteck(const CRect& r) { return {{"links", r.left}, {"oben", r.top}, {"rechts", r.right}, {"unten", r.bottom}}; }

Json Punkte(const std::vector<CPoint>& points)
{
    Json list = Json::array();
    // Each point becomes a two-element array [x, y].
    for (const CPoint& p : points) list.push_back({p.x, p.y});
    return list;
}

Json Schrift(const LOGFONT& lf)
{
    return {{"name", lf.faceName}, {"hoehe", lf.height}, {"gewicht", lf.weight}, {"kursiv", lf.italic},
            {"winkel", lf.escapement}};
}

Json Stift(const LOGPEN& lp) { return {{"stil", lp.style}, {"breite", lp.width}, {"farbe", TraceFarbe(lp.color)}}; }

Json Pinsel(const LOGBRUSH& lb) { return {{"stil", lb.style}, {"farbe", TraceFarbe(lb.color)}}; }

void TextZustand(Json& out, const RecordingDc::Call& call)
{
    out["schrift"] = Schrift(call.logFont);
    out["textfarbe"] = TraceFarbe(call.textColor);
    // Every background mode other than TRANSPARENT is reported as "deckend".
    out["hintergrund"] = call.bkMode == TRANSPARENT ? "transparent" : "deckend";
}

} // namespace

std::string TraceFarbe(COLORREF color)
{
    // Each channel becomes two lowercase hex digits, so RGB(180, 180, 180) gives "#b4b4b4".
    return fmt::format("#{:02x}{:02x}{:02x}", GetRValue(color), GetGValue(color), GetBValue(color));
}

Json TraceAufruf(const RecordingDc::Call& call)
{
    Json out;
    out["art"] = ArtName(call.kind);
    // Only the state a kind draws with is recorded: MoveTo has its target point and no pen, and
    // FillRect has a brush but no pen.
    switch (call.kind) {
    case Kind::MoveTo: out["punkte"] = Punkte(call.points); break;
    case Kind::LineTo:
        out["punkte"] = Punkte(call.points);
        out["stift"] = Stift(call.pen.GetLogPen());
        break;
    case Kind::Rectangle:
    case Kind::Ellipse:
        out["rechteck"] = Rechteck(call.rect);
        out["stift"] = Stift(call.pen.GetLogPen());
        out["pinsel"] = Pinsel(call.brush.GetLogBrush());
        break;
    case Kind::Polygon:
        out["punkte"] = Punkte(call.points);
        out["stift"] = Stift(call.pen.GetLogPen());
        out["pinsel"] = Pinsel(call.brush.GetLogBrush());
        break;
    case Kind::FillRect:
        out["rechteck"] = Rechteck(call.rect);
        out["pinsel"] = Pinsel(call.brush.GetLogBrush());
        break;
    case Kind::TextOut:
        out["punkte"] = Punkte(call.points);
        out["text"] = call.text;
        TextZustand(out, call);
        out["ausrichtung"] = call.align;
        break;
    case Kind::DrawText: {
        out["rechteck"] = Rechteck(call.rect);
        out["text"] = call.text;
        out["format"] = call.format;
        Json zeilen = Json::array();
        for (const RecordingDc::TextLine& line : call.lines)
            zeilen.push_back({{"text", line.text}, {"links", line.topLeft.x}, {"oben", line.topLeft.y}});
        out["zeilen"] = std::move(zeilen);
        TextZustand(out, call);
        break;
    }
    case Kind::StretchDIBits:
    case Kind::SetDIBitsToDevice:
        out["ziel"] = Rechteck(call.rect);
        out["quelle"] = Rechteck(call.source);
        out["bild"] = {{"breite", call.bitmapWidth}, {"hoehe", call.bitmapHeight}};
        // Only SetDIBitsToDevice carries a scan-line range; StretchDIBits shares the rest of the
        // fields.
        if (call.kind == Kind::SetDIBitsToDevice) {
            out["ersteZeile"] = call.startScan;
            out["zeilenzahl"] = call.scanLines;
        }
        break;
    }
    return out;
}

CTraceDatei::CTraceDatei(const std::string& pfad, const std::string& datei, const std::string& projekt) : m_datei(pfad)
{
    m_datei.Schuetze(projekt);
    // The head leaves the "seiten" array open for the pages. The file name goes through Dump, so a
    // malformed byte in it is replaced and does not abort.
    m_offen = m_datei.Oeffne() && m_datei.Schreibe("{\"datei\": " + Dump(datei) + ",\n \"seiten\": [");
}

bool CTraceDatei::Seite(int seite, const std::string& protokoll, int seiteImProtokoll, const RecordingDc& dc)
{
    if (!m_offen) return false;
    // The compact dump ends in the object's closing brace, e.g.
    // {"seite":1,"protokoll":"A","seiteImProtokoll":2}.
    std::string kopf = Dump(Json{{"seite", seite}, {"protokoll", protokoll}, {"seiteImProtokoll", seiteImProtokoll}});
    kopf.pop_back(); // the closing brace: the calls follow inside the page
    // The post-increment puts a comma before every page but the first.
    std::string text = m_seiten++ == 0 ? "\n  " : ",\n  ";
    text += kopf;
    text += ", \"aufrufe\": [";
    const std::vector<RecordingDc::Call>& calls = dc.Calls();
    for (std::size_t j = 0; j < calls.size(); ++j) {
        text += j == 0 ? "\n   " : ",\n   ";
        text += Dump(TraceAufruf(calls[j]));
    }
    // A page with no calls closes on its own line as "aufrufe": [] followed by the brace.
    text += calls.empty() ? "]}" : "\n  ]}";
    // A failed write clears m_offen, so later Seite and Schliesse calls return false.
    m_offen = m_datei.Schreibe(text);
    return m_offen;
}

bool CTraceDatei::Schliesse()
{
    if (!m_offen) return false;
    // The flag is cleared before writing, so a second Schliesse returns false and writes nothing.
    m_offen = false;
    // With no pages, "]}" closes the "seiten": [ left open by the constructor. The file is closed
    // only when this last write succeeds.
    return m_datei.Schreibe(m_seiten == 0 ? "]}\n" : "\n ]}\n") && m_datei.Schliesse();
}
