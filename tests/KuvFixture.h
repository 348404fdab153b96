// Builds small project files for tests: records in readable form, written byte for byte as the
// main program writes them (length, type, deleted byte, Windows-1252 text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Codepage.h"
#include "TestFiles.h"

struct KuvRecord {
    std::uint8_t type;
    std::string text; // UTF-8
    bool deleted = false;
};

inline std::string KuvRecordBytes(const KuvRecord& r)
{
    const std::string bytes = Utf8ToCp1252(r.text);
    const auto n = static_cast<std::uint32_t>(bytes.size());
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += static_cast<char>(r.type);
    out += static_cast<char>(r.deleted ? 1 : 0);
    return out + bytes;
}

inline void WriteKuv(const std::string& path, const std::vector<KuvRecord>& records)
{
    std::string all;
    for (const KuvRecord& r : records) all += KuvRecordBytes(r);
    WriteFileBytes(path, all);
}

// Record texts of the three project records.
inline std::string MetadatenXml(std::string_view inner) { return "<metadaten>" + std::string(inner) + "</metadaten>"; }

inline std::string TitelListeXml(const std::vector<std::string>& entries)
{
    std::string xml = "<titel_liste>";
    for (const std::string& e : entries) xml += "<titel>" + e + "</titel>";
    return xml + "</titel_liste>";
}

// A protocol document with one measurement per run given.
inline std::string ProtokollXml(std::string_view id, std::string_view titelId, std::string_view pruefartId = "1003",
                                std::string_view allgemein = "{}{a|b}", const std::vector<std::string>& runs = {})
{
    std::string xml = "<protokoll version=\"0.0.2\" ID=\"" + std::string(id) + "\" titel_ID=\"" + std::string(titelId) +
                      "\" pruefart_ID=\"" + std::string(pruefartId) +
                      "\" pruefart_VER=\"1\" pruefunterartKuerzel=\"X\"><daten><daten_allgemein>" + std::string(allgemein) +
                      "</daten_allgemein><daten_speziell>{s}</daten_speziell><daten_messungen>";
    int n = 1;
    for (const std::string& run : runs)
        xml += "<messung lfdNr=\"" + std::to_string(n++) + "\" station=\"0+100\" schicht=\"\" lage=\"\">" + run + "</messung>";
    return xml + "</daten_messungen></daten></protokoll>";
}
