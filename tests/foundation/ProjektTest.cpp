// The project reader and the loaded project, on project files built by the tests.
#include "foundation/Massnahme.h"
#include "foundation/Protokolle.h"
#include "foundation/TextUtil.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/KuvFixture.h"

namespace {

// Each entry is "ID|text|level|" with an empty fourth field; the levels 1, 2, 3, 2, 1 make B a
// child of A, C a child of B, D a child of A, and E a top title, which the title tests below
// trace.
const std::vector<std::string> kTitel = {"1|A|1|", "2|B|2|", "3|C|3|", "4|D|2|", "5|E|1|"};

// Writes every key in the order the project reader searches for them; the client text can be
// swapped for other cases, and "&amp;" checks that entities come back decoded as "Müller & Söhne".
std::string FullMetadaten(std::string_view auftraggeber = "Stadt|Rathausplatz 1|Musterstadt")
{
    return MetadatenXml("<ID>intern</ID><bezeichnung>Kreisstraße K 17</bezeichnung><protNrPraefix>LP</protNrPraefix>"
                        "<notiz>n</notiz><weitereNotiz/><auftraggeber>" +
                        std::string(auftraggeber) +
                        "</auftraggeber><auftragnr>1</auftragnr><datumAngelegt>20260101</datumAngelegt>"
                        "<datumBeendet/><ausfueFirma>Müller &amp; Söhne</ausfueFirma><fusstext>Fuß</fusstext>"
                        "<metameta>mm</metameta><unterschrift>Weiß</unterschrift>");
}

// Collects the protocol IDs in list order through GetCount and GetAt, so a whole load order can be
// compared as one vector.
std::vector<std::string> Ids(const CProtokolle& p)
{
    std::vector<std::string> ids;
    for (int i = 0; i < p.GetCount(); ++i) ids.push_back(p.GetAt(i)->GetID());
    return ids;
}

// Each test gets its own temporary folder; Write stores records there as a project file and
// returns its path, named "p.kuv" unless given another name, which the file-name metadata checks
// rely on.
class Projekt : public ::testing::Test {
protected:
    // Record numbers used below: 1 protocol, 2 metadata, 3 title list, 6 default data; a third
    // field of true marks the record as deleted.
    std::string Write(const std::vector<KuvRecord>& records, std::string_view name = "p.kuv")
    {
        const std::string path = dir.File(name);
        WriteKuv(path, records);
        return path;
    }

    TempDir dir;
};

TEST_F(Projekt, TitleOperationsOfTheReader)
{
    CMassnahme m;
    ASSERT_TRUE(m.Open(Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}})));

    struct Case {
        const char* id;
        bool found;
        std::vector<std::string> below;
        std::vector<std::string> ancestors;
    };
    // Titles below run from the entry after the title up to the next one at the same or a higher
    // level: for "1" (level 1) that is 2, 3, 4, stopping at 5. "0" is found and has every title
    // below it but no ancestors; the unlisted "9" gives false. Ancestors are texts from the top
    // down to the title itself.
    const Case cases[] = {
        {"2", true, {"3"}, {"A", "B"}},
        {"1", true, {"2", "3", "4"}, {"A"}},
        {"3", true, {}, {"A", "B", "C"}},
        {"4", true, {}, {"A", "D"}},
        {"5", true, {}, {"E"}},
        {"0", true, {"1", "2", "3", "4", "5"}, {}},
        {"9", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The "vorher" entry shows that GetUntertitel keeps what the vector held; the "alt" entry
        // below is expected to be gone, so GetTitelVorfahren replaces the contents.
        std::vector<std::string> below{"vorher"};
        EXPECT_EQ(m.GetUntertitel(c.id, below), c.found);
        below.erase(below.begin()); // appends to what is there
        EXPECT_EQ(below, c.below);
        std::vector<std::string> ancestors{"alt"};
        m.GetTitelVorfahren(c.id, ancestors);
        EXPECT_EQ(ancestors, c.ancestors);
    }

    std::string id, text, level, fourth;
    // SplitTitel takes a list index, not an ID: index 3 is "4|D|2|", giving "4", "D", "2" and an
    // empty fourth field; index 5 is past the five entries.
    ASSERT_TRUE(m.SplitTitel(3, id, text, level, fourth));
    EXPECT_EQ(id + text + level + fourth, "4D2");
    EXPECT_FALSE(m.SplitTitel(5, id, text, level, fourth));

    // One row per title in list order, each fifteen characters; in these rows the leading non-zero
    // digits are as many as the title's level (A 1, B 2, C 3, D 2, E 1).
    m.BuildTitelbaum();
    const std::vector<std::string> lines = {"300000000000000", "130000000000000", "112000000000000",
                                            "120000000000000", "200000000000000"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.GetTitelbaumZeile(i), lines[static_cast<std::size_t>(i)]) << i;
}

