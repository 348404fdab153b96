// Every output of the tools is written whole or not at all: a new file, a file replaced, a write
// that fails part-way (as on a full disk), the project read as output and a device that refuses
// the bytes. Whatever fails keeps the old bytes, leaves no temporary file, exits with 1 and names
// the file. An input that cannot be read is refused at once, named with the reason.
#include "tests/Prozess.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One writer: its program and its arguments for a project and a target (for PNGs, the first page's
// file, whose folder is named).
struct Schreiber {
    const char* name;
    const char* programm;
    std::function<std::vector<std::string>(const std::string& kuv, const std::string& ziel)> args;
};

std::vector<Schreiber> AlleSchreiber()
{
    return {
        {"kuvrender -o", KUVRENDER_PATH,
         [](const std::string& kuv, const std::string& ziel) {
             return std::vector<std::string>{kuv, "--protocol", "P-0004", "-o", ziel};
         }},
        {"kuvrender --zusammenstellung -o", KUVRENDER_PATH,
         [](const std::string& kuv, const std::string& ziel) {
             return std::vector<std::string>{kuv, "--zusammenstellung", "--messung", "P-0004:1", "-o", ziel};
         }},
        {"kuvrender --trace", KUVRENDER_PATH,
         [](const std::string& kuv, const std::string& ziel) {
             return std::vector<std::string>{kuv, "--protocol", "P-0004", "--trace", ziel};
         }},
        {"kuvrender --png", KUVRENDER_PATH,
         [](const std::string& kuv, const std::string& ziel) {
             return std::vector<std::string>{kuv, "--protocol", "P-0004", "--png", fs::path(ziel).parent_path().string()};
         }},
        {"kuvdump --export -o", KUVDUMP_PATH,
         [](const std::string& kuv, const std::string& ziel) {
             return std::vector<std::string>{"--export", kuv, "-o", ziel};
         }},
        {"kuvdump --export --zwischenablage -o", KUVDUMP_PATH,
         [](const std::string& kuv, const std::string& ziel) {
             return std::vector<std::string>{"--export", kuv, "--zwischenablage", "-o", ziel};
         }},
    };
}

class Ausgabe : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(KUV_SAMPLE_PROJECT, kuv);
        projekt = ReadFileBytes(kuv);
        fs::create_directory(ordner);
    }

    ProzessErgebnis Lauf(const Schreiber& s, const std::string& ziel) const
    {
        return RunProzess(s.programm, s.args(kuv, ziel), {{"XDG_CONFIG_HOME", dir.File("config")}});
    }

    TempDir dir;
    const std::string kuv = dir.File("projekt.kuv");
    const std::string ordner = dir.File("aus");
    std::string projekt;
};

TEST_F(Ausgabe, EveryWriterReplacesWholeOrNotAtAll)
{
    enum class Fall { Neu, Vorhanden, Teilweise, Projekt };
    struct Case {
        const char* name;
        Fall fall;
    };
    const Case cases[] = {
        {"neue Datei", Fall::Neu},
        {"vorhandene Datei", Fall::Vorhanden},
        {"Schreibfehler nach 100 Bytes", Fall::Teilweise},
        {"die Projektdatei", Fall::Projekt},
    };
    const std::string alt = "alter Inhalt";
    for (const Schreiber& s : AlleSchreiber()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            fs::remove_all(ordner);
            fs::create_directory(ordner);
            // The PNG writer names its files itself: its first page stands for the target.
            const std::string ziel = ordner + (std::string(s.name) == "kuvrender --png" ? "/seite-001.png" : "/ziel");
            if (c.fall == Fall::Vorhanden || c.fall == Fall::Teilweise) WriteFileBytes(ziel, alt);
            if (c.fall == Fall::Projekt) fs::create_symlink(kuv, ziel);

            ProzessErgebnis r;
            {
                std::optional<Dateigrenze> grenze;
                if (c.fall == Fall::Teilweise) grenze.emplace(100);
                r = Lauf(s, ziel);
            }
            const bool ok = c.fall == Fall::Neu || c.fall == Fall::Vorhanden;
            EXPECT_EQ(r.exit, ok ? 0 : 1) << r.err;
            EXPECT_EQ(ReadFileBytes(kuv), projekt);
            if (ok) {
                EXPECT_GT(ReadFileBytes(ziel).size(), 100u);
                EXPECT_NE(ReadFileBytes(ziel), alt);
            } else {
                EXPECT_NE(r.err.find("kann nicht geschrieben werden: " + ziel), std::string::npos) << r.err;
                if (c.fall == Fall::Projekt) EXPECT_NE(r.err.find("Projektdatei"), std::string::npos) << r.err;
                else EXPECT_EQ(ReadFileBytes(ziel), alt);
            }
            // Nothing beside the target: no temporary file, and on failure no further page.
            for (const std::string& name : Dateinamen(ordner))
                EXPECT_TRUE(name == "ziel" || name.starts_with("seite-")) << name;
            if (!ok) {
                EXPECT_EQ(Dateinamen(ordner).size(), 1u);
            }
        }
    }
}

