/*
 * Provides large memory that is backed by huge pages where Linux offers them, and a bump arena
 * that hands this memory out in growing chunks. It also implements the packed text block of
 * CSpaltenTexte and the Builder that fills it. A Builder collects one row's texts in reused
 * strings. Build measures them, takes one block either from an arena or as its own heap array, and
 * FillBlock writes the count, the end offsets and the characters. CSpaltenTexte only reads that
 * block. Copying re-packs the texts into a block of its own, while moving hands over the pointer
 * and any ownership.
 */
#include "foundation/ItemInfos.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// 2 MiB, the huge page size. Requests of at least this size are mapped aligned, and arena chunks
// from the sixth on have this size, so they fill whole huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kChunk = kHugePage;
// The first arena chunk holds 64 KiB. Later chunks double up to kChunk.
constexpr std::size_t kErsterChunk = std::size_t{64} << 10;

// Goes through memcpy, so p needs no alignment; the 16-bit offsets may leave a 32-bit value at any
// address.
std::uint32_t ReadU32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void WriteU32(char* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

// A block: a 32-bit word with the count (the top bit set when the end offsets take 32 bits), the
// end offset of every text, then the characters. Rows' texts are short, so the offsets mostly
// take 16 bits each.
constexpr std::uint32_t kBreit = 0x80000000u;

// End offsets never exceed the total character count, so 16 bits suffice while all texts of a row
// together hold at most 65535 bytes.
std::size_t OffsetBreite(std::size_t zeichen) { return zeichen <= 0xFFFF ? 2 : 4; }

// Example: the texts "ab", "" and "cde" have 5 characters, so the offsets take 2 bytes each: 4 +
// 2*3 + 5 = 15 bytes.
std::size_t BlockSize(int count, std::size_t zeichen)
{
    return sizeof(std::uint32_t) + OffsetBreite(zeichen) * static_cast<std::size_t>(std::max(count, 0)) + zeichen;
}

template <typename GetText>
void FillBlock(char* block, int count, std::size_t zeichen, GetText text)
{
    const std::size_t breite = OffsetBreite(zeichen);
    WriteU32(block, static_cast<std::uint32_t>(count) | (breite == 4 ? kBreit : 0u));
    char* ends = block + sizeof(std::uint32_t);
    char* daten = ends + breite * static_cast<std::size_t>(count);
    // Running end offset. For the example this writes the ends 2, 2 and 5, and the characters
    // "abcde" directly after the offsets.
    std::size_t ende = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view t = text(i);
        // Skipped for an empty text, whose data pointer may be null.
        if (!t.empty()) std::memcpy(daten + ende, t.data(), t.size());
        ende += t.size();
        if (breite == 4) {
            WriteU32(ends + 4 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(ende));
        } else {
            const auto kurz = static_cast<std::uint16_t>(ende);
            std::memcpy(ends + 2 * static_cast<std::size_t>(i), &kurz, sizeof kurz);
        }
    }
}

} // namespace

void* GrossSpeicherHolen(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        // Huge pages need 2 MB aligned memory: map 2 MB more and give back what lies outside.
        const std::size_t groesse = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* roh = ::mmap(nullptr, groesse + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (roh == MAP_FAILED) throw std::bad_alloc();
        const auto anfang = reinterpret_cast<std::uintptr_t>(roh);
        const std::uintptr_t ausgerichtet = (anfang + kHugePage - 1) / kHugePage * kHugePage;
        // The unaligned head and the tail beyond groesse are unmapped. If the mapping was already
        // aligned, the head is empty and the whole extra 2 MiB lies at the tail.
        if (ausgerichtet > anfang) ::munmap(roh, ausgerichtet - anfang);
        const std::size_t rest = kHugePage - (ausgerichtet - anfang);
        if (rest > 0) ::munmap(reinterpret_cast<void*>(ausgerichtet + groesse), rest);
        void* p = reinterpret_cast<void*>(ausgerichtet);
        ::madvise(p, groesse, MADV_HUGEPAGE); // only advice: without huge pages it works the same
        return p;
    }
#endif
    // Smaller requests, and systems without MADV_HUGEPAGE, use the ordinary heap.
    return ::operator new(bytes);
}

// bytes must equal the size that was passed to GrossSpeicherHolen: it decides between munmap and
// operator delete, and it gives munmap the same rounded length.
void GrossSpeicherFreigeben(void* p, std::size_t bytes) noexcept
{
    if (!p) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        ::munmap(p, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        return;
    }
#endif
    ::operator delete(p);
}

void CTextArena::Freigabe::operator()(Chunk* chunk) const noexcept
{
    // Passes the chunk's recorded size, so a chunk that was mapped goes back through munmap.
    GrossSpeicherFreigeben(chunk->p, chunk->bytes);
    delete chunk;
}

char* CTextArena::Allocate(std::size_t bytes)
{
    // Rounded up to a multiple of 4 (5 becomes 8). Chunks start aligned, so every block stays
    // aligned for 32-bit values.
    bytes = (bytes + 3) & ~std::size_t{3};
    const auto neuerChunk = [this](std::size_t groesse) {
        auto chunk = std::unique_ptr<Chunk, Freigabe>(new Chunk{nullptr, groesse});
        chunk->p = static_cast<char*>(GrossSpeicherHolen(groesse));
        m_chunks.push_back(std::move(chunk));
        return m_chunks.back()->p;
    };
    if (bytes > m_rest) {
        // Chunks double with the arena, so a short list takes little memory and a long one huge
        // pages. A block larger than a quarter of the next chunk gets a chunk of its own, and
        // the current chunk goes on.
        const std::size_t naechster = m_chunks.size() < 5 ? kErsterChunk << m_chunks.size() : kChunk;
        // m_pos and m_rest stay unchanged, so the rest of the current chunk still serves later
        // small blocks.
        if (bytes > naechster / 4) return neuerChunk(bytes);
        // Whatever was left of the previous chunk goes unused from here on.
        m_pos = neuerChunk(naechster);
        m_rest = naechster;
    }
    char* p = m_pos;
    m_pos += bytes;
    m_rest -= bytes;
    return p;
}

