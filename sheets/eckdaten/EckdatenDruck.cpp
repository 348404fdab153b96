#include "sheets/eckdaten/EckdatenDruck.h"

#include "drawing/Dib.h"
#include "drawing/DruckLinien.h"
#include "foundation/Codepage.h"
#include "foundation/Einstellungen.h"
#include "foundation/Fortschritt.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"
#include "sheets/ProtokollBlatt.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>

namespace {

// Relative column widths (sum 278); the last entry is not a column.
constexpr std::array<int, 26> kSpaltenBreiten = {16, 12, 16, 9, 20, 18, 18, 18, 18, 7, 16, 8, 8,
                                                 9,  8,  7,  7, 8,  8,  8,  8,  8,  7, 8,  8, 0};
constexpr int kBreitenSumme = 278;

// Which vertical row lines are thick (pen 1): they continue the thick lines of the group header.
constexpr std::array<int, 26> kDickeLinien = {1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0,
                                              1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};

// The ruling of the group header. Its lines start and end at the top, at the borders of its four
// bands or at the bottom.
enum class KopfHoehe : unsigned char { Oben, Band1, Band2, Band3, Unten };
constexpr auto kDuenn = CEckdatenDruck::kDuenn;
constexpr auto kMittel = CEckdatenDruck::kMittel;
using enum KopfHoehe;

struct KopfWaagrechte {
    int von;   // from X(von)
    int bis;   // to X(bis)
    KopfHoehe hoehe;
    CEckdatenDruck::StiftNr stift;
};

struct KopfLinie {
    int spalte; // at X(spalte)
    KopfHoehe von;
    KopfHoehe bis;
    CEckdatenDruck::StiftNr stift;
    bool nurMitProtokollnr = false; // drawn only when the protocol number is printed
};

// The band borders of the left part (X(0) to X(9)) and of the right part (X(10) to X(25)).
constexpr KopfWaagrechte kKopfWaagrechte[] = {
    {0, 25, Oben, kMittel},   {0, 9, Band1, kDuenn},  {0, 9, Band2, kDuenn},   {0, 9, Band3, kMittel},
    {10, 25, Band1, kDuenn},  {10, 25, Band2, kDuenn}, {10, 25, Band3, kMittel}, {0, 25, Unten, kMittel},
};

// X(0) to X(10), the same for every scheme.
constexpr KopfLinie kKopfLinks[] = {
    {0, Oben, Unten, kMittel},  {1, Band1, Unten, kDuenn, true}, {2, Oben, Unten, kMittel},
    {3, Band1, Unten, kDuenn},  {4, Band1, Unten, kDuenn},       {5, Band1, Unten, kDuenn},
    {6, Oben, Unten, kMittel},  {7, Band1, Unten, kDuenn},       {8, Band1, Unten, kDuenn},
    {9, Oben, Unten, kMittel},  {10, Oben, Unten, kMittel},
};

// X(11) to X(20): the plain scheme's, then those of the schemes that differ.
constexpr KopfLinie kKopfMitte[] = {
    {11, Band2, Unten, kDuenn}, {12, Band2, Unten, kDuenn}, {13, Band1, Unten, kMittel},
    {14, Band2, Unten, kDuenn}, {15, Band2, Unten, kDuenn}, {16, Band2, Unten, kDuenn},
    {17, Band1, Unten, kMittel}, {18, Band2, Unten, kDuenn}, {19, Oben, Unten, kMittel},
};
constexpr KopfLinie kKopfMitteVerdichtung[] = {
    {11, Band2, Unten, kDuenn}, {12, Band2, Unten, kDuenn}, {13, Band1, Unten, kMittel},
    {14, Band2, Unten, kDuenn}, {15, Band2, Unten, kDuenn}, {16, Band1, Unten, kMittel},
    {17, Band2, Unten, kDuenn}, {18, Band2, Unten, kDuenn}, {19, Band2, Unten, kDuenn},
    {20, Oben, Unten, kMittel},
};
constexpr KopfLinie kKopfMitteFilterstabilitaet[] = {
    {11, Band2, Unten, kDuenn}, {13, Band2, Unten, kDuenn}, {15, Band1, Unten, kMittel},
    {17, Band1, Unten, kMittel}, {18, Band2, Unten, kDuenn}, {19, Oben, Unten, kMittel},
};
constexpr KopfLinie kKopfMitteNotiz[] = {{13, Band1, Unten, kDuenn}};

// X(20) to X(25), likewise.
constexpr KopfLinie kKopfRechts[] = {
    {20, Band2, Unten, kDuenn}, {21, Band1, Band3, kDuenn}, {21, Band3, Unten, kMittel},
    {22, Band2, Unten, kDuenn}, {23, Band1, Band3, kDuenn}, {23, Band3, Unten, kMittel},
    {24, Band2, Unten, kDuenn}, {25, Oben, Unten, kMittel},
};
constexpr KopfLinie kKopfRechtsVerdichtung[] = {
    {20, Band2, Unten, kDuenn}, {21, Band2, Band3, kDuenn}, {21, Band3, Unten, kMittel},
    {22, Band2, Unten, kDuenn}, {23, Band1, Band3, kDuenn}, {23, Band3, Unten, kMittel},
    {24, Band2, Unten, kDuenn}, {25, Oben, Unten, kMittel},
};
constexpr KopfLinie kKopfRechtsBindemittel[] = {{25, Oben, Unten, kMittel}};

// A cell that reaches past its own column: the one at X(spalte) ends at X(bis).
struct Spanne {
    int spalte;
    int bis;
};

constexpr Spanne kZeilenSpannenBindemittel[] = {{19, 25}};
constexpr Spanne kZeilenSpannenFilterstabilitaet[] = {{11, 13}, {12, 16}};
constexpr Spanne kZeilenSpannenNotiz[] = {{10, 14}};

// How a column scheme lays out the columns right of X(10): in the rows (cells that span columns,
// columns that are not printed) and in the group header (its vertical lines, the spans of the
// sub-group captions and of the column captions). Measuring a row, printing it, its lines and
// the group header all read it. What a row leaves out is the plain scheme's form.
struct SPALTENFORM {
    Spaltenschema::Nr schema;
    std::span<const KopfLinie> mitte = kKopfMitte;   // the header's vertical lines from X(11) to X(20)
    std::span<const KopfLinie> rechts = kKopfRechts; // and from X(20) to X(25)
    std::span<const Spanne> zeilenSpannen = {};
    std::span<const Spanne> kopfSpannen = {}; // captions and units (bands 3 and 4)
    int ohneVon = 0;                     // columns ohneVon to ohneBis - 1 are not printed; the
    int ohneBis = 0;                     // cells after them move left into their place
    bool spalte10NurMitProtokollnr = false; // column 10 prints only beside the protocol number
    int untergruppe0Bis = 13;
    int untergruppe3Bis = 21;
    int untergruppe4Von = 22;
};

constexpr std::array<SPALTENFORM, kSpaltenschemaAnzahl> kSpaltenformen = {{
    {.schema = Spaltenschema::Allgemein, .spalte10NurMitProtokollnr = true, .untergruppe4Von = 21},
    {.schema = Spaltenschema::Verdichtung,
     .mitte = kKopfMitteVerdichtung,
     .rechts = kKopfRechtsVerdichtung,
     .spalte10NurMitProtokollnr = true,
     .untergruppe3Bis = 24},
    {.schema = Spaltenschema::Bindemittel,
     .rechts = kKopfRechtsBindemittel,
     .zeilenSpannen = kZeilenSpannenBindemittel,
     .ohneVon = 15,
     .ohneBis = 17,
     .spalte10NurMitProtokollnr = true,
     .untergruppe3Bis = 25},
    {Spaltenschema::Bodenaustausch},
    {Spaltenschema::Korndichte},
    {Spaltenschema::Wasserdlkb},
    {.schema = Spaltenschema::Filterstabilitaet,
     .mitte = kKopfMitteFilterstabilitaet,
     .zeilenSpannen = kZeilenSpannenFilterstabilitaet,
     .kopfSpannen = kZeilenSpannenFilterstabilitaet, // its captions span as its cells do
     .untergruppe0Bis = 15},
    {Spaltenschema::Kornverteilung},
    {Spaltenschema::Kalkgehalt},
    {Spaltenschema::Glueverlust},
    {Spaltenschema::Zustandsgrenzen},
    {.schema = Spaltenschema::Notiz, .mitte = kKopfMitteNotiz, .zeilenSpannen = kZeilenSpannenNotiz},
}};
static_assert(JedesSchemaEinmal(kSpaltenformen),
              "every column scheme needs its column form here, in the order of the numbers");

const SPALTENFORM& SpaltenformDesSchemas(int schema) { return ZeileDesSchemas(kSpaltenformen, schema); }

// Where the cell at X(spalte) ends among these spans: its own right edge when none names it.
int SpannenEnde(std::span<const Spanne> spannen, int spalte)
{
    for (const Spanne& sp : spannen)
        if (sp.spalte == spalte) return sp.bis;
    return spalte + 1;
}

// Word parts at which a too-wide word may be cut, in the order they are tried.
constexpr std::array<std::string_view, 44> kWortteile = {
    "bau",    "berg",    "boden",   "damm",   "erd",      "fein",   "fels",   "fest",    "frost",
    "gemisch", "gleis",  "graben",  "grob",   "hart",     "hinter", "kalk",   "kies",    "korn",
    "körnig", "ober",    "planum",  "rohr",   "sand",     "schicht", "schotter", "schutz", "sohle",
    "splitt", "stehend", "stein",   "trag",   "über",     "unter",  "vor",    "wasser",  "werk",
    "zeit",   "zone",    "lager",   "füll",   "spur",     "bahn",   "streifen", "fahr"};

constexpr unsigned kMessFormat = DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOCLIP | DT_NOPREFIX;
constexpr unsigned kZellFormat = DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;
constexpr unsigned kKopfFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
constexpr unsigned kSeitenkopfFormat = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;

// Texts are laid out in a rectangle this deep when only their size is wanted.
constexpr int kMesstiefe = -10000;
// Space above and below the text of a row.
constexpr int kZeilenRand = 80;

// A print rectangle whose left or bottom edge lies further out than this (1 km) is no page.
constexpr int kGrenzeKoordinate = 100'000'000;

// The cells of a row: the texts between the '|'; missing cells are empty, cells past the last
// printed one are kept as they are.
std::vector<std::string> SplitZeile(std::string_view zeile)
{
    std::vector<std::string> zellen;
    std::size_t anfang = 0;
    while (true) {
        const std::size_t strich = zeile.find('|', anfang);
        if (strich == std::string_view::npos) {
            if (anfang < zeile.size()) zellen.emplace_back(zeile.substr(anfang));
            break;
        }
        zellen.emplace_back(zeile.substr(anfang, strich - anfang));
        anfang = strich + 1;
    }
    if (zellen.size() < static_cast<std::size_t>(CEckdatenDruck::kZellen))
        zellen.resize(static_cast<std::size_t>(CEckdatenDruck::kZellen));
    return zellen;
}

// Every cell followed by '|', trailing '|' removed.
std::string JoinZeile(const std::vector<std::string>& zellen)
{
    std::string zeile;
    for (const std::string& z : zellen) {
        zeile += z;
        zeile += '|';
    }
    while (!zeile.empty() && zeile.back() == '|')
        zeile.pop_back();
    return zeile;
}

std::vector<std::string> SplitAtBlanks(std::string_view text)
{
    std::vector<std::string> teile;
    std::size_t anfang = 0;
    while (true) {
        const std::size_t blank = text.find(' ', anfang);
        teile.emplace_back(text.substr(anfang, blank == std::string_view::npos ? std::string_view::npos : blank - anfang));
        if (blank == std::string_view::npos) break;
        anfang = blank + 1;
    }
    return teile;
}

void TrimRightWhite(std::string& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}

std::string JoinWithBlanks(const std::vector<std::string>& teile)
{
    std::string text;
    for (const std::string& t : teile) {
        text += t;
        text += ' ';
    }
    TrimRightWhite(text);
    return text;
}

// Number of characters in text[von, bis), counted up to `genug`.
std::size_t ZeichenBis(std::string_view text, std::size_t von, std::size_t bis, std::size_t genug)
{
    std::size_t n = 0;
    const std::string_view stueck = text.substr(von, bis - von);
    for (std::size_t pos = 0; pos < stueck.size() && n < genug; ++n)
        Utf8Next(stueck, pos);
    return n;
}

// The largest n up to `hoechstens` for which gilt(n) holds, where it holds from 0 (taken as given,
// never asked) up to some n and for none after it. It is asked first at `schaetzung` (1 to
// `hoechstens`), then in doubling strides from there until one side of the boundary is found, then
// halving between the two: twice when the estimate is right, a few times more when not.
template <class Gilt>
std::size_t Grenze(std::size_t schaetzung, std::size_t hoechstens, Gilt&& gilt)
{
    std::size_t gut = 0;
    std::size_t schlecht = hoechstens + 1;
    if (gilt(schaetzung)) {
        gut = schaetzung;
        for (std::size_t schritt = 1; gut < hoechstens; schritt *= 2) {
            const std::size_t probe = std::min(gut + schritt, hoechstens);
            if (!gilt(probe)) {
                schlecht = probe;
                break;
            }
            gut = probe;
        }
    } else {
        schlecht = schaetzung;
        for (std::size_t schritt = 1; schlecht > schritt; schritt *= 2) {
            const std::size_t probe = schlecht - schritt;
            if (gilt(probe)) {
                gut = probe;
                break;
            }
            schlecht = probe;
        }
    }
    while (schlecht - gut > 1) {
        const std::size_t mitte = gut + (schlecht - gut) / 2;
        if (gilt(mitte))
            gut = mitte;
        else
            schlecht = mitte;
    }
    return gut;
}

// Where the word parts stand in a word. A cut through a part (not before it) breaks it: it is no
// longer found.
class Wortteilstellen {
public:
    explicit Wortteilstellen(std::string_view wort)
    {
        for (std::size_t t = 0; t < kWortteile.size(); ++t) {
            for (std::size_t p = wort.find(kWortteile[t]); p != std::string_view::npos; p = wort.find(kWortteile[t], p + 1))
                m_stellen[t].push_back(p);
            if (m_stellen[t].empty()) continue; // most words hold few parts
            m_weiter[t].resize(m_stellen[t].size() + 1);
            std::iota(m_weiter[t].begin(), m_weiter[t].end(), std::size_t{0});
        }
    }

