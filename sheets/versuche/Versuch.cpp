/*
 * Implements the test base class: ParseXml fills the identity fields and the two data blocks from
 * a protokoll document and may then put the class's sheet title into the general block, and page
 * counting and printing read those blocks back through the field accessors of CVersuchData. The
 * writer half keeps three position lists that grow together, plus a separate vector of
 * per-measurement key/value maps, all indexed by measurement number; BuildXml turns them into
 * MESSUNG records next to the identity fields. DrawAltRahmen draws the older frame straight onto
 * the device context.
 */
#include "sheets/versuche/Versuch.h"

#include "foundation/Codepage.h"
#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"
#include "foundation/XmlCursor.h"
#include "platform/gdi/Dc.h"

#include <algorithm>

CVirtVersuch::CVirtVersuch() = default;
CVirtVersuch::~CVirtVersuch() = default;

bool CVirtVersuch::ParseXml(std::string_view xml, bool titelBehalten)
{
    CXmlCursor doc;
    // The early return comes before any member is assigned, so a document that fails here leaves
    // the object exactly as it was.
    if (!doc.SetDoc(xml) || !doc.FindElem("protokoll")) return false;

    m_version = doc.GetAttrib("version");
    m_ID = doc.GetAttrib("ID");
    m_titelID = doc.GetAttrib("titel_ID");
    m_pruefartID = doc.GetAttrib("pruefart_ID");
    m_pruefartVER = ParseInt(doc.GetAttrib("pruefart_VER"));
    const std::string kuerzel = doc.GetAttrib("pruefunterartKuerzel");
    // An absent or empty attribute keeps the short code that SetPruefart gave the class.
    if (!kuerzel.empty()) m_kuerzel = kuerzel;

    // Without a daten element both blocks keep their earlier contents; with one, a missing child
    // element sets its block to empty.
    if (doc.FindChildElem("daten")) {
        doc.IntoElem();
        daten_allgemein = doc.FindChildElem("daten_allgemein") ? doc.GetChildData() : std::string();
        daten_speziell = doc.FindChildElem("daten_speziell") ? doc.GetChildData() : std::string();
        doc.OutOfElem();
    }

    // This runs after the blocks are read, because TitelFehlt has to look at the newly read item
    // 0.
    if (!titelBehalten) TitelEinsetzen(*this);
    return true;
}

namespace {

bool TitelFehlt(const CVersuchData& daten)
{
    // A filled field 0 on its own is enough to keep the class title out of field 1.
    return daten.GetAllgemeinField(0, 0).empty() && daten.GetAllgemeinField(0, 1).empty();
}

} // namespace

void CVirtVersuch::TitelEinsetzen(CVersuchData& daten) const
{
    // m_titel is set only by SetPruefart, so for an unknown test number an empty title is written.
    if (TitelFehlt(daten)) daten.SetAllgemeinField(0, 1, m_titel);
}

int CVirtVersuch::SeitenAusFeld(const std::string& feld) const
{
    // Example: "3" gives 3, "250" is clamped to 99, "-2" gives 0, and an empty field gives
    // m_defaultSeiten.
    if (feld.empty()) return m_defaultSeiten;
    return std::clamp(ParseInt(feld), 0, kMaxSeiten);
}

int CVirtVersuch::GetPageCount() const { return SeitenAusFeld(GetAllgemeinField(3, 0)); }

int CVirtVersuch::GetPageCount(const CVersuchData& gelesen) const
{
    // When the title is already there, TitelEinsetzen would change nothing, so the copy is
    // skipped.
    if (!TitelFehlt(gelesen)) return SeitenAusFeld(gelesen.GetAllgemeinField(3, 0));
    // Setting the title rebuilds daten_allgemein, which can move the items of a damaged block.
    CVersuchData mitTitel = gelesen;
    // The copy keeps the caller's blocks as they were read.
    TitelEinsetzen(mitTitel);
    return SeitenAusFeld(mitTitel.GetAllgemeinField(3, 0));
}

void CVirtVersuch::SetKopfFusstext(const KOPFTEXT& kopf, std::string_view fusstext)
{
    m_bezeichnung = kopf.bezeichnung;
    m_kopftext2 = kopf.bemerkung;
    m_auftraggeber = kopf.auftraggeber;
    m_protNrPraefix = kopf.protNrPraefix;
    m_fusstext = fusstext;
}

KOPFTEXT CVirtVersuch::GetDruckKopf() const
{
    return KOPFTEXT{m_bezeichnung, GetAllgemeinField(2, 1), m_auftraggeber, m_protNrPraefix};
}