CSpaltenTexte::CSpaltenTexte(const CSpaltenTexte& other)
{
    *this = other;
}

CSpaltenTexte& CSpaltenTexte::operator=(const CSpaltenTexte& other)
{
    if (this == &other) return *this;
    const int count = other.GetCount();
    // An empty source leaves no block, and GetCount then reads 0.
    if (count == 0) {
        m_eigen.reset();
        m_block = nullptr;
        return *this;
    }
    std::size_t zeichen = 0;
    for (int i = 0; i < count; ++i) zeichen += other.Get(i).size();
    // The copy always gets a block of its own, even when the source lies in an arena, so the copy
    // does not depend on that arena's lifetime.
    auto eigen = std::make_unique_for_overwrite<char[]>(BlockSize(count, zeichen));
    FillBlock(eigen.get(), count, zeichen, [&other](int i) { return other.Get(i); });
    m_eigen = std::move(eigen);
    m_block = m_eigen.get();
    return *this;
}

// An arena block has no m_eigen; the pointer alone moves, and the block stays the arena's.
CSpaltenTexte::CSpaltenTexte(CSpaltenTexte&& other) noexcept
    : m_block(other.m_block)
    , m_eigen(std::move(other.m_eigen))
{
    // Without this, the source would still read the block; now it reads as empty.
    other.m_block = nullptr;
}

CSpaltenTexte& CSpaltenTexte::operator=(CSpaltenTexte&& other) noexcept
{
    if (this != &other) {
        m_eigen = std::move(other.m_eigen);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

int CSpaltenTexte::GetCount() const
{
    // The top bit carries the offset width, so it is masked out of the count.
    return m_block ? static_cast<int>(ReadU32(m_block) & ~kBreit) : 0;
}

std::string_view CSpaltenTexte::Get(int index) const
{
    if (!m_block) return {};
    const std::uint32_t kopf = ReadU32(m_block);
    const int count = static_cast<int>(kopf & ~kBreit);
    if (index < 0 || index >= count) return {};
    // The width is taken from the flag in the header, not recomputed, so it matches the width
    // FillBlock chose.
    const std::size_t breite = (kopf & kBreit) ? 4 : 2;
    const char* ends = m_block + sizeof(std::uint32_t);
    const auto endeVon = [ends, breite](int i) -> std::uint32_t {
        if (breite == 4) return ReadU32(ends + 4 * static_cast<std::size_t>(i));
        std::uint16_t kurz;
        std::memcpy(&kurz, ends + 2 * static_cast<std::size_t>(i), sizeof kurz);
        return kurz;
    };
    // Example block (ends 2, 2, 5): index 2 spans bytes 2 to 5 of the characters, giving "cde";
    // index 1 spans 2 to 2, giving "".
    const std::uint32_t anfang = index == 0 ? 0 : endeVon(index - 1);
    const std::uint32_t ende = endeVon(index);
    const char* daten = ends + breite * static_cast<std::size_t>(count);
    return std::string_view(daten + anfang, ende - anfang);
}

void CSpaltenTexte::Set(int index, std::string_view text)
{
    if (index < 0) return;
    Builder builder;
    // Copies every text into a temporary Builder and builds a fresh block of its own without an
    // arena. An arena block is left in place, unused.
    for (int i = 0; i < GetCount(); ++i) builder.Set(i, Get(i));
    builder.Set(index, text);
    *this = builder.Build();
}

void CSpaltenTexte::Builder::Clear()
{
    // The strings stay allocated for the next row.
    for (std::size_t i = 0; i < m_anzahl; ++i) m_texte[i].clear();
    m_anzahl = 0;
}

void CSpaltenTexte::Builder::Set(int index, std::string_view text)
{
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    // m_texte only grows, so strings reused from earlier rows keep their capacity.
    if (i >= m_texte.size()) m_texte.resize(i + 1);
    if (i >= m_anzahl) {
        // Columns skipped over between the old count and index read as empty.
        for (std::size_t j = m_anzahl; j < i; ++j) m_texte[j].clear();
        m_anzahl = i + 1;
    }
    m_texte[i].assign(text);
}

std::string_view CSpaltenTexte::Builder::Get(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_anzahl) return {};
    return m_texte[static_cast<std::size_t>(index)];
}

CSpaltenTexte CSpaltenTexte::Builder::Build(CTextArena* arena) const
{
    CSpaltenTexte texte;
    const int count = GetCount();
    // With no text set, the result has no block and reads as empty.
    if (count == 0) return texte;
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < m_anzahl; ++i) zeichen += m_texte[i].size();
    const std::size_t groesse = BlockSize(count, zeichen);
    char* block = nullptr;
    if (arena) {
        block = arena->Allocate(groesse);
    } else {
        // The bytes are left uninitialised; FillBlock writes all of them, that is the header,
        // count offsets and zeichen characters.
        texte.m_eigen = std::make_unique_for_overwrite<char[]>(groesse);
        block = texte.m_eigen.get();
    }
    FillBlock(block, count, zeichen, [this](int i) { return std::string_view(m_texte[static_cast<std::size_t>(i)]); });
    texte.m_block = block;
    return texte;
}