    // The first unbroken place of part t at or after byte `ab`; npos when there is none.
    std::size_t Erste(std::size_t t, std::size_t ab)
    {
        const std::vector<std::size_t>& s = m_stellen[t];
        if (s.empty()) return std::string_view::npos;
        const std::size_t i = Unversehrt(t, static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), ab) - s.begin()));
        return i < s.size() ? s[i] : std::string_view::npos;
    }

    // A cut before byte `schnitt`.
    void Schneide(std::size_t schnitt)
    {
        for (std::size_t t = 0; t < kWortteile.size(); ++t) {
            const std::vector<std::size_t>& s = m_stellen[t];
            const std::size_t ab = schnitt + 1 > kWortteile[t].size() ? schnitt + 1 - kWortteile[t].size() : 0;
            for (auto i = static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), ab) - s.begin());
                 i < s.size() && s[i] < schnitt; ++i)
                if (m_weiter[t][i] == i) m_weiter[t][i] = i + 1;
        }
    }

private:
    // The first unbroken place from the i-th on: a broken one points further, and the pointers
    // are shortened as they are followed.
    std::size_t Unversehrt(std::size_t t, std::size_t i)
    {
        std::vector<std::size_t>& weiter = m_weiter[t];
        while (weiter[i] != i) {
            weiter[i] = weiter[weiter[i]];
            i = weiter[i];
        }
        return i;
    }

    std::array<std::vector<std::size_t>, kWortteile.size()> m_stellen; // byte offsets, ascending
    std::array<std::vector<std::size_t>, kWortteile.size()> m_weiter;  // one more than places
};

