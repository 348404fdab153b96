// The project file (".kuv"): a flat sequence of records, each a small XML document stored as
// Windows-1252 text. CSatzDatei scans such a file once, indexes its records and reads single
// records back by offset; it also holds the writers that complete the format.
//
// Record layout: length (uint32 little-endian, 0..16383), type (uint8), deleted byte (0 = live),
// then `length` text bytes without a terminating NUL. A record's offset is the position of its
// length field.
//
// Texts cross this class as UTF-8: the index and every read decode from Windows-1252, the
// writers encode to it.
#pragma once

#include "foundation/Dateizugriff.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// A current header record (metadata or title list) that is there but cannot be read as its
// document: its text (which ends at its first NUL byte) is no well-formed XML - cut short, an
// unclosed tag, a NUL byte inside - or its root element is not the one of its type.
struct BESCHAEDIGTER_SATZ {
    std::uint8_t typ = 0;      // CSatzDatei::kTypMetadaten or kTypTitelListe
    std::int32_t offset = -1;  // as kuvdump --records names the record
    bool wohlgeformt = false;  // well-formed XML, but with another root element
    bool operator==(const BESCHAEDIGTER_SATZ&) const = default;
};
// What is wrong with the record as one German sentence, naming its type and offset: "Der Satz der
// Metadaten (Typ 2, Offset 0) ist kein wohlgeformtes XML." or "... hat nicht das Wurzelelement
// <metadaten>."
std::string BeschaedigungText(const BESCHAEDIGTER_SATZ& satz);

class CSatzDatei {
public:
    // Record types the program reads; every other type is skipped by the scan.
    static constexpr std::uint8_t kTypProtokoll = 1;
    static constexpr std::uint8_t kTypMetadaten = 2;
    static constexpr std::uint8_t kTypTitelListe = 3;
    static constexpr std::uint8_t kTypVorgabedaten = 6;

    // Size of the length, type and deleted fields in front of every text.
    static constexpr std::uint32_t kKopfLaenge = 6;
    // Longest text a record may hold; a stored length above it ends every scan.
    static constexpr std::uint32_t kMaxTextLaenge = 16383;

    // One live protocol record found by the scan.
    struct ProtokollEintrag {
        std::int32_t offset;
        std::string text; // UTF-8; empty once taken with TakeIndexText
    };

    CSatzDatei();
    ~CSatzDatei();
    CSatzDatei(const CSatzDatei&) = delete;
    CSatzDatei& operator=(const CSatzDatei&) = delete;

    // --- Reading ---

