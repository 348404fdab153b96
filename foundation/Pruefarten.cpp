/*
 * Serves lookups into the built-in test-type table: all rows, a row by number through a binary
 * search, or the type owning a catalogue short code through a linear walk. The build rejects a
 * table that breaks the order or sheet-code spacing these rely on. The Eigenwert functions derive
 * list values from a protocol's daten_speziell.
 */
#include "foundation/Pruefarten.h"

#include "foundation/Protokoll.h"

namespace {

// By number, each once; and the nine page codes of one type never reach the base of the next.
constexpr bool BlattcodesGetrennt()
{
    for (std::size_t i = 1; i < std::size(kPruefartTabelle); ++i)
        if (kPruefartTabelle[i - 1].blattcodeBasis + 9 >= kPruefartTabelle[i].blattcodeBasis) return false;
    return true;
}
static_assert(NachNummerGeordnet(std::span<const PRUEFART>(kPruefartTabelle)) && BlattcodesGetrennt());
static_assert(std::ranges::all_of(kPruefartTabelle,
                                  [](const PRUEFART& art) {
                                      return art.spaltenSchema >= 0 && art.spaltenSchema < kSpaltenschemaAnzahl;
                                  }),
              "a test type's column scheme is one of Spaltenschema::Nr");

} // namespace

std::span<const PRUEFART> Pruefarten() { return kPruefartTabelle; }

// Relies on the number order asserted above; a misordered table would fail the build, not the
// search.
const PRUEFART* FindPruefart(int nr) { return FindNachNummer(Pruefarten(), nr); }

const PRUEFART* FindPruefartNachKuerzel(std::string_view kuerzel)
{
    if (kuerzel.empty()) return nullptr; // a type without a second catalogue row has an empty code there
    for (const PRUEFART& art : Pruefarten())
        for (const PRUEFARTVARIANTE& variante : art.varianten)
            if (variante.kuerzel == kuerzel) return &art;
    return nullptr;
}

namespace Eigenwert {

std::string Gelesen(const CProtokoll& p, const EIGENERWERT& wert)
{
    return wert.sub < 0 ? p.GetSpeziellField(wert.item, wert.feld) : p.GetSpeziellSubField(wert.item, wert.feld, wert.sub);
}

std::string MitLeerzeichen(const CProtokoll& p, const EIGENERWERT& wert)
{
    std::string text = " ";
    return text.append(Gelesen(p, wert));
}

std::string OhneUeberkorn(const CProtokoll& p, const EIGENERWERT& wert)
{
    return p.GetSpeziellField(2, 7).empty() ? Gelesen(p, wert) : std::string();
}

std::string MitUeberkorn(const CProtokoll& p, const EIGENERWERT& wert)
{
    return p.GetSpeziellField(2, 7).empty() ? std::string() : Gelesen(p, wert);
}

std::string LetzterGefuellter(const CProtokoll& p, const EIGENERWERT& wert)
{
    std::string text;
    // With sub 15 and only sub-values 1 to 8 filled, the walk stops at 8; with none filled, or sub
    // below 1, it gives an empty text.
    for (int k = wert.sub; k >= 1 && text.empty(); --k) text = p.GetSpeziellSubField(wert.item, wert.feld, k);
    return text;
}

} // namespace Eigenwert
