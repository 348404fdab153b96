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
    const PRUEFART* art = FindPruefart(ParseInt(GetID(i)));
    if (art != nullptr && !art->kuerzelAnzeige.empty()) return std::string(art->kuerzelAnzeige);
    return GetKuerzel(i);
}

namespace {

// The catalogue row a number text and variant name: its test type and the variant's position.
// The number matches only as the table writes it; only the types with sub-types tell their rows
// apart by the variant, and there 0 takes the first.
struct KATALOGFUND {
    const PRUEFART* art = nullptr;
    std::size_t v = 0;
};

KATALOGFUND FindeZeile(std::string_view pruefartNr, int variante)
{
    const PRUEFART* art = FindPruefart(ParseInt(pruefartNr));
    if (art == nullptr) return {};
    char nummer[12];
    const auto ende = std::to_chars(std::begin(nummer), std::end(nummer), static_cast<int>(art->nr)).ptr;
    if (std::string_view(nummer, static_cast<std::size_t>(ende - nummer)) != pruefartNr) return {};
    for (std::size_t v = 0; v < art->varianten.size(); ++v) {
        if (art->varianten[v].kuerzel.empty()) continue;
        if (variante != 0 && art->HatVarianten() && static_cast<int>(v) + 1 != variante) continue;
        return {art, v};
    }
    return {};
}

} // namespace

bool CPruefartKatalog::Select(std::string_view pruefartNr, int variante)
{
    m_selID.clear();
    m_selKuerzel.clear();
    m_selName.clear();
    m_selTitel.clear();
    m_selVariante.clear();
    m_selVariantenText.clear();
    m_selListentitel.clear();

    // The rows are those Fill makes from the test-type table; an empty catalogue has none.
    const KATALOGFUND fund = FindeZeile(pruefartNr, variante);
    if (fund.art == nullptr || m_zeilen.empty()) return false;
    const PRUEFARTVARIANTE& z = fund.art->varianten[fund.v];
    m_selID = pruefartNr;
    m_selKuerzel = z.kuerzel;
    m_selName = z.name;
    m_selTitel = z.titel;
    m_selVariante = std::to_string(fund.v + 1);
    m_selVariantenText = z.variantenText;
    m_selListentitel = z.listentitel;
    return true;
}

std::optional<std::string_view> CPruefartKatalog::FindName(std::string_view pruefartNr, int variante)
{
    const KATALOGFUND fund = FindeZeile(pruefartNr, variante);
    if (fund.art == nullptr) return std::nullopt;
    return fund.art->varianten[fund.v].name;
}

std::string CPruefartKatalog::GetSelectedKuerzelAnzeige() const
{
    const PRUEFART* art = m_selID.empty() ? nullptr : FindPruefart(ParseInt(m_selID));
    if (art != nullptr && !art->auswahlAnzeige.empty()) return std::string(art->auswahlAnzeige);
    return m_selKuerzel;
}
