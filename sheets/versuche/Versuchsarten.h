// The classes of the test types. Each takes its sheet title, short code and sheet code base from
// the row of its test type (foundation/Pruefarten.h). One class serves every type whose page the
// sheet dispatcher draws; the comparison keeps an empty cell table of its own; five draw their
// sheet body themselves, four of them from a cell table whose captions come from a dialog
// template.
#pragma once

#include "drawing/DruckDaten.h"
#include "foundation/Pruefarten.h"
#include "sheets/versuche/Versuch.h"

#include <memory>
#include <span>

// A test type whose page the sheet dispatcher draws; `version` is the protocol's pruefart_VER,
// which chooses the comparison's title and code.
class CV_DispatchVersuch : public CVirtVersuch {
public:
    explicit CV_DispatchVersuch(Pruefart::Nr nr, int version = 0);
    void Print(int seite, CDC* dc, const CRect& rect) override;
};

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
    BlattLayout layout;
    // A new object of a class of its own; `version` is the protocol's pruefart_VER, which some
    // classes take. Null: a CV_DispatchVersuch.
    std::unique_ptr<CVirtVersuch> (*erzeuge)(int version) = nullptr;
    // A sheet body on each of its pages (up to the ninth), not only on page 1.
    bool blattJeSeite = false;
    // Its body brings its own reference block: the page frame has no header block and no remark.
    bool eigenerKopf = false;
};

std::span<const VERSUCHSART> Versuchsarten();
// The row of a number; null for a number that is no test type.
const VERSUCHSART* FindVersuchsart(int nr);

// The test object of a test-type number; `version` is the protocol's pruefart_VER, which the
// permeability and comparison types take. Nothing for a number that is no test type (1019 and
// any number not in the table).
std::unique_ptr<CVirtVersuch> CreateVersuch(int pruefartNr, int version);