// The height DrawText gives a text in a cell of that width (the layout does not depend on where
// the cell stands).
int TextHoehe(CDC* dc, int breite, std::string_view text)
{
    CRect r{0, 0, breite, kMesstiefe};
    return std::max(0, dc->DrawText(text, r, kMessFormat));
}

// The text cut after its last word whose lines still end within `hoehe`; empty when not even the
// first line fits. Cell texts break only at blanks, so the lines of the shortened text are the
// first lines of the whole.
std::string KuerzeAufHoehe(CDC* dc, int breite, const std::string& text, int hoehe)
{
    if (TextHoehe(dc, breite, text) <= hoehe) return text;
    std::vector<std::size_t> enden; // word ends: the blanks before which the text may be cut
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == ' ' && text[i - 1] != ' ') enden.push_back(i);
    // Heights grow with the cut, so the longest fitting cut is found by halving.
    std::size_t gut = 0;
    std::size_t schlecht = enden.size() + 1; // the whole text does not fit
    while (schlecht - gut > 1) {
        const std::size_t mitte = gut + (schlecht - gut) / 2;
        if (TextHoehe(dc, breite, std::string_view(text).substr(0, enden[mitte - 1])) <= hoehe)
            gut = mitte;
        else
            schlecht = mitte;
    }
    return gut == 0 ? std::string() : text.substr(0, enden[gut - 1]);
}

long long Clamp64(long long v, long long lo, long long hi) { return std::min(std::max(v, lo), hi); }

// What was measured of texts, each in a rectangle between two x positions. A job repeats its
// soil, layer and date texts over and over; its numbers and stations mostly do not, so the table
// is emptied when it has grown large and fills again with what comes up.
template <class Wert>
class Masstabelle {
public:
    // The value of the text in that rectangle; `messen()` gives it when it is not known yet.
    template <class Messen>
    const Wert& Hole(int links, int rechts, std::string_view text, Messen&& messen)
    {
        m_schluessel.resize(2 * sizeof(int));
        std::memcpy(m_schluessel.data(), &links, sizeof(int));
        std::memcpy(m_schluessel.data() + sizeof(int), &rechts, sizeof(int));
        m_schluessel.append(text);
        if (const auto it = m_werte.find(std::string_view(m_schluessel)); it != m_werte.end()) return it->second;
        Wert wert = messen();
        if (m_werte.size() >= kHoechstens) m_werte.clear();
        return m_werte.emplace(m_schluessel, std::move(wert)).first->second;
    }

private:
    static constexpr std::size_t kHoechstens = 1 << 16;
    std::string m_schluessel; // edges and text of the latest look-up
    std::unordered_map<std::string, Wert, TextHash, std::equal_to<>> m_werte;
};

// Points `zeiger` at `ziel` until the end of the scope.
template <class T>
class ZeigtAuf {
public:
    ZeigtAuf(T*& zeiger, T* ziel) : m_zeiger(zeiger), m_vorher(zeiger) { zeiger = ziel; }
    ~ZeigtAuf() { m_zeiger = m_vorher; }
    ZeigtAuf(const ZeigtAuf&) = delete;
    ZeigtAuf& operator=(const ZeigtAuf&) = delete;

private:
    T*& m_zeiger;
    T* m_vorher;
};

} // namespace

struct CEckdatenDruck::ZellMass {
    int hoehe = 0;
    bool umbrochen = false; // the text was too wide: `text` is its wrapped form
    std::string text;
};

// Measurements on one device context in one font: the widths FitsWidth compares, the cells of
// MeasureRow, and the extents of single characters that SplitAtWidth estimates its cuts with.
struct CEckdatenDruck::Messungen {
    Messungen(CDC* dc, const CFont& font) : dc(dc), font(font) {}
    CDC* dc;
    CFont font;
    Masstabelle<long long> breiten;
    Masstabelle<ZellMass> zellen;
    Masstabelle<long long> zeichen;
};

// Where the characters of a text begin, and their extents added up: an estimate of the width of
// any run of them.
struct CEckdatenDruck::Zeichenbreiten {
    std::vector<std::size_t> grenzen; // byte offset of every character, and the end
    std::vector<long long> vorschub;  // vorschub[k]: the extents of the first k characters
};

