// An output file written whole or not at all: every writer of the reader and its tools goes
// through it (printing to a file, the measurement export, the tools' PDF, PNG, trace and export).
//
// The bytes go to a new file beside the target, "NAME.unvollstaendig-XXXXXX", readable by its
// owner only, which takes the target's place only when every write, the flush to the disk and the
// close have succeeded (and, where a closing mark is asked for, the content ends with it). Until
// then, and whenever anything fails or the writer gives up, the target stays as it was and the new
// file is removed; only a process that is killed leaves it behind, under a name that says what it
// is. After the rename the folder is flushed too, so that a reported success survives a crash.
//
// - The target is resolved once (links followed: the file a link points to is replaced, the link
//   stays); the folder is held open from then on, and the file is checked against the protected
//   ones again just before it is replaced.
// - A file that is replaced keeps its rights, and its owner and group where the process may set
//   them; a new one gets those of any new file (umask).
// - A file the writer must never replace (the project being read) is refused before anything is
//   written, whatever name, link or descriptor the target reaches it by.
// - A path that names an open descriptor (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N)
//   is that descriptor: written to as a stream, so that a shell's ">> log" appends. A target that
//   is no regular file (a pipe, a device) is written to directly as the bytes come; a FIFO without
//   a reader is refused at once instead of waiting for one.
// - Only where the folder refuses a new file (no rights to it, a read-only folder, a file mounted
//   on its own) is an existing file that may be written written in place, and then only once the
//   whole content stands in a private file of the user's temporary folder: a failure or cancel
//   before that leaves it as it was; a failure while it is copied in leaves it cut.
// - Out of space, quota, inodes or descriptors is a failure that leaves the old file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

class CAusgabeDatei {
public:
    enum class Fehlerart {
        Keiner,
        Projektdatei,   // the target is a file that must not be replaced
        Ordner,         // the target is a folder
        Unvollstaendig, // everything was written, yet the content lacks its closing mark
        System,         // the system refused (errno in GetFehlernummer)
    };

    explicit CAusgabeDatei(std::string ziel);
    // Removes the new file unless Schliesse succeeded.
    ~CAusgabeDatei();
    CAusgabeDatei(const CAusgabeDatei&) = delete;
    CAusgabeDatei& operator=(const CAusgabeDatei&) = delete;

    // A file that this output must never replace nor write to; call before Oeffne.
    void Schuetze(const std::string& pfad);
    // The content must end with this mark, apart from trailing white space (a PDF with "%%EOF"):
    // a writer that stopped early without saying so leaves its output short of it.
    void SetSchluss(std::string schluss) { m_schluss = std::move(schluss); }

    // Makes the file that is written; false (with the reason) when the target cannot be written.
    bool Oeffne();
    // Appends bytes; false once anything has failed (every later call is false too).
    bool Schreibe(std::string_view bytes);
    // Where a writer that opens files by name (a printer) writes instead of calling Schreibe: the
    // new file, or a private file whose content Schliesse passes on. Valid after Oeffne.
    const std::string& GetSchreibpfad();
    // After a writer that writes by name failed: asks the system whether the written file takes
    // more bytes, and keeps its answer (a full file system, a quota) as the reason. True when there
    // is a reason (found now or kept from before).
    bool ErmittleGrund();
    // Puts the written content in the target's place; false when anything failed, and then the
    // target is as it was (a stream keeps what it was sent). `nochGewollt` is asked last, just
    // before the point of no return: false gives up as Verwirf does.
    bool Schliesse(const std::function<bool()>& nochGewollt = {});
    // Gives up: the new file goes, the target stays. Sets no reason: the writer knows why.
    void Verwirf();

    const std::string& GetZiel() const { return m_ziel; }
    Fehlerart GetFehlerart() const { return m_fehlerart; }
    int GetFehlernummer() const { return m_fehlernummer; }
    // Why it failed, as a short German text; empty when nothing failed.
    std::string GetGrund() const;
    // True when the target is a stream written as the bytes come: nothing can keep its old content.
    bool IstDirekt() const { return m_art == Art::Strom; }
    // True when the target is written in place, the folder refusing a new file beside it.
    bool IstEingesetzt() const { return m_art == Art::Einsetzen; }

    // A system error number as a short German text, whatever the process locale.
    static std::string Systemtext(int nummer);
    // The descriptor a path names (/dev/stdout, /dev/fd/3, /proc/self/fd/3, ...), or -1.
    static int Deskriptor(std::string_view pfad);

private:
    enum class Art {
        Keine,
        Ersetzen,  // a new file beside the target takes its place
        Einsetzen, // a private file's content is written into the target at the end
        Strom,     // the target takes the bytes as they come
    };

    bool Fehler(Fehlerart art, int fehlernummer = 0);
    bool OeffneStrom(int fd);
    bool OeffneEinsetzen(int fehler);
    bool Leere();
    bool PruefeSchluss();
    bool IstGeschuetzt(dev_t dev, ino_t ino) const;
    // The file that holds the whole content once written: a stream's private file, else the
    // written file itself.
    int InhaltFd() const { return m_art == Art::Strom ? m_stufe : m_fd; }
    bool SetzeRechte();
    bool Uebertrage(int ziel, bool ab_anfang);
    bool Ersetze();
    bool SetzeEin(int ziel);
    void Entferne();

    std::string m_ziel;
    std::string m_name;        // the target's name in its folder, links followed
    std::string m_neuName;     // the new file's name in that folder
    std::string m_schreibpfad; // the file that is written by name
    std::vector<std::pair<dev_t, ino_t>> m_geschuetzt;
    std::string m_schluss;
    std::string m_puffer;
    std::string m_ende;        // the last bytes passed to Schreibe
    std::uint64_t m_geschrieben = 0;
    int m_ordner = -1;         // the target's folder, held from Oeffne on
    int m_fd = -1;             // what Schreibe writes to
    int m_zielFd = -1;         // the target itself, where it is written in place
    int m_stufe = -1;          // a private file for a writer by name, passed on to a stream
    Art m_art = Art::Keine;
    bool m_regulaer = true;    // the written file is a regular one (not a pipe or device)
    bool m_vorhanden = false;  // the target existed: its rights are kept
    mode_t m_rechte = 0;
    uid_t m_besitzer = 0;
    gid_t m_gruppe = 0;
    bool m_fertig = false;
    Fehlerart m_fehlerart = Fehlerart::Keiner;
    int m_fehlernummer = 0;
};

// A reader that goes away (a pipe closed early) makes a write fail with EPIPE, reported like any
// other failure, instead of ending the process without a word: every program calls this first.
void IgnoriereSigpipe();
