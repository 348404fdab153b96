// The test types the reader knows: number, two-letter code, name, title and, for the two types
// with sub-types, variant number and text. Fills the test-type choice of the user interface and
// names the test type of the selected protocol.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPruefartKatalog {
public:
    // Empties the rows and appends the built-in rows. Always true.
    bool Fill();
    int GetCount() const { return static_cast<int>(m_zeilen.size()); }

    // Fields of row i; an index outside the rows gives an empty text.
    std::string GetID(int i) const { return GetFeld(i, 0); }
    std::string GetKuerzel(int i) const { return GetFeld(i, 1); }
    std::string GetTitel(int i) const { return GetFeld(i, 3); }
    std::string GetVariante(int i) const { return GetFeld(i, 4); }
    std::string GetListentitel(int i) const { return GetFeld(i, 6); }
    // The code, or what the test type's row shows for it ("GK/GP" for both comparisons).
    std::string GetKuerzelAnzeige(int i) const;
    // The whole row "number|code|name|title|variant|variant text|list title".
    std::string GetZeile(int i) const;

    // Selects the first row of the number; the variant only counts for 1017 and 1018, and there
    // variant 0 takes the first row of the number. False, and every selected text empty, when no
    // row matches.
    bool Select(std::string_view pruefartNr, int variante);
    // The name of the row that Select would select, without selecting it: the lists ask for it
    // once a row and keep nothing; none when no row matches.
    static std::optional<std::string_view> FindName(std::string_view pruefartNr, int variante);
    std::string GetSelectedID() const { return m_selID; }
    std::string GetSelectedKuerzel() const { return m_selKuerzel; }
    std::string GetSelectedName() const { return m_selName; }
    std::string GetSelectedVariante() const { return m_selVariante; }
    // The selected code, or what the selected test type's row shows for it ("GK/KP", as it has
    // always been shown, for any row of the comparison).
    std::string GetSelectedKuerzelAnzeige() const;

private:
    std::string GetFeld(int i, int n) const;

    // The selected row, field by field.
    std::string m_selID;
    std::string m_selKuerzel;
    std::string m_selName;
    std::string m_selTitel;
    std::string m_selVariante;
    std::string m_selVariantenText;
    std::string m_selListentitel;

    std::vector<std::string> m_zeilen;
};