CEckdatenDruck::CEckdatenDruck()
{
    m_fonts[kText].CreateFont(260, 0, 0, 0, FW_NORMAL, false, false, false, "Tahoma");
    m_fonts[kFett].CreateFont(260, 0, 0, 0, FW_BOLD, false, false, false, "Tahoma");
    m_fonts[kEinheit].CreateFont(190, 0, 0, 0, FW_NORMAL, false, false, false, "Tahoma");
    m_fonts[kTitel].CreateFont(360, 0, 0, 0, FW_SEMIBOLD, false, false, false, "Tahoma");
    m_fonts[kSymbol].CreateFont(335, 0, 1, 1, FW_NORMAL, false, false, false, "Symbol");
    m_pens[kDuenn].CreatePen(PS_SOLID, 10, RGB(0, 0, 0));
    m_pens[kMittel].CreatePen(PS_SOLID, 20, RGB(0, 0, 0));
    m_pens[kDick].CreatePen(PS_SOLID, 40, RGB(0, 0, 0));
    m_formel.normalFont = &m_fonts[kText];
    m_formel.symbolFont = &m_fonts[kSymbol];
    m_formel.rise = 50;
    m_formel.drop = 50;
}

void CEckdatenDruck::RemoveAllRows()
{
    m_zeilen.clear();
    m_ersteZeilen.clear();
}

void CEckdatenDruck::SetBezeichnung(std::string_view bezeichnung) { m_bezeichnung = bezeichnung; }

void CEckdatenDruck::SetProtNrPraefix(std::string_view praefix) { m_protNrPraefix = praefix; }

void CEckdatenDruck::AddRow(std::string_view zeile, const CProtokoll& protokoll)
{
    Zeile z;
    z.text = zeile;
    z.protokoll = &protokoll;
    z.schema = protokoll.GetSpaltenSchema();
    m_zeilen.push_back(std::move(z));
}

int CEckdatenDruck::GetColumnX(int c) const
{
    c = std::clamp(c, 0, kZellen);
    int summe = 0;
    for (int i = 0; i < c; ++i)
        summe += kSpaltenBreiten[static_cast<std::size_t>(i)];
    return m_tabellenBreite * summe / kBreitenSumme + m_links;
}

const std::vector<CEckdatenDruck::DruckSpalte>& CEckdatenDruck::GetDruckSpalten(int schema, bool protokollnrDrucken)
{
    // Every row asks for them: each scheme's columns, with and without the protocol number, are
    // laid down once.
    static const auto formen = [] {
        std::array<std::array<std::vector<DruckSpalte>, 2>, kSpaltenschemaAnzahl> f;
        for (int a = 0; a < kSpaltenschemaAnzahl; ++a)
            for (const bool nummer : {false, true}) f[static_cast<std::size_t>(a)][nummer ? 1 : 0] = MakeDruckSpalten(a, nummer);
        return f;
    }();
    return ZeileDesSchemas(formen, schema)[protokollnrDrucken ? 1 : 0];
}

std::vector<CEckdatenDruck::DruckSpalte> CEckdatenDruck::MakeDruckSpalten(int schema, bool protokollnrDrucken)
{
    const SPALTENFORM& form = SpaltenformDesSchemas(schema);
    std::vector<DruckSpalte> spalten;
    spalten.reserve(kZellen);
    for (int c = 0; c < kZellen; ++c) {
        if (c >= form.ohneVon && c < form.ohneBis) continue;
        DruckSpalte s;
        s.spalte = c;
        s.von = c;
        s.bis = SpannenEnde(form.zeilenSpannen, c);
        s.zelle = c >= form.ohneBis ? c - (form.ohneBis - form.ohneVon) : c;
        if (c == 0) {
            if (!protokollnrDrucken) continue;
            s.art = DruckSpalte::Art::Nummer;
        } else if (c == 1) {
            s.art = DruckSpalte::Art::Datum;
            if (!protokollnrDrucken) s.von = 0;
        } else if (c == 9) {
            s.art = DruckSpalte::Art::Kuerzel;
        } else if (c == 10 && !protokollnrDrucken && form.spalte10NurMitProtokollnr) {
            continue;
        }
        spalten.push_back(s);
    }
    return spalten;
}

std::string CEckdatenDruck::GetDruckText(const std::vector<std::string>& zellen, const DruckSpalte& s,
                                         const ZeilenZusatz* zusatz) const
{
    const auto umbrochen = [&](int k) -> const std::string* {
        if (zusatz == nullptr || zusatz->umbrochen[static_cast<std::size_t>(k)].empty()) return nullptr;
        return &zusatz->umbrochen[static_cast<std::size_t>(k)];
    };
    switch (s.art) {
    case DruckSpalte::Art::Nummer:
        if (const std::string* u = umbrochen(0)) return *u;
        return FormatProtokollNr(m_protNrPraefix, zellen[0]);
    case DruckSpalte::Art::Datum:
        if (const std::string* u = umbrochen(1)) return *u;
        return FormatDate(zellen[1]);
    case DruckSpalte::Art::Kuerzel: {
        if (const std::string* u = umbrochen(2)) return *u;
        const std::size_t n = Utf8Length(zellen[0]);
        return Utf8Substr(zellen[0], n < 2 ? 0 : n - 2);
    }
    case DruckSpalte::Art::Zelle:
        break;
    }
    return zellen[static_cast<std::size_t>(s.zelle)];
}

CEckdatenDruck::Messungen* CEckdatenDruck::GetMessungen(CDC* dc) const
{
    if (m_messungen == nullptr || m_messungen->dc != dc || !(dc->GetCurrentFont() == m_messungen->font)) return nullptr;
    return m_messungen;
}

bool CEckdatenDruck::FitsWidth(CDC* dc, int breite, std::string_view text)
{
    const auto weite = [&] {
        CRect r{0, 0, breite, kMesstiefe};
        dc->DrawText(text, r, kMessFormat);
        return static_cast<long long>(r.right) - r.left;
    };
    Messungen* messungen = GetMessungen(dc);
    return static_cast<long long>(breite) >= (messungen != nullptr ? messungen->breiten.Hole(0, breite, text, weite) : weite());
}

void CEckdatenDruck::WrapCell(CDC* dc, int breite, std::string& zelle)
{
    std::vector<std::string> teile;
    for (const std::string& wort : SplitAtBlanks(zelle))
        Hyphenate(dc, breite, wort, teile);
    zelle = JoinWithBlanks(teile);
}

void CEckdatenDruck::Hyphenate(CDC* dc, int breite, std::string_view wort, std::vector<std::string>& teile)
{
    if (FitsWidth(dc, breite, wort)) {
        teile.emplace_back(wort);
        return;
    }

    // Existing hyphens first, then known word parts, then plain width: each applied to the parts
    // that still do not fit.
    std::string w = SplitAtHyphens(dc, breite, wort);
    const auto zerlege = [&](void (CEckdatenDruck::*teilen)(CDC*, int, std::string&)) {
        if (FitsWidth(dc, breite, w)) return;
        std::vector<std::string> stuecke = SplitAtBlanks(w);
        for (std::string& s : stuecke)
            if (!s.empty() && !FitsWidth(dc, breite, s)) (this->*teilen)(dc, breite, s);
        w = JoinWithBlanks(stuecke);
    };
    zerlege(&CEckdatenDruck::SplitAtWordParts);
    zerlege(&CEckdatenDruck::SplitAtWidth);

    for (std::string& s : SplitAtBlanks(w))
        teile.push_back(std::move(s));
}

