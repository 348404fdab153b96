// Helpers of the sheet tests: where a sheet text lands on the device for a grid point and a
// placement code, finding the texts and lines drawn there, the print options, and a fixture that
// draws one page on the recording device context.
#pragma once

#include "drawing/DruckRaster.h"
#include "foundation/Fortschritt.h"
#include "foundation/Einstellungen.h"
#include "foundation/OptionStore.h"
#include "platform/gdi/RecordingDc.h"
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuch.h"
#include "tests/KleinesBmp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace blatttest {

// The device point of a grid point of the sheet grid, with the block origin (ox, oy).
inline CPoint Device(double x, double y, double ox = 0, double oy = 0)
{
    CDruckRaster grid;
    grid.Init(2500, -1620, 16800, 26000, 30, 67);
    grid.SetOrigin(ox, oy);
    return grid.GetDevicePoint(x, y);
}

// Reference point and alignment of a text placed with codes 1, 3, 4, 6, 7 or 9.
struct Placement {
    CPoint point;
    unsigned align = 0;
};

inline Placement Place(int code, double x, double y, double ox = 0, double oy = 0)
{
    const CPoint p = Device(x, y, ox, oy);
    switch (code) {
    case 1: return {{p.x + 100, p.y - 50}, TA_LEFT | TA_TOP};
    case 3: return {{p.x + 100, p.y + 50}, TA_LEFT | TA_BOTTOM};
    case 4: return {{p.x, p.y - 50}, TA_CENTER | TA_TOP};
    case 6: return {{p.x, p.y + 50}, TA_CENTER | TA_BOTTOM};
    case 7: return {{p.x - 100, p.y - 50}, TA_RIGHT | TA_TOP};
    case 9: return {{p.x - 100, p.y + 50}, TA_RIGHT | TA_BOTTOM};
    default: return {p, 0};
    }
}

// The TextOut calls at that placement, in order.
inline std::vector<RecordingDc::Call> TextsAt(const RecordingDc& dc, int code, double x, double y, double ox = 0,
                                              double oy = 0)
{
    const Placement pl = Place(code, x, y, ox, oy);
    std::vector<RecordingDc::Call> found;
    for (const RecordingDc::Call& c : dc.TextOuts())
        if (c.points.size() == 1 && c.points[0] == pl.point && c.align == pl.align) found.push_back(c);
    return found;
}

// The one text drawn at that placement; nothing when there is none, "<several>" when more than one.
inline std::optional<std::string> TextAt(const RecordingDc& dc, int code, double x, double y, double ox = 0,
                                         double oy = 0)
{
    const auto found = TextsAt(dc, code, x, y, ox, oy);
    if (found.empty()) return std::nullopt;
    if (found.size() > 1) return std::string("<several>");
    return found[0].text;
}

// Whether a non-empty text was drawn at all.
inline bool HasText(const RecordingDc& dc, const std::string& text) { return dc.FindText(text) != nullptr; }

// The line segments between two grid points (in either direction) and the pens they were drawn in.
inline std::vector<LOGPEN> LinesBetween(const RecordingDc& dc, double x1, double y1, double x2, double y2,
                                        double ox = 0, double oy = 0)
{
    const CPoint a = Device(x1, y1, ox, oy);
    const CPoint b = Device(x2, y2, ox, oy);
    std::vector<LOGPEN> pens;
    for (const RecordingDc::Segment& s : dc.Lines())
        if ((s.from == a && s.to == b) || (s.from == b && s.to == a)) pens.push_back(s.pen);
    return pens;
}

// Sets the two print options through an option store for the test's lifetime, as the program
// reads them before a page; puts the previous values back afterwards.
class DruckOptionen {
public:
    explicit DruckOptionen(bool protokollnrDrucken, bool anteilAlsProzent = false)
        : m_previousNr(Einstellungen().GetProtokollnrDrucken()),
          m_previousAnteil(Einstellungen().GetAnteilAlsProzent()),
          m_scope(&m_store)
    {
        m_store.SetDword(kDruckOptionenSchluessel, kProtokollnrDruckenWert, protokollnrDrucken ? 1 : 0);
        m_store.SetDword(kDruckOptionenSchluessel, kAnteilAlsProzentWert, anteilAlsProzent ? 1 : 0);
        Einstellungen().ReadDruckOptionen();
    }
    ~DruckOptionen()
    {
        Einstellungen().SetProtokollnrDrucken(m_previousNr);
        Einstellungen().SetAnteilAlsProzent(m_previousAnteil);
    }
    DruckOptionen(const DruckOptionen&) = delete;
    DruckOptionen& operator=(const DruckOptionen&) = delete;

private:
    bool m_previousNr;
    bool m_previousAnteil;
    CMemoryOptionStore m_store;
    COptionStoreScope m_scope;
};

