// The three ways an output is written, one class each, behind the one writer (CAusgabeDatei),
// which alone decides which way a target takes:
// - CErsetzen: a new file beside the target, its owner's alone while written, takes the target's
//   place by a rename once complete, with the target's owner, group, rights, ACL and extended
//   attributes, never a file capability (a new target: the rights any new file in that folder
//   gets). It is announced for removal on a signal (MeldeUnfertig) before it is made. A free name
//   is taken only while it is free, an existing target replaced only while its name holds the file
//   judged; what stands there instead is judged as any target first. The folder is flushed after
//   the rename; a failure there is told as written but not confirmed.
//   Where the new file could not stand in for the old one (the folder refuses it, the target is
//   mounted on its own, or the new file cannot be given the old one's owner, group or ACL), it says
//   so instead, and the target is written in.
// - CEinsetzen: the content is gathered in a private, nameless file of the temporary folder; the
//   target's final length is reserved and only then is the target written from its start and cut
//   to that length, with every signal that ends the program held for the whole process meanwhile.
// - CStrom: a FIFO or device, or a descriptor of the program (a file, pipe, socket or device),
//   takes the bytes as they come, waiting where it is not ready; a writer by name writes a private
//   file that is passed on at the end.
#pragma once

#include "foundation/Ausgabeziel.h"

#include <memory>
#include <string>
#include <sys/types.h>

// A private file without a name in the user's temporary folder (TMPDIR, else /tmp).
struct ZWISCHENDATEI {
    CDeskriptor fd;
    std::string ordner;

    // The temporary folder where `datei` is this file, else empty.
    std::string OrdnerVon(int datei) const { return datei >= 0 && datei == fd.Get() ? ordner : std::string(); }
};

class CAusgabeWeg {
public:
    virtual ~CAusgabeWeg() = default;
    // Where the bytes go as they come.
    virtual int Fd() const = 0;
    // The file that holds the whole content once written, to be read back; -1 for a stream that
    // was written directly.
    virtual int InhaltFd() const = 0;
    // Where a writer that opens files by name writes instead: a name that reaches the open file
    // itself, never one looked up in a folder. Empty (with the reason) when none could be made.
    virtual std::string Schreibpfad(AUSGABEFEHLER& fehler) = 0;
    // Everything that may still fail while the target stays as it was.
    virtual bool Bereite(AUSGABEFEHLER& fehler) = 0;
    // The content takes the target's place.
    virtual bool Uebergib(AUSGABEFEHLER& fehler) = 0;
    // Gives up: what was made goes, the target stays.
    virtual void Verwirf() = 0;
    // The temporary folder where `fd` is the private file in it, else empty.
    virtual std::string ZwischenordnerVon(int /*fd*/) const { return {}; }
};

class CErsetzen : public CAusgabeWeg {
public:
    // Whether a new file can take the target's place: Ja (the way is made), Einsetzen (the
    // existing target must be written in instead: the folder takes no new file, or a new one could
    // not stand in for the old) or Nein (the system's reason in `fehler`).
    enum class Ersetzbar { Ja, Einsetzen, Nein };
    struct OEFFNUNG {
        Ersetzbar art = Ersetzbar::Nein;
        std::unique_ptr<CErsetzen> weg; // Ja: the new file beside `ziel.name`
    };
    static OEFFNUNG Oeffne(const AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler);
    ~CErsetzen() override;

    int Fd() const override { return m_fd.Get(); }
    int InhaltFd() const override { return m_fd.Get(); }
    std::string Schreibpfad(AUSGABEFEHLER& fehler) override;
    bool Bereite(AUSGABEFEHLER& fehler) override;
    bool Uebergib(AUSGABEFEHLER& fehler) override;
    void Verwirf() override;

private:
    CErsetzen(const AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt);
    bool MacheNeueDatei(AUSGABEFEHLER& fehler);
    Ersetzbar KannDasAlteErsetzen(AUSGABEFEHLER& fehler);
    bool SetzeRechte(AUSGABEFEHLER& fehler);
    bool StehtNochDa() const;
    enum class Platz { Gesetzt, Besetzt, Fehler };
    Platz Platziere(AUSGABEFEHLER& fehler);
    bool NimmWasDortSteht(AUSGABEFEHLER& fehler);

    const GESCHUETZT& m_geschuetzt;
    CDeskriptor m_ordner;
    bool m_ordnerLesbar = false;
    CDeskriptor m_alt; // the file replaced, or none
    struct stat m_altSt {};
    std::string m_name;
    std::string m_neuName;
    CDeskriptor m_fd;
    int m_platz = -1;
};

class CEinsetzen : public CAusgabeWeg {
public:
    // `ziel` is an existing file, opened for writing by the walk.
    static std::unique_ptr<CEinsetzen> Oeffne(AUSGABEZIEL& ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler);

    int Fd() const override { return m_stufe.fd.Get(); }
    int InhaltFd() const override { return m_stufe.fd.Get(); }
    std::string Schreibpfad(AUSGABEFEHLER& fehler) override;
    bool Bereite(AUSGABEFEHLER&) override { return true; }
    bool Uebergib(AUSGABEFEHLER& fehler) override;
    void Verwirf() override;
    std::string ZwischenordnerVon(int fd) const override { return m_stufe.OrdnerVon(fd); }

private:
    explicit CEinsetzen(const GESCHUETZT& geschuetzt) : m_geschuetzt(geschuetzt) {}

    const GESCHUETZT& m_geschuetzt;
    CDeskriptor m_ziel;
    ZWISCHENDATEI m_stufe;
};

class CStrom : public CAusgabeWeg {
public:
    explicit CStrom(AUSGABEZIEL& ziel);

    int Fd() const override { return m_fd.Get(); }
    int InhaltFd() const override { return m_stufe.fd.Get(); }
    std::string Schreibpfad(AUSGABEFEHLER& fehler) override;
    bool Bereite(AUSGABEFEHLER&) override { return true; }
    bool Uebergib(AUSGABEFEHLER& fehler) override;
    void Verwirf() override;
    std::string ZwischenordnerVon(int fd) const override { return m_stufe.OrdnerVon(fd); }

private:
    CDeskriptor m_fd;
    ZWISCHENDATEI m_stufe;
    bool m_regulaer = false;
};

// The whole content of `quelle` into the existing file `ziel`, from its start, cut to the
// content's length; its final length is reserved first, so that a disk that cannot take it leaves
// the file as it was, and every signal that ends the program is held for the whole process while
// it is written and cut (CSignalaufschub).
bool SchreibeEin(int quelle, int ziel, const GESCHUETZT& geschuetzt, AUSGABEFEHLER& fehler);