CEckdatenDruck::Zeichenbreiten CEckdatenDruck::GetZeichenbreiten(CDC* dc, std::string_view text)
{
    Zeichenbreiten z;
    for (std::size_t pos = 0; pos < text.size();) {
        z.grenzen.push_back(pos);
        Utf8Next(text, pos);
    }
    z.grenzen.push_back(text.size());
    Messungen* messungen = GetMessungen(dc);
    z.vorschub.assign(z.grenzen.size(), 0);
    for (std::size_t k = 0; k + 1 < z.grenzen.size(); ++k) {
        const std::string_view c = text.substr(z.grenzen[k], z.grenzen[k + 1] - z.grenzen[k]);
        const auto ausdehnung = [&] { return static_cast<long long>(dc->GetTextExtent(c).cx); };
        // Never negative, so that the sums can be searched by halving.
        z.vorschub[k + 1] =
            z.vorschub[k] + std::max(0LL, messungen != nullptr ? messungen->zeichen.Hole(0, 0, c, ausdehnung) : ausdehnung());
    }
    return z;
}

std::string CEckdatenDruck::SplitAtHyphens(CDC* dc, int breite, std::string_view wort)
{
    // The hyphens take a blank after them one after the other, as long as the word does not fit:
    // from the first on, each with three characters before it (the blanks taken counted) and two
    // after it; the first hyphen without them ends the taking.
    const Zeichenbreiten z = GetZeichenbreiten(dc, wort);
    const std::size_t laenge = z.grenzen.size() - 1;
    std::vector<std::size_t> nachStrich; // the character after each hyphen that may take a blank
    for (std::size_t k = 0; k < laenge; ++k) {
        if (wort[z.grenzen[k]] != '-') continue;
        if (k + nachStrich.size() < 3 || k + 2 >= laenge) break;
        nachStrich.push_back(k + 1);
    }
    const std::size_t m = nachStrich.size();
    if (m == 0) return std::string(wort);
    const auto mitBlanks = [&](std::size_t k) {
        std::string w;
        w.reserve(wort.size() + k);
        std::size_t von = 0;
        for (std::size_t j = 0; j < k; ++j) {
            const std::size_t bis = z.grenzen[nachStrich[j]];
            w.append(wort.substr(von, bis - von));
            w += ' ';
            von = bis;
        }
        w.append(wort.substr(von));
        return w;
    };

    // The word with blanks is laid out with word break, so it fits when its widest line fits. The
    // layout sets a piece beside the one before only where the line still fits, so the word fits
    // when every piece fits on a line of its own: the pieces taken so far and the rest. A further
    // blank only cuts the rest in two, and a run is never wider than one that holds it (widths
    // grow with the text, as the cuts at the width rely on too), so once the word fits it fits
    // with every further blank. The extents name the first k at which it fits (none when a piece
    // is too wide before the rest fits); the word is measured there and one blank short of it,
    // and when the two do not bound the first k that fits, further out in doubling strides and
    // then by halving.
    std::size_t geschaetzt = m + 1;
    for (std::size_t k = 1, anfang = 0; k <= m; ++k) {
        if (z.vorschub[nachStrich[k - 1]] - z.vorschub[anfang] > breite) break;
        anfang = nachStrich[k - 1];
        if (z.vorschub[laenge] - z.vorschub[anfang] <= breite) {
            geschaetzt = k;
            break;
        }
    }
    const std::size_t zuBreit = Grenze(std::clamp<std::size_t>(geschaetzt - 1, 1, m), m,
                                       [&](std::size_t k) { return !FitsWidth(dc, breite, mitBlanks(k)); });
    return mitBlanks(std::min(zuBreit + 1, m));
}

void CEckdatenDruck::SplitAtWordParts(CDC* dc, int breite, std::string& wort)
{
    // A cut at a word part puts "-" and a blank before it; the runs of the word between the cuts
    // are its pieces. The word is worked on as a piece of its own: each part is looked for once,
    // in order, after the piece's last cut (the first place of it found there, in any of the
    // pieces the piece has become), and is cut at when three characters of its piece stand before
    // it; each half of the cut piece that is too wide is then worked on in the same way, and the
    // piece is done when all it has become fits, or when no part is left. Halves are shorter than
    // what they were cut from, so the work ends.
    //
    // Whether a piece fits is measured (with its "-" when a cut follows it); that it does not
    // shows as soon as a start of it does not, because a run is never wider than one that holds
    // it. For the same reason what a piece has become fits, laid out with word break, exactly when
    // every piece of it fits on a line of its own (the layout sets a piece beside another only
    // where the line still fits), so the pieces too wide are counted, not measured.
    const std::string_view text = wort;
    const Zeichenbreiten z = GetZeichenbreiten(dc, text);
    Wortteilstellen stellen(text);
    std::set<std::size_t> schnitte; // the byte offsets the cuts stand before
    const auto zeichen = [&](std::size_t pos) {
        return static_cast<std::size_t>(std::lower_bound(z.grenzen.begin(), z.grenzen.end(), pos) - z.grenzen.begin());
    };
    const auto passt = [&](std::size_t von, std::size_t bis) {
        // Its starts are measured from the shortest that the extents call too wide, in doubling
        // lengths, so that a long piece is not measured whole to learn that it does not fit.
        const std::size_t a = zeichen(von);
        const std::size_t b = zeichen(bis);
        const auto ueber = std::upper_bound(z.vorschub.begin() + static_cast<std::ptrdiff_t>(a) + 1,
                                            z.vorschub.begin() + static_cast<std::ptrdiff_t>(b) + 1, z.vorschub[a] + breite);
        for (auto k = static_cast<std::size_t>(ueber - z.vorschub.begin()); k < b; k = a + 2 * (k - a))
            if (!FitsWidth(dc, breite, text.substr(von, z.grenzen[k] - von))) return false;
        std::string stueck(text.substr(von, bis - von));
        if (schnitte.contains(bis)) stueck += '-';
        return FitsWidth(dc, breite, stueck);
    };

    struct Stueck {
        std::size_t von;
        std::size_t bis;
        std::size_t teilVon;       // the piece it is a half of (its place in `offen`)
        std::size_t nachSchnitt;   // parts are looked for from here: the start or the last cut
        std::size_t teil = 0;      // the next part to look for
        long long zuBreit = 1;     // its pieces that do not fit
        bool geschnitten = false;  // just cut, its halves done
    };
    std::vector<bool> passend(text.size() + 1); // whether the piece that starts at a byte fits
    std::vector<Stueck> offen{{0, text.size(), 0, 0}}; // the word itself, too wide
    while (!offen.empty()) {
        Stueck& s = offen.back();
        if (s.teil == kWortteile.size() || (s.geschnitten && s.zuBreit == 0)) {
            const Stueck fertig = s;
            offen.pop_back();
            if (!offen.empty()) offen[fertig.teilVon].zuBreit += fertig.zuBreit;
            continue;
        }
        s.geschnitten = false;
        const std::size_t t = s.teil++;
        const std::size_t p = stellen.Erste(t, s.nachSchnitt);
        if (p == std::string_view::npos || p + kWortteile[t].size() > s.bis) continue;
        const auto danach = schnitte.upper_bound(p);
        const std::size_t anfang = danach == schnitte.begin() ? s.nachSchnitt : std::max(s.nachSchnitt, *std::prev(danach));
        if (ZeichenBis(text, anfang, p, 3) < 3) continue;
        const std::size_t ende = danach == schnitte.end() ? s.bis : std::min(s.bis, *danach);

        schnitte.insert(p);
        stellen.Schneide(p);
        s.zuBreit -= passend[anfang] ? 0 : 1;
        s.nachSchnitt = p;
        s.geschnitten = true;
        passend[anfang] = passt(anfang, p);
        passend[p] = passt(p, ende);
        // The left half is worked on first; each adds what it leaves too wide to the piece.
        const std::size_t hier = offen.size() - 1;
        const Stueck rechts{p, ende, hier, p};
        if (!passend[p]) offen.push_back(rechts);
        const Stueck links{anfang, p, hier, anfang};
        if (!passend[anfang]) offen.push_back(links);
    }

    std::string ergebnis;
    ergebnis.reserve(text.size() + 2 * schnitte.size());
    std::size_t von = 0;
    for (const std::size_t schnitt : schnitte) {
        ergebnis.append(text.substr(von, schnitt - von));
        ergebnis += "- ";
        von = schnitt;
    }
    ergebnis.append(text.substr(von));
    wort = std::move(ergebnis);
}

