// The classes of the twenty test types. Each takes its sheet title, short code and sheet code base
// from the row of its test type (foundation/Pruefarten.h). Fifteen leave the whole page to the
// sheet dispatcher; five draw their sheet body themselves, four of them from a cell table whose
// captions come from a dialog template.
#pragma once

#include "drawing/DruckDaten.h"
#include "foundation/Pruefarten.h"
#include "sheets/versuche/Versuch.h"

#include <memory>
#include <span>

// The test types whose page the sheet dispatcher draws.
class CV_DispatchVersuch : public CVirtVersuch {
public:
    void Print(int seite, CDC* dc, const CRect& rect) override;

protected:
    explicit CV_DispatchVersuch(Pruefart::Nr nr, int version = 0);
};

class CV_kornsummenlinie : public CV_DispatchVersuch { public: CV_kornsummenlinie(); };
class CV_proctor : public CV_DispatchVersuch { public: CV_proctor(); };
class CV_verdichtung : public CV_DispatchVersuch { public: CV_verdichtung(); };
class CV_lastplatte : public CV_DispatchVersuch { public: CV_lastplatte(); };
class CV_rammsondierung : public CV_DispatchVersuch { public: CV_rammsondierung(); };
class CV_plattendruck : public CV_DispatchVersuch { public: CV_plattendruck(); };
class CV_zustandsgrenzen : public CV_DispatchVersuch { public: CV_zustandsgrenzen(); };
class CV_troxler : public CV_DispatchVersuch { public: CV_troxler(); };
class CV_korndichte : public CV_DispatchVersuch { public: CV_korndichte(); };
class CV_bindemittelmenge : public CV_DispatchVersuch { public: CV_bindemittelmenge(); };
class CV_bodenaustauschdicke : public CV_DispatchVersuch { public: CV_bodenaustauschdicke(); };
class CV_wassergehalt : public CV_DispatchVersuch { public: CV_wassergehalt(); };
class CV_lastplatte15kg : public CV_DispatchVersuch { public: CV_lastplatte15kg(); };
class CV_Notiz : public CV_DispatchVersuch { public: CV_Notiz(); };

// The comparison of grain-size curves, or of Proctor curves for version 2. Its cell table has no
// rows; nothing reads it.
class CV_Grafikmisch : public CV_DispatchVersuch {
public:
    explicit CV_Grafikmisch(int version);
    CPPDruckDaten& GetTabelle() { return m_tabelle; }

private:
    CPPDruckDaten m_tabelle;
};

// --- Test types with a sheet body of their own; every page of the test carries the full body ---

class CV_Glueverlust : public CVirtVersuch {
public:
    CV_Glueverlust();
    void Print(int seite, CDC* dc, const CRect& rect) override;
};

class CV_Kalkgehalt : public CVirtVersuch {
public:
    CV_Kalkgehalt();
    void Print(int seite, CDC* dc, const CRect& rect) override;
    CPPDruckDaten& GetTabelle() { return m_tabelle; }

private:
    CPPDruckDaten m_tabelle;
};

class CV_Sedimentation : public CVirtVersuch {
public:
    CV_Sedimentation();
    void Print(int seite, CDC* dc, const CRect& rect) override;
    CPPDruckDaten& GetTabelle() { return m_tabelle; }

private:
    CPPDruckDaten m_tabelle;
};

class CV_Terzaghi : public CVirtVersuch {
public:
    CV_Terzaghi();
    void Print(int seite, CDC* dc, const CRect& rect) override;
    CPPDruckDaten& GetTabelle() { return m_tabelle; }

private:
    CPPDruckDaten m_tabelle;
};

// The version is not used here: the sheet reads it from the test when it is drawn. The sheet
// adds rows 11 to 34 to the cell table at its first drawing.
class CV_Wasserdlkb : public CVirtVersuch {
public:
    explicit CV_Wasserdlkb(int version);
    void Print(int seite, CDC* dc, const CRect& rect) override;
    CPPDruckDaten& GetTabelle() { return m_tabelle; }
    // The permeability diagram of sheet block 2 in the plot rectangle (device units, top above
    // bottom).
    void DrawWasserdlkbDiagramm(CDC* dc, int links, int oben, int rechts, int unten, const CBlattTexte& texte,
                                const CPen& rahmenStift, const CPen& rasterStift, const CFont& schrift,
                                const CFont& senkrechtSchrift);

private:
    CPPDruckDaten m_tabelle;
};

// What sheets know of a test type: the class of its objects and the layout the dispatcher draws on
// its pages (null for the classes that draw their own body). One row for every test type of
// Pruefarten(), in the same order.
struct VERSUCHSART {
    Pruefart::Nr nr;
    // A new object; `version` is the protocol's pruefart_VER, which some classes take.
    std::unique_ptr<CVirtVersuch> (*erzeuge)(int version);
    BlattLayout layout;
};

std::span<const VERSUCHSART> Versuchsarten();
// The row of a number; null for a number that is no test type.
const VERSUCHSART* FindVersuchsart(int nr);

// The test object of a test-type number; `version` is the protocol's pruefart_VER, which the
// permeability and comparison types take. Nothing for a number that is no test type (1019 and
// numbers outside 1000 to 1020).
std::unique_ptr<CVirtVersuch> CreateVersuch(int pruefartNr, int version);
