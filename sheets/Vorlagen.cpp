/*
 * Reads each dialog template's rows once into a function-wide cache keyed by all four arguments,
 * then copies the cached rows into the caller's table, all under one lock.
 */
#include "sheets/Vorlagen.h"

#include "drawing/DruckDaten.h"
#include "platform/resources/Resources.h"

#include <array>
#include <map>
#include <mutex>

void AddVorlagenZeilen(CPPDruckDaten& tabelle, int vorlage, int firstId, int cellsPerRow, int rowCount)
{
    static std::mutex sperre;
    static std::map<std::array<int, 4>, CPPDruckDaten> gelesen;

    const std::lock_guard<std::mutex> lock(sperre);
    // try_emplace adds an empty table only for an unseen key; neu says it must still be filled
    // from the template.
    auto [it, neu] = gelesen.try_emplace({vorlage, firstId, cellsPerRow, rowCount});
    // A missing template gives rows without captions; the sheet is still drawn.
    if (neu) it->second.AddRowsFromDialogTemplate(FindResourceData(RT_DIALOG, vorlage), firstId, cellsPerRow, rowCount);
    tabelle.AddRows(it->second);
}
