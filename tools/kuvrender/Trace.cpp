#include "tools/kuvrender/Trace.h"

#include <fmt/format.h>

#include <QFile>
#include <QSaveFile>

#include <filesystem>

namespace {

using Json = nlohmann::ordered_json;
using Kind = RecordingDc::Kind;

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
    out["hintergrund"] = call.bkMode == TRANSPARENT ? "transparent" : "deckend";
}

} // namespace

std::string TraceFarbe(COLORREF color)
{
    return fmt::format("#{:02x}{:02x}{:02x}", GetRValue(color), GetGValue(color), GetBValue(color));
}

Json TraceAufruf(const RecordingDc::Call& call)
{
    Json out;
    out["art"] = ArtName(call.kind);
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
        if (call.kind == Kind::SetDIBitsToDevice) {
            out["ersteZeile"] = call.startScan;
            out["zeilenzahl"] = call.scanLines;
        }
        break;
    }
    return out;
}

CTraceDatei::CTraceDatei(const std::string& pfad, const std::string& datei)
{
    const QString name = QString::fromStdString(pfad);
    std::error_code ec;
    const auto art = std::filesystem::status(pfad, ec).type();
    if (art != std::filesystem::file_type::not_found && art != std::filesystem::file_type::regular && !ec) {
        m_datei = std::make_unique<QFile>(name);
    } else {
        auto datei = std::make_unique<QSaveFile>(name);
        m_ersetzt = datei.get();
        m_datei = std::move(datei);
    }
    // Unbuffered, so that a write the disk takes only in part fails here and not silently at
    // commit; the document gathers in m_puffer instead.
    m_offen = m_datei->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_puffer = "{\"datei\": " + Dump(datei) + ",\n \"seiten\": [";
}

bool CTraceDatei::Seite(int seite, const std::string& protokoll, int seiteImProtokoll, const RecordingDc& dc)
{
    if (!m_offen) return false;
    std::string kopf = Dump(Json{{"seite", seite}, {"protokoll", protokoll}, {"seiteImProtokoll", seiteImProtokoll}});
    kopf.pop_back(); // the closing brace: the calls follow inside the page
    m_puffer += m_seiten++ == 0 ? "\n  " : ",\n  ";
    m_puffer += kopf;
    m_puffer += ", \"aufrufe\": [";
    const std::vector<RecordingDc::Call>& calls = dc.Calls();
    for (std::size_t j = 0; j < calls.size(); ++j) {
        m_puffer += j == 0 ? "\n   " : ",\n   ";
        m_puffer += Dump(TraceAufruf(calls[j]));
    }
    m_puffer += calls.empty() ? "]}" : "\n  ]}";
    // A page is some hundred kilobytes: written out in pieces of about a megabyte.
    return m_puffer.size() < (std::size_t{1} << 20) || Leere();
}

bool CTraceDatei::Schliesse()
{
    if (!m_offen) return false;
    m_puffer += m_seiten == 0 ? "]}\n" : "\n ]}\n";
    if (!Leere()) return false;
    m_offen = false;
    if (m_ersetzt != nullptr) return m_ersetzt->commit();
    m_datei->close();
    return m_datei->error() == QFileDevice::NoError;
}

bool CTraceDatei::Leere()
{
    const auto laenge = static_cast<qint64>(m_puffer.size());
    if (m_datei->write(m_puffer.data(), laenge) != laenge) {
        if (m_ersetzt != nullptr) m_ersetzt->cancelWriting();
        m_offen = false;
        return false;
    }
    m_puffer.clear();
    return true;
}