void CVirtVersuch::PrintBlatt(int /*seite*/, CDC* dc, const CRect& rect, int code)
{
    // The three blocks and the sheet object are built afresh for every page and bound to this
    // test.
    const DATENBLOECKE bloecke{GetKopfblockDaten(), GetBlattDaten1(), GetBlattDaten2()};
    CProtokollBlatt blatt;
    blatt.Init(this);
    // The protocol's own title field; the class's title reaches it only through ParseXml.
    const std::string titel = GetAllgemeinField(0, 1);
    blatt.DrawBlatt(dc, rect, code, bloecke, GetDruckKopf(), m_fusstext, titel);
}

void CVirtVersuch::BeginBlatt(int /*seite*/, CDC* dc, const CRect& rect, int code, CProtokollBlatt& blatt,
                              DATENBLOECKE& bloecke)
{
    // Appending to the empty vector the caller passes leaves the header block at index 0 and the
    // sheet blocks at 1 and 2, which is where the body drawers look.
    bloecke.push_back(GetKopfblockDaten());
    bloecke.push_back(GetBlattDaten1());
    bloecke.push_back(GetBlattDaten2());
    blatt.Init(this);
    blatt.DrawSeitenrahmen(dc, rect, code, bloecke, GetDruckKopf(), m_fusstext);
}

// --- Writers of the main program -----------------------------------------------------------------

bool CVirtVersuch::SetMessungPosition(int i, std::string_view station, std::string_view schicht, std::string_view lage)
{
    // Rejected before the cast, where a negative value would wrap to a huge size.
    if (i < 0) return false;
    const auto n = static_cast<std::size_t>(i);
    // Growing all three lists to n + 1 keeps them the same length, and BuildXml indexes the layer
    // and position lists by the station count.
    for (auto* liste : {&m_stationen, &m_schichten, &m_lagen})
        if (liste->size() <= n) liste->resize(n + 1);
    m_stationen[n] = station;
    m_schichten[n] = schicht;
    m_lagen[n] = lage;
    return true;
}

bool CVirtVersuch::SetMessungWert(int i, std::string_view key, std::string_view value)
{
    if (i < 0) return false;
    const auto n = static_cast<std::size_t>(i);
    if (m_messwerte.size() <= n) m_messwerte.resize(n + 1);
    // Slots created by resize hold null; a map is made only for the index that is written.
    if (!m_messwerte[n]) m_messwerte[n] = std::make_unique<std::map<std::string, std::string>>();
    (*m_messwerte[n])[std::string(key)] = value;
    return true;
}

std::string CVirtVersuch::GetMessungText(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_messwerte.size() || !m_messwerte[static_cast<std::size_t>(i)])
        return {};
    std::string text;
    // The map keeps keys sorted, so {PRNR:"12", RPR:""} gives "[PRNR|12]".
    for (const auto& [key, value] : *m_messwerte[static_cast<std::size_t>(i)])
        if (!value.empty()) text += "[" + key + "|" + value + "]";
    return text;
}

void CVirtVersuch::SetPruefart(int nr, int version)
{
    // An unknown number leaves title, short code and code base unchanged, but the default page
    // count is still reset to 1.
    if (const PRUEFART* art = FindPruefart(nr)) {
        const VERSUCHSBLATT& blatt = art->GetBlatt(version);
        m_blattcodeBasis = art->blattcodeBasis;
        m_titel = blatt.titel;
        m_kuerzel = blatt.kuerzel;
    }
    m_defaultSeiten = 1;
}

void CVirtVersuch::FillBindemittelMesswerte()
{
    // The values go to measurement 0, which BuildXml writes from the general fields when no
    // positions were set.
    if (ParseInt(m_pruefartID) != Pruefart::Bindemittel) return;
    SetMessungWert(0, "PRNR", GetSpeziellSubField(2, 0, 0));
    SetMessungWert(0, "VERDR", GetSpeziellField(2, 3));
    SetMessungWert(0, "WOPT", GetSpeziellSubField(2, 2, 0));
    SetMessungWert(0, "RPR", GetSpeziellField(2, 1));
    SetMessungWert(0, "WNAT", GetSpeziellSubField(2, 4, 0));
    SetMessungWert(0, "OPT1", GetSpeziellSubField(2, 9, 0));
}

