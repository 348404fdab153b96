// The fixed labels of the printed sheets and diagrams: sheet titles, header-block labels, the
// label, symbol, unit and number format of each quantity, cylinder captions and axis titles.
// Every printed page fills its own table.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CBlattTexte {
public:
    // The built-in lines "KEY={value}" in the order Fill reads them.
    static const std::vector<std::string_view>& BuiltinLines();

    CBlattTexte() = default;

    // Fills the table from the built-in lines; a later line with the same key replaces the
    // earlier value. Always true.
    bool Fill();
    // Field n ('|') of the value under the key; empty when the value has fewer fields or n < 0;
    // "FEHLER" when the key is missing, whatever n is.
    std::string GetText(std::string_view key, int n) const;

private:
    std::map<std::string, std::string, std::less<>> m_texte;
};