TEST_F(Projekt, TitleOperationsOfTheLoadedProject)
{
    CProtokolle p;
    ASSERT_TRUE(p.Load(Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}})));
    struct Case {
        const char* id;
        const char* parent;
        const char* path;
    };
    // A title at the top, an unlisted ID and "0" have no parent; paths join texts from the top
    // with " -> ", and an unlisted ID or "0" gives an empty path.
    const Case cases[] = {
        {"3", "2", "A -> B -> C"}, {"4", "1", "A -> D"}, {"1", "", "A"}, {"5", "", "E"}, {"9", "", ""}, {"0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(p.GetParentTitelID(c.id), c.parent);
        EXPECT_EQ(p.GetTitelPfad(c.id), c.path);
    }
    EXPECT_EQ(p.GetTitelText("4"), "D");
    EXPECT_EQ(p.GetTitelText("9"), "");

    // The title map on its own: "3" at level 2 follows "2" at level 2, so its path goes back to A;
    // an unknown ID gives "(Fehler)" here but an empty path in the loaded project.
    CTitelVerwaltung t;
    t.LoadTitelListe(TitelListeXml({"1|A|1|", "2|B|2|", "3|C|2|", "4|D|1|"}));
    EXPECT_EQ(t.GetTitelPfad("3"), "A -> C");
    EXPECT_EQ(t.GetTitelPfad("4"), "D");
    EXPECT_EQ(t.GetTitelPfad("9"), "(Fehler)");
}

// The parent of a title is the nearest entry before it exactly one level higher, whatever lies
// between; a title listed twice takes its text from its first entry and its parent from its last.
TEST_F(Projekt, TitlePathsOfIrregularTitleLists)
{
    struct Case {
        const char* id;
        const char* parent;
        const char* path;
    };
    struct Liste {
        const char* name;
        std::vector<std::string> titel;
        std::vector<Case> cases;
    };
    // Worked case in "listed twice": "4" (level 3) finds "2|B2|2|" as the nearest level 2, and
    // that last entry of 2 finds "1|A|1|", so the path is A -> B -> D. In "levels missing", "8"
    // skips G at level 1 to reach C at level 2. In "extreme levels", the parent of "4" being "3"
    // means its too-large level is read as the largest int. In the last list, "3" finds the entry
    // with the empty ID, and an empty parent ID ends its chain at "C".
    const Liste listen[] = {
        {"listed twice",
         {"1|A|1|", "2|B|2|", "1|A2|3|", "3|C|4|", "2|B2|2|", "4|D|3|", "1|A3|1|", "5|E|2|"},
         {{"1", "", "A"}, {"2", "1", "A -> B"}, {"3", "1", "A -> C"}, {"4", "2", "A -> B -> D"}, {"5", "1", "A -> E"}}},
        {"levels missing",
         {"1|A|1|", "2|B|3|", "3|C|2|", "4|D|4|", "5|E|5|", "6|F|3|", "7|G|1|", "8|H|3|"},
         {{"2", "", "B"},
          {"3", "1", "A -> C"},
          {"4", "2", "B -> D"},
          {"5", "4", "B -> D -> E"},
          {"6", "3", "A -> C -> F"},
          {"8", "3", "A -> C -> H"}}},
        {"parent not listed",
         {"1|A|2|", "2|B|3|", "3|C|1|", "4|D|3|"},
         {{"1", "", "A"}, {"2", "1", "A -> B"}, {"3", "", "C"}, {"4", "1", "A -> D"}}},
        // Each is the other's parent: the chain stops after as many steps as there are entries.
        {"parents in a circle",
         {"1|A|1|", "2|B|2|", "1|X|3|", "2|Y|4|"},
         {{"1", "2", "A -> B -> A -> B -> A"}, {"2", "1", "B -> A -> B -> A -> B"}}},
        // The lowest level has no level above it; it must not wrap round to the highest.
        {"extreme levels",
         {"1|A|2147483647|", "2|B|-2147483648|", "3|C|2147483646|", "4|D|99999999999|"},
         {{"2", "", "B"}, {"4", "3", "C -> D"}, {"1", "", "A"}}},
        {"empty texts and IDs", {"1||1|", "|leer|2|", "3|C|3|"}, {{"1", "", ""}, {"", "1", " -> leer"}, {"3", "", "C"}}},
    };
    for (const Liste& liste : listen) {
        SCOPED_TRACE(liste.name);
        CProtokolle p;
        ASSERT_TRUE(p.Load(Write({{2, FullMetadaten()}, {3, TitelListeXml(liste.titel)}})));
        for (const Case& c : liste.cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(p.GetParentTitelID(c.id), c.parent);
            EXPECT_EQ(p.GetTitelPfad(c.id), c.path);
        }
    }

    // The same paths through the overview document, whose title list is read without the file.
    CProtokolle u;
    // Titles come from the <titel> elements of <titelbaum>: "4" (level 4) finds B at level 3, and
    // B finds no level 2 before it, so the path stops at B.
    ASSERT_TRUE(u.LoadFromUebersicht("<protokolle4uebersicht><titelbaum><titel>1|A|1|</titel><titel>2|B|3|</titel>"
                                     "<titel>3|C|2|</titel><titel>4|D|4|</titel></titelbaum></protokolle4uebersicht>"));
    EXPECT_EQ(u.GetTitelPfad("4"), "B -> D");
    EXPECT_EQ(u.GetTitelText("3"), "C");
    EXPECT_EQ(u.GetParentTitelID("3"), "1");
}