// Progress that asks to stop at step `stopp` (never for a negative one) and counts the steps it
// was told of.
struct StoppBei : CFortschritt {
    explicit StoppBei(long long stopp) : stopp(stopp) {}
    bool Weiter(long long erledigt, long long alle) override
    {
        ++gemeldet;
        gesamt = alle;
        return erledigt != stopp;
    }
    long long stopp;
    long long gemeldet = 0;
    long long gesamt = 0;
};

inline bool SameFont(const LOGFONT& f, const char* face, int height, int weight)
{
    return f.faceName == face && f.height == height && f.weight == weight;
}

// Whether the text was drawn with a decimal placement (code 11 or 12) at the grid point: the
// middle of its last separator ('.' when it has one, else ','; without one, the text's end plus
// half a ',') on the point, measured in the font it was drawn in.
inline bool DezimalAn(const RecordingDc& dc, int code, double x, double y, double ox, double oy, const std::string& text)
{
    const char sep = text.find('.') != std::string::npos ? '.' : ',';
    const std::size_t pos = text.rfind(sep);
    const std::string ganz = text.substr(0, pos == std::string::npos ? text.size() : pos);
    const bool unten = code == Platz::DezimalUnten;
    const CPoint p = Device(x, y, ox, oy);
    for (const RecordingDc::Call& c : dc.TextOuts()) {
        const int h = c.logFont.height != 0 ? std::abs(c.logFont.height) : 300;
        const int versatz = RecordingDc::MeasureText(ganz, h).cx + RecordingDc::MeasureText(std::string(1, sep), h).cx / 2;
        const CPoint soll{p.x - versatz, p.y + (unten ? 50 : -50)};
        if (c.text == text && c.points.size() == 1 && c.points[0] == soll && c.align == (unten ? TA_BOTTOM : TA_TOP))
            return true;
    }
    return false;
}

// A data block from its fields (field n at index n), joined with '|'.
inline std::string Block(const std::vector<std::string>& felder)
{
    std::string s;
    for (std::size_t n = 0; n < felder.size(); ++n) {
        if (n > 0) s += '|';
        s += felder[n];
    }
    return s;
}

// A text expected at a placement: nothing there when `text` is empty (std::nullopt).
struct TextErwartet {
    int code;
    double x, y;
    std::optional<std::string> text;
};

// Checks each expected text (TextAt) at the block origin (ox, oy).
inline void PruefeTexte(const RecordingDc& dc, double ox, double oy, const std::vector<TextErwartet>& erwartet)
{
    for (const TextErwartet& e : erwartet)
        EXPECT_EQ(TextAt(dc, e.code, e.x, e.y, ox, oy), e.text) << "code " << e.code << " at " << e.x << ", " << e.y;
}

// A value row at the block origin (ox, oy), row y: the label from lx, the colon centred on dx, the
// value ending at wx and its unit from there, all on the row's base line.
inline void PruefeMesswert(const RecordingDc& dc, double ox, double oy, double lx, double dx, double wx, double y,
                           const std::string& label, const std::string& wert, const std::string& einheit)
{
    PruefeTexte(dc, ox, oy, {{3, lx, y, label}, {6, dx, y, ":"}, {9, wx, y, wert}, {3, wx, y, einheit}});
}

// The sheet title: once, in the title row, in Tahoma 335 bold.
inline void PruefeTitel(const RecordingDc& dc, const std::string& titel)
{
    const auto texte = TextsAt(dc, Platz::LinksUnten, 0, 0.4, 0, 16);
    ASSERT_EQ(texte.size(), 1u);
    EXPECT_EQ(texte[0].text, titel);
    EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 335, 700));
}

// What a call drew, with the state that shows on paper.
using Aufruf = std::tuple<RecordingDc::Kind, std::vector<CPoint>, std::string, CRect, CPen, LOGFONT, unsigned>;

inline std::vector<Aufruf> Aufrufe(const std::vector<RecordingDc::Call>& calls, std::size_t ab)
{
    std::vector<Aufruf> a;
    for (std::size_t i = ab; i < calls.size(); ++i) {
        const auto& c = calls[i];
        a.emplace_back(c.kind, c.points, c.text, c.rect, c.pen, c.logFont,
                       c.kind == RecordingDc::Kind::TextOut ? c.align : 0u);
    }
    return a;
}