// A device that refuses the bytes is written directly and its refusal reported.
TEST_F(Ausgabe, DeviceThatRefusesIsReported)
{
    for (const Schreiber& s : AlleSchreiber()) {
        if (std::string(s.name) == "kuvrender --png") continue;
        SCOPED_TRACE(s.name);
        const ProzessErgebnis r = Lauf(s, "/dev/full");
        EXPECT_EQ(r.exit, 1);
        EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
    }
}

// A descriptor named as the output is written as a stream: a shell's ">>" appends and what stood
// before stays; "( echo; tool; echo ) > f" keeps both echoes. A reader that goes away is a
// reported failure naming the output, not a silent end by a signal.
TEST_F(Ausgabe, DescriptorsAppendAndAReaderThatLeavesIsReported)
{
    const std::string log = dir.File("x.log");
    const std::string datei = dir.File("datei");
    auto Shell = [&](const std::string& befehl) {
        return RunProzess("/bin/sh", {"-c", befehl}, {{"XDG_CONFIG_HOME", dir.File("config")}});
    };
    auto Befehl = [&](const Schreiber& s, const std::string& ziel) {
        std::string b = std::string("'") + s.programm + "'";
        for (const std::string& a : s.args(kuv, ziel)) b += " '" + a + "'";
        return b;
    };
    for (const Schreiber& s : AlleSchreiber()) {
        if (std::string(s.name) == "kuvrender --png") continue;
        SCOPED_TRACE(s.name);
        ASSERT_EQ(Lauf(s, datei).exit, 0);
        const std::string allein = ReadFileBytes(datei);
        // Standard output by every spelling and link: the shell's ">>" holds, and what the shell
        // writes after the program follows it.
        const std::string link = dir.File("aus.lnk");
        fs::remove(link);
        fs::create_symlink("/dev/stdout", link);
        for (const std::string& name : {std::string("/dev/stdout"), std::string("/dev//stdout"), std::string("/dev/./stdout"), link}) {
            SCOPED_TRACE(name);
            WriteFileBytes(log, "A\nB\n");
            ASSERT_EQ(Shell("{ " + Befehl(s, name) + "; echo C; } >> '" + log + "'").exit, 0);
            const std::string angehaengt = ReadFileBytes(log);
            EXPECT_TRUE(angehaengt.starts_with("A\nB\n")) << angehaengt.substr(0, 20);
            // A PDF carries the moment it was made; everything else is the same bytes.
            if (allein.starts_with("%PDF")) EXPECT_TRUE(angehaengt.ends_with("%%EOF\nC\n"));
            else EXPECT_EQ(angehaengt, "A\nB\n" + allein + "C\n");
        }
        ASSERT_EQ(Shell("(echo HEAD; " + Befehl(s, "/dev/stdout") + "; echo FOOT) > '" + log + "'").exit, 0);
        const std::string eingerahmt = ReadFileBytes(log);
        EXPECT_TRUE(eingerahmt.starts_with("HEAD\n") && eingerahmt.ends_with("FOOT\n")) << eingerahmt.substr(0, 20);
        EXPECT_EQ(eingerahmt.size(), allein.size() + 10);
    }
    // Outputs larger than a pipe holds, so that the reader leaves before they are written.
    const std::vector<std::pair<std::string, std::string>> grosse = {
        {std::string("'") + KUVRENDER_PATH + "' '" + kuv + "' --trace /dev/stdout", "/dev/stdout"},
        {std::string("'") + KUVDUMP_PATH + "' '" + kuv + "'", "Standardausgabe"},
    };
    for (const auto& [befehl, name] : grosse) {
        SCOPED_TRACE(befehl);
        const ProzessErgebnis r = Shell("{ " + befehl + " 2>'" + dir.File("err") + "'; echo $? > '" + dir.File("rc") +
                                        "'; } | head -c 10 > /dev/null");
        EXPECT_EQ(r.exit, 0);
        EXPECT_EQ(ReadFileBytes(dir.File("rc")), "1\n");
        const std::string err = ReadFileBytes(dir.File("err"));
        EXPECT_NE(err.find(name), std::string::npos) << err;
    }
}

