// Sheet layouts that are not drawn yet: each prints nothing below the page frame for now.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"

// Field density sheet: not drawn yet.
void CProtokollBlatt::DrawVerdichtungBlatt(CDC*, const CRect&, const std::string&, const std::string&, const std::string&) {}
// Radiometric density sheet: not drawn yet.
void CProtokollBlatt::DrawTroxlerBlatt(CDC*, const CRect&, const std::string&, const std::string&, const std::string&) {}
// Loss-on-ignition sheet body: not drawn yet.
void CProtokollBlatt::DrawGlueverlustBlatt(CDC*, const CRect&, const std::string&, const std::string&, const std::string&) {}
// Lime content sheet body: not drawn yet.
void CProtokollBlatt::DrawKalkgehaltBlatt(CDC*, const CRect&, const std::string&, const std::string&, const std::string&, CPPDruckDaten&) {}
// Sedimentation sheet body: not drawn yet.
void CProtokollBlatt::DrawSedimentationBlatt(CDC*, const CRect&, const std::string&, const std::string&, const std::string&, CPPDruckDaten&) {}