// The four sides of the grid rectangle (x1, y1)-(x2, y2) at the block origin (ox, oy): each drawn
// once, in `pen`.
inline void PruefeRechteck(const RecordingDc& dc, double x1, double y1, double x2, double y2, double ox, double oy,
                           const LOGPEN& pen)
{
    const struct {
        double x1, y1, x2, y2;
    } kanten[] = {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}, {x1, y1, x1, y2}};
    for (const auto& k : kanten)
        EXPECT_EQ(LinesBetween(dc, k.x1, k.y1, k.x2, k.y2, ox, oy), std::vector<LOGPEN>{pen})
            << ox << "/" << oy << ": " << k.x1 << ", " << k.y1 << " - " << k.x2 << ", " << k.y2;
}

// Checks that the page in `dc` ends with exactly the calls `allein` recorded (the same drawing made
// on its own) and returns the call the page made just before them; nullptr, the failure recorded,
// when the page is shorter, and nullptr when nothing comes before.
inline const RecordingDc::Call* PruefeSchluss(const RecordingDc& dc, const RecordingDc& allein)
{
    const auto& calls = dc.Calls();
    if (calls.size() < allein.Calls().size()) {
        ADD_FAILURE() << "the page has " << calls.size() << " calls, fewer than the " << allein.Calls().size()
                      << " it must end with";
        return nullptr;
    }
    const std::size_t ab = calls.size() - allein.Calls().size();
    EXPECT_EQ(Aufrufe(calls, ab), Aufrufe(allein.Calls(), 0));
    return ab >= 1 ? &calls[ab - 1] : nullptr;
}

// The device rectangle between two points of the page grid.
inline CRect GridRect(double links, double oben, double rechts, double unten)
{
    return {Device(links, oben).x, Device(links, oben).y, Device(rechts, unten).x, Device(rechts, unten).y};
}

// A sheet test: draws one page on `dc` (emptied first), with the print options below set while it
// is drawn. `blatt` is the toolkit of the page last drawn.
class BlattTest : public ::testing::Test {
protected:
    // The page of a sheet code from its data blocks (header block, sheet blocks 1 and 2), through
    // the sheet dispatcher as a test object prints it.
    void ZeichneBlatt(int code, const DATENBLOECKE& bloecke, const std::string& titel = "Titel",
                      CVirtVersuch* versuch = nullptr, const KOPFTEXT& kopf = {}, const std::string& fuss = "")
    {
        const DruckOptionen optionen(protokollnrDrucken, anteilAlsProzent);
        dc.Clear();
        blatt = std::make_unique<CProtokollBlatt>();
        blatt->Init(versuch);
        blatt->DrawBlatt(&dc, kSeite, code, bloecke, kopf, fuss, titel);
    }
    // Page `seite` of a test object, as the print job prints it.
    void ZeichneSeite(CVirtVersuch& versuch, int seite)
    {
        const DruckOptionen optionen(protokollnrDrucken, anteilAlsProzent);
        dc.Clear();
        blatt.reset();
        versuch.Print(seite, &dc, kSeite);
    }

    // What a diagram draws on its own into the plot rectangle between two points of the page grid,
    // from the state a sheet leaves it (frame pen and font 0), with the sheet's pens and fonts and
    // the diagram's further arguments.
    template <typename Diagramm, typename... Weitere>
    void DiagrammAllein(RecordingDc& allein, Diagramm zeichne, const std::string& daten, double links, double oben,
                        double rechts, double unten, Weitere... weitere) const
    {
        allein.SelectObject(blatt->Pen(Stift::Schwarz20));
        allein.SelectObject(blatt->Font(Schrift::Tahoma300));
        zeichne(&allein, GridRect(links, oben, rechts, unten), daten, blatt->texte, blatt->Pen(Stift::Schwarz20),
                blatt->Pen(Stift::SchwarzPunktiert1), blatt->Font(Schrift::Tahoma300),
                blatt->Font(Schrift::Tahoma300Gedreht), weitere...);
    }

