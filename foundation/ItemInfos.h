// The row record of the two overview lists and the packed column texts it carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Memory for large, short-lived buffers of the lists (rows, texts, sort keys). A list of a few
// hundred thousand rows touches hundreds of megabytes once when it is filled; taken in huge pages
// where the system offers them, that is one page fault per 2 MB instead of one per 4 KB.
void* GrossSpeicherHolen(std::size_t bytes);
void GrossSpeicherFreigeben(void* p, std::size_t bytes) noexcept;

template <typename T>
struct CGrossAllocator {
    using value_type = T;
    CGrossAllocator() noexcept = default;
    template <typename U>
    CGrossAllocator(const CGrossAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(GrossSpeicherHolen(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GrossSpeicherFreigeben(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const CGrossAllocator<U>&) const noexcept { return true; }
};

// Memory for the texts of many rows, taken in large chunks and freed all at once: a list of a
// few hundred thousand rows would otherwise make and free two blocks per row.
class CTextArena {
public:
    CTextArena() = default;
    CTextArena(CTextArena&&) noexcept = default;
    CTextArena& operator=(CTextArena&&) noexcept = default;

    // `bytes` bytes, aligned for 32-bit values, valid as long as the arena.
    char* Allocate(std::size_t bytes);

private:
    struct Chunk {
        char* p = nullptr;
        std::size_t bytes = 0;
    };
    struct Freigabe {
        void operator()(Chunk* chunk) const noexcept;
    };
    std::vector<std::unique_ptr<Chunk, Freigabe>> m_chunks;
    char* m_pos = nullptr;
    std::size_t m_rest = 0;
};

// The texts of one row by column index, in a single block: a measurement list holds hundreds of
// thousands of rows of some thirty texts each, so one string object per cell would cost more
// than the project itself. An index past the last text reads as an empty text. The block is its
// own, or lies in an arena that must outlive it (the list's model keeps both together).
class CSpaltenTexte {
public:
    CSpaltenTexte() = default;
    CSpaltenTexte(const CSpaltenTexte& other);
    CSpaltenTexte& operator=(const CSpaltenTexte& other);
    CSpaltenTexte(CSpaltenTexte&& other) noexcept;
    CSpaltenTexte& operator=(CSpaltenTexte&& other) noexcept;

    int GetCount() const;
    std::string_view Get(int index) const;
    // Replaces one text (texts up to `index` are added empty). Makes a new block of its own: for
    // single changes, not for filling.
    void Set(int index, std::string_view text);

    // Collects the texts of a row; reused from row to row it allocates nothing but the block.
    class Builder {
    public:
        void Clear();
        // Sets the text of a column; columns not set stay empty. Any order.
        void Set(int index, std::string_view text);
        int GetCount() const { return static_cast<int>(m_anzahl); }
        std::string_view Get(int index) const;
        // The block, in the arena when one is given.
        CSpaltenTexte Build(CTextArena* arena = nullptr) const;

    private:
        std::vector<std::string> m_texte;
        std::size_t m_anzahl = 0;
    };

private:
    // Layout: the count, the end offset of every text, then the characters (see ItemInfos.cpp).
    const char* m_block = nullptr;
    std::unique_ptr<char[]> m_eigen;
};

// One row of a list: the protocol key, one sort text per column and the marks. The list owns it
// with its row.
struct ITEMINFOS {
    std::string key;           // ID of the row's protocol
    CSpaltenTexte texts;       // sort text of every column, by column index
    bool marked = false;       // drawn with grey text and its icon
    std::uint8_t icon = 0;     // icon index - 1 into the list's images
    bool several = false;      // the protocol has more than one measurement: "M" in column 0
    // Position of the row's measurement among its protocol's measurements (measurement list;
    // -1 elsewhere): running numbers need not be unique within a protocol.
    int messung = -1;
    std::string key2;          // second key: the measurement's running number (measurement list)
    int number = 0;
};
