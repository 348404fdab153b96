// An output file written whole or not at all: every writer of the reader and its tools goes
// through it (printing to a file, the measurement export, the tools' PDF, PNG, trace, export and
// JSON). Which part holds which promise:
// - Ausgabeziel: the target is found by the kernel's own walk (its guards on links and mounts
//   apply) and judged on what was opened: a descriptor of this process by any name, a pipe or a
//   device is a stream; a folder, a socket by name, and a file that must never be written (the
//   project being read, by whatever name, link or descriptor), are refused before anything is
//   written; an existing file, FIFO or device is opened for writing as the shell's `>` opens it,
//   so that the system's create-time guards and rights apply.
// - AusgabeWege: one class per way of writing: CErsetzen (a new file beside the target, its
//   owner's alone while written, takes its place with its owner, group, rights, ACL and extended
//   attributes, never a file capability, once complete; it replaces only what was judged),
//   CEinsetzen (staged privately, the final length reserved, then written in), CStrom (as the
//   bytes come).
// - Prozessschutz: descriptors 0-2 held, SIGPIPE and SIGXFSZ reported as write failures, an
//   unfinished file announced before it is made and removed on every signal that ends the program
//   from outside; such a signal waits, for the whole process, while a file is written in.
// - this class: which way a target takes (the one place that decides to write in: where the
//   folder refuses a new file, the target is mounted on its own, or a new file could not keep
//   its owner, group or ACL), gathering the bytes, the closing mark, the last "still wanted?"
//   before the point of no return, and the reason of a failure in German.
#pragma once

#include "foundation/Ausgabefehler.h"
#include "foundation/Ausgabeziel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class CAusgabeWeg;

class CAusgabeDatei {
public:
    using Fehlerart = Ausgabefehler;

    explicit CAusgabeDatei(std::string ziel);
    // Removes what was made unless Schliesse succeeded.
    ~CAusgabeDatei();
    CAusgabeDatei(const CAusgabeDatei&) = delete;
    CAusgabeDatei& operator=(const CAusgabeDatei&) = delete;

    // A file that this output must never replace nor write to; call before Oeffne.
    void Schuetze(const std::string& pfad);
    // What the reason says where the output would replace such a file; by default that it is the
    // project being read.
    void SetSchutzgrund(std::string grund) { m_schutzgrund = std::move(grund); }
    // The content must end with this mark, apart from trailing white space (a PDF with "%%EOF"):
    // a writer that stopped early without saying so leaves its output short of it.
    void SetSchluss(std::string schluss) { m_schluss = std::move(schluss); }

    // Makes the file that is written; false (with the reason) when the target cannot be written.
    bool Oeffne();
    // Appends bytes; false once anything has failed (every later call is false too).
    bool Schreibe(std::string_view bytes);
    // Where a writer that opens files by name (a printer) writes instead of calling Schreibe: the
    // new file, or a private file whose content Schliesse passes on. Empty (with the reason) when
    // none could be made.
    const std::string& GetSchreibpfad();
    // After a writer that writes by name failed: writes a probe behind the written file's end and
    // takes it away again, and keeps the system's answer (a full file system, a quota) as the
    // reason. True when a reason is known.
    bool SchreibeProbe();
    // Puts the written content in the target's place; false when anything failed. A failure before
    // the point of no return leaves the target as it was (a stream keeps what it was sent); after
    // it, GetFehlerart says what the target holds: Unbestaetigt, the whole new content, which the
    // disk did not confirm; Teilweise (written in), part of it over the old. `nochGewollt` is
    // asked last, just before the point of no return: false gives up as Verwirf does.
    bool Schliesse(const std::function<bool()>& nochGewollt = {});
    // Gives up: what was made goes, the target stays. Sets no reason: the writer knows why.
    void Verwirf();

    const std::string& GetZiel() const { return m_ziel; }
    Fehlerart GetFehlerart() const { return m_fehler.art; }
    int GetFehlernummer() const { return m_fehler.nummer; }
    // Why it failed, as a short German text; empty when nothing failed.
    std::string GetGrund() const;
    // True when the whole content stands in the target and only the flush after failed.
    bool IstUnbestaetigt() const { return m_fehler.art == Fehlerart::Unbestaetigt; }
    // The line that tells the failure of the output `name`: "`was` kann nicht geschrieben werden:
    // `name`: reason" (without `was` where it is empty), or where IstUnbestaetigt, that the file was
    // written but the disk did not confirm it.
    std::string GetMeldung(std::string_view was, const std::string& name) const;
    // What an output that IstUnbestaetigt is said to be, after its name.
    static constexpr const char* kUnbestaetigt = "wurde geschrieben, aber der Datenträger hat das Schreiben nicht bestätigt";
    // True when the target is a stream written as the bytes come: nothing can keep its old content.
    bool IstDirekt() const { return m_strom; }
    // True when the target is written in place: the folder refuses a new file beside it, the
    // target is mounted on its own, or a new file could not keep its owner, group or ACL.
    bool IstEingesetzt() const { return m_eingesetzt; }

    // A system error number as a short German text, whatever the process locale.
    static std::string Systemtext(int nummer);
    // The same for a failure at `ort` (a file or folder, which need not exist yet): a file system
    // at `ort` without a free inode is said as such, not as a full disk.
    static std::string Systemtext(int nummer, const std::string& ort);

private:
    bool SchreibePufferAus();
    bool Fehlschlag(int fd, int nummer);
    bool PruefeSchluss();

    std::string m_ziel;
    GESCHUETZT m_geschuetzt;
    std::string m_schutzgrund;
    std::unique_ptr<CAusgabeWeg> m_weg;
    std::string m_schreibpfad;
    std::string m_schluss;
    std::string m_puffer;
    std::string m_ende; // the last bytes passed to Schreibe
    std::uint64_t m_geschrieben = 0;
    bool m_strom = false;
    bool m_eingesetzt = false;
    bool m_fertig = false;
    AUSGABEFEHLER m_fehler;
};
