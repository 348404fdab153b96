#include "foundation/Pruefarten.h"

namespace {

// By number, each once; and the nine page codes of one type never reach the base of the next.
constexpr bool BlattcodesGetrennt()
{
    for (std::size_t i = 1; i < std::size(kPruefartTabelle); ++i)
        if (kPruefartTabelle[i - 1].blattcodeBasis + 9 >= kPruefartTabelle[i].blattcodeBasis) return false;
    return true;
}
static_assert(NachNummerGeordnet(std::span<const PRUEFART>(kPruefartTabelle)) && BlattcodesGetrennt());

} // namespace

std::span<const PRUEFART> Pruefarten() { return kPruefartTabelle; }

const PRUEFART* FindPruefart(int nr) { return FindNachNummer(Pruefarten(), nr); }