TEST(ProjektText, TitlePathsOfTheTitleMap)
{
    CTitelVerwaltung t;
    // Paths come from the title last seen at each lower level, in list order; a title drops what
    // was remembered at its level and below, so E at level 0 drops D and F reads "E -> F", while B
    // at level 3 keeps A although level 2 is empty.
    t.LoadTitelListe(TitelListeXml({"1|A|1|", "2|B|3|", "3|C|2|", "4|D -|1|", "5|E|0|", "6|F|2|", "7|G|-2147483648|",
                                    "8|H|2|", "9|I|5|"}));
    struct Case {
        const char* id;
        const char* path;
    };
    const Case cases[] = {
        {"1", "A"},
        {"2", "A -> B"},      // a missing level keeps all there is
        {"3", "A -> C"},
        {"4", "D"},           // blanks, '-' and '>' at the end are removed
        {"5", "E"},
        {"6", "E -> F"},
        {"7", "G"},
        {"9", "G -> H -> I"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.GetTitelPfad(c.id), c.path) << c.id;
}

TEST_F(Projekt, MetadataOfTheReaderAndOfTheLoadedProject)
{
    // Of the three metadata records the full one is used: it comes after "alt" and the later one
    // is deleted. Default text "a" appears twice and the later text wins; the element without ID
    // is stored under the empty ID, giving three defaults.
    const std::string path = Write({
        {2, MetadatenXml("<ID>alt</ID>")},
        {2, FullMetadaten()},
        {2, MetadatenXml("<ID>geloescht</ID>"), true},
        {3, TitelListeXml(kTitel)},
        {6, "<vorgabedaten><vorgabe ID='a'>Zeile 1\nZeile 2</vorgabe><vorgabe ID='b'>x\r\ny</vorgabe>"
            "<vorgabe>ohne ID</vorgabe><vorgabe ID='a'>später</vorgabe></vorgabedaten>"},
    });
    CMassnahme m;
    ASSERT_TRUE(m.Open(path));
    EXPECT_EQ(m.GetMetadatenValue("bezeichnung"), "Kreisstraße K 17");
    EXPECT_EQ(m.GetMetadatenValue("ausfueFirma"), "Müller & Söhne");
    EXPECT_EQ(m.GetMetadatenValue("ID"), ""); // replaced by the project ID, which is empty
    EXPECT_EQ(m.GetMetadatenValue("gibtsnicht"), "");
    EXPECT_EQ(m.GetVorgabe("a"), "später");
    EXPECT_EQ(m.GetVorgabe("b"), "x\r\r\ny");
    EXPECT_EQ(m.GetVorgabe(""), "ohne ID");
    EXPECT_EQ(m.GetVorgabeCount(), 3);
    // The note counts as unchanged right after opening.
    EXPECT_FALSE(m.IsNotizGeaendert());

    // The loaded project offers metadata under "massnahme_" keys, except "metameta"; the client is
    // shown through FormatAuftraggeber, the path is empty for a plain file load, and the file name
    // is the last part of the path.
    CProtokolle p;
    ASSERT_TRUE(p.Load(path));
    EXPECT_EQ(p.GetMetadatenValue("massnahme_bezeichnung"), "Kreisstraße K 17");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_auftraggeber"), "Stadt, Musterstadt");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_protNrPraefix"), "LP");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_fusstext"), "Fuß");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_unterschrift"), "Weiß");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_ID"), "");
    EXPECT_EQ(p.GetMetadatenValue("metameta"), "mm");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_pfad"), "");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_dateipfad"), path);
    EXPECT_EQ(p.GetMetadatenValue("massnahme_dateiname"), "p.kuv");
}