void CEckdatenDruck::SplitAtWidth(CDC* dc, int breite, std::string& wort)
{
    const Zeichenbreiten z = GetZeichenbreiten(dc, wort);
    const std::vector<std::size_t>& grenzen = z.grenzen;
    const std::size_t zeichen = grenzen.size() - 1;
    const auto passt = [&](std::size_t von, std::size_t n) {
        return FitsWidth(dc, breite, std::string_view(wort).substr(grenzen[von], grenzen[von + n] - grenzen[von]));
    };

    // The extents of the characters, added up, tell about where a piece ends. They are only an
    // estimate (each is rounded, and a device may not measure a run as the sum of its
    // characters), so every cut is confirmed by measuring the piece itself.
    std::string ergebnis;
    std::size_t anfang = 0;
    while (anfang < zeichen) {
        // The longest prefix of the rest that fits: widths grow with the prefix.
        const std::size_t rest = zeichen - anfang;
        const auto ende = std::upper_bound(z.vorschub.begin() + static_cast<std::ptrdiff_t>(anfang) + 1, z.vorschub.end(),
                                           z.vorschub[anfang] + breite);
        const std::size_t schaetzung =
            std::clamp<std::size_t>(static_cast<std::size_t>(ende - z.vorschub.begin()) - 1 - anfang, 1, rest);
        const std::size_t gut = Grenze(schaetzung, rest, [&](std::size_t n) { return passt(anfang, n); });
        // Not one character fits: the rest stays as it is. All of it fits: done.
        if (gut == 0 || gut == rest) break;
        ergebnis.append(wort, grenzen[anfang], grenzen[anfang + gut] - grenzen[anfang]);
        ergebnis += ' ';
        anfang += gut;
    }
    ergebnis.append(wort, grenzen[anfang], std::string::npos);
    wort = std::move(ergebnis);
}

int CEckdatenDruck::MeasureRow(CDC* dc, std::string& zeile, int schema)
{
    return MeasureRow(dc, zeile, schema, nullptr);
}

const CEckdatenDruck::ZellMass& CEckdatenDruck::MeasureCell(CDC* dc, int links, int rechts, const std::string& text)
{
    return m_messungen->zellen.Hole(links, rechts, text, [&] {
        ZellMass mass;
        const int breite = rechts - links;
        CRect r{links, 0, rechts, kMesstiefe};
        mass.hoehe = dc->DrawText(text, r, kMessFormat);
        if (static_cast<long long>(breite) < static_cast<long long>(r.right) - r.left) {
            mass.umbrochen = true;
            mass.text = text;
            WrapCell(dc, breite, mass.text);
            r = CRect{links, 0, rechts, kMesstiefe};
            mass.hoehe = dc->DrawText(mass.text, r, kMessFormat);
        }
        return mass;
    });
}

int CEckdatenDruck::MeasureRow(CDC* dc, std::string& zeile, int schema, ZeilenZusatz* zusatz)
{
    std::vector<std::string> zellen = SplitZeile(zeile);
    m_links = 0;
    const CFont alt = dc->SelectObject(m_fonts[kText]);
    const bool nummer = Einstellungen().GetProtokollnrDrucken();
    ZeilenZusatz neu;
    // A row measured on its own, outside a run of BuildPages, keeps what it measures to itself.
    std::optional<Messungen> eigene;
    if (GetMessungen(dc) == nullptr) eigene.emplace(dc, m_fonts[kText]);
    const ZeigtAuf<Messungen> lauf(m_messungen, eigene ? &*eigene : m_messungen);

    int hoechste = 0;
    bool geaendert = false;
    for (const DruckSpalte& s : GetDruckSpalten(schema, nummer)) {
        const std::string text = GetDruckText(zellen, s, nullptr);
        if (text.empty()) continue;
        const ZellMass& mass = MeasureCell(dc, GetColumnX(s.von), GetColumnX(s.bis), text);
        if (mass.umbrochen) {
            if (s.art == DruckSpalte::Art::Zelle) {
                zellen[static_cast<std::size_t>(s.zelle)] = mass.text;
                geaendert = true;
            } else
                neu.umbrochen[static_cast<std::size_t>(s.art == DruckSpalte::Art::Nummer  ? 0
                                                       : s.art == DruckSpalte::Art::Datum ? 1
                                                                                          : 2)] = mass.text;
        }
        hoechste = std::max(hoechste, mass.hoehe);
    }

    dc->SelectObject(alt);
    // Kept as JoinZeile would give it back: without trailing separators.
    if (geaendert)
        zeile = JoinZeile(zellen);
    else
        while (!zeile.empty() && zeile.back() == '|') zeile.pop_back();
    if (zusatz != nullptr) zusatz->umbrochen = std::move(neu.umbrochen);
    return hoechste;
}

