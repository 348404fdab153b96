/*
 * Decodes device-independent bitmaps into QImages and keeps the most recently used ones in a short
 * list. Each entry is keyed by a hash of the header and pixel bytes, and a match is confirmed by
 * comparing the bytes themselves. Image scans the list from the front and moves a hit to the
 * front. On a miss it copies the bytes, decodes them and pushes the new entry at the front,
 * dropping the back entry when the list is full. The entries hold copies of the bytes, so a caller
 * may change or free its buffers afterwards.
 */
#include "platform/qt/QtDibCache.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace {

std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    // A null pointer gives an empty view whatever the size, so a missing part hashes and compares
    // as zero bytes.
    return data == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::size_t HashOf(const DibView& dib)
{
    const std::size_t a = std::hash<std::string_view>{}(Bytes(dib.info, dib.infoSize));
    const std::size_t b = std::hash<std::string_view>{}(Bytes(dib.bits, dib.bitsSize));
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

bool SameBytes(const std::vector<std::uint8_t>& kept, const std::uint8_t* data, std::size_t size)
{
    // An empty kept vector matches a null pointer of size 0 without memcmp being called on it.
    return kept.size() == size && (size == 0 || std::memcmp(kept.data(), data, size) == 0);
}

} // namespace

QImage DecodeDibImage(const DibView& dib)
{
    DecodedDib decoded;
    if (!DecodeDib(dib, decoded)) return QImage();
    // Undrawn pixels are 0, which is transparent black in either format.
    QImage image(decoded.width, decoded.height,
                 decoded.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull()) return QImage();
    // Each pixel is four bytes, and each row is copied to its own scanLine; for example, width 3
    // copies 12 bytes per row from pixel row*3.
    const auto rowBytes = static_cast<std::size_t>(decoded.width) * 4;
    for (int row = 0; row < decoded.height; ++row)
        std::memcpy(image.scanLine(row), decoded.pixels.data() + static_cast<std::size_t>(row) * decoded.width,
                    rowBytes);
    return image;
}

// A capacity of 0 becomes 1, so popping one entry always leaves room for the new one.
CQtDibCache::CQtDibCache(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

QImage CQtDibCache::Image(const DibView& dib)
{
    const std::size_t hash = HashOf(dib);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->hash != hash || !SameBytes(it->info, dib.info, dib.infoSize) ||
            !SameBytes(it->bits, dib.bits, dib.bitsSize))
            continue;
        // splice relinks the node without copying it, so the caller gets the same QImage with the
        // same cacheKey.
        m_entries.splice(m_entries.begin(), m_entries, it);
        return m_entries.front().image;
    }

    Entry entry;
    entry.hash = hash;
    if (dib.info != nullptr) entry.info.assign(dib.info, dib.info + dib.infoSize);
    if (dib.bits != nullptr) entry.bits.assign(dib.bits, dib.bits + dib.bitsSize);
    entry.image = DecodeDibImage(dib);
    // Drops the least recently used entry before inserting.
    if (m_entries.size() >= m_capacity) m_entries.pop_back();
    m_entries.push_front(std::move(entry));
    return m_entries.front().image;
}