TEST(ProjektText, ClientText)
{
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Stored fields are split at '|'; name and city are joined with ", " and the street is left
    // out. Empty trailing fields and a trailing ", " are dropped, but an empty name keeps its
    // separator, so "|Weg|Ort" shows ", Ort".
    const Case cases[] = {
        {"Stadt|Rathausplatz 1|Musterstadt", "Stadt, Musterstadt"},
        {"Muster GmbH||", "Muster GmbH"},
        {"Muster GmbH, ", "Muster GmbH"},
        {"|Weg|Ort", ", Ort"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAuftraggeber(c.stored), c.shown) << c.stored;
}

TEST_F(Projekt, MetadataOutOfKeyOrderReadAsEmpty)
{
    CMassnahme m;
    // Keys are searched forward in the order FullMetadaten writes them; here notiz and bezeichnung
    // stand before ID, so they are missed, while auftraggeber after ID is found.
    ASSERT_TRUE(m.Open(Write({{2, MetadatenXml("<notiz>n</notiz><bezeichnung>b</bezeichnung><ID>x</ID>"
                                              "<auftraggeber>a</auftraggeber>")},
                             {3, TitelListeXml({})}})));
    EXPECT_EQ(m.GetMetadatenValue("bezeichnung"), ""); // the search for ID passed both
    EXPECT_EQ(m.GetMetadatenValue("notiz"), "");
    EXPECT_EQ(m.GetMetadatenValue("auftraggeber"), "a");
}

TEST_F(Projekt, WhatIsReadWhenRecordsAreMissing)
{
    const std::string protokoll = ProtokollXml("P1", "0");
    struct Case {
        const char* name;
        std::vector<KuvRecord> records;
        bool opened;
        int protocols;
        int titles;
        const char* bezeichnung;
        bool enthaeltMassnahme;
    };
    // Protocols and titles are loaded only when metadata and a title list are both present, a
    // damaged metadata record counting as present. Any live protocol, metadata or title record
    // makes the file contain a project; default data alone or a deleted protocol does not.
    const Case cases[] = {
        {"complete", {{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}, {1, protokoll}}, true, 1, 5, "Kreisstraße K 17", true},
        {"no metadata", {{3, TitelListeXml(kTitel)}, {1, protokoll}}, true, 0, 0, "", true},
        // A damaged metadata record reads as empty and hides nothing else (tests/robustness).
        {"metadata not XML", {{2, "<metadaten>"}, {3, TitelListeXml(kTitel)}, {1, protokoll}}, true, 1, 5, "", true},
        {"metadata with another root", {{2, "<titel_liste/>"}, {3, TitelListeXml(kTitel)}, {1, protokoll}}, true, 1, 5, "", true},
        {"no title list", {{2, FullMetadaten()}, {1, protokoll}}, true, 0, 0, "Kreisstraße K 17", true},
        {"no default texts", {{2, FullMetadaten()}, {3, TitelListeXml({})}, {1, protokoll}}, true, 1, 0, "Kreisstraße K 17", true},
        {"only a protocol", {{1, protokoll}}, true, 0, 0, "", true},
        {"only a title list", {{3, TitelListeXml(kTitel)}}, true, 0, 0, "", true},
        {"only default data", {{6, "<vorgabedaten/>"}}, true, 0, 0, "", false},
        {"only a deleted protocol", {{1, protokoll, true}}, true, 0, 0, "", false},
        {"empty file", {}, true, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProtokolle p;
        EXPECT_EQ(p.Load(Write(c.records)), c.opened);
        EXPECT_EQ(p.GetCount(), c.protocols);
        EXPECT_EQ(static_cast<int>(p.GetTitelListe().size()), c.titles);
        EXPECT_EQ(p.GetMetadatenValue("massnahme_bezeichnung"), c.bezeichnung);
        EXPECT_EQ(p.EnthaeltMassnahme(), c.enthaeltMassnahme);
    }
    // Bytes that are no records at all read as an empty file.
    const std::string zufall = dir.File("zufall.kuv");
    WriteFileBytes(zufall, std::string("\xff\xfe\x00\x7fKUV?\x13\x37 kein Projekt", 22));
    CProtokolle p;
    EXPECT_TRUE(p.Load(zufall));
    EXPECT_FALSE(p.EnthaeltMassnahme());

    CProtokolle missing;
    // A file that cannot be opened makes Load return false and leaves no protocols.
    EXPECT_FALSE(missing.Load(dir.File("gibtsnicht.kuv")));
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_FALSE(missing.EnthaeltMassnahme());
    // Loading a project and then an unreadable file leaves nothing of the project.
    ASSERT_TRUE(missing.Load(Write({{2, FullMetadaten()}})));
    EXPECT_TRUE(missing.EnthaeltMassnahme());
    EXPECT_FALSE(missing.Load(dir.File("gibtsnicht.kuv")));
    EXPECT_FALSE(missing.EnthaeltMassnahme());
}

// Why a file is not read: the error of the open or read that failed, or what the file is where only
// a regular one is read (without waiting for a FIFO's writer); nothing for a file read to its end,
// whatever it holds. A read that fails on the way loads what came before, as the file's end would,
// and the tools' message names the reason.
TEST_F(Projekt, LoadSaysWhyAFileCannotBeRead)
{
    const std::string projekt = Write({{2, FullMetadaten()}});
    const std::string leer = Write({}, "leer.kuv");
    const std::string fifo = dir.File("rohr.kuv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket = dir.File("sock.kuv");
    // Binding a Unix socket creates a socket file at the path; copying at most one byte fewer than
    // sun_path keeps the zero-filled end as its terminator.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    socket.copy(adresse.sun_path, sizeof adresse.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);

    struct Case {
        const char* name;
        std::string pfad;
        bool geladen;
        int nummer;
        mode_t art;
        std::string grund; // empty when the file was read to its end
        bool massnahme = false;
    };
    // A path through the project file fails with ENOTDIR; FIFO, device and socket are recognised
    // by their file type with no error number. Reading /proc/self/mem fails with EIO at its start,
    // so Load still succeeds with nothing read, yet a reason is kept.
    const Case cases[] = {
        {"a project", projekt, true, 0, 0, "", true},
        {"an empty file", leer, true, 0, 0, ""},
        {"missing", dir.File("fehlt.kuv"), false, ENOENT, 0, "Die Datei oder der Ordner existiert nicht."},
        {"no name", "", false, ENOENT, 0, "Die Datei oder der Ordner existiert nicht."},
        {"a folder", dir.Path().string(), false, EISDIR, 0, "Das ist ein Ordner."},
        {"a path through a file", projekt + "/x", false, ENOTDIR, 0, "Ein Teil des Pfades ist kein Ordner."},
        {"a FIFO", fifo, false, 0, S_IFIFO, "Das ist eine Pipe (FIFO), keine Datei."},
        {"a device", "/dev/zero", false, 0, S_IFCHR, "Das ist ein Gerät, keine Datei."},
        {"a socket", socket, false, 0, S_IFSOCK, "Das ist ein Socket, keine Datei."},
        {"a read that fails", "/proc/self/mem", true, EIO, 0, "Ein- oder Ausgabefehler des Datenträgers."},
    };
    CProtokolle p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same object each time: a reason does not outlive its load.
        EXPECT_EQ(p.Load(c.pfad), c.geladen);
        EXPECT_EQ(p.GetLesefehler().nummer, c.nummer);
        EXPECT_EQ(p.GetLesefehler().art, c.art);
        EXPECT_EQ(static_cast<bool>(p.GetLesefehler()), !c.grund.empty());
        if (!c.grund.empty()) {
            EXPECT_EQ(LesefehlerText(p.GetLesefehler()), c.grund);
        }
        // The message expected from LadeProjekt: a read reason is shown with the path, a file with
        // a project gives no message, and any other read file is reported as holding no project.
        const std::string meldung = !c.grund.empty() ? "Datei kann nicht gelesen werden: " + c.pfad + ": " + c.grund
                                    : c.massnahme    ? ""
                                                     : "Datei enthält keine Maßnahme: " + c.pfad;
        EXPECT_EQ(LadeProjekt(p, c.pfad), meldung);
    }
    ::close(s);
}

TEST_F(Projekt, LoadOrderIsTitleZeroThenTheTitleList)
{
    // Expected order: protocols under title 0 in file order, then per title in list order. X1's
    // title is not listed, the two bad records are skipped, and D1 is deleted, so title 4 stays
    // empty.
    const std::string path = Write({
        {2, FullMetadaten()},
        {3, TitelListeXml(kTitel)},
        {1, ProtokollXml("E1", "5")},
        {1, ProtokollXml("C1", "3")},
        {1, ProtokollXml("N1", "0")},
        {1, ProtokollXml("X1", "99")}, // filed under no title: not loaded
        {1, ProtokollXml("A1", "1")},
        {1, "<protokoll ID='kaputt'"},  // not well-formed: skipped
        {1, "<metadaten/>"},            // another root: skipped
        {1, ProtokollXml("N2", "0")},
        {1, ProtokollXml("B1", "2")},
        {1, ProtokollXml("D1", "4"), true},
    });
    CProtokolle p;
    ASSERT_TRUE(p.Load(path));
    EXPECT_EQ(Ids(p), (std::vector<std::string>{"N1", "N2", "A1", "B1", "C1", "E1"}));
    EXPECT_EQ(p.FindProtokoll("X1"), nullptr);
    EXPECT_EQ(p.GetAt(6), nullptr);
    EXPECT_EQ(p.GetAt(-1), nullptr);
    ASSERT_NE(p.FindProtokoll("C1"), nullptr);
    EXPECT_EQ(p.FindProtokoll("C1")->GetTitelID(), "3");
    // After a file load every title counts as chosen, and the first one is given as "0||0".
    EXPECT_TRUE(p.IsTitelGewaehlt("0"));
    EXPECT_TRUE(p.IsTitelGewaehlt("5"));
    EXPECT_EQ(p.GetErsterGewaehlterTitel(), "0||0");

    CMassnahme m;
    ASSERT_TRUE(m.Open(path));
    // The reader counts the seven live, well-formed protocols, X1 included; under title 1 it
    // counts A1, B1 and C1, since titles 2 and 3 lie below 1.
    EXPECT_EQ(m.GetProtokollCount(), 7);
    EXPECT_EQ(m.CountProtokolleZuTitel("0"), 2);
    EXPECT_EQ(m.CountProtokolleUnterTitel("1"), 3);
}

TEST_F(Projekt, ATitleListedTwiceLoadsItsProtocolsOnce)
{
    CProtokolle p;
    // Title 1 appears twice in the list, yet A1 is loaded once; with an entry for title 0 in the
    // list, the path shows its text "Gesamt".
    ASSERT_TRUE(p.Load(Write({
        {2, FullMetadaten()},
        {3, TitelListeXml({"0|Gesamt|1|", "1|A|1|", "1|A nochmal|1|"})},
        {1, ProtokollXml("N1", "0")},
        {1, ProtokollXml("A1", "1")},
    })));
    EXPECT_EQ(Ids(p), (std::vector<std::string>{"N1", "A1"}));
    EXPECT_EQ(p.GetMetadatenValue("massnahme_pfad"), " --> Gesamt");
}

TEST_F(Projekt, TwoRecordsWithOneID)
{
    const std::string path = Write({
        {2, FullMetadaten()},
        {3, TitelListeXml(kTitel)},
        {1, ProtokollXml("P", "1", "1003", "{}{erste}")},
        {1, ProtokollXml("Q", "2")},
        {1, ProtokollXml("P", "1", "1003", "{}{zweite}")},
    });
    CMassnahme m;
    ASSERT_TRUE(m.Open(path));
    EXPECT_EQ(m.GetProtokollCount(), 3); // both are read

    // Both are taken over, each as a copy of the record read later.
    CProtokolle p;
    ASSERT_TRUE(p.Load(path));
    // Both P records are filed under title 1 and so come before Q; the lookup returns the later
    // one at index 1.
    ASSERT_EQ(Ids(p), (std::vector<std::string>{"P", "P", "Q"}));
    EXPECT_EQ(p.GetAt(0)->GetDatenAllgemein(), "{}{zweite}");
    EXPECT_EQ(p.GetAt(1)->GetDatenAllgemein(), "{}{zweite}");
    EXPECT_EQ(p.FindProtokoll("P"), p.GetAt(1));
}

// The lookup by ID answers with the last protocol of an ID through every change of the list:
// loading, adding, removing, loading again and emptying.
TEST_F(Projekt, LookupByIdFollowsTheListAndTheLastOfAnIdWins)
{
    // Builds a protocol under title 1 from its XML, for adding by hand.
    const auto mit = [](const std::string& id, const std::string& daten) {
        auto p = std::make_unique<CProtokoll>();
        EXPECT_TRUE(p->ParseXml(ProtokollXml(id, "1", "1003", daten)));
        return p;
    };
    CProtokolle p;
    ASSERT_TRUE(p.Load(Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}, {1, ProtokollXml("A", "1")}})));
    const CProtokoll* geladen = p.FindProtokoll("A");
    ASSERT_NE(geladen, nullptr);

    // The list becomes A (loaded), B, A, B, so the lookup answers index 2 for A and 3 for B.
    ASSERT_TRUE(p.AddProtokoll(mit("B", "{}{erstes B}")));
    ASSERT_TRUE(p.AddProtokoll(mit("A", "{}{zweites A}")));
    ASSERT_TRUE(p.AddProtokoll(mit("B", "{}{zweites B}")));
    EXPECT_EQ(p.FindProtokoll("A"), p.GetAt(2));
    EXPECT_EQ(p.FindProtokoll("B"), p.GetAt(3));
    EXPECT_EQ(p.FindProtokoll("B")->GetDatenAllgemein(), "{}{zweites B}");
    // The lookup compares only the viewed characters, so "Bx" cut to "B" finds B.
    EXPECT_EQ(p.FindProtokoll(std::string_view("Bx").substr(0, 1)), p.GetAt(3));
    EXPECT_EQ(p.FindProtokoll(""), nullptr);
    EXPECT_EQ(p.FindProtokoll("a"), nullptr); // IDs compare with case

    // Removing an ID removes every protocol with it, and the lookup with them.
    EXPECT_TRUE(p.RemoveProtokoll("A"));
    EXPECT_FALSE(p.RemoveProtokoll("A"));
    EXPECT_EQ(p.FindProtokoll("A"), nullptr);
    // With both A entries gone the list is B, B, and the later B is at index 1.
    EXPECT_EQ(p.FindProtokoll("B"), p.GetAt(1));

    // A new load forgets the old protocols; Clear forgets everything.
    ASSERT_TRUE(p.Load(Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}, {1, ProtokollXml("C", "1")}})));
    EXPECT_EQ(p.FindProtokoll("B"), nullptr);
    EXPECT_EQ(p.FindProtokoll("C"), p.GetAt(0));
    p.Clear();
    EXPECT_EQ(p.FindProtokoll("C"), nullptr);
}

