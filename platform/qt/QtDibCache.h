// Decoded bitmaps for the Qt device context.
//
// A print job draws the same bitmap (the company logo) on every page. A cache kept for the job
// decodes it once and hands out the same QImage each time, so Qt's PDF writer, which keeps one
// copy of an image per QImage::cacheKey(), stores it once for all pages. A bitmap is found again
// only when its header and bits are the same bytes: a bitmap that changed, or another one in a
// freed buffer at the same address, is decoded anew. One job, one thread.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

// The picture of a bitmap, top row first: Format_RGB32, or Format_ARGB32_Premultiplied when a
// run-length stream leaves pixels undrawn (transparent there). A null image when the bitmap
// cannot be decoded.
QImage DecodeDibImage(const DibView& dib);

class CQtDibCache {
public:
    // Keeps the pictures of up to `capacity` different bitmaps, dropping the one used longest ago.
    explicit CQtDibCache(std::size_t capacity = 8);

    // DecodeDibImage of the bitmap, decoded on its first use only: the same bytes give the same
    // image, with the same cacheKey(), for as long as it stays in the cache.
    QImage Image(const DibView& dib);

    std::size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        std::size_t hash = 0;
        std::vector<std::uint8_t> info;
        std::vector<std::uint8_t> bits;
        QImage image; // null for a bitmap that cannot be decoded
    };

    std::size_t m_capacity;
    std::list<Entry> m_entries; // most recently used first
};