// The project is never written through a standard stream: a tool whose standard output or
// standard error is the project, by ">>" or "<>", ends with status 1 and leaves it as it was.
TEST_F(Ausgabe, StandardStreamThatIsTheProjectIsRefused)
{
    const std::string q = "'" + kuv + "'";
    const std::string render = std::string("'") + KUVRENDER_PATH + "' ";
    const std::string dump = std::string("'") + KUVDUMP_PATH + "' ";
    const std::vector<std::string> befehle = {
        dump + q,
        dump + "--records " + q,
        dump + "--export " + q + " -o '" + dir.File("x.messungen") + "'",
        dump + "--export " + q + " -o /dev/stdout",
        render + q + " -o '" + dir.File("x.pdf") + "'",
        render + q + " --zusammenstellung --trace /dev/stdout",
        // A project that is appended to, with a record file that is missing: the message it
        // would give must not land in the project either.
        std::string("'") + KUVPACK_PATH + "' --append " + q + " '" + dir.File("fehlt.xml") + "'",
        // Wrong command lines: their usage text must not land in the project either, nor the
        // error line of a tool that reads the project as another kind of input.
        render + q,
        dump + q + " --bogus",
        dump + "--export " + q,
        render + "--blatt 24 " + q + " '" + dir.File("x.pdf") + "'",
        std::string("'") + KUVSCRAMBLE_PATH + "' " + q + " '" + dir.File("x.bmp") + "'",
    };
    const struct {
        const char* umleitung;
        bool ausgabe;
    } umleitungen[] = {{" >> ", true}, {" 1<> ", true}, {" 2>> ", false}, {" 2<> ", false}};
    for (const std::string& befehl : befehle) {
        for (const auto& u : umleitungen) {
            SCOPED_TRACE(befehl + u.umleitung);
            const ProzessErgebnis r = RunProzess("/bin/sh", {"-c", befehl + u.umleitung + q},
                                                 {{"XDG_CONFIG_HOME", dir.File("config")}});
            EXPECT_TRUE(ReadFileBytes(kuv) == projekt) << "the project was written";
            EXPECT_EQ(r.exit, 1);
            // The project as such, or as a file that tool reads (a block file, a BMP).
            if (u.ausgabe) {
                EXPECT_NE(r.err.find("Die Standardausgabe ist "), std::string::npos) << r.err;
                EXPECT_NE(r.err.find("; sie wird nicht beschrieben: " + kuv), std::string::npos) << r.err;
            } else {
                EXPECT_EQ(r.out, "");
            }
        }
    }
    EXPECT_FALSE(fs::exists(dir.File("x.pdf")));
    EXPECT_FALSE(fs::exists(dir.File("x.messungen")));
    EXPECT_FALSE(fs::exists(dir.File("x.bmp")));

    // A device is never the project: /dev/null as both is refused only as no project file.
    for (const std::string& befehl : {dump + "/dev/null > /dev/null", dump + "/dev/stdin <&- > /dev/null"}) {
        SCOPED_TRACE(befehl);
        const ProzessErgebnis r = RunProzess("/bin/sh", {"-c", befehl}, {{"XDG_CONFIG_HOME", dir.File("config")}});
        EXPECT_EQ(r.err.find("Projektdatei, die gelesen wird"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("/dev/"), std::string::npos) << r.err;
    }
}

// A size limit (ulimit -f) is a reported write failure, not a silent end by SIGXFSZ: the old file
// stays, nothing is left beside it, the message names the file and says why.
TEST_F(Ausgabe, SizeLimitIsAReportedFailure)
{
    const std::string ziel = ordner + "/seite-001.png";
    for (const Schreiber& s : AlleSchreiber()) {
        SCOPED_TRACE(s.name);
        WriteFileBytes(ziel, "alt");
        std::string befehl = std::string("ulimit -f 4; exec '") + s.programm + "'";
        for (const std::string& a : s.args(kuv, ziel)) befehl += " '" + a + "'";
        const ProzessErgebnis r = RunProzess("/bin/sh", {"-c", befehl}, {{"XDG_CONFIG_HOME", dir.File("config")}});
        EXPECT_EQ(r.exit, 1) << r.err;
        EXPECT_NE(r.err.find("Die Datei wird zu groß."), std::string::npos) << r.err;
        EXPECT_EQ(ReadFileBytes(ziel), "alt");
        EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"seite-001.png"});
    }
}