TEST_F(Projekt, AFileThatCannotBeOpenedAgainWhileCopyingYieldsNoProtocols)
{
    // The reader keeps the metadata in memory but must open the file again for the protocols, so
    // after the removal only the metadata reach the copy.
    const std::string path = Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}, {1, ProtokollXml("P", "1")}});
    CMassnahme m;
    ASSERT_TRUE(m.Open(path));
    std::filesystem::remove(path);
    CProtokolle p;
    m.CopyToProtokolle(p);
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_EQ(p.GetMetadatenValue("massnahme_bezeichnung"), "Kreisstraße K 17");
}

// Open parses the protocols during the scan; when Read then stops at a missing record, the index
// must still hold the protocol texts, as after a plain scan.
TEST_F(Projekt, ProtocolTextsStayInTheIndexWhenReadStops)
{
    const std::string a = ProtokollXml("A", "1");
    const std::string b = ProtokollXml("Ä", "1");
    for (const bool withMetadata : {false, true}) {
        SCOPED_TRACE(withMetadata);
        // Protocol A comes before the title list; with metadata last, both are parsed and their
        // index texts are emptied; without metadata, no protocol is counted and the index keeps
        // both XML texts. "Ä" checks a non-ASCII ID.
        std::vector<KuvRecord> records{{1, a}, {3, TitelListeXml(kTitel)}, {1, b}};
        if (withMetadata) records.push_back({2, FullMetadaten()});
        CMassnahme m;
        ASSERT_TRUE(m.Open(Write(records)));
        std::vector<std::string> texts;
        for (const auto& entry : m.GetSatzDatei().GetProtokollIndex()) texts.push_back(entry.text);
        if (withMetadata) {
            EXPECT_EQ(m.GetProtokollCount(), 2);
            EXPECT_EQ(texts, (std::vector<std::string>{"", ""}));
        } else {
            EXPECT_EQ(m.GetProtokollCount(), 0);
            EXPECT_EQ(texts, (std::vector<std::string>{a, b}));
        }
    }
}

