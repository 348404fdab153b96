#include "drawing/diagramme/Konsistenzgrenzen.h"

#include "drawing/DruckDaten.h"
#include "drawing/kurven/Kurven.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "foundation/BlattTexte.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kTick = 160;
// Half-size of a test point's cross in the liquid-limit diagram.
constexpr int kKreuz = 50;
constexpr COLORREF kGrau = RGB(180, 180, 180);
constexpr COLORREF kSchwarz = RGB(0, 0, 0);
constexpr COLORREF kWeiss = RGB(255, 255, 255);
// Blow counts whose logarithm is needed: a count of 0 stands for this.
constexpr double kNullSchlaege = 0.01;

// One linear axis from a device coordinate `von` (where `min` lies) to `bis` (where `max` lies).
// It places values only with finite, different ends. The position is taken as a fraction of the
// span, so a value equal to an end lands exactly on that end's coordinate.
struct Achse {
    double min = 0.0;
    double max = 0.0;
    double von = 0.0;
    double bis = 0.0;
    bool brauchbar = false;

    double Lage(double v) const { return von + (v - min) / (max - min) * (bis - von); }
    // The truncated device coordinate of a value; nothing when the axis or the value is unusable.
    std::optional<int> Geraet(double v) const
    {
        if (!brauchbar || !std::isfinite(v)) return std::nullopt;
        return GeraetKoordinate(Lage(v));
    }
};

Achse MacheAchse(double min, double max, int von, int bis, bool genugWerte)
{
    Achse a;
    a.min = min;
    a.max = max;
    a.von = von;
    a.bis = bis;
    a.brauchbar = genugWerte && std::isfinite(min) && std::isfinite(max) && min != max;
    return a;
}

// The decimal logarithm of a blow count; 0 counts as 0.01, a negative or non-finite count has none.
std::optional<double> LogSchlaege(double n)
{
    if (!std::isfinite(n) || n < 0.0) return std::nullopt;
    return std::log10(n == 0.0 ? kNullSchlaege : n);
}

double LogSchlaegeOderNan(double n)
{
    return LogSchlaege(n).value_or(std::nan(""));
}

// A stored share as printed: in percent when the print options ask for it, unless raw values are
// wanted.
std::string Anteil(std::string_view text, bool roh)
{
    return roh ? std::string(text) : Einstellungen().FormatAnteil(text);
}

std::string AnteilMitEinheit(std::string_view text, bool roh)
{
    return roh ? std::string(text) : Einstellungen().FormatAnteil(text) + Einstellungen().GetAnteilSuffix();
}

// Value i of a split list; empty when the list is shorter.
const std::string& Wert(const std::vector<std::string>& werte, std::size_t i)
{
    static const std::string leer;
    return i < werte.size() ? werte[i] : leer;
}

// A rectangle whose coordinates lie off any page (or whose offsets below would overflow) has no
// place to draw in.
bool RechteckBrauchbar(const CRect& r)
{
    return GeraetKoordinate(r.left) && GeraetKoordinate(r.right) && GeraetKoordinate(r.top) &&
           GeraetKoordinate(r.bottom);
}

void DrawRahmen(CDC* dc, const CRect& r, const CPen& kurvenStift)
{
    dc->SelectObject(kurvenStift);
    DrawPlotRahmen(dc, r);
}

// The horizontal title: label font, right-aligned on its baseline.
void DrawTitelWaagrecht(CDC* dc, const CFont& schrift, int x, int y, const std::string& text)
{
    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(x, y, text);
}

void DrawTitelSenkrecht(CDC* dc, const CFont& hochSchrift, int x, int y, const std::string& text)
{
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(x, y, text);
}

// Ticks on the lower edge at the given device x, each with its label centred below it.
void DrawTicksUnten(CDC* dc, int unten, const std::vector<std::optional<int>>& X)
{
    for (const std::optional<int>& x : X) {
        if (x) DrawLinie(dc, *x, unten, *x, unten - kTick);
    }
}