    // Draws the page body (`zeichne` with a page rectangle) into the sheet's rectangle and into
    // another one: a sheet places by its grid alone, so both record the same calls.
    template <typename Zeichne>
    void PruefeSeitenrechteckOhneWirkung(Zeichne zeichne)
    {
        const auto aufrufe = [&](const CRect& rect) {
            dc.Clear();
            zeichne(rect);
            return Aufrufe(dc.Calls(), 0);
        };
        const auto a = aufrufe(kSeite);
        const auto b = aufrufe(CRect{500, -300, 9000, -12000});
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b);
    }

    // Whether caption mark-up was drawn at the grid point with that code: the same characters at
    // the same points as the page grid draws them on its own; with `mitSchrift` in the same face and
    // weight too.
    bool MarkupAn(int code, double x, double y, double ox, double oy, const std::string& text,
                  bool mitSchrift = false) const
    {
        RecordingDc soll;
        CDruckRaster grid;
        grid.Init(2500, -1620, 16800, 26000, 30, 67);
        grid.SetDC(&soll);
        // After ZeichneSeite the page's own toolkit is gone; the sheet fonts are the same in any.
        CProtokollBlatt eigenes;
        if (!blatt) eigenes.Init(nullptr);
        const CProtokollBlatt& schriften = blatt ? *blatt : eigenes;
        grid.SetFonts(&schriften.Font(Schrift::Tahoma300), &schriften.Font(Schrift::Symbol335), 50);
        grid.SetOrigin(ox, oy);
        grid.DrawTextAt(code, x, y, text);
        const auto s = soll.TextOuts();
        const auto ist = dc.TextOuts();
        for (std::size_t i = 0; i + s.size() <= ist.size(); ++i) {
            bool gleich = true;
            for (std::size_t k = 0; k < s.size() && gleich; ++k)
                gleich = ist[i + k].text == s[k].text && ist[i + k].points == s[k].points &&
                         (!mitSchrift || (ist[i + k].logFont.faceName == s[k].logFont.faceName &&
                                          ist[i + k].logFont.weight == s[k].logFont.weight));
            if (gleich) return true;
        }
        return false;
    }

    static constexpr CRect kSeite{0, 0, 21000, -29700};
    bool protokollnrDrucken = false;
    bool anteilAlsProzent = false;
    RecordingDc dc;
    std::unique_ptr<CProtokollBlatt> blatt;
};

// The text as it reads on paper: caption mark-up removed.
inline std::string OhneMarkup(std::string text)
{
    for (const char* tag : {"<t>", "<h>", "<n>", "<fs>", "<fn>"})
        for (std::size_t p; (p = text.find(tag)) != std::string::npos;) text.erase(p, std::string(tag).size());
    return text;
}

// Its number of characters (UTF-8 code points).
inline std::size_t Zeichen(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// One expected cell: table origin, the cell's left and right edge (after spanning), its text
// line, whether it is centred, and the text with its mark-up.
struct Zelle {
    double ox, oy, x1, x2, y;
    bool mitte;
    std::string text;
};

// A sheet test of a page with cell tables, drawn from a test object.
class TabellenBlattTest : public BlattTest {
protected:
    void SetUp() override { schriften.Init(nullptr); }

    // The text drawn from the cell's pen start on, as many characters as the cell's text has
    // without its mark-up, or "<none>".
    std::string GezeichnetIn(const Zelle& z, LOGFONT* schrift = nullptr) const
    {
        const CPoint p = Device(z.mitte ? (z.x1 + z.x2) * 0.5 : z.x1, z.y, z.ox, z.oy);
        CPoint start{p.x + 100, p.y + 50};
        if (z.mitte) {
            RecordingDc messen;
            start.x = p.x - GetMarkupTextWidth(&messen, z.text, &schriften.fonts[0], &schriften.fonts[8]) / 2;
        }
        const auto texte = dc.TextOuts();
        const std::size_t n = Zeichen(OhneMarkup(z.text));
        for (std::size_t i = 0; i < texte.size(); ++i) {
            if (texte[i].points.size() != 1 || texte[i].points[0] != start) continue;
            if (schrift != nullptr) *schrift = texte[i].logFont;
            std::string s;
            for (std::size_t k = i; k < texte.size() && Zeichen(s) < n; ++k) s += texte[k].text;
            return s;
        }
        return "<none>";
    }

    // The number of texts whose reference point lies between the grid columns x1 and x2 and
    // within a text line of row y.
    std::size_t TexteIn(double ox, double oy, double x1, double x2, double y) const
    {
        const CPoint a = Device(x1, y, ox, oy);
        const CPoint b = Device(x2, y, ox, oy);
        std::size_t n = 0;
        for (const RecordingDc::Call& c : dc.TextOuts())
            if (c.points.size() == 1 && c.points[0].x >= a.x && c.points[0].x < b.x && c.points[0].y > a.y - 150 &&
                c.points[0].y < a.y + 200)
                ++n;
        return n;
    }

    // The sheet fonts, for measuring centred texts as the table renderer does.
    CProtokollBlatt schriften;
};

using ::KleinesBmp;

} // namespace blatttest
