/*
 * Defines the concrete test classes and the table that maps each test-type number to a sheet
 * layout and, where needed, to a factory. CreateVersuch looks a number up there and either calls
 * the row's factory or builds a CV_DispatchVersuch, whose Print passes the page's sheet code to
 * PrintBlatt. Classes with a sheet body of their own print through PrintMitEigenemBlatt:
 * BeginBlatt draws the frame and supplies the three data blocks, and a lambda draws the body from
 * blocks 1 and 2, in four cases using a cell table built by the constructor. Compile-time checks
 * keep the table ordered and in step with foundation's table.
 */
#include "sheets/versuche/Versuchsarten.h"

#include "drawing/diagramme/Wasserdurchlaessigkeit.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "res/resource.h"
#include "sheets/Vorlagen.h"

#include <type_traits>

// --- Test types whose sheet the dispatcher draws --------------------------------------------------

CV_DispatchVersuch::CV_DispatchVersuch(Pruefart::Nr nr, int version) { SetPruefart(nr, version); }

void CV_DispatchVersuch::Print(int seite, CDC* dc, const CRect& rect)
{
    // Past the last page that has its own sheet code, GetBlattcode gives the frame-only code, so
    // those pages print without a dispatched body.
    PrintBlatt(seite, dc, rect, GetBlattcode(seite));
}

// Version 2 is the Proctor comparison, any other the grain-size comparison.
CV_Grafikmisch::CV_Grafikmisch(int version) : CV_DispatchVersuch(Pruefart::Vergleich, version) {}

// --- Test types with a sheet body of their own ----------------------------------------------------

namespace {

// Frame and header block through the test's page frame, then the body with sheet blocks 1 and 2
// and the protocol's title.
template <typename Body>
void PrintMitEigenemBlatt(CVirtVersuch& versuch, int seite, CDC* dc, const CRect& rect, Body body)
{
    CProtokollBlatt blatt;
    DATENBLOECKE bloecke;
    // The caller's empty vector is filled here, which makes indices 1 and 2 the sheet blocks.
    versuch.BeginBlatt(seite, dc, rect, versuch.GetBlattcode(seite), blatt, bloecke);
    const std::string titel = versuch.GetAllgemeinField(0, 1);
    // This guards the indexing below; with fewer than three blocks the page keeps its frame and
    // gets no body.
    if (bloecke.size() < 3) return;
    body(blatt, bloecke[1], bloecke[2], titel);
}

} // namespace

CV_Glueverlust::CV_Glueverlust()
{
    SetPruefart(Pruefart::Glueverlust, 0);
}

void CV_Glueverlust::Print(int seite, CDC* dc, const CRect& rect)
{
    // The lambda captures dc and rect by reference and runs inside this call, so both are still
    // alive when it uses them.
    PrintMitEigenemBlatt(*this, seite, dc, rect,
                         [&](CProtokollBlatt& blatt, const std::string& b1, const std::string& b2, const std::string& titel) {
                             blatt.DrawGlueverlustBlatt(dc, rect, b1, b2, titel);
                         });
}

CV_Kalkgehalt::CV_Kalkgehalt()
{
    SetPruefart(Pruefart::Kalkgehalt, 0);
    AddVorlagenZeilen(m_tabelle, IDD_KALKGEHALT, 40101, 8, 14);
}

void CV_Kalkgehalt::Print(int seite, CDC* dc, const CRect& rect)
{
    PrintMitEigenemBlatt(*this, seite, dc, rect,
                         [&](CProtokollBlatt& blatt, const std::string& b1, const std::string& b2, const std::string& titel) {
                             blatt.DrawKalkgehaltBlatt(dc, rect, b1, b2, titel, m_tabelle);
                         });
}