// Vertical ticks counted from the top in equal integer steps (the lowest may fall a few units
// short of the lower edge), left of the edge at x0.
std::vector<int> SenkrechteTicks(const CRect& r, int intervalle)
{
    std::vector<int> Y;
    if (intervalle < 1) return Y;
    const int schritt = (r.bottom - r.top) / intervalle;
    for (int j = 0; j <= intervalle; ++j) Y.push_back(r.top + j * schritt);
    return Y;
}

} // namespace

void DrawFliessgrenzeDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                              const CFont& hochSchrift, bool roheWerte)
{
    if (dc == nullptr || !RechteckBrauchbar(rect)) return;
    const CDruckDaten felder(daten);
    // Each list is split once: a long list read value by value would be read again for each.
    const std::vector<std::string> f0 = GetSubValues(felder.GetField(0));
    const std::vector<std::string> f1 = GetSubValues(felder.GetField(1));
    if (f1.size() < 2) return;
    const std::vector<std::string> f2 = GetSubValues(felder.GetField(2));
    const std::vector<std::string> f3 = GetSubValues(felder.GetField(3));
    const std::vector<std::string> f4 = GetSubValues(felder.GetField(4));
    const std::string wl = GetSubValue(felder.GetField(5), 0);
    const int c0 = static_cast<int>(f0.size());
    const int c1 = static_cast<int>(f1.size());
    const int c2 = static_cast<int>(f2.size());

    // Blow counts on a logarithmic axis, water contents on a linear one. An axis of one value or
    // with unusable or equal ends places nothing.
    const Achse x = MacheAchse(LogSchlaegeOderNan(ParseNumber(f0.front())),
                               LogSchlaegeOderNan(ParseNumber(f0.back())), rect.left, rect.right, c0 >= 2);
    const Achse y = MacheAchse(ParseNumber(f1.front()), ParseNumber(f1.back()), rect.bottom, rect.top, true);
    const auto punkt = [&](double lgN, double w) -> std::optional<CPoint> {
        const std::optional<int> px = x.Geraet(lgN);
        const std::optional<int> py = y.Geraet(w);
        if (!px || !py) return std::nullopt;
        return CPoint{*px, *py};
    };

    dc->SetBkMode(TRANSPARENT);
    DrawRahmen(dc, rect, kurvenStift);
    DrawTitelWaagrecht(dc, schrift, rect.right, rect.top + 150, texte.GetText("DIA_ACHS_BESCHR_ZUST_1_WL", 0));
    DrawTitelSenkrecht(dc, hochSchrift, rect.left - 750, rect.top - 1700,
                       Anteil(texte.GetText("DIA_ACHS_BESCHR_ZUST_1_WL", 1), roheWerte));

    // A count of 0 stands at the left edge.
    std::vector<std::optional<int>> X;
    if (x.brauchbar) {
        for (const std::string& s : f0) {
            const double n = ParseNumber(s);
            X.push_back(n == 0.0 ? std::optional<int>(rect.left) : x.Geraet(LogSchlaegeOderNan(n)));
        }
    }
    const std::vector<int> Y = SenkrechteTicks(rect, c1 - 1);
    dc->SelectObject(kurvenStift);
    DrawTicksUnten(dc, rect.bottom, X);
    for (int yTick : Y) DrawLinie(dc, rect.left, yTick, rect.left - kTick, yTick);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (std::size_t i = 0; i < X.size(); ++i) {
        if (X[i]) dc->TextOut(*X[i], rect.bottom - 460, f0[i]);
    }
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (int j = 0; j < c1; ++j) {
        dc->TextOut(rect.left - kTick, Y[static_cast<std::size_t>(j)] - 100,
                    Anteil(f1[static_cast<std::size_t>(c1 - 1 - j)], roheWerte));
    }

    dc->SelectObject(kurvenStift);
    if (x.brauchbar && y.brauchbar) {
        for (int i = 0; i < c2; ++i) {
            const std::optional<double> lgN = LogSchlaege(ParseNumber(f2[static_cast<std::size_t>(i)]));
            const double w = ParseNumber(Wert(f3, static_cast<std::size_t>(i)));
            if (!lgN || !(x.min < *lgN && *lgN < x.max) || !(y.min <= w && w <= y.max)) continue;
            const std::optional<CPoint> p = punkt(*lgN, w);
            if (!p) continue;
            DrawLinie(dc, p->x - kKreuz, p->y + kKreuz, p->x + kKreuz, p->y - kKreuz);
            DrawLinie(dc, p->x + kKreuz, p->y + kKreuz, p->x - kKreuz, p->y - kKreuz);
        }

        // The flow line needs at least four test points.
        if (c2 >= 4) {
            const std::vector<double> lx = {LogSchlaegeOderNan(ParseNumber(Wert(f4, 0))),
                                            LogSchlaegeOderNan(ParseNumber(Wert(f4, 2)))};
            const std::vector<double> ly = {ParseNumber(Wert(f4, 1)), ParseNumber(Wert(f4, 3))};
            KURVENSEGMENTE segmente;
            ClipKurve(x.min, x.max, y.min, y.max, lx, ly, 2, segmente);
            for (int i = 1; i <= segmente.n; ++i) {
                const std::optional<CPoint> a = punkt(segmente.x1[i], segmente.y1[i]);
                const std::optional<CPoint> b = punkt(segmente.x2[i], segmente.y2[i]);
                if (a && b) DrawLinie(dc, a->x, a->y, b->x, b->y);
            }
        }
    }

    const std::optional<int> x25 = x.Geraet(std::log10(25.0));
    if (x25) DrawLinie(dc, *x25, rect.bottom, *x25, rect.top);

    // The dotted line to the liquid limit only when it falls between the outer ticks: a limit on
    // or beyond them is named in the text alone.
    const double wlWert = ParseNumber(wl);
    if (x25 && y.brauchbar && std::isfinite(wlWert) && !Y.empty()) {
        const double yWl = y.Lage(wlWert);
        const int tiefster = std::min(Y.front(), Y.back());
        const int hoechster = std::max(Y.front(), Y.back());
        const std::optional<int> yi = GeraetKoordinate(yWl);
        if (tiefster < yWl && yWl < hoechster && yi) {
            dc->SelectObject(punktStift);
            DrawLinie(dc, *x25, *yi, rect.left, *yi);
        }
    }

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    dc->TextOut(rect.left + 250, rect.top + 500, "wl = " + AnteilMitEinheit(wl, roheWerte));
    dc->SelectObject(kurvenStift);
}

void DrawAusrollgrenzeDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                               const CPen& kurvenStift, const CPen& /*punktStift*/, const CFont& schrift,
                               const CFont& /*hochSchrift*/, bool roheWerte)
{
    if (dc == nullptr || !RechteckBrauchbar(rect)) return;
    const CDruckDaten felder(daten);
    const std::vector<std::string> f7 = GetSubValues(felder.GetField(7));
    const std::string wp = GetSubValue(felder.GetField(8), 0);
    const std::string wl = GetSubValue(felder.GetField(9), 0);
    const std::string ip = GetSubValue(felder.GetField(10), 0);
    const int c7 = static_cast<int>(f7.size());
    // Water contents in percent; a scale of one value or with unusable or equal ends places
    // nothing, and the limits then cannot be shown on it.
    const Achse x = MacheAchse(ParseNumber(f7.front()), ParseNumber(f7.back()), rect.left, rect.right, c7 >= 2);

    dc->SetBkMode(TRANSPARENT);
    DrawRahmen(dc, rect, kurvenStift);
    DrawTitelWaagrecht(dc, schrift, rect.right, rect.bottom - 800,
                       Anteil(texte.GetText("DIA_ACHS_BESCHR_ZUST_2_WP", 0), roheWerte));

    std::vector<std::optional<int>> X;
    if (x.brauchbar) {
        for (const std::string& s : f7) {
            const double w = ParseNumber(s);
            X.push_back(w == 0.0 ? std::optional<int>(rect.left) : x.Geraet(w));
        }
    }
    dc->SelectObject(kurvenStift);
    DrawTicksUnten(dc, rect.bottom, X);
    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    // The last tick has no label.
    for (std::size_t i = 0; i + 1 < X.size(); ++i) {
        if (X[i])
            dc->TextOut(*X[i], rect.bottom - 460, Anteil(FormatNumber(ParseNumber(f7[i]) / 100.0, 1), roheWerte));
    }

    const double xWp = x.brauchbar ? x.Lage(100.0 * ParseNumber(wp)) : std::nan("");
    const double xWl = x.brauchbar ? x.Lage(100.0 * ParseNumber(wl)) : std::nan("");
    const std::optional<int> iWp = GeraetKoordinate(xWp);
    const std::optional<int> iWl = GeraetKoordinate(xWl);
    const bool gueltig = !X.empty() && X.front() && X.back() && xWp < xWl && xWp >= *X.front() &&
                         xWl <= *X.back() && iWp && iWl;
    if (!gueltig) {
        dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
        dc->TextOut((rect.left + rect.right) / 2, rect.top + 200, "Eingabefehler: wp > wl");
        return;
    }

    const CPen grauStift(PS_SOLID, 0, kGrau);
    const CBrush grauPinsel(kGrau);
    const CPen alterStift = dc->SelectObject(grauStift);
    const CBrush alterPinsel = dc->SelectObject(grauPinsel);
    dc->Rectangle(*iWp, rect.top - 20, *iWl, rect.bottom);
    dc->SelectObject(alterStift);
    dc->SelectObject(alterPinsel);

    dc->SelectObject(kurvenStift);
    DrawLinie(dc, *iWp, rect.top + kTick, *iWp, rect.bottom);
    DrawLinie(dc, *iWl, rect.top + kTick, *iWl, rect.bottom);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    dc->TextOut(*X.front(), rect.top + 500, "wp = " + AnteilMitEinheit(wp, roheWerte));
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(*X.back(), rect.top + 500, "Ip = " + AnteilMitEinheit(ip, roheWerte));
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    dc->TextOut(*iWp, rect.top + 250, "wp");
    dc->TextOut(*iWl, rect.top + 250, "wl");
    if (const std::optional<int> mitte = GeraetKoordinate((xWp + xWl) / 2.0))
        dc->TextOut(*mitte, (rect.top + rect.bottom) / 2 - 100, "Ip");
}

void DrawKonsistenzzahlDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& /*punktStift*/, const CFont& schrift,
                                const CFont& /*hochSchrift*/, bool roheWerte)
{
    if (dc == nullptr || daten.empty() || !RechteckBrauchbar(rect)) return;
    const CDruckDaten felder(daten);
    const std::vector<std::string> f12 = GetSubValues(felder.GetField(12));
    const std::string ic = GetSubValue(felder.GetField(13), 0);
    // The states are read off ticks 0 to 10: a scale with fewer ticks, or with unusable or equal
    // ends, shows the value in the text alone.
    const Achse x = MacheAchse(ParseNumber(f12.front()), ParseNumber(f12.back()), rect.left, rect.right,
                               f12.size() >= 11);

    dc->SetBkMode(TRANSPARENT);
    DrawRahmen(dc, rect, kurvenStift);
    DrawTitelWaagrecht(dc, schrift, rect.right, rect.bottom - 800, texte.GetText("DIA_ACHS_BESCHR_ZUST_3_IC", 0));

    if (x.brauchbar) {
        std::vector<std::optional<int>> X;
        for (const std::string& s : f12) X.push_back(x.Geraet(ParseNumber(s)));
        dc->SelectObject(kurvenStift);
        DrawTicksUnten(dc, rect.bottom, X);

        dc->SelectObject(schrift);
        dc->SetTextAlign(TA_BASELINE | TA_CENTER);
        for (std::size_t i : {3, 4, 5, 6}) {
            if (X[i]) dc->TextOut(*X[i], rect.bottom - 460, f12[i]);
        }
        if (X[8]) dc->TextOut(*X[8] + 20, rect.bottom - 460, f12[8]);

        dc->SelectObject(kurvenStift);
        for (std::size_t i : {3, 4, 5, 6, 8}) {
            if (X[i]) DrawLinie(dc, *X[i], rect.bottom, *X[i], rect.bottom + 350);
        }
        DrawLinie(dc, rect.left, rect.bottom + 350, rect.right, rect.bottom + 350);

        struct Zustand {
            std::size_t von;
            std::size_t bis;
            const char* name;
        };
        static constexpr Zustand kZustaende[] = {{0, 3, "fest"},  {3, 4, "halbf."}, {4, 5, "steif"},
                                                 {5, 6, "weich"}, {6, 8, "breiig"}, {8, 10, "flüssig"}};
        dc->SelectObject(schrift);
        dc->SetTextAlign(TA_BASELINE | TA_CENTER);
        for (const Zustand& z : kZustaende) {
            if (X[z.von] && X[z.bis]) dc->TextOut((*X[z.von] + *X[z.bis]) / 2, rect.bottom + 70, z.name);
        }

        const double icWert = ParseNumber(ic);
        const double xIc = std::isfinite(icWert) ? x.Lage(icWert) : std::nan("");
        const std::optional<int> iIc = GeraetKoordinate(xIc);
        if (X.front() && X.back() && iIc && *X.front() <= xIc && xIc <= *X.back()) {
            dc->SelectObject(kurvenStift);
            DrawLinie(dc, *iIc, rect.top + kTick, *iIc, rect.bottom + 350);
            const CPoint ecken[3] = {{*iIc, rect.bottom + 350}, {*iIc - 80, rect.bottom + 500},
                                     {*iIc + 80, rect.bottom + 500}};
            const CBrush schwarz(kSchwarz);
            const CBrush alterPinsel = dc->SelectObject(schwarz);
            dc->Polygon(ecken, 3);
            dc->SelectObject(alterPinsel);
        }
    }

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    dc->TextOut(rect.left, rect.top + 120, "Ic = (wl - w<0,4)/Ip  = " + AnteilMitEinheit(ic, roheWerte));
}

void DrawPlastizitaetDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                              const CFont& hochSchrift, bool roheWerte)
{
    if (dc == nullptr || !RechteckBrauchbar(rect)) return;
    const CDruckDaten felder(daten);
    // Fixed scales in percent: liquid limit 0 to 90, plasticity index 0 to 50.
    constexpr double kWlMax = 90.0;
    constexpr double kIpMax = 50.0;
    const double xFaktor = (static_cast<double>(rect.right) - rect.left) / kWlMax;
    const double yFaktor = (static_cast<double>(rect.top) - rect.bottom) / kIpMax;
    // The rectangle lies on a page and every value passed lies inside the chart, so the point does.
    const auto punkt = [&](double wl, double ip) {
        return CPoint{static_cast<int>(rect.left + wl * xFaktor), static_cast<int>(rect.bottom + ip * yFaktor)};
    };
    const auto linie = [&](double wl1, double ip1, double wl2, double ip2) {
        const CPoint a = punkt(wl1, ip1);
        const CPoint b = punkt(wl2, ip2);
        DrawLinie(dc, a.x, a.y, b.x, b.y);
    };

    DrawRahmen(dc, rect, kurvenStift);
    DrawTitelWaagrecht(dc, schrift, rect.right, rect.bottom - 850,
                       Anteil(texte.GetText("DIA_ACHS_BESCHR_ZUST_4_IP", 0), roheWerte));
    DrawTitelSenkrecht(dc, hochSchrift, rect.left - 750, rect.top - 2300,
                       Anteil(texte.GetText("DIA_ACHS_BESCHR_ZUST_4_IP", 1), roheWerte));

    std::vector<std::optional<int>> X;
    for (int v = 0; v <= 90; v += 10) X.push_back(punkt(v, 0.0).x);
    const std::vector<int> Y = SenkrechteTicks(rect, 5);
    dc->SelectObject(kurvenStift);
    DrawTicksUnten(dc, rect.bottom, X);
    for (int yTick : Y) DrawLinie(dc, rect.left, yTick, rect.left - kTick, yTick);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (std::size_t i = 0; i < X.size(); ++i)
        dc->TextOut(*X[i], rect.bottom - 460, Anteil(FormatNumber(static_cast<double>(i) * 10.0 / 100.0, 1), roheWerte));
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (std::size_t j = 0; j < Y.size(); ++j) {
        dc->TextOut(rect.left - kTick, Y[j] - 100,
                    Anteil(FormatNumber(static_cast<double>(5 - static_cast<int>(j)) * 10.0 / 100.0, 1), roheWerte));
    }

    // The boundary lines of the low-plasticity band and of the plasticity columns; the A-line
    // Ip = 0.73 · (wl − 20) solved for Ip = 4, 7 and 50.
    dc->SelectObject(punktStift);
    linie(25.4794, 4.0, 29.589, 7.0);
    linie(3.0, 4.0, 25.4794, 4.0);
    linie(3.0, 7.0, 29.589, 7.0);
    linie(35.0, 0.0, 35.0, 46.5);
    linie(50.0, 0.0, 50.0, 46.5);
    dc->SelectObject(kurvenStift);
    linie(29.589, 7.0, 88.4931, 50.0);

    // The sample's point only inside the chart: a share stored in percent (50 for 0.50) would
    // otherwise draw its reading lines across the page.
    const double wlAnteil = ParseNumber(GetSubValue(felder.GetField(15), 0));
    const double ipAnteil = ParseNumber(GetSubValue(felder.GetField(16), 0));
    const double wl = 100.0 * wlAnteil;
    const double ip = 100.0 * ipAnteil;
    if (wlAnteil > 0.001 && ipAnteil > 0.001 && wl <= kWlMax && ip <= kIpMax) {
        const CPoint p = punkt(wl, ip);
        const CBrush weiss(kWeiss);
        const CBrush schwarz(kSchwarz);
        const CBrush alterPinsel = dc->SelectObject(weiss);
        dc->Ellipse(p.x - 145, p.y + 145, p.x + 145, p.y - 145);
        dc->SelectObject(schwarz);
        dc->Ellipse(p.x - 70, p.y + 70, p.x + 70, p.y - 70);
        dc->SelectObject(alterPinsel);
        dc->SelectObject(kurvenStift);
        dc->MoveTo(p.x, rect.bottom);
        dc->LineTo(p.x, p.y);
        dc->LineTo(rect.left, p.y);
    }

    // The soil groups, centred in the three columns left of wl 35, between 35 and 50 and right of 50.
    struct Zeile {
        double ip;
        const char* namen[3];
    };
    static constexpr Zeile kGruppen[] = {
        {47.0, {"leichtplastisch", "mittelplastisch", "ausgeprägtplastisch"}},
        {42.0, {"TL", "TM", "TA"}},
        {12.0, {"ST", "OU", "OT"}},
        {1.5, {"SU", "UM", "UA"}},
    };
    static constexpr double kSpalten[3] = {(0.0 + 35.0) / 2.0, (35.0 + 50.0) / 2.0, (50.0 + kWlMax) / 2.0};
    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (const Zeile& z : kGruppen) {
        for (std::size_t s = 0; s < 3; ++s) {
            const CPoint p = punkt(kSpalten[s], z.ip);
            dc->TextOut(p.x, p.y, z.namen[s]);
        }
    }
    // One name stands outside the three columns, below the A-line near the band of Ip 4 to 7.
    const CPoint ul = punkt(32.0, 4.5);
    dc->TextOut(ul.x, ul.y, "UL");
}