int CEckdatenDruck::BuildPages(CDC* dc, CFortschritt* fortschritt)
{
    if (m_zeilen.empty() || dc == nullptr) {
        m_seitenzahl = 0;
        return 0;
    }
    // Every distinct text is measured once in the run, in the cell font in which rows are measured.
    Messungen messungen(dc, m_fonts[kText]);
    const ZeigtAuf<Messungen> lauf(m_messungen, &messungen);
    m_ersteZeilen.assign(1, 0);
    int seite = 1;
    long long benutzt = 0;
    long long grenze = m_rumpfErste;
    bool seiteHatZeile = false;
    int schemaVorher = m_zeilen.front().schema;
    const long long zeilen = static_cast<long long>(m_zeilen.size());
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(i), zeilen)) {
            RemoveAllRows();
            m_seitenzahl = 0;
            return 0;
        }
        Zeile& zeile = m_zeilen[i];
        const int schema = zeile.schema;
        ZeilenZusatz zusatz;
        const long long hoehe = static_cast<long long>(MeasureRow(dc, zeile.text, schema, &zusatz)) + 2 * kZeilenRand;
        // The group header above a change of scheme needs room too; the stored height is the row's.
        long long bedarf = hoehe;
        if (schema != schemaVorher) {
            bedarf += m_gruppenkopfHoehe;
            schemaVorher = schema;
        }
        if (seiteHatZeile && benutzt + bedarf > grenze) {
            ++seite;
            m_ersteZeilen.push_back(i);
            benutzt = 0;
            grenze = m_rumpfFolge;
            seiteHatZeile = false;
        }
        // A row taller than the page's body is cut at its lower edge.
        zusatz.gekuerzt = hoehe > grenze;
        const bool umbrochen =
            std::any_of(zusatz.umbrochen.begin(), zusatz.umbrochen.end(), [](const std::string& u) { return !u.empty(); });
        if (zusatz.gekuerzt || umbrochen)
            zeile.zusatz = std::make_unique<ZeilenZusatz>(std::move(zusatz));
        else
            zeile.zusatz.reset();
        zeile.hoehe = static_cast<int>(std::min(hoehe, grenze));
        zeile.seite = seite;
        benutzt += bedarf;
        seiteHatZeile = true;
    }
    m_ersteZeilen.push_back(m_zeilen.size());
    m_seitenzahl = seite;
    return m_seitenzahl;
}

void CEckdatenDruck::PrintPage(int n, CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    if (std::abs(static_cast<long long>(rect.left)) > kGrenzeKoordinate ||
        std::abs(static_cast<long long>(rect.bottom)) > kGrenzeKoordinate)
        return;
    m_links = rect.left;
    const int gesichert = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);

    const int links = rect.left;
    const int rechts = links + m_tabellenBreite;
    int y = rect.bottom + m_gruppenkopfHoehe + m_logoHoehe + (n == 1 ? m_rumpfErste : m_rumpfFolge) + m_seitenkopfHoehe;
    if (n == 1) DrawLogoBox(dc, CRect{links, y, rechts, y - m_logoHoehe});
    y -= m_logoHoehe;
    DrawPageHeader(n, dc, CRect{links, y, rechts, y - m_seitenkopfHoehe});
    y -= m_seitenkopfHoehe;

    // Only the page's own rows are looked at.
    std::size_t von = 0;
    std::size_t bis = 0;
    if (n >= 1 && static_cast<std::size_t>(n) < m_ersteZeilen.size()) {
        von = m_ersteZeilen[static_cast<std::size_t>(n) - 1];
        bis = m_ersteZeilen[static_cast<std::size_t>(n)];
    }
    int schemaVorher = -1;
    for (std::size_t i = von; i < bis; ++i) {
        const CProtokoll& protokoll = *m_zeilen[i].protokoll;
        const int schema = m_zeilen[i].schema;
        if (schema != schemaVorher) {
            schemaVorher = schema;
            ECKDATENKOPF kopf;
            protokoll.GetEckdatenKopf(kopf);
            DrawGroupHeader(kopf, dc, CRect{links, y, rechts, y - m_gruppenkopfHoehe});
            y -= m_gruppenkopfHoehe;
        }
        const int hoehe = std::clamp(m_zeilen[i].hoehe, 0, m_rumpfFolge);
        DrawRow(static_cast<int>(i), protokoll, dc, CRect{links, y, rechts, y - hoehe});
        y -= hoehe;
    }

    if (gesichert > 0) dc->RestoreDC(gesichert);
}

void CEckdatenDruck::DrawLogoBox(CDC* dc, const CRect& rect)
{
    const int t = rect.top;
    const int b = rect.bottom;
    dc->SelectObject(m_pens[kDick]);
    dc->MoveTo(GetColumnX(0), b);
    dc->LineTo(GetColumnX(0), t);
    dc->LineTo(GetColumnX(25), t);
    dc->LineTo(GetColumnX(25), b);
    dc->SelectObject(m_pens[kMittel]);
    DrawVerticalLine(dc, GetColumnX(0) + 17500, t, b);
    if (CDib* logo = GetFirmenlogo())
        logo->Draw(dc, CRect{rect.left + 50, t - 50, rect.left + 17450, b + 50},
                   CRect{0, 0, logo->GetWidth(), logo->GetHeight()});
}

void CEckdatenDruck::DrawPageHeader(int n, CDC* dc, const CRect& rect)
{
    const int t = rect.top;
    const int d = t - 700;
    const int e = rect.bottom + 150;
    const int x0 = GetColumnX(0);
    const int x25 = GetColumnX(25);

    dc->SelectObject(m_pens[n == 1 ? kMittel : kDick]);
    DrawHorizontalLine(dc, x0, t, x25);
    dc->SelectObject(m_pens[kDick]);
    DrawHorizontalLine(dc, x0, d, x25);
    DrawHorizontalLine(dc, x0, e, x25);
    DrawVerticalLine(dc, x0, t, e);
    DrawVerticalLine(dc, x25, t, e);

    dc->SelectObject(m_fonts[kTitel]);
    const auto text = [&](std::string_view s, CRect r, unsigned extra) { dc->DrawText(s, r, kSeitenkopfFormat | extra); };
    text("Baustelle:", CRect{x0 + 200, t, x25, d}, DT_LEFT);
    text(m_bezeichnung, CRect{x0 + 2000, t, x25, d}, DT_LEFT);
    text("Zusammenstellung der Prüfergebnisse", CRect{x0 + 200, d, x25 - 200, e}, DT_LEFT);
    text(fmt::format("Seite {} von {}", n, m_seitenzahl), CRect{x0 + 200, d, x25 - 200, e}, DT_RIGHT);
}