CV_Sedimentation::CV_Sedimentation()
{
    SetPruefart(Pruefart::Sedimentation, 0);
    // Left half of the constants (rows 0-3), right half (rows 4-6), grain density and dry mass
    // (rows 7-8), the three header rows of the readings (rows 9-11), largest grain (row 12).
    struct Zeile {
        int ersteId;
        int zellen;
    };
    static constexpr Zeile kZeilen[] = {
        {30101, 3}, {30201, 3}, {30301, 3}, {30401, 3}, {30205, 3}, {30305, 3}, {30405, 3},
        {30501, 3}, {30505, 3}, {30601, 6}, {30701, 9}, {30801, 10}, {30105, 3},
    };
    // One row is added per entry, in array order, so the table's row numbers follow kZeilen rather
    // than the ids: 30105 ends up as row 12.
    for (const Zeile& z : kZeilen) AddVorlagenZeilen(m_tabelle, IDD_SEDIMENTATION, z.ersteId, z.zellen, 1);
}

void CV_Sedimentation::Print(int seite, CDC* dc, const CRect& rect)
{
    PrintMitEigenemBlatt(*this, seite, dc, rect,
                         [&](CProtokollBlatt& blatt, const std::string& b1, const std::string& b2, const std::string& titel) {
                             blatt.DrawSedimentationBlatt(dc, rect, b1, b2, titel, m_tabelle);
                         });
}

CV_Terzaghi::CV_Terzaghi()
{
    SetPruefart(Pruefart::Terzaghi, 0);
    AddVorlagenZeilen(m_tabelle, IDD_TERZAGHI, 40402, 6, 3);
    // The rows of the two calls are appended in call order.
    AddVorlagenZeilen(m_tabelle, IDD_TERZAGHI, 40608, 4, 9);
}

void CV_Terzaghi::Print(int seite, CDC* dc, const CRect& rect)
{
    PrintMitEigenemBlatt(*this, seite, dc, rect,
                         [&](CProtokollBlatt& blatt, const std::string& b1, const std::string& b2, const std::string& titel) {
                             blatt.DrawTerzaghiBlatt(dc, rect, b1, b2, titel, m_tabelle);
                         });
}

CV_Wasserdlkb::CV_Wasserdlkb(int /*version*/)
{
    SetPruefart(Pruefart::Wasserdlkb, 0);
    AddVorlagenZeilen(m_tabelle, IDD_WASSERDLKB_KENNWERTE, 40101, 8, 11);
    // This is called after the rows are added, so the flag lands on a cell that already exists.
    m_tabelle.AddCellFlags(0, 0, kZelleZweiteSchrift);
}

void CV_Wasserdlkb::Print(int seite, CDC* dc, const CRect& rect)
{
    PrintMitEigenemBlatt(*this, seite, dc, rect,
                         [&](CProtokollBlatt& blatt, const std::string& b1, const std::string& b2, const std::string& titel) {
                             blatt.DrawWasserdlkbBlatt(this, dc, rect, b1, b2, titel, m_tabelle);
                         });
}

void CV_Wasserdlkb::DrawWasserdlkbDiagramm(CDC* dc, int links, int oben, int rechts, int unten, const CBlattTexte& texte,
                                           const CPen& rahmenStift, const CPen& rasterStift, const CFont& schrift,
                                           const CFont& senkrechtSchrift)
{
    // DrawLeer is called before the diagram; the plot rectangle is built from the four edges
    // exactly as given.
    DrawLeer(dc);
    DrawWasserdurchlaessigkeitDiagramm(dc, CRect{links, oben, rechts, unten}, GetBlattDaten2(), texte, rahmenStift,
                                       rasterStift, schrift, senkrechtSchrift);
}

// --- The test types of sheets -------------------------------------------------------------------

