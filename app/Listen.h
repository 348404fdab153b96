// Filling the two overview lists from the loaded project. The view calls FillListen after every
// load (start-up, File -> Open, File -> New); the measurement page refills through
// FillMessungsListe.
#pragma once

#include "foundation/Filter.h"

#include <string>

class CMessungsListCtrl;
class CPage1;
class CPage3;
class CProtokoll;
class CProtokollListCtrl;

// After a load: empties the title-path caches, sets up both lists' columns with the project's
// protocol-number prefix, fills the protocol list, refills the measurement list with the page's
// kept test type and filters, and sorts both lists ascending by column 1.
void FillListen(CPage1& page1, CPage3& page3);

// One row per protocol, in project order.
void FillProtokollListe(CProtokollListCtrl& liste);
// The measurement rows of every protocol of the test type `pruefart` (all when empty) that pass
// the filters (null: none), in the columns of that test type's scheme.
void FillMessungsListe(CMessungsListCtrl& liste, const std::string& pruefart, const CSpaltenFilterListe* filter);
// The rows of the protocol's measurements that pass the filters (null: none), each inserted at
// the protocol's index `protokollIndex` as the list control would.
void AddMessungen(CMessungsListCtrl& liste, int protokollIndex, const CProtokoll& p, const CSpaltenFilterListe* filters);
