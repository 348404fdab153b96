// The program's own resources (the templates of res/kuvreader.rc), compiled into the program.
// Finding, loading and locking a resource is one step here: the bytes are always in memory.
#pragma once

#include <cstdint>
#include <span>

using ResourceBytes = std::span<const std::uint8_t>;

constexpr int RT_DIALOG = 5;

// The data of the resource with that numeric type and id in the program's resources; empty when
// there is none.
ResourceBytes FindResourceData(int type, int id);

// The same lookup in the bytes of a .res file. A record that does not fit in the bytes ends the
// search, so damaged data finds nothing past the damage.
ResourceBytes FindResourceIn(ResourceBytes resFile, int type, int id);