namespace {

template <typename T>
std::unique_ptr<CVirtVersuch> Neu(int version)
{
    // This is decided at compile time: CV_Wasserdlkb and CV_Grafikmisch take the protocol's
    // version, and the other classes are default-constructed and drop it.
    if constexpr (std::is_constructible_v<T, int>) return std::make_unique<T>(version);
    else return std::make_unique<T>();
}

// A null factory means the row gets a CV_DispatchVersuch, and a null layout marks a class that
// draws its own body. The memo row sets both blattJeSeite and eigenerKopf.
constexpr VERSUCHSART kVersuchsarten[] = {
    {Pruefart::Kornverteilung, StandardLayout<&CProtokollBlatt::DrawKornverteilungBlatt>},
    {Pruefart::Proctor, StandardLayout<&CProtokollBlatt::DrawProctorBlatt>},
    {Pruefart::Verdichtung, StandardLayout<&CProtokollBlatt::DrawVerdichtungBlatt>},
    {Pruefart::Lastplatte, StandardLayout<&CProtokollBlatt::DrawLastplatteBlatt>},
    {Pruefart::Rammsondierung, StandardLayout<&CProtokollBlatt::DrawRammsondierungBlatt>},
    {Pruefart::Plattendruck, StandardLayout<&CProtokollBlatt::DrawPlattendruckBlatt>},
    {Pruefart::Zustandsgrenzen, StandardLayout<&CProtokollBlatt::DrawZustandsgrenzenBlatt>},
    {Pruefart::Troxler, StandardLayout<&CProtokollBlatt::DrawTroxlerBlatt>},
    {Pruefart::Korndichte, StandardLayout<&CProtokollBlatt::DrawKorndichteBlatt>},
    {Pruefart::Bindemittel, StandardLayout<&CProtokollBlatt::DrawBindemittelBlatt>},
    {Pruefart::Bodenaustausch, StandardLayout<&CProtokollBlatt::DrawBodenaustauschBlatt>},
    {Pruefart::Wassergehalt, StandardLayout<&CProtokollBlatt::DrawWassergehaltBlatt>},
    // The 15 kg plate load test prints the sheet of the dynamic plate load test.
    {Pruefart::Lastplatte15kg, StandardLayout<&CProtokollBlatt::DrawLastplatteBlatt>},
    {Pruefart::Glueverlust, nullptr, Neu<CV_Glueverlust>},
    {Pruefart::Sedimentation, nullptr, Neu<CV_Sedimentation>},
    {Pruefart::Terzaghi, nullptr, Neu<CV_Terzaghi>},
    {Pruefart::Kalkgehalt, nullptr, Neu<CV_Kalkgehalt>},
    {Pruefart::Wasserdlkb, nullptr, Neu<CV_Wasserdlkb>},
    {Pruefart::Vergleich, VergleichLayout, Neu<CV_Grafikmisch>},
    // The memo: a body on each page, with its own reference block.
    {Pruefart::Notiz, NotizLayout, nullptr, true, true},
};

// The build fails if the rows are not ordered by number.
static_assert(NachNummerGeordnet(std::span<const VERSUCHSART>(kVersuchsarten)));

// Both tables name the same test types: a type with a row in one and none in the other does not
// build.
constexpr bool WieFoundation()
{
    // The two tables are compared row by row, so the numbers must match in order as well as in
    // set: two rows swapped in one table break the build.
    if (std::size(kVersuchsarten) != std::size(kPruefartTabelle)) return false;
    for (std::size_t i = 0; i < std::size(kVersuchsarten); ++i)
        if (kVersuchsarten[i].nr != kPruefartTabelle[i].nr) return false;
    return true;
}
static_assert(WieFoundation(), "every test type of foundation's table needs its row here, and no other");

} // namespace

// This is a span over the static array, valid for the whole run of the program.
std::span<const VERSUCHSART> Versuchsarten() { return kVersuchsarten; }

const VERSUCHSART* FindVersuchsart(int nr) { return FindNachNummer(Versuchsarten(), nr); }

// Example: Glueverlust runs Neu<CV_Glueverlust> and ignores the version, Proctor has no factory
// and gets CV_DispatchVersuch(Proctor, version), and a number missing from the table gives null.
std::unique_ptr<CVirtVersuch> CreateVersuch(int pruefartNr, int version)
{
    const VERSUCHSART* art = FindVersuchsart(pruefartNr);
    if (art == nullptr) return nullptr;
    if (art->erzeuge != nullptr) return art->erzeuge(version);
    return std::make_unique<CV_DispatchVersuch>(art->nr, version);
}
