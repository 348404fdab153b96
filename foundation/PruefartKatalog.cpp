#include "foundation/PruefartKatalog.h"

#include "foundation/TextUtil.h"

namespace {

// number|code|name|title|variant|variant text|list title; the row index is the position here.
// 1017 and 1018 have two rows each, told apart by their variant; 1019 has none.
constexpr std::string_view kZeilen[] = {
    "1000|KV|Korngrößenverteilung|Bestimmung der Korngrößenverteilung|1||Bestimmung der Korngrößenverteilung",
    "1001|PV|Proctorversuch|Proctorversuch nach DIN 18127|1||Proctorversuch",
    "1002|D_|Verdichtung|Bestimmung der Dichte des Bodens (Feldversuche)|1||Bestimmung der Dichte des Bodens",
    "1003|LD|Fallgewicht|Dynamischer Plattendruckversuch|1||Dynamischer Plattendruckversuch",
    "1004|RS|Rammsondierung|Erkundung durch Sondierung|1||Erkundung durch Sondierung",
    "1005|LP|Lastplatte|Plattendruckversuch|1||Plattendruckversuch",
    "1006|ZG|Zustandsgrenzen|Zustandsgrenzen|1||Zustandsgrenzen",
    "1007|DT|Troxler|Radiometrische Dichtebestimmung des Bodens|1||Radiometrische Dichtebestimmung des Bodens",
    "1008|KD|Korndichte|Bestimmung der Rohdichte mit Pyknometer|1||Bestimmung der Rohdichte mit Pyknometer",
    "1009|BV|Bindemittelmenge|Empfehlung für die Bindemittelmenge|1||Empfehlung für die Bindemittelmenge",
    "1010|BA|Bodenaustauschdicke|Empfehlung für die Bodenaustauschdicke|1||Empfehlung für die Bodenaustauschdicke",
    "1011|WG|Wassergehalt|Bestimmung des Wassergehaltes|1||Bestimmung des Wassergehaltes",
    "1012|L5|Fallgewicht (15kg)|Dynamischer Plattendruckversuch (15kg)|1||Dynamischer Plattendruckversuch (15kg)",
    "1013|GV|Glühverlust|Glühverlust nach DIN 18128|1||Glühverlust nach DIN 18128",
    "1014|SE|Sedimentation|Sedimentation nach DIN 18123|1||Sedimentation nach DIN 18123",
    "1015|FT|Filterstabilität|Nachweis der Filterstabilität nach Terzaghi|1||Nachweis der Filterstabilität nach Terzaghi",
    "1016|CA|Kalkgehalt|Bestimmung des Kalkgehaltes nach DIN 18129|1||Bestimmung des Kalkgehaltes nach DIN 18129",
    "1017|WD|Wasserdurchlässigkeitsbeiwert k|Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 k|1|konstantes Gefälle|Bestimmung des Wasserdurchlässigkeitsbeiw.",
    "1017|WD|Wasserdurchlässigkeitsbeiwert v|Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 v|2|veränderliches Gefälle|Bestimmung des Wasserdurchlässigkeitsbeiw.",
    "1018|GK|Kornverteilungen vergleichen|Kornverteilungen vergleichen|1||Kornverteilungen oder Proctorversuche vergl.",
    "1018|GP|Proctorversuche vergleichen|Proctorversuche vergleichen|2||Kornverteilungen oder Proctorversuche vergl.",
    "1020|AN|Aktennotiz|Aktennotiz|1||Aktennotiz",
};

} // namespace

bool CPruefartKatalog::Fill()
{
    // Emptied first, so that filling again does not double the rows.
    m_zeilen.clear();
    for (const std::string_view zeile : kZeilen) m_zeilen.emplace_back(zeile);
    return true;
}

std::string CPruefartKatalog::GetZeile(int i) const
{
    // No read outside the rows: an index that names none gives an empty text.
    if (i < 0 || i >= GetCount()) return {};
    return m_zeilen[static_cast<std::size_t>(i)];
}

std::string CPruefartKatalog::GetFeld(int i, int n) const { return GetField(GetZeile(i), '|', n); }

std::string CPruefartKatalog::GetKuerzelAnzeige(int i) const
{
    // Both comparison types share one entry in the lists.
    std::string kuerzel = GetKuerzel(i);
    if (kuerzel == "GK" || kuerzel == "GP") return "GK/GP";
    return kuerzel;
}

bool CPruefartKatalog::Select(std::string_view pruefartNr, int variante)
{
    m_selID.clear();
    m_selKuerzel.clear();
    m_selName.clear();
    m_selTitel.clear();
    m_selVariante.clear();
    m_selVariantenText.clear();
    m_selListentitel.clear();

    // Only 1017 and 1018 have sub-types; for every other number the variant does not matter.
    const bool mitVarianten = pruefartNr == "1017" || pruefartNr == "1018";
    for (const std::string& zeile : m_zeilen) {
        if (GetField(zeile, '|', 0) != pruefartNr) continue;
        if (variante != 0 && mitVarianten && ParseInt(GetField(zeile, '|', 4)) != variante) continue;
        m_selID = GetField(zeile, '|', 0);
        m_selKuerzel = GetField(zeile, '|', 1);
        m_selName = GetField(zeile, '|', 2);
        m_selTitel = GetField(zeile, '|', 3);
        m_selVariante = GetField(zeile, '|', 4);
        m_selVariantenText = GetField(zeile, '|', 5);
        m_selListentitel = GetField(zeile, '|', 6);
        return true;
    }
    return false;
}

std::string CPruefartKatalog::GetSelectedKuerzelAnzeige() const
{
    // "GK/KP" as it has always been shown for the comparisons; GetKuerzelAnzeige reads "GK/GP".
    if (m_selID == "1018") return "GK/KP";
    return m_selKuerzel;
}