// Copying out of a reader leaves its protocols to it: a second copy yields the same protocols
// with the same data, and the reader still counts them.
TEST_F(Projekt, CopyingTwiceFromOneReader)
{
    CMassnahme m;
    ASSERT_TRUE(m.Open(Write({
        {2, FullMetadaten()},
        {3, TitelListeXml(kTitel)},
        {1, ProtokollXml("A", "1", "1003", "{}{erste}", {"[EVD|41,2]"})},
        {1, ProtokollXml("N", "0", "1001", "{}{n}")},
        {1, ProtokollXml("C", "3", "1006", "{}{c}", {"[EV2|80]", "[EV2|95]"})},
        {1, ProtokollXml("A", "1", "1003", "{}{zweite}", {"[EVD|44,0]"})},
    })));
    CProtokolle first;
    CProtokolle second;
    m.CopyToProtokolle(first);
    m.CopyToProtokolle(second);
    // N comes first as title 0; the two A records follow under title 1, then C under title 3.
    ASSERT_EQ(Ids(first), (std::vector<std::string>{"N", "A", "A", "C"}));
    ASSERT_EQ(Ids(second), Ids(first));
    for (int i = 0; i < first.GetCount(); ++i) {
        SCOPED_TRACE(i);
        // Each copy holds objects of its own, with the same XML and the same number of
        // measurements.
        EXPECT_NE(first.GetAt(i), second.GetAt(i));
        EXPECT_EQ(second.GetAt(i)->BuildXml(), first.GetAt(i)->BuildXml());
        EXPECT_EQ(second.GetAt(i)->GetMessungen().size(), first.GetAt(i)->GetMessungen().size());
    }
    EXPECT_EQ(second.GetAt(1)->GetDatenAllgemein(), "{}{zweite}"); // both as the record read later
    EXPECT_EQ(second.GetAt(2)->GetDatenAllgemein(), "{}{zweite}");
    EXPECT_EQ(second.GetAt(3)->GetMessungen().size(), 2u);
    EXPECT_EQ(second.GetMetadatenValue("massnahme_bezeichnung"), "Kreisstraße K 17");
    EXPECT_EQ(second.GetTitelPfad("3"), "A -> B -> C");

    // The reader still counts all four protocols and still holds the later A data after two
    // copies.
    EXPECT_EQ(m.GetProtokollCount(), 4);
    EXPECT_EQ(m.CountProtokolleUnterTitel("1"), 3);
    EXPECT_EQ(m.GetProtokoll(3)->GetDatenAllgemein(), "{}{zweite}");
}