void CEckdatenDruck::DrawGroupHeader(const ECKDATENKOPF& kopf, CDC* dc, const CRect& rect)
{
    const int T = rect.top;
    const int B = rect.bottom;
    const auto band = [&](double anteil) {
        return T - static_cast<int>(-(static_cast<double>(B) - T) * anteil);
    };
    const int y1 = band(0.25);
    const int y2 = band(0.5);
    const int y3 = band(0.75);
    const auto X = [this](int c) { return GetColumnX(c); };
    const bool nummer = Einstellungen().GetProtokollnrDrucken();

    // Each line in its pen, in the table's order.
    const int hoehen[] = {T, y1, y2, y3, B};
    const auto y = [&](KopfHoehe h) { return hoehen[static_cast<std::size_t>(h)]; };
    for (const KopfWaagrechte& w : kKopfWaagrechte) {
        dc->SelectObject(m_pens[w.stift]);
        DrawHorizontalLine(dc, X(w.von), y(w.hoehe), X(w.bis));
    }
    const SPALTENFORM& form = SpaltenformDesSchemas(kopf.schema);
    for (std::span<const KopfLinie> teil : {std::span<const KopfLinie>(kKopfLinks), form.mitte, form.rechts})
        for (const KopfLinie& l : teil) {
            if (l.nurMitProtokollnr && !nummer) continue;
            dc->SelectObject(m_pens[l.stift]);
            DrawVerticalLine(dc, X(l.spalte), y(l.von), y(l.bis));
        }

    m_formel.normalFont = &m_fonts[kText];
    m_formel.symbolFont = &m_fonts[kSymbol];
    m_formel.rise = 50;
    m_formel.drop = 50;

    const auto zelle = [&](std::string_view text, int von, int bis, int oben, int unten, bool markup) {
        DrawHeaderCell(dc, CRect{X(von), oben, X(bis), unten}, text, markup);
    };

    // Band 1.
    dc->SelectObject(m_fonts[kFett]);
    zelle("Protokoll", 0, 2, T, y1, false);
    zelle("Prüfpunkt", 2, 6, T, y1, false);
    zelle("Bodenansprache", 6, 9, T, y1, false);
    zelle("Prüf-", 9, 10, T, y1, false);
    zelle(kopf.gruppe[0], 10, 19, T, y1, false);
    zelle(kopf.gruppe[1], 19, 25, T, y1, false);

    // Band 2.
    dc->SelectObject(m_fonts[kText]);
    if (nummer) zelle("Protokoll-Nr.", 0, 1, y1, y2, false);
    zelle("Prüfdatum", nummer ? 1 : 0, 2, y1, y2, false);
    zelle("Bereich", 2, 3, y1, y2, false);
    zelle("Station", 3, 4, y1, y2, false);
    zelle("Schicht / Höhe", 4, 5, y1, y2, false);
    zelle("Lage zur Achse", 5, 6, y1, y2, false);
    zelle("Bodenart", 6, 7, y1, y2, false);
    zelle("Bodenherkunft", 7, 8, y1, y2, false);
    zelle("Bodenzustand", 8, 9, y1, y2, false);
    dc->SelectObject(m_fonts[kFett]);
    zelle("art", 9, 10, y1, y2, false);
    zelle(kopf.untergruppe[0], 10, form.untergruppe0Bis, y1, y2, false);
    zelle(kopf.untergruppe[1], 14, 15, y1, y2, false);
    zelle(kopf.untergruppe[2], 17, 19, y1, y2, false);
    zelle(kopf.untergruppe[3], 19, form.untergruppe3Bis, y1, y2, false);
    zelle(kopf.untergruppe[4], form.untergruppe4Von, 23, y1, y2, false);
    zelle(kopf.untergruppe[5], 23, 25, y1, y2, false);

    // Bands 3 and 4: column captions and units.
    for (int k = 1; k <= kEckdatenSpalten; ++k) {
        if (k == 1 && !nummer && form.spalte10NurMitProtokollnr) continue;
        const int von = k + 9;
        const int bis = SpannenEnde(form.kopfSpannen, von);
        const std::size_t i = static_cast<std::size_t>(k - 1);
        m_formel.normalFont = &m_fonts[kText];
        dc->SelectObject(m_fonts[kText]);
        zelle(kopf.spalte[i], von, bis, y2, y3, true);
        m_formel.normalFont = &m_fonts[kEinheit];
        dc->SelectObject(m_fonts[kEinheit]);
        zelle(kopf.einheit[i], von, bis, y3, B, true);
    }
    m_formel.normalFont = &m_fonts[kText];
}

void CEckdatenDruck::DrawRow(int zeile, const CProtokoll& protokoll, CDC* dc, const CRect& rect)
{
    dc->SelectObject(m_fonts[kText]);
    // No line runs through a cell that spans several columns.
    std::array<bool, kZellen + 1> verdeckt{};
    for (const DruckSpalte& s : GetDruckSpalten(protokoll.GetSpaltenSchema(), Einstellungen().GetProtokollnrDrucken()))
        for (int i = s.von + 1; i < s.bis; ++i) verdeckt[static_cast<std::size_t>(i)] = true;
    for (int i = 0; i <= kZellen; ++i) {
        if (verdeckt[static_cast<std::size_t>(i)]) continue;
        dc->SelectObject(m_pens[kDickeLinien[static_cast<std::size_t>(i)] == 1 ? kMittel : kDuenn]);
        DrawVerticalLine(dc, GetColumnX(i), rect.top, rect.bottom);
    }
    DrawRowCells(zeile, protokoll, dc, rect);
}

void CEckdatenDruck::DrawRowCells(int zeile, const CProtokoll& protokoll, CDC* dc, const CRect& rect)
{
    dc->SelectObject(m_pens[kDuenn]);
    DrawHorizontalLine(dc, rect.left, rect.bottom, rect.right);
    if (zeile < 0 || zeile >= GetRowCount()) return;

    const std::size_t z = static_cast<std::size_t>(zeile);
    const ZeilenZusatz* zusatz = m_zeilen[z].zusatz.get();
    const std::vector<std::string> zellen = SplitZeile(m_zeilen[z].text);
    // A row cut to its page prints only the lines that end inside it.
    const int textHoehe =
        static_cast<int>(Clamp64(static_cast<long long>(rect.top) - rect.bottom - 2 * kZeilenRand, 0, INT_MAX));
    for (const DruckSpalte& s : GetDruckSpalten(protokoll.GetSpaltenSchema(), Einstellungen().GetProtokollnrDrucken())) {
        std::string text = GetDruckText(zellen, s, zusatz);
        if (text.empty()) continue;
        const CRect r{GetColumnX(s.von), rect.top - kZeilenRand, GetColumnX(s.bis), rect.bottom - kZeilenRand};
        if (zusatz != nullptr && zusatz->gekuerzt) text = KuerzeAufHoehe(dc, r.right - r.left, text, textHoehe);
        DrawCellText(dc, r, text);
    }
}

void CEckdatenDruck::DrawHeaderCell(CDC* dc, const CRect& rect, std::string_view text, bool markup)
{
    if (text.empty()) return;
    if (markup) {
        m_formel.Draw(dc, rect, 6, text);
        return;
    }
    CRect r = rect;
    dc->DrawText(text, r, kKopfFormat);
}

void CEckdatenDruck::DrawCellText(CDC* dc, const CRect& rect, std::string_view text)
{
    if (text.empty()) return;
    CRect r = rect;
    dc->DrawText(text, r, kZellFormat);
}
