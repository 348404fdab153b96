// The protocol print job as the view builds it, in one place for the view and for kuvrender: a
// test object per protocol by its test type, read from the protocol's document, with the
// project's header and footer texts, its pages in the page list; and the page rectangle of the
// device. The page list counts every protocol's pages up front but builds a test only when one
// of its pages is needed, from the protocol in the loaded project: a job must be emptied
// (CDruckseitenVerwaltung::RemoveAllDruckseiten) before its project is loaded anew or cleared.
#pragma once

#include "platform/gdi/Gdi.h"

#include <memory>
#include <string>
#include <vector>

class CDruckseitenVerwaltung;
class CFortschritt;
class CProtokoll;
class CProtokolle;
class CVirtVersuch;

// What a job left out.
struct DRUCKAUFTRAG_LUECKEN {
    std::vector<std::string> unbekannt; // IDs that name no protocol of the project
    std::vector<std::string> ohneBlatt; // IDs of protocols whose test type has no sheet
};

// The test object of one protocol, filled as the job fills it; null when its test type has no
// class (1019 and any number not in the table).
std::unique_ptr<CVirtVersuch> CreateDruckVersuch(const CProtokoll& protokoll, CProtokolle& projekt);

// Empties the page list and adds the protocols of the IDs, in the order given. Reports every ID to
// `fortschritt`; when it asks to stop, the page list is emptied again.
DRUCKAUFTRAG_LUECKEN BuildDruckseiten(CDruckseitenVerwaltung& seiten, CProtokolle& projekt,
                                      const std::vector<std::string>& ids, CFortschritt* fortschritt = nullptr);
// Empties the page list and adds every protocol of the project in load order.
DRUCKAUFTRAG_LUECKEN BuildDruckseitenAlle(CDruckseitenVerwaltung& seiten, CProtokolle& projekt);

// The page rectangle (0.01 mm, y upwards) of a device whose printable area starts `offsetX`,
// `offsetY` (0.01 mm) from the paper's corner and which is `horzSize` x `vertSize` mm large: left
// and top lie 10 mm from the paper's edges.
CRect GetDruckRect(int offsetX, int offsetY, int horzSize, int vertSize);