void CVirtVersuch::AdjustProtokollNr()
{
    const std::string nummer = GetAllgemeinField(1, 8);
    const std::size_t laenge = Utf8Length(nummer);
    // Lengths are counted in UTF-8 characters. Example: "AB12345XY" has 9, its last two "XY"
    // differ from short code "KV", and it becomes "AB12345KV".
    if (laenge <= 6) return;
    const std::string ende = Utf8Substr(nummer, laenge - 2);
    if (ende == m_kuerzel) return;
    SetAllgemeinField(1, 8, Utf8Substr(nummer, 0, laenge - 2) + m_kuerzel);
}

namespace {

void TrimRight(std::string& text)
{
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    // A string made only of blanks gives npos here and is cleared entirely.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

} // namespace

std::string CVirtVersuch::BuildXml()
{
    std::vector<MESSUNG> messungen;
    // With no positions set, a single measurement "0" is built from fields 1 to 3 of item 1.
    if (m_stationen.empty())
        messungen.push_back({.lfdNr = "0", .station = GetAllgemeinField(1, 1), .schicht = GetAllgemeinField(1, 2),
                             .lage = GetAllgemeinField(1, 3), .text = GetMessungText(0)});
    for (std::size_t i = 0; i < m_stationen.size(); ++i) {
        // The three lists grow together (SetMessungPosition).
        TrimRight(m_stationen[i]);
        TrimRight(m_schichten[i]);
        TrimRight(m_lagen[i]);
        // Empty slots are skipped, but later ones keep their index as running number: filled slots
        // 0 and 2 give lfdNr "0" and "2".
        if (m_stationen[i].empty() && m_schichten[i].empty() && m_lagen[i].empty()) continue;
        messungen.push_back({.lfdNr = std::to_string(i), .station = m_stationen[i], .schicht = m_schichten[i],
                             .lage = m_lagen[i], .text = GetMessungText(static_cast<int>(i))});
    }
    return WriteProtokollXml({m_version, m_ID, m_titelID, m_pruefartID, m_pruefartVER, m_kuerzel}, daten_allgemein,
                             daten_speziell, messungen);
}

void CVirtVersuch::DrawAltRahmen(int seite, CDC* dc, const CRect& rect)
{
    // A box is its outline and a diagonal from the upper left to the lower right corner, with
    // "Allg. Bereich" in its middle.
    const auto box = [&](int oben, int unten) {
        // The header box reaches from rect.top down to top minus its height, so here y grows
        // upward.
        dc->MoveTo(rect.left, oben);
        dc->LineTo(rect.right, oben);
        dc->LineTo(rect.right, unten);
        dc->LineTo(rect.left, unten);
        dc->LineTo(rect.left, oben);
        dc->MoveTo(rect.left, oben);
        dc->LineTo(rect.right, unten);
        CRect r{rect.left, oben, rect.right, unten};
        dc->DrawText("Allg. Bereich", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };

    // The frame leaves the colours, modes, font and pen of the device context as it found them.
    const int gesichert = dc->SaveDC();
    // Pen, mode and font are chosen after SaveDC, so RestoreDC below drops them again.
    dc->SelectObject(CPen(PS_SOLID, 1, RGB(255, 153, 255)));
    dc->SetBkMode(OPAQUE);
    CFont schrift;
    // Page 1 gets a header box and a footer box; every later page gets only its shorter header
    // box.
    if (seite == 1) {
        schrift.CreateFont(600, 0, 1, 1, 800, false, false, false, "Times New Roman");
        dc->SelectObject(schrift);
        box(rect.top, rect.top - m_kopfHoeheErste);
        box(rect.bottom + m_fussHoehe, rect.bottom);
    } else {
        schrift.CreateFont(800, 0, 1, 1, 800, false, false, false, "Times New Roman");
        dc->SelectObject(schrift);
        box(rect.top, rect.top - m_kopfHoeheFolge);
    }
    dc->RestoreDC(gesichert);

    // After the restore, the labels choose their own font and put the earlier one back.
    CFont arial;
    arial.CreateFont(400, 0, 1, 1, 500, false, false, false, "Arial");
    const CFont vorher = dc->SelectObject(arial);
    dc->SetTextColor(RGB(0, 0, 0));
    // The page line depends on the class's default page count, not on the page field of the
    // protocol.
    if (m_defaultSeiten > 1)
        dc->TextOut(1000, -300, "Seite " + std::to_string(seite) + " von " + std::to_string(m_defaultSeiten));
    dc->TextOut(1000, -900, "Protokoll-ID: " + m_ID);
    dc->TextOut(1000, -1500, "Untermassname-ID: " + m_titelID);
    dc->SelectObject(vorher);
}
