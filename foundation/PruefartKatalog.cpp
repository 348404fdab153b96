#include "foundation/PruefartKatalog.h"

#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"

#include <fmt/core.h>

#include <charconv>
#include <iterator>

bool CPruefartKatalog::Fill()
{
    // Emptied first, so that filling again does not double the rows.
    m_zeilen.clear();
    // "number|code|name|title|variant|variant text|list title": a row per variant of each test type.
    for (const PRUEFART& art : Pruefarten()) {
        for (std::size_t v = 0; v < art.varianten.size(); ++v) {
            const PRUEFARTVARIANTE& z = art.varianten[v];
            if (z.kuerzel.empty()) continue;
            m_zeilen.push_back(fmt::format("{}|{}|{}|{}|{}|{}|{}", static_cast<int>(art.nr), z.kuerzel, z.name,
                                           z.titel, v + 1, z.variantenText, z.listentitel));
        }
    }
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

    // Only the types with sub-types tell their rows apart by the variant. A number text that is not
    // exactly a row's number matches no row, so reading it as a number here decides nothing more.
    const PRUEFART* art = FindPruefart(ParseInt(pruefartNr));
    const bool mitVarianten = art != nullptr && art->HatVarianten();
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

std::optional<std::string_view> CPruefartKatalog::FindName(std::string_view pruefartNr, int variante)
{
    // The rows are those of the test-type table; a number text matches a row only as written
    // there, as in Select.
    const PRUEFART* art = FindPruefart(ParseInt(pruefartNr));
    if (art == nullptr) return std::nullopt;
    char nummer[12];
    const auto ende = std::to_chars(std::begin(nummer), std::end(nummer), static_cast<int>(art->nr)).ptr;
    if (std::string_view(nummer, static_cast<std::size_t>(ende - nummer)) != pruefartNr) return std::nullopt;
    for (std::size_t v = 0; v < art->varianten.size(); ++v) {
        const PRUEFARTVARIANTE& z = art->varianten[v];
        if (z.kuerzel.empty()) continue;
        if (variante != 0 && art->HatVarianten() && static_cast<int>(v) + 1 != variante) continue;
        return z.name;
    }
    return std::nullopt;
}

std::string CPruefartKatalog::GetSelectedKuerzelAnzeige() const
{
    // "GK/KP" as it has always been shown for the comparisons; GetKuerzelAnzeige reads "GK/GP".
    if (!m_selID.empty() && ParseInt(m_selID) == Pruefart::Vergleich) return "GK/KP";
    return m_selKuerzel;
}