std::optional<ProzessErgebnis> AlsAndererNutzer(const std::string& ordner, const std::function<ProzessErgebnis()>& lauf)
{
    if (::geteuid() != 0) return lauf();
    std::vector<gid_t> gruppen(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    gruppen.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(gruppen.size()), gruppen.data()), 0)));
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 0) != 0 || ::setresuid(65534, 65534, 0) != 0) {
        ADD_FAILURE() << "cannot become nobody";
        return std::nullopt;
    }
    std::optional<ProzessErgebnis> r;
    if (::access(ordner.c_str(), R_OK | W_OK | X_OK) == 0) r = lauf();
    EXPECT_EQ(::setresuid(0, 0, 0), 0);
    EXPECT_EQ(::setresgid(0, 0, 0), 0);
    EXPECT_EQ(::setgroups(gruppen.size(), gruppen.data()), 0);
    return r;
}

// Every input of every tool that cannot be read ends the tool at once with status 1 and one line
// naming the file and the system's reason, and nothing is written: a FIFO (which no one writes),
// an endless device, a folder, a missing file, a path through a file, no rights to read.
TEST_F(Ausgabe, InputThatCannotBeReadIsNamedWithItsReason)
{
    const std::string fifo = dir.File("rohr.kuv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string gesperrt = dir.File("gesperrt.kuv");
    WriteFileBytes(gesperrt, projekt);
    const std::string gesperrterOrdner = dir.File("gesperrt");
    fs::create_directory(gesperrterOrdner);
    ASSERT_EQ(::chmod(gesperrt.c_str(), 0), 0);
    ASSERT_EQ(::chmod(gesperrterOrdner.c_str(), 0), 0);
    // The other user a test that runs as root drops to may read the inputs that are meant to be
    // read, and write where an output would go.
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(ordner.c_str(), 0777);
    const std::string xml = dir.File("neu.xml");
    WriteFileBytes(xml, "<protokoll ID=\"P-9\"/>");

    const std::string keinOrdner = "Ein Teil des Pfades ist kein Ordner.";
    const std::string keinRecht = "Keine Berechtigung.";
    struct Eingabe {
        const char* name;
        std::string pfad;
        std::string grund;
        std::string grundAlsOrdner; // where a folder is read; empty where this is one to read
        bool ohneRechte = false;
    };
    const Eingabe eingaben[] = {
        {"FIFO", fifo, "Das ist eine Pipe (FIFO), keine Datei.", keinOrdner},
        {"Gerät", "/dev/zero", "Das ist ein Gerät, keine Datei.", keinOrdner},
        {"Ordner", dir.Path().string(), "Das ist ein Ordner.", ""},
        {"fehlt", dir.File("fehlt.kuv"), "Die Datei oder der Ordner existiert nicht.",
         "Die Datei oder der Ordner existiert nicht."},
        {"Pfad durch eine Datei", kuv + "/x", keinOrdner, keinOrdner},
        {"Datei ohne Leserecht", gesperrt, keinRecht, keinOrdner, true},
        {"Ordner ohne Rechte", gesperrterOrdner, keinRecht, keinRecht, true},
    };
    using Args = std::function<std::vector<std::string>(const std::string&)>;
    struct Aufruf {
        const char* programm;
        Args args;
        std::string meldung; // what the line says before the file
        bool ordner = false; // the input is a folder
    };
    const std::string dump = "kuvdump: Datei kann nicht gelesen werden: ";
    const std::string render = "kuvrender: Datei kann nicht gelesen werden: ";
    const std::string pack = "kuvpack: Datei kann nicht gelesen werden: ";
    const std::vector<Aufruf> aufrufe = {
        {KUVDUMP_PATH, [](const std::string& p) { return std::vector<std::string>{p}; }, dump},
        {KUVDUMP_PATH, [](const std::string& p) { return std::vector<std::string>{"--records", p}; }, dump},
        {KUVDUMP_PATH, [&](const std::string& p) { return std::vector<std::string>{"--export", p, "-o", ordner + "/x"}; }, dump},
        {KUVRENDER_PATH, [&](const std::string& p) { return std::vector<std::string>{p, "-o", ordner + "/x.pdf"}; }, render},
        {KUVRENDER_PATH,
         [&](const std::string& p) { return std::vector<std::string>{p, "--zusammenstellung", "--trace", ordner + "/x.json"}; },
         render},
        {KUVRENDER_PATH, [&](const std::string& p) { return std::vector<std::string>{"--blatt", "24", p, ordner + "/x.pdf"}; },
         render},
        {KUVSCRAMBLE_PATH, [&](const std::string& p) { return std::vector<std::string>{p, ordner + "/x.bmp"}; },
         "kuvscramble: BMP- oder Logo-Datei kann nicht gelesen werden: "},
        {KUVSCRAMBLE_PATH, [&](const std::string& p) { return std::vector<std::string>{"--sample", p, ordner + "/x.bmp"}; },
         "kuvscramble: Formenliste kann nicht gelesen werden: "},
        {KUVPACK_PATH, [&](const std::string& p) { return std::vector<std::string>{p, ordner + "/x.kuv"}; },
         "kuvpack: Ordner kann nicht gelesen werden: ", true},
        {KUVPACK_PATH, [&](const std::string& p) { return std::vector<std::string>{"--append", p, xml}; },
         "kuvpack: Projektdatei kann nicht gelesen werden: "},
        {KUVPACK_PATH, [&](const std::string& p) { return std::vector<std::string>{"--append", kuv, p}; }, pack},
        {KUVPACK_PATH, [&](const std::string& p) { return std::vector<std::string>{"--raw", kuv, "1", p}; }, pack},
    };
    for (const Eingabe& e : eingaben) {
        for (const Aufruf& a : aufrufe) {
            const std::string& grund = a.ordner ? e.grundAlsOrdner : e.grund;
            if (grund.empty()) continue;
            const std::vector<std::string> args = a.args(e.pfad);
            std::string aufruf = fs::path(a.programm).filename().string();
            for (const std::string& arg : args) aufruf += " " + arg;
            SCOPED_TRACE(std::string(e.name) + ": " + aufruf);
            const auto lauf = [&] { return RunProzess(a.programm, args, {{"XDG_CONFIG_HOME", dir.File("config")}}); };
            const std::optional<ProzessErgebnis> r = e.ohneRechte ? AlsAndererNutzer(ordner, lauf) : lauf();
            if (!r) continue; // the other user cannot reach the test's folder
            EXPECT_EQ(r->exit, 1);
            EXPECT_EQ(r->err, a.meldung + e.pfad + ": " + grund + "\n");
            EXPECT_TRUE(Dateinamen(ordner).empty());
            EXPECT_EQ(ReadFileBytes(kuv), projekt);
        }
    }
    ::chmod(gesperrterOrdner.c_str(), 0700);
}

} // namespace