    bool SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }

    // Scans the whole file, fills the protocol index and the three current offsets, closes the
    // file. False only when the file cannot be opened. Does not empty the index first. A read that
    // fails on the way ends the scan as the end of the file would; GetLesefehler says so.
    bool BuildIndex();

    // Called by a scan with the offset and the UTF-8 text of each live protocol record, in file
    // order. Returns whether it took the text; the index entry is then left empty and the text
    // may have been changed.
    using ProtokollNehmer = std::function<bool(std::int32_t offset, std::string& text)>;
    // BuildIndex that offers each protocol text to `take` as soon as it is read, so that a
    // reader can parse it at once instead of keeping the whole project in the index first.
    bool BuildIndex(const ProtokollNehmer& take);

    // Opens the file read-only at position 0.
    bool OpenRead();

    // The current record of each type; empty when the file has none (the file is not touched
    // then) or when it cannot be read. Expect the file to be open (OpenRead).
    std::string ReadMetadaten();
    std::string ReadTitelListe();
    std::string ReadVorgabedaten();

    // Reads the record at `offset` whatever its type and deleted byte. False and an empty text
    // when the file is not open, the offset lies outside the file, the length is too large or
    // the file ends inside the record.
    bool ReadRecordAt(std::int32_t offset, std::string& text);

    bool Close();
    // No operation keeps a copy of the file in memory, so there is nothing to free.
    void FreeBuffer();

    // Why the file could not be opened for reading, or a read of it failed (the open of a scan,
    // the scan's reads, ReadBytes): the first such failure since SetPath; empty when none.
    const LESEFEHLER& GetLesefehler() const { return m_lesefehler; }
    // Whether the scan found anything of a project: a metadata record, a title list or a protocol
    // record. An empty file or random bytes scan without error and hold none.
    bool EnthaeltMassnahme() const;

    // Raw access to the open file: position (-1 when closed), seek from the start, read up to
    // `count` bytes (returns the number read).
    std::int64_t GetPosition() const;
    bool Seek(std::int64_t offset);
    std::size_t ReadBytes(void* buffer, std::size_t count);

    // --- Writing ---
    // Every writer needs a file opened with OpenWrite; without one it writes nothing and fails.
    // A text whose Windows-1252 form (up to its first NUL) is longer than kMaxTextLaenge is
    // refused and nothing is written.

    // Opens the file for writing, creating it when missing and keeping its contents.
    bool OpenWrite();
    // Writes into memory instead of a file: the writers append to and mark in GetSpeicher(), and
    // the caller passes the whole content on (a project packed whole or not at all).
    void OpenMemory();
    const std::string& GetSpeicher() const { return m_speicher; }

    // Appends a live record; changes no offset, marks nothing.
    bool WriteRecord(std::uint8_t type, std::string_view text);

    // Appends a live record, then marks the record at `previousOffset` deleted when it is 0 or
    // more. Returns the new record's offset, or -1.
    std::int32_t AppendRecord(std::uint8_t type, std::string_view text, std::int32_t previousOffset);

    // AppendRecord with the type's current offset; the new offset becomes the current one.
    std::int32_t WriteMetadaten(std::string_view text);
    std::int32_t WriteTitelListe(std::string_view text);
    std::int32_t WriteVorgabedaten(std::string_view text);

    // Appends a live protocol record and maps the key to it.
    bool AddProtokollRecord(const std::string& key, std::string_view text);
    // Appends the new record, then marks the key's earlier one deleted (when the key is mapped to
    // a record before the new one) and maps the key to the new one. A failed append marks nothing.
    bool ReplaceProtokollRecord(const std::string& key, std::string_view text);
    // Marks the key's record deleted and forgets the key; false when the key is not mapped.
    bool RemoveProtokollRecord(const std::string& key);

    // Sets the deleted byte of the record at `offset`. Refused for an offset whose record header
    // would reach past the end of the file: writing there would extend the file with garbage.
    bool MarkDeleted(std::int32_t offset);

    // Copies the live records of `source`, in file order and unchanged, into a new file
    // `destination`. False when a file cannot be opened or written, or when the source ends
    // inside a record or holds a length above kMaxTextLaenge; the destination then holds the
    // live records before that point.
    static bool Compact(const std::string& source, const std::string& destination);

    // True when the records' lengths, each plus the header, add up exactly to the file's length.
    static bool CheckLength(const std::string& path);

    // --- Appending to a scanned project in place, whole or not at all ---

    // Where and why the last BuildIndex stopped reading records.
    enum class ScanHalt {
        Ende,              // at the end of the file
        KopfAbgeschnitten, // the file ends inside a record's header
        LaengeZuGross,     // a stored length above kMaxTextLaenge
        SatzAbgeschnitten, // the file ends inside a record's text
        ZuWeit,            // a record would start beyond the 32-bit offsets
        Lesefehler,        // a read failed (GetLesefehler)
    };
    ScanHalt GetScanHalt() const { return m_scanHalt; }
    // The offset at which the scan stopped, and the length the file had when it was scanned.
    std::int64_t GetScanEnde() const { return m_scanEnde; }
    std::int64_t GetScanLaenge() const { return m_scanLaenge; }

    // Takes an exclusive lock (flock) on the file, waiting while another process holds one, and
    // keeps it until Entsperre or the end of this object: taken before the scan, it makes the
    // scan, the check and the append one step against every other append that locks too. The file
    // is opened for reading as the scan opens it, so one that cannot be read fails here as the
    // scan would: false with GetLesefehler set. A lock the system refuses: false with its error
    // number in `fehler`.
    bool Sperre(int& fehler);
    void Entsperre();
    // Opens the scanned file for reading and writing, to append to in place: only a regular
    // file, never waiting for a FIFO. False with the reason in `fehler` when it cannot be opened.
    bool OpenAppend(LESEFEHLER& fehler);
    // Whether the file opened with OpenAppend is the one scanned last, with the same length, and,
    // where a lock is held (Sperre), the locked one.
    bool UnveraendertSeitScan() const;
    // Appends a record of `type` (deleted already with `geloescht`) to the file opened with
    // OpenAppend, whole or not at all: the record is written behind the file's end and flushed to
    // the disk; only then is the record at `previousOffset` (when 0 or more and before the new
    // one) marked deleted and flushed. On any failure the file is cut back to its old length and
    // the mark undone, and `fehler` holds the system's error number. Signals that end the program
    // from outside are held back meanwhile, for the whole process (CSignalaufschub). Returns the
    // new record's offset, or -1. `rueckgaengig` tells, on a failure, whether the file could be
    // put back as it was.
    std::int32_t AppendInPlace(std::uint8_t type, std::string_view text, std::int32_t previousOffset, bool geloescht,
                               int& fehler, bool& rueckgaengig);

    // --- Index and key map ---

    // The live protocol records in file order (offsets grow).
    const std::vector<ProtokollEintrag>& GetProtokollIndex() const { return m_index; }
    // The indexed text at `offset`, or nullptr.
    const std::string* FindIndexText(std::int32_t offset) const;
    // Moves the indexed text at `offset` out of the index (the entry stays, with an empty text)
    // so that a parsed protocol does not keep a second copy alive.
    std::string TakeIndexText(std::int32_t offset);

    void SetKeyOffset(const std::string& id, std::int32_t offset);
    // Room for `count` keys, so that mapping a whole project does not rehash again and again.
    void ReserveKeys(std::size_t count) { m_keys.reserve(count); }
    bool GetKeyOffset(const std::string& id, std::int32_t& offset) const;

    std::int32_t GetMetadatenOffset() const { return m_metadatenOffset; }
    std::int32_t GetTitelListeOffset() const { return m_titelListeOffset; }
    std::int32_t GetVorgabedatenOffset() const { return m_vorgabedatenOffset; }

    bool IsOpen() const { return m_fd >= 0; }

private:
    bool OpenFile(bool forWriting);
    bool ReadCurrent(std::int32_t offset, std::string& text);
    void IndexProtokoll(std::int32_t offset, std::string text);
    // Appends one record at the end of the file and returns its offset, or -1.
    std::int32_t AppendAtEnd(std::uint8_t type, std::string_view text);
    // The text's stored form, or false when it is too long.
    static bool EncodeText(std::string_view text, std::string& bytes);

    std::vector<ProtokollEintrag> m_index;
    std::unordered_map<std::string, std::int32_t> m_keys;
    int m_fd = -1;
    bool m_writable = false;
    LESEFEHLER m_lesefehler;
    bool m_imSpeicher = false;
    std::string m_speicher;
    ScanHalt m_scanHalt = ScanHalt::Ende;
    std::int64_t m_scanEnde = 0;
    std::int64_t m_scanLaenge = -1;
    int m_sperre = -1; // the locked file, opened for reading
    struct stat m_scanDatei {}; // the file scanned last, as the scan found it
    std::string m_path;
    std::int32_t m_vorgabedatenOffset = -1;
    std::int32_t m_metadatenOffset = -1;
    std::int32_t m_titelListeOffset = -1;
};
