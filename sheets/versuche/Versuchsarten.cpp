#include "sheets/versuche/Versuchsarten.h"

#include "drawing/diagramme/Wasserdurchlaessigkeit.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "res/resource.h"
#include "sheets/Vorlagen.h"

// --- Test types whose sheet the dispatcher draws --------------------------------------------------

CV_DispatchVersuch::CV_DispatchVersuch(int blattcodeBasis, const char* titel, const char* kuerzel)
{
    m_blattcodeBasis = blattcodeBasis;
    m_titel = titel;
    m_kuerzel = kuerzel;
    m_defaultSeiten = 1;
}

void CV_DispatchVersuch::Print(int seite, CDC* dc, const CRect& rect)
{
    PrintBlatt(seite, dc, rect, GetBlattcode(seite));
}

// The leading blanks of the titles belong to them: they are printed as they stand.
CV_kornsummenlinie::CV_kornsummenlinie()
    : CV_DispatchVersuch(10000, " Bestimmung der Korngrößenverteilung nach DIN 18123", "KV") {}
CV_proctor::CV_proctor() : CV_DispatchVersuch(10010, " Proctorversuch nach DIN 18127", "PV") {}
CV_verdichtung::CV_verdichtung()
    : CV_DispatchVersuch(10020, "Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2", "D?") {}
CV_lastplatte::CV_lastplatte()
    : CV_DispatchVersuch(10030, " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3", "LD") {}
CV_rammsondierung::CV_rammsondierung() : CV_DispatchVersuch(10040, " Erkundung durch Sondierung nach DIN 4094", "RS") {}
CV_plattendruck::CV_plattendruck() : CV_DispatchVersuch(10050, " Plattendruckversuch nach DIN 18134", "LP") {}
CV_zustandsgrenzen::CV_zustandsgrenzen() : CV_DispatchVersuch(10060, "Zustandsgrenzen nach DIN 18122 Teil 1", "ZG") {}
CV_troxler::CV_troxler()
    : CV_DispatchVersuch(10070, " Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3", "DT") {}
CV_korndichte::CV_korndichte()
    : CV_DispatchVersuch(10080, " Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2", "KD") {}
CV_bindemittelmenge::CV_bindemittelmenge() : CV_DispatchVersuch(10090, " Empfehlung für die Bindemittelmenge", "BV") {}
CV_bodenaustauschdicke::CV_bodenaustauschdicke()
    : CV_DispatchVersuch(10100, " Empfehlung für die Bodenaustauschdicke", "BA") {}
CV_wassergehalt::CV_wassergehalt() : CV_DispatchVersuch(10110, " Bestimmung des Wassergehaltes nach DIN 18121", "WG") {}
CV_lastplatte15kg::CV_lastplatte15kg()
    : CV_DispatchVersuch(10120, " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)", "L5") {}
CV_Notiz::CV_Notiz() : CV_DispatchVersuch(10200, " Aktennotiz", "AN") {}

CV_Grafikmisch::CV_Grafikmisch(int version)
    : CV_DispatchVersuch(10180, version == 2 ? " Proctorversuche vergleichen" : " Kornverteilungen vergleichen",
                         version == 2 ? "GP" : "GK")
{
}

// --- Test types with a sheet body of their own ----------------------------------------------------

namespace {

// Frame and header block through the test's page frame, then the body with sheet blocks 1 and 2
// and the protocol's title.
template <typename Body>
void PrintMitEigenemBlatt(CVirtVersuch& versuch, int seite, CDC* dc, const CRect& rect, Body body)
{
    CProtokollBlatt blatt;
    DATENBLOECKE bloecke;
    versuch.BeginBlatt(seite, dc, rect, versuch.GetBlattcode(seite), blatt, bloecke);
    const std::string titel = versuch.GetAllgemeinField(0, 1);
    if (bloecke.size() < 3) return;
    body(blatt, bloecke[1], bloecke[2], titel);
}

} // namespace

CV_Glueverlust::CV_Glueverlust()
{
    m_blattcodeBasis = 10130;
    m_titel = "Bestimmung des Glühverlustes nach DIN 18128";
    m_kuerzel = "GV";
    m_defaultSeiten = 1;
}

void CV_Glueverlust::Print(int seite, CDC* dc, const CRect& rect)
{
    PrintMitEigenemBlatt(*this, seite, dc, rect,
                         [&](CProtokollBlatt& blatt, const std::string& b1, const std::string& b2, const std::string& titel) {
                             blatt.DrawGlueverlustBlatt(dc, rect, b1, b2, titel);
                         });
}

CV_Kalkgehalt::CV_Kalkgehalt()
{
    m_blattcodeBasis = 10160;
    m_titel = "Bestimmung des Kalkgehaltes nach DIN 18129";
    m_kuerzel = "CA";
    m_defaultSeiten = 1;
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
    m_blattcodeBasis = 10140;
    m_titel = "Sedimentation nach DIN 18123-6 (Schlämmanalyse)";
    m_kuerzel = "SE";
    m_defaultSeiten = 1;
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
    m_blattcodeBasis = 10150;
    m_titel = "Nachweis der Filterstabilität nach Terzaghi";
    m_kuerzel = "FT";
    m_defaultSeiten = 1;
    AddVorlagenZeilen(m_tabelle, IDD_TERZAGHI, 40402, 6, 3);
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
    m_blattcodeBasis = 10170;
    m_titel = "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130";
    m_kuerzel = "WD";
    m_defaultSeiten = 1;
    AddVorlagenZeilen(m_tabelle, IDD_WASSERDLKB_KENNWERTE, 40101, 8, 11);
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
    DrawLeer(dc);
    DrawWasserdurchlaessigkeitDiagramm(dc, CRect{links, oben, rechts, unten}, GetBlattDaten2(), texte, rahmenStift,
                                       rasterStift, schrift, senkrechtSchrift);
}

// --- Factory ----------------------------------------------------------------------------------------

std::unique_ptr<CVirtVersuch> CreateVersuch(int pruefartNr, int version)
{
    switch (pruefartNr) {
    case 1000: return std::make_unique<CV_kornsummenlinie>();
    case 1001: return std::make_unique<CV_proctor>();
    case 1002: return std::make_unique<CV_verdichtung>();
    case 1003: return std::make_unique<CV_lastplatte>();
    case 1004: return std::make_unique<CV_rammsondierung>();
    case 1005: return std::make_unique<CV_plattendruck>();
    case 1006: return std::make_unique<CV_zustandsgrenzen>();
    case 1007: return std::make_unique<CV_troxler>();
    case 1008: return std::make_unique<CV_korndichte>();
    case 1009: return std::make_unique<CV_bindemittelmenge>();
    case 1010: return std::make_unique<CV_bodenaustauschdicke>();
    case 1011: return std::make_unique<CV_wassergehalt>();
    case 1012: return std::make_unique<CV_lastplatte15kg>();
    case 1013: return std::make_unique<CV_Glueverlust>();
    case 1014: return std::make_unique<CV_Sedimentation>();
    case 1015: return std::make_unique<CV_Terzaghi>();
    case 1016: return std::make_unique<CV_Kalkgehalt>();
    case 1017: return std::make_unique<CV_Wasserdlkb>(version);
    case 1018: return std::make_unique<CV_Grafikmisch>(version);
    case 1020: return std::make_unique<CV_Notiz>();
    default: return nullptr; // 1019 has no class
    }
}
