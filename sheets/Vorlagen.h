// The cell rows that the sheets take from the program's dialog templates.
#pragma once

class CPPDruckDaten;

// Appends rowCount rows of the program's dialog template `vorlage` to the table, row r from the
// controls starting at firstId + 100 × r, as CPPDruckDaten::AddRowsFromDialogTemplate builds them.
// The templates are built in and never change, so each block of rows is read from its template
// once and copied for every further table: a job of many tests reads no template per test.
void AddVorlagenZeilen(CPPDruckDaten& tabelle, int vorlage, int firstId, int cellsPerRow, int rowCount);
