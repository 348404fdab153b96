#include "platform/resources/Resources.h"

#include <cstddef>

extern const std::uint8_t kKuvEmbeddedRes[];
extern const std::size_t kKuvEmbeddedResSize;

// A .res file is a sequence of records, each on a four-byte boundary: DataSize and HeaderSize
// (32-bit), then TYPE and NAME (each 0xFFFF and a 16-bit ordinal, or a zero-terminated UTF-16
// string), then fixed fields we do not need; the data follows the header.

namespace {

bool ReadU16(ResourceBytes d, std::size_t pos, std::uint16_t& value)
{
    if (pos > d.size() || d.size() - pos < 2) return false;
    value = static_cast<std::uint16_t>(d[pos] | (d[pos + 1] << 8));
    return true;
}

bool ReadU32(ResourceBytes d, std::size_t pos, std::uint32_t& value)
{
    std::uint16_t lo = 0;
    std::uint16_t hi = 0;
    if (!ReadU16(d, pos, lo) || !ReadU16(d, pos + 2, hi)) return false;
    value = lo | (static_cast<std::uint32_t>(hi) << 16);
    return true;
}

// Reads TYPE or NAME inside the header bytes: the ordinal, or -1 for a name given as a string.
bool ReadId(ResourceBytes header, std::size_t& pos, long& id)
{
    std::uint16_t first = 0;
    if (!ReadU16(header, pos, first)) return false;
    if (first == 0xFFFF) {
        std::uint16_t ordinal = 0;
        if (!ReadU16(header, pos + 2, ordinal)) return false;
        id = ordinal;
        pos += 4;
        return true;
    }
    for (std::uint16_t unit = first; unit != 0;) {
        pos += 2;
        if (!ReadU16(header, pos, unit)) return false;
    }
    pos += 2;
    id = -1;
    return true;
}

} // namespace

ResourceBytes FindResourceIn(ResourceBytes resFile, int type, int id)
{
    std::size_t pos = 0;
    while (pos < resFile.size()) {
        std::uint32_t dataSize = 0;
        std::uint32_t headerSize = 0;
        if (!ReadU32(resFile, pos, dataSize) || !ReadU32(resFile, pos + 4, headerSize)) return {};
        const std::size_t left = resFile.size() - pos;
        if (headerSize < 8 || headerSize > left || dataSize > left - headerSize) return {};

        const ResourceBytes header = resFile.subspan(pos, headerSize);
        std::size_t field = 8;
        long recordType = 0;
        long recordId = 0;
        if (!ReadId(header, field, recordType) || !ReadId(header, field, recordId)) return {};
        if (recordType == type && recordId == id && recordType >= 0 && recordId >= 0)
            return resFile.subspan(pos + headerSize, dataSize);

        const std::size_t next = pos + headerSize + dataSize;
        pos = next + ((4 - next % 4) % 4);
    }
    return {};
}

ResourceBytes FindResourceData(int type, int id)
{
    return FindResourceIn(ResourceBytes(kKuvEmbeddedRes, kKuvEmbeddedResSize), type, id);
}