TEST_F(Projekt, LoadingAnotherFileLeavesNothingOfTheFirst)
{
    // File b has no client, so a leftover from a would show in massnahme_auftraggeber.
    const std::string a = Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}, {1, ProtokollXml("A", "1")}}, "a.kuv");
    const std::string b = Write({{2, MetadatenXml("<bezeichnung>B</bezeichnung>")}, {3, TitelListeXml({"7|G|1|"})},
                                 {1, ProtokollXml("B", "7")}},
                                "b.kuv");
    CProtokolle p;
    ASSERT_TRUE(p.Load(a));
    ASSERT_TRUE(p.Load(b));
    EXPECT_EQ(Ids(p), std::vector<std::string>{"B"});
    EXPECT_EQ(p.GetMetadatenValue("massnahme_bezeichnung"), "B");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_auftraggeber"), "");
    EXPECT_EQ(p.GetTitelListe(), std::vector<std::string>{"7|G|1|"});
    // A failed load also clears the title list, the metadata and the chosen titles.
    EXPECT_FALSE(p.Load(dir.File("fehlt.kuv")));
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_TRUE(p.GetTitelListe().empty());
    EXPECT_EQ(p.GetMetadatenValue("massnahme_bezeichnung"), "");
    EXPECT_FALSE(p.IsTitelGewaehlt("0"));
}

