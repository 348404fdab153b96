// An output file written whole or not at all: every writer of the reader and its tools goes
// through it (printing to a file, the measurement export, the tools' PDF, PNG, trace and export).
//
// The bytes go to a new file beside the target, "NAME.unvollstaendig-XXXXXX", which takes the
// target's place only when every write, the flush to the disk and the close have succeeded (and,
// where a closing mark is asked for, the content ends with it). Until then, and whenever anything
// fails or the writer gives up, the target stays as it was and the new file is removed; only a
// process that is killed leaves it behind, under a name that says what it is.
//
// - A link is followed: the file it points to is replaced, the link stays.
// - A file that is replaced keeps its rights; a new one gets those of any new file (umask).
// - A file the writer must never replace (the project being read) is refused before anything is
//   written, whatever name or link the target reaches it by.
// - A target that is no regular file (a pipe, /dev/stdout, a device) is written to directly as the
//   bytes come; a FIFO without a reader is refused at once instead of waiting for one.
// - Where the folder refuses the new file, an existing file that may be written is written in
//   place: a failure then leaves it with what was written so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class CAusgabeDatei {
public:
    enum class Fehlerart {
        Keiner,
        Projektdatei,   // the target is a file that must not be replaced
        Ordner,         // the target is a folder
        Unvollstaendig, // everything was written, yet the content lacks its closing mark
        System,         // the system refused (errno in GetGrund)
    };

    explicit CAusgabeDatei(std::string ziel);
    // Removes the new file unless Schliesse succeeded.
    ~CAusgabeDatei();
    CAusgabeDatei(const CAusgabeDatei&) = delete;
    CAusgabeDatei& operator=(const CAusgabeDatei&) = delete;

    // A file that this output must never replace; call before Oeffne.
    void Schuetze(const std::string& pfad);
    // The content must end with this mark, apart from trailing white space (a PDF with "%%EOF"):
    // a writer that stopped early without saying so leaves its output short of it.
    void SetSchluss(std::string schluss) { m_schluss = std::move(schluss); }

    // Makes the file that is written; false (with the reason) when the target cannot be written.
    bool Oeffne();
    // Appends bytes; false once anything has failed (every later call is false too).
    bool Schreibe(std::string_view bytes);
    // Where a writer that opens files by name (a printer) writes instead of calling Schreibe: the
    // new file, or the target itself when it is written directly. Valid after Oeffne.
    const std::string& GetSchreibpfad() const { return m_schreibpfad; }
    // Puts the written file in the target's place; false when anything failed, and then the target
    // is as it was (unless it was written directly).
    bool Schliesse();
    // Gives up: the new file goes, the target stays. Sets no reason: the writer knows why.
    void Verwirf();

    const std::string& GetZiel() const { return m_ziel; }
    Fehlerart GetFehlerart() const { return m_fehlerart; }
    // Why it failed, as a short German text ("Kein Platz auf dem Gerät"-like system texts come
    // from the system in its language); empty when nothing failed.
    std::string GetGrund() const;
    // True when the target is written directly: no file beside it could keep the old content.
    bool IstDirekt() const { return m_direkt; }

    // True when both paths reach the same file (links followed); false when either is missing.
    static bool IstDieselbeDatei(const std::string& a, const std::string& b);

private:
    bool Fehler(Fehlerart art, int fehlernummer = 0);
    bool Leere();
    bool PruefeSchluss();
    void Entferne();

    std::string m_ziel;
    std::string m_pfad;        // the target with its links followed
    std::string m_schreibpfad; // the file that is written
    std::vector<std::string> m_geschuetzt;
    std::string m_schluss;
    std::string m_puffer;
    std::string m_ende;        // the last bytes passed to Schreibe
    std::uint64_t m_geschrieben = 0;
    int m_fd = -1;
    bool m_direkt = false;
    bool m_regulaer = true;    // the written file is a regular one (not a pipe or device)
    bool m_vorhanden = false;  // the target existed: its rights are kept
    mode_t m_rechte = 0;
    bool m_fertig = false;
    Fehlerart m_fehlerart = Fehlerart::Keiner;
    int m_fehlernummer = 0;
};