TEST_F(Projekt, FileNameWithoutTheComputerUserTag)
{
    const std::string tag = GetComputerUserTag();
    struct Case {
        std::string path;
        std::string name;
    };
    // This machine's user tag is removed from the file name with either separator; another user's
    // tag stays, and a bare name without folder is kept as given.
    const Case cases[] = {
        {"C:\\daten\\Projekt" + tag + ".kuv", "Projekt.kuv"},
        {"/home/x/Projekt" + tag + ".kuv", "Projekt.kuv"},
        {"/home/x/Projekt{PC1_jemand_anders}.kuv", "Projekt{PC1_jemand_anders}.kuv"},
        {"Projekt" + tag + ".kuv", "Projekt" + tag + ".kuv"}, // no folder: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CMassnahme m;
        // The files do not exist, so Open may fail; the name and path are still expected.
        m.Open(c.path);
        EXPECT_EQ(m.GetDateiname(), c.name);
        EXPECT_EQ(m.GetPfad(), c.path);
    }
}

TEST_F(Projekt, OverviewDocumentReadsBackIntoALoadedProject)
{
    const std::string path = Write({
        {2, FullMetadaten()},
        {3, TitelListeXml(kTitel)},
        {1, ProtokollXml("A1", "1")},
        {1, ProtokollXml("C1", "3")},
        {1, ProtokollXml("E1", "5")},
    });
    CMassnahme m;
    ASSERT_TRUE(m.Open(path));
    std::string xml;
    // An overview for title 2 holds the protocols of title 2 and the titles below it, here C1
    // under title 3; the path is written escaped as " --&gt; A --&gt; B".
    m.BuildUebersichtXml(xml, "2");
    EXPECT_NE(xml.find("<massnahme_pfad> --&gt; A --&gt; B</massnahme_pfad>"), std::string::npos) << xml;

    CProtokolle p;
    ASSERT_TRUE(p.LoadFromUebersicht(xml));
    EXPECT_EQ(Ids(p), std::vector<std::string>{"C1"});
    // The path is written before the file name but searched after it, so it is passed over.
    EXPECT_EQ(p.GetMetadatenValue("massnahme_pfad"), "");
    EXPECT_EQ(p.GetMetadatenValue("massnahme_dateipfad"), path);
    EXPECT_EQ(p.GetMetadatenValue("massnahme_auftraggeber"), "Stadt, Musterstadt");
    EXPECT_EQ(p.GetTitelListe().size(), 5u);
    // Title 2 and its subtitle 3 are chosen, A is not, and the first chosen title comes back as
    // its full list entry.
    EXPECT_TRUE(p.IsTitelGewaehlt("2"));
    EXPECT_TRUE(p.IsTitelGewaehlt("3"));
    EXPECT_FALSE(p.IsTitelGewaehlt("1"));
    EXPECT_EQ(p.GetErsterGewaehlterTitel(), "2|B|2|");
    EXPECT_NE(p.GetTitelbaum().find("<titelbaum>"), std::string::npos);
}

TEST_F(Projekt, WritersAppendNewVersionsThatReadBack)
{
    const std::string path = Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)}, {1, ProtokollXml("A1", "1")}});
    {
        CMassnahme m;
        ASSERT_TRUE(m.Open(path));
        m.SetMetadatenValue("bezeichnung", "Neu & besser");
        EXPECT_TRUE(m.WriteMetadaten());
        // A list of the same length is taken over and written; the shorter one is refused before
        // anything is written.
        EXPECT_FALSE(m.SetTitelListe({"1|X|1|"})); // a list of another length changes nothing
        EXPECT_TRUE(m.SetTitelListe({"1|A1|1|", "2|B|2|", "3|C|3|", "4|D|2|", "5|E|1|"}));
        m.SetVorgabe("v", "Text");
        EXPECT_TRUE(m.WriteVorgabedaten());
    }
    // After the appended versions the file still passes the length check, and the reopened project
    // shows the new values, the untouched footer and the one protocol.
    EXPECT_TRUE(CSatzDatei::CheckLength(path));
    CMassnahme again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetMetadatenValue("bezeichnung"), "Neu & besser");
    EXPECT_EQ(again.GetMetadatenValue("fusstext"), "Fuß");
    EXPECT_EQ(again.GetTitelListe().front(), "1|A1|1|");
    EXPECT_EQ(again.GetVorgabe("v"), "Text");
    EXPECT_EQ(again.GetProtokollCount(), 1);
}

TEST_F(Projekt, ExportOfProctorProtocols)
{
    // A1 is built with "1001", A2 with "1003"; only A1 is expected in the export.
    const std::string path = Write({{2, FullMetadaten()}, {3, TitelListeXml(kTitel)},
                                    {1, ProtokollXml("A1", "1", "1001", "{}{a||||||||12}")},
                                    {1, ProtokollXml("A2", "1", "1003")}});
    CMassnahme m;
    ASSERT_TRUE(m.Open(path));
    const std::string out = dir.File("export.txt");
    ASSERT_TRUE(m.ExportProtokolle(1, out));
    // One line for A1, ending in CR LF; the export for title 3, which has no protocols, replaces
    // the file with an empty one instead of appending.
    EXPECT_EQ(ReadFileBytes(out), "[12][a||||||||12][]\r\n");
    ASSERT_TRUE(m.ExportProtokolle(3, out));
    EXPECT_EQ(ReadFileBytes(out), "");
}

} // namespace
