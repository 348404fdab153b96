// The test-type base and the twenty test types: reading a protocol, the page count, the escaping
// setters, the writers of the main program, the older page frame, and the table of classes with
// their cell tables.
#include "foundation/Protokoll.h"
#include "foundation/Pruefarten.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/resources/Resources.h"
#include "res/resource.h"
#include "sheets/Vorlagen.h"
#include "sheets/versuche/Versuch.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Twenty items: the given ones first, the rest empty.
std::string Items20(const std::vector<std::string>& first)
{
    std::string out;
    // Each of the twenty items is wrapped in braces, and an item past the end of the given list is
    // left empty. For example, {"a"} gives "{a}" followed by nineteen "{}", which is the shape
    // every setter test expects after a rebuild.
    for (std::size_t i = 0; i < 20; ++i) out += "{" + (i < first.size() ? first[i] : std::string()) + "}";
    return out;
}

// Builds twenty items where only the first and last are filled. This is the expected result when a
// block longer than twenty items is cut back to twenty and item 19 is then set.
std::vector<std::string> ErstesUndLetztes(const std::string& erstes, const std::string& letztes)
{
    std::vector<std::string> items(20);
    items.front() = erstes;
    items.back() = letztes;
    return items;
}

// Wraps the two data blocks in the order the reader expects: daten_allgemein, then daten_speziell,
// then an empty daten_messungen. The default attributes give type 1011, version "3" and an empty
// short code, so the class's own short code is kept and GetPruefartVER yields 3.
std::string Doc(std::string_view allgemein, std::string_view speziell = "{}", std::string_view attribute =
                    R"(version="0.0.2" ID="P-1" titel_ID="2" pruefart_ID="1011" pruefart_VER="3" pruefunterartKuerzel="")")
{
    return "<protokoll " + std::string(attribute) + "><daten><daten_allgemein>" + std::string(allgemein) +
           "</daten_allgemein><daten_speziell>" + std::string(speziell) +
           "</daten_speziell><daten_messungen/></daten></protokoll>";
}

// A test type of its own, for what the classes leave alone.
class EinfacherVersuch : public CVirtVersuch {
public:
    // Sets the title, the short code "TB" and the default page count directly. Later checks rely
    // on "TB" both as the written pruefunterartKuerzel and as the ending AdjustProtokollNr puts on
    // protocol numbers.
    explicit EinfacherVersuch(int defaultSeiten = 1)
    {
        m_titel = " Testblatt";
        m_kuerzel = "TB";
        m_defaultSeiten = defaultSeiten;
    }
    // The empty Print override makes the class concrete without drawing anything.
    void Print(int, CDC*, const CRect&) override {}
    // Writes both blocks straight into the protected fields, without parsing and without touching
    // the modified flag. This lets a test start from raw, unnormalised text.
    void SetDaten(std::string_view allgemein, std::string_view speziell)
    {
        daten_allgemein = allgemein;
        daten_speziell = speziell;
    }
};

} // namespace

// --- Reading the protocol document ----------------------------------------------------------------

TEST(Versuch, ParseXmlWritesTheClassTitleOnlyIntoAnEmptyTitle)
{
    // titelBehalten is passed as ParseXml's keep-title flag. erwartet is the daten_allgemein text
    // expected after parsing, and modified is the expected flag.
    struct Case {
        const char* name;
        const char* allgemein;
        bool titelBehalten;
        std::string erwartet;
        bool modified;
    };
    // The leading blank is part of the class title and appears unchanged in the expected field
    // text.
    const std::string titel = " Bestimmung des Wassergehaltes nach DIN 18121";
    // In "leer", fields 0 and 1 of item 0 are empty, so the title lands in field 1 as "|" plus the
    // title. The block is then rebuilt from two items to twenty. In "leere Felder", field 3 still
    // holds "x" after the title is inserted.
    const Case cases[] = {
        // Fields 0 and 1 empty: the title goes into field 1, and the block is 20 items long.
        {"leer", "{}{a|b}", false, Items20({"|" + titel, "a|b"}), true},
        {"leere Felder", "{|||x}{a}", false, Items20({"|" + titel + "||x", "a"}), true},
        // The protocol's own title, or a field 0 of its own, keeps the block as it is.
        {"eigener Titel", "{|Eigener Titel}{a}", false, "{|Eigener Titel}{a}", false},
        {"Feld 0", "{Kopf}{a}", false, "{Kopf}{a}", false},
        // The keep-title flag leaves an empty title empty.
        {"Titel behalten", "{}{a}", true, "{}{a}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test type chosen here supplies the title that an empty protocol title is filled
        // with.
        CV_DispatchVersuch v(Pruefart::Wassergehalt);
        ASSERT_TRUE(v.ParseXml(Doc(c.allgemein), c.titelBehalten));
        EXPECT_EQ(v.GetDatenAllgemein(), c.erwartet);
        // The flag is set only in the cases where the title was written in, so a pure read leaves
        // a document unmodified.
        EXPECT_EQ(v.IsModified(), c.modified);
    }
}

TEST(Versuch, ParseXmlReadsTheAttributesAndBlocks)
{
    // The version attribute "2x" shows that only the leading digits are taken as the number.
    CV_DispatchVersuch v(Pruefart::Verdichtung);
    ASSERT_TRUE(v.ParseXml(Doc("{|T}", "{s0}{s1}",
                               R"(version="0.0.2" ID="P-7" titel_ID="3" pruefart_ID="1002" pruefart_VER="2x" pruefunterartKuerzel="DS")"),
                           false));
    EXPECT_EQ(v.GetVersion(), "0.0.2");
    EXPECT_EQ(v.GetID(), "P-7");
    EXPECT_EQ(v.GetTitelID(), "3");
    EXPECT_EQ(v.GetPruefartID(), "1002");
    EXPECT_EQ(v.GetPruefartVER(), 2);
    // A non-empty pruefunterartKuerzel overrides the class's "D?". In the cases below, an empty or
    // missing one leaves "D?" in place.
    EXPECT_EQ(v.GetKuerzel(), "DS"); // the protocol's short code replaces the class's
    EXPECT_EQ(v.GetDatenSpeziell(), "{s0}{s1}");

    struct Case {
        const char* attribute;
        const char* kuerzel;
        int ver;
    };
    // "abc" and a missing attribute both give version 0. " 7" gives 7, so a leading blank is
    // skipped before the digits are read.
    const Case cases[] = {
        {R"(pruefunterartKuerzel="" pruefart_VER="abc")", "D?", 0},
        {"", "D?", 0},
        {R"(pruefunterartKuerzel="GP" pruefart_VER=" 7")", "GP", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        CV_DispatchVersuch w(Pruefart::Verdichtung);
        ASSERT_TRUE(w.ParseXml(Doc("{|T}", "{}", c.attribute), false));
        EXPECT_EQ(w.GetKuerzel(), c.kuerzel);
        EXPECT_EQ(w.GetPruefartVER(), c.ver);
        // These attribute strings carry no ID, so the parsed ID comes back empty rather than
        // keeping any earlier value.
        EXPECT_EQ(w.GetID(), "");
    }
}

TEST(Versuch, ParseXmlOfABrokenDocumentChangesNothing)
{
    // A good parse first fills ID and both blocks, so that each failed parse below can be seen to
    // leave them exactly as they were.
    CV_DispatchVersuch v(Pruefart::Wassergehalt);
    ASSERT_TRUE(v.ParseXml(Doc("{|T}{a}", "{s}"), false));
    // The inputs are an unterminated tag, a document with a different root element, an empty
    // string, and a protokoll whose daten element is never closed. Each must return false.
    for (const char* xml : {"<protokoll", "<andere ID=\"X\"/>", "", "<protokoll ID=\"X\"><daten></protokoll>"}) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(v.ParseXml(xml, false));
        EXPECT_EQ(v.GetID(), "P-1");
        EXPECT_EQ(v.GetDatenAllgemein(), "{|T}{a}");
        EXPECT_EQ(v.GetDatenSpeziell(), "{s}");
    }
}

TEST(Versuch, ParseXmlFindsTheBlocksInTheirOrderOnly)
{
    // daten_speziell is looked for after daten_allgemein; before it, it is not found.
    CV_DispatchVersuch v(Pruefart::Wassergehalt);
    // Here daten_speziell comes before daten_allgemein in the document. Only daten_allgemein is
    // filled, and daten_speziell comes back empty.
    ASSERT_TRUE(v.ParseXml("<protokoll ID=\"X\"><daten><daten_speziell>{s}</daten_speziell>"
                           "<daten_allgemein>{|T}</daten_allgemein></daten></protokoll>",
                           false));
    EXPECT_EQ(v.GetDatenAllgemein(), "{|T}");
    EXPECT_EQ(v.GetDatenSpeziell(), "");

    // Without daten both blocks keep what they held.
    ASSERT_TRUE(v.ParseXml("<protokoll ID=\"Y\"/>", true));
    EXPECT_EQ(v.GetID(), "Y");
    EXPECT_EQ(v.GetDatenAllgemein(), "{|T}");
}

TEST(Versuch, ReadsWhatTheProtocolWrites)
{
    // The entities in the source are decoded by CProtokoll and encoded again by its BuildXml. The
    // comparison then shows that both readers hold the same daten_allgemein text.
    CProtokoll p;
    ASSERT_TRUE(p.ParseXml(Doc("{|Titel &amp; mehr}{a|b}{c|Bemerkung &lt;1&gt;}", "{x}{y}{z}{w}{b1}{b2}")));
    CV_DispatchVersuch v(Pruefart::Wassergehalt);
    ASSERT_TRUE(v.ParseXml(p.BuildXml(), false));
    EXPECT_EQ(v.GetDatenAllgemein(), p.GetDatenAllgemein());
    // The field getter returns the decoded ampersand, so the entity is undone by the time a field
    // is read.
    EXPECT_EQ(v.GetAllgemeinField(0, 1), "Titel & mehr");
    // "b1" is the fifth item of daten_speziell in this document.
    EXPECT_EQ(v.GetBlattDaten1(), "b1");
    // The version comes from the default attribute string's "3", carried through CProtokoll's
    // rebuilt document.
    EXPECT_EQ(v.GetPruefartVER(), 3);
}

// --- Page count ---------------------------------------------------------------------------------

TEST(Versuch, PageCountIsReadFromTheDataAndBounded)
{
    // The page count comes from field 0 of item 3 of daten_allgemein, so each case is written as
    // "{}{}{}{feld|x}".
    struct Case {
        const char* feld;
        int seiten;
    };
    // Leading digits are read after an optional blank, and text after them is ignored. Negative or
    // non-numeric text gives 0, and anything above 99 is capped at 99, even past the int range. An
    // empty field falls back to the default of 1, while "0" stays 0.
    const Case cases[] = {
        {"3", 3}, {"", 1}, {"0", 0}, {"-3", 0}, {"abc", 0}, {"2 Seiten", 2}, {" 4", 4},
        {"99", 99}, {"100", 99}, {"99999999", 99}, {"99999999999999999999", 99}, {"-99999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feld);
        EinfacherVersuch v;
        v.SetDaten(std::string("{}{}{}{") + c.feld + "|x}", "");
        EXPECT_EQ(v.GetPageCount(), c.seiten);
    }
    // The default applies to an empty field only.
    EinfacherVersuch drei(3);
    // The empty field takes the constructor's default of 3; a written "0" would not.
    drei.SetDaten("{}{}{}{|x}", "");
    EXPECT_EQ(drei.GetPageCount(), 3);
}

// --- Escaping setters ---------------------------------------------------------------------------

TEST(Versuch, SetAllgemeinFieldEscapesAndRebuildsTwentyItems)
{
    // Each case is read as follows: daten_allgemein holds vorher, then field "field" of item
    // "item" is set to wert, and the block must equal nachher.
    struct Case {
        const char* name;
        std::string vorher;
        int item;
        int field;
        const char* wert;
        std::string nachher;
    };
    // '|', '@', '{' and '}' are escaped to '#', '#', '(' and ')'. Setting field 5 of "x|y" pads
    // fields 2 to 4 empty, giving "x|y||||v". Text outside braces is dropped. A 22-item block is
    // cut to twenty before item 19 is set.
    const Case cases[] = {
        {"Escape", "", 1, 0, "a|b{c}", Items20({"", "a#b(c)"})},
        {"Unterwert", "{}{x|y}", 1, 1, "p@q", Items20({"", "x|p#q"})},
        {"Feld anhängen", "{}{x|y}", 1, 5, "v", Items20({"", "x|y||||v"})},
        {"Feld ersetzen", "{a|b|c}", 0, 1, "B", Items20({"a|B|c"})},
        {"Text außerhalb", "vor{a}zwischen{b}nach", 0, 0, "A", Items20({"A", "b"})},
        {"über 20 Items", Items20({"a"}) + "{x}{y}", 19, 0, "z", Items20(ErstesUndLetztes("a", "z"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EinfacherVersuch v;
        v.SetDaten(c.vorher, "");
        // The call reports true in every case here, including the one where the item index lies
        // past the original text.
        EXPECT_TRUE(v.SetAllgemeinField(c.item, c.field, c.wert));
        EXPECT_EQ(v.GetDatenAllgemein(), c.nachher);
        EXPECT_TRUE(v.IsModified());
    }

    // The same value leaves the flag clear; the block is rebuilt all the same.
    EinfacherVersuch v;
    v.SetDaten("{a|b}", "");
    // Writing the value already present still normalises the block to twenty items but does not
    // count as a change.
    v.SetAllgemeinField(0, 1, "b");
    EXPECT_FALSE(v.IsModified());
    EXPECT_EQ(v.GetDatenAllgemein(), Items20({"a|b"}));
}

TEST(Versuch, SetSpeziellOperations)
{
    EinfacherVersuch v;
    // Item 2's field 0 holds subfields separated by '@'.
    v.SetDaten("", "{}{}{a@b|f1}");
    // Setting subfield 3 of "a@b" pads an empty subfield 2, giving "a@b@@", and escapes the
    // value's bar to '#'. The item's field 1 "f1" is untouched.
    v.SetSpeziellSubField(2, 0, 3, "x|y");
    EXPECT_EQ(v.GetSpeziellItem(2), "a@b@@x#y|f1");
    EXPECT_TRUE(v.IsModified());
    v.ClearModified();
    // Subfield 1 already holds "b", so the flag stays clear after the earlier reset.
    v.SetSpeziellSubField(2, 0, 1, "b");
    EXPECT_FALSE(v.IsModified());

    // Setting field 2 of an absent item creates it with two empty fields in front, and the braces
    // in the value become parentheses.
    v.SetSpeziellField(4, 2, "{k}");
    EXPECT_EQ(v.GetSpeziellItem(4), "||(k)");
    // Only the lengths are compared, but they match the twenty-item rebuild containing both edited
    // items.
    EXPECT_EQ(v.GetDatenSpeziell().size(), Items20({"", "", "a@b@@x#y|f1", "", "||(k)"}).size());
    EXPECT_TRUE(v.IsModified());

    // A whole item goes in as it stands; the flag only when the text changes.
    v.ClearModified();
    // SetSpeziellItem stores the text unescaped, so its '|' still splits fields and field 1 reads
    // "q".
    v.SetSpeziellItem(1, "p|q");
    EXPECT_EQ(v.GetSpeziellField(1, 1), "q");
    EXPECT_TRUE(v.IsModified());
    v.ClearModified();
    v.SetSpeziellItem(1, "p|q");
    EXPECT_FALSE(v.IsModified());

    // A diagram string kept in one field stores its bars as '#'.
    v.SetSpeziellField(3, 1, "0|1|2,5|Größe");
    // The plain getter returns the stored '#' form, and the unescaped getter turns each '#' back
    // into '|'.
    EXPECT_EQ(v.GetSpeziellField(3, 1), "0#1#2,5#Größe");
    EXPECT_EQ(v.GetSpeziellFieldUnescaped(3, 1), "0|1|2,5|Größe");
}

// --- Writers of the main program --------------------------------------------------------------------

TEST(Versuch, MeasurementValuesAndTheDocumentWrittenFromThem)
{
    EinfacherVersuch v;
    // Item 1's fields hold the placement that BuildXml uses when no position has been set.
    ASSERT_TRUE(v.ParseXml(Doc("{|T}{Stat|0+100|1. Lage|links}"), true));
    // Values are kept per measurement index and key.
    EXPECT_TRUE(v.SetMessungWert(1, "WN", "12,5"));
    EXPECT_TRUE(v.SetMessungWert(1, "EV2", "80"));
    EXPECT_TRUE(v.SetMessungWert(1, "LEER", ""));
    // The text is in key order, with "EV2" ahead of "WN" despite being set second, and a key with
    // an empty value is left out. Index 0 was never set and index 7 is past any entry, so both
    // read empty.
    EXPECT_EQ(v.GetMessungText(1), "[EV2|80][WN|12,5]");
    EXPECT_EQ(v.GetMessungText(0), "");
    EXPECT_EQ(v.GetMessungText(7), "");
    // Negative indexes are refused by both setters.
    EXPECT_FALSE(v.SetMessungWert(-1, "A", "1"));
    EXPECT_FALSE(v.SetMessungPosition(-1, "a", "b", "c"));

    // Without positions: one measurement placed by item 1 of daten_allgemein.
    {
        CProtokoll p;
        // Round-tripping through CProtokoll shows exactly what BuildXml wrote.
        ASSERT_TRUE(p.ParseXml(v.BuildXml()));
        ASSERT_EQ(p.GetMessungCount(), 1);
        // This single entry is numbered "0", takes its station from field 1 and its lage from
        // field 3 of item 1, and carries no values text.
        EXPECT_EQ(p.GetMessungen()[0].lfdNr, "0");
        EXPECT_EQ(p.GetMessungen()[0].station, "0+100");
        EXPECT_EQ(p.GetMessungen()[0].lage, "links");
        EXPECT_EQ(p.GetMessungen()[0].text, "");
        EXPECT_EQ(p.GetPruefartVER(), 3);
        // The document's empty short code leaves the class's "TB", which is what gets written
        // back.
        EXPECT_EQ(p.GetPruefunterartKuerzel(), "TB");
        EXPECT_EQ(p.GetDatenAllgemein(), "{|T}{Stat|0+100|1. Lage|links}");
    }

    // With positions: trailing blanks go, an all-empty position is left out.
    v.SetMessungPosition(0, "  ", "", "\t");
    v.SetMessungPosition(1, "0+200  ", "2. Lage ", "Mitte");
    CProtokoll p;
    ASSERT_TRUE(p.ParseXml(v.BuildXml()));
    ASSERT_EQ(p.GetMessungCount(), 1);
    const MESSUNG& m = p.GetMessungen()[0];
    // The surviving entry keeps its index 1 as lfdNr and the values set for index 1. Its station
    // and layer lose their trailing blanks.
    EXPECT_EQ(m.lfdNr, "1");
    EXPECT_EQ(m.station, "0+200");
    EXPECT_EQ(m.schicht, "2. Lage");
    EXPECT_EQ(m.text, "[EV2|80][WN|12,5]");
}

TEST(Versuch, BinderValuesOnlyForTheBinderTest)
{
    // A single daten_speziell item 2 with '@' and '|' separated parts is the source the binder
    // values are taken from.
    const std::string speziell = "{}{}{P-1@x|1,95|12,4@y|1,97|11,6@z|||||0,5@w}";
    for (const auto& [pruefart, text] :
         std::vector<std::pair<const char*, std::string>>{
             {"1009", "[OPT1|0,5][PRNR|P-1][RPR|1,95][VERDR|1,97][WNAT|11,6][WOPT|12,4]"}, {"1001", ""}}) {
        SCOPED_TRACE(pruefart);
        EinfacherVersuch v;
        // Only pruefart_ID is given, so the type number alone decides whether anything is filled.
        ASSERT_TRUE(v.ParseXml(Doc("{|T}", speziell, std::string("pruefart_ID=\"") + pruefart + "\""), true));
        v.FillBindemittelMesswerte();
        // For 1009 the six keyed values land in index 0, sorted by key. For 1001 the same data
        // produce no text at all.
        EXPECT_EQ(v.GetMessungText(0), text);
    }
}

TEST(Versuch, AdjustProtokollNrEndsLongNumbersInTheShortCode)
{
    // nummer is written into field 8 of item 1, where AdjustProtokollNr looks for the protocol
    // number.
    struct Case {
        const char* nummer;
        const char* erwartet;
        bool modified;
    };
    // A number longer than six characters has its last two characters replaced by the short code
    // "TB". Length is counted in UTF-8 characters: "Ä23456X" is seven characters in eight bytes
    // and becomes "Ä2345TB". "ÄÖÜ" is six bytes but only three characters, so it stays. The flag
    // is set only when the text changes.
    const Case cases[] = {
        {"K17-0012XY", "K17-0012TB", true},
        {"K17-0012TB", "K17-0012TB", false},
        {"123456", "123456", false},   // six characters or fewer stay
        {"Ä23456X", "Ä2345TB", true}, // counted in characters, not bytes
        {"ÄÖÜ", "ÄÖÜ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nummer);
        EinfacherVersuch v;
        v.SetDaten(std::string("{}{||||||||") + c.nummer + "}", "");
        v.AdjustProtokollNr();
        EXPECT_EQ(v.GetAllgemeinField(1, 8), c.erwartet);
        EXPECT_EQ(v.IsModified(), c.modified);
    }
}

TEST(Versuch, OlderPageFrame)
{
    struct Case {
        int seite;
        int defaultSeiten;
        int boxen;
        int schrifthoehe;
        bool seitentext;
    };
    // The rectangle uses negative y going down the page, so the boxes' bottoms are more negative
    // than their tops.
    const CRect rect{1000, -1000, 20000, -28000};
    // Page 1 of a one-page sheet draws two boxes in 600-high type and no page line. Page 2 with a
    // default of three pages draws one box in 800-high type plus "Seite 2 von 3". The page count
    // falls back to the default because the data has no item 3.
    const Case cases[] = {{1, 1, 2, 600, false}, {2, 3, 1, 800, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seite);
        EinfacherVersuch v(c.defaultSeiten);
        ASSERT_TRUE(v.ParseXml(Doc("{|T}", "{}", R"(ID="P-9" titel_ID="4")"), true));
        RecordingDc dc;
        // This pen is selected before drawing so that the last check can see the caller's pen
        // restored.
        const CPen stift(PS_SOLID, 20, RGB(1, 2, 3));
        dc.SelectObject(stift);
        v.DrawAltRahmen(c.seite, &dc, rect);

        const auto boxen = dc.CallsOf(RecordingDc::Kind::DrawText);
        ASSERT_EQ(static_cast<int>(boxen.size()), c.boxen);
        for (const auto& b : boxen) {
            EXPECT_EQ(b.text, "Allg. Bereich");
            EXPECT_EQ(b.logFont.faceName, "Times New Roman");
            EXPECT_EQ(b.logFont.height, c.schrifthoehe);
            EXPECT_EQ(b.pen.GetLogPen().color, RGB(255, 153, 255));
        }
        // The top box starts at the rectangle's top and is 6000 units high on page 1 and 2000 on
        // later pages, giving -1000 - 6000 = -7000 and -1000 - 2000 = -3000.
        EXPECT_EQ(boxen[0].rect, (CRect{1000, -1000, 20000, c.seite == 1 ? -7000 : -3000}));
        if (c.seite == 1) {
            // On page 1 the second box fills the last 2000 units of the rectangle, from -26000 to
            // -28000.
            EXPECT_EQ(boxen[1].rect, (CRect{1000, -26000, 20000, -28000}));
        }
        // Outline and diagonal of every box.
        EXPECT_EQ(static_cast<int>(dc.Lines().size()), 5 * c.boxen);

        ASSERT_NE(dc.FindText("Protokoll-ID: P-9"), nullptr);
        // The ID line sits at the left edge, 100 units above the rectangle's top.
        EXPECT_EQ(dc.FindText("Protokoll-ID: P-9")->points[0], (CPoint{1000, -900}));
        EXPECT_EQ(dc.FindText("Protokoll-ID: P-9")->logFont.faceName, "Arial");
        EXPECT_NE(dc.FindText("Untermassname-ID: 4"), nullptr);
        EXPECT_EQ(dc.FindText("Seite 2 von 3") != nullptr, c.seitentext);
        // The caller's pen is selected again.
        EXPECT_EQ(dc.GetCurrentPen(), stift);
    }
}

// --- Printing a page --------------------------------------------------------------------------------

TEST(Versuch, PrintReachesTheSheetWithItsCodeAndHeaderFields)
{
    using blatttest::HasText;
    using blatttest::TextAt;
    const blatttest::DruckOptionen optionen(true);
    // The logical size of the printed page area is given with y negative downward, as in the frame
    // test.
    const CRect rect{1000, -1000, 21000, -29600};
    // Two pages; the protocol's own title, a remark and protocol number 17.
    const std::string allgemein = "{|Eigener Titel}{a||||||||17|20260312}{|Bemerkung X}{2}";
    // The four header parts are project, an empty entry, client and prefix, and the project keeps
    // its bar character.
    const KOPFTEXT kopf{"Straße|Los 2", "", "Landkreis, Großenhain", "AB"};

    struct Case {
        const char* name;
        int nr;
        int seite;
        bool koerper;   // the water content body (sheet code 10111 only)
        bool titel;     // the protocol's title: printed by a body, the water content's or the test's own
        bool bemerkung; // remark line and header block: every code but a memo's
        const char* notizSeite; // the memo's page line, from the page in its sheet code
    };
    const Case cases[] = {
        {"Wassergehalt Seite 1", 1011, 1, true, true, true, nullptr},
        {"Wassergehalt Seite 2", 1011, 2, false, false, true, nullptr},
        {"Aktennotiz Seite 1", 1020, 1, false, false, false, "Seite 1 von "},
        {"Aktennotiz Seite 2", 1020, 2, false, false, false, "Seite 2 von "},
        {"Glühverlust Seite 2", 1013, 2, false, true, true, nullptr}, // its own body on every page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory builds the class for each type number, so the test goes through the real
        // subclass's Print.
        const std::unique_ptr<CVirtVersuch> v = CreateVersuch(c.nr, 0);
        // daten_speziell item 4 carries numbers in fields 6 to 8.
        ASSERT_TRUE(v->ParseXml(Doc(allgemein, "{}{}{}{}{||||||3,0|4,0|5,0}"), false));
        // The footer string's first part "F0" is checked at its place below.
        v->SetKopfFusstext(kopf, "F0|F1|F2|F3|0");
        RecordingDc dc;
        v->Print(c.seite, &dc, rect);

        // The project name keeps its bar; client and prefix stay in their fields.
        EXPECT_EQ(TextAt(dc, 3, 5, 4.4), "Straße|Los 2");
        EXPECT_EQ(TextAt(dc, 3, 5, 5.45), "Landkreis, Großenhain");
        EXPECT_EQ(TextAt(dc, 1, -0.16, 65.7), "F0");
        EXPECT_EQ(HasText(dc, "AB-17"), c.bemerkung);
        EXPECT_EQ(HasText(dc, "Bemerkung X"), c.bemerkung);
        EXPECT_EQ(HasText(dc, "Taramasse"), c.koerper);
        EXPECT_EQ(HasText(dc, "Eigener Titel"), c.titel);
        if (c.notizSeite) {
            EXPECT_TRUE(HasText(dc, c.notizSeite));
        }
    }
}

// Pages beyond a layout's own pages: base + page would reach another test type's sheet code from
// page 10 on; such a page prints the normal frame with its header block and no sheet layout.
class Seitenzahl : public blatttest::BlattTest {};

TEST_F(Seitenzahl, EveryPageOfATestGetsTheLayoutAndFrameOfItsOwnType)
{
    using blatttest::HasText;
    enum class Rahmen { Normal, Notiz };
    // Texts that only the body of one drawn layout prints.
    const char* kKoerper[] = {"Taramasse", "Teilversuch Nummer", "Betreff"};
    struct Case {
        const char* name;
        int nr;
        int version;
        int seite;
        BlattLayout layout;
        Rahmen rahmen;
        const char* koerper; // the body text the page shows, nullptr: none
    };
    const Case cases[] = {
        {"Proctor 1", 1001, 0, 1, StandardLayout<&CProtokollBlatt::DrawProctorBlatt>, Rahmen::Normal, "Taramasse"},
        {"Proctor 2", 1001, 0, 2, nullptr, Rahmen::Normal, nullptr},
        {"Proctor 11", 1001, 0, 11, nullptr, Rahmen::Normal, nullptr}, // not the field density sheet
        {"Aktennotiz 1", 1020, 0, 1, NotizLayout, Rahmen::Notiz, "Betreff"},
        {"Aktennotiz 9", 1020, 0, 9, NotizLayout, Rahmen::Notiz, "Betreff"},
        {"Aktennotiz 10", 1020, 0, 10, nullptr, Rahmen::Normal, nullptr},
        {"Aktennotiz 11", 1020, 0, 11, nullptr, Rahmen::Normal, nullptr},
        {"Vergleich 21", 1018, 2, 21, nullptr, Rahmen::Normal, nullptr}, // not a memo page
        {"Glühverlust 71", 1013, 0, 71, nullptr, Rahmen::Normal, "Teilversuch Nummer"}, // own body, normal frame
        {"Wassergehalt 1", 1011, 0, 1, StandardLayout<&CProtokollBlatt::DrawWassergehaltBlatt>, Rahmen::Normal, "Taramasse"},
        {"Wassergehalt 10", 1011, 0, 10, nullptr, Rahmen::Normal, nullptr},
        {"Korndichte 1", 1008, 0, 1, StandardLayout<&CProtokollBlatt::DrawKorndichteBlatt>, Rahmen::Normal, "Teilversuch Nummer"},
        {"Korndichte 12", 1008, 0, 12, nullptr, Rahmen::Normal, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CVirtVersuch> v = CreateVersuch(c.nr, c.version);
        ASSERT_NE(v, nullptr);
        // Item 3 "99" sets 99 pages, so every page number used below lies within the page count.
        ASSERT_TRUE(v->ParseXml(Doc("{|Titel}{BA 1|km 1+200}{|Bemerkung X}{99}"), false));
        ASSERT_GE(v->GetPageCount(), c.seite);
        // The sheet code is the type's base plus the page. For example, Proctor page 11 gives
        // 10010 + 11 = 10021, which is type 1002's page 1 code, yet the layout looked up must
        // still be none.
        EXPECT_EQ(CProtokollBlatt::GetBlattLayout(v->GetBlattcode(c.seite)), c.layout);

        ZeichneSeite(*v, c.seite);
        // The memo frame omits the remark and station lines that the normal frame prints, so these
        // four texts follow the frame kind.
        const bool normal = c.rahmen == Rahmen::Normal;
        EXPECT_EQ(HasText(dc, "Bemerkung:"), normal);
        EXPECT_EQ(HasText(dc, "Bemerkung X"), normal);
        EXPECT_EQ(HasText(dc, "Station / Profil"), normal);
        EXPECT_EQ(HasText(dc, "km 1+200"), normal);
        EXPECT_TRUE(HasText(dc, "Auftraggeber")); // every frame has its project lines
        // Each body text must appear exactly on the pages whose case names it, and nowhere else.
        for (const char* k : kKoerper) EXPECT_EQ(HasText(dc, k), c.koerper != nullptr && std::string(c.koerper) == k) << k;
        if (c.rahmen == Rahmen::Notiz) {
            // The memo frame prints its own page line for the page being drawn.
            EXPECT_NE(dc.FindText("Seite " + std::to_string(c.seite) + " von "), nullptr);
        }
    }
}

// --- The twenty classes -----------------------------------------------------------------------------

TEST(Versuchsarten, FactoryGivesEveryTestTypeItsClass)
{
    struct Case {
        int nr;
        int version;
        const char* titel;
        const char* kuerzel;
    };
    // Titles are kept with or without their leading blank exactly as each class defines them.
    // Types 1017 and 1018 also accept the versions listed.
    const Case cases[] = {
        {1000, 0, " Bestimmung der Korngrößenverteilung nach DIN 18123", "KV"},
        {1001, 0, " Proctorversuch nach DIN 18127", "PV"},
        {1002, 0, "Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2", "D?"},
        {1003, 0, " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3", "LD"},
        {1004, 0, " Erkundung durch Sondierung nach DIN 4094", "RS"},
        {1005, 0, " Plattendruckversuch nach DIN 18134", "LP"},
        {1006, 0, "Zustandsgrenzen nach DIN 18122 Teil 1", "ZG"},
        {1007, 0, " Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3", "DT"},
        {1008, 0, " Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2", "KD"},
        {1009, 0, " Empfehlung für die Bindemittelmenge", "BV"},
        {1010, 0, " Empfehlung für die Bodenaustauschdicke", "BA"},
        {1011, 0, " Bestimmung des Wassergehaltes nach DIN 18121", "WG"},
        {1012, 0, " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)", "L5"},
        {1013, 0, "Bestimmung des Glühverlustes nach DIN 18128", "GV"},
        {1014, 0, "Sedimentation nach DIN 18123-6 (Schlämmanalyse)", "SE"},
        {1015, 0, "Nachweis der Filterstabilität nach Terzaghi", "FT"},
        {1016, 0, "Bestimmung des Kalkgehaltes nach DIN 18129", "CA"},
        {1017, 0, "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130", "WD"},
        {1017, 2, "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130", "WD"},
        {1018, 0, " Kornverteilungen vergleichen", "GK"},
        {1018, 1, " Kornverteilungen vergleichen", "GK"},
        {1018, 2, " Proctorversuche vergleichen", "GP"},
        {1018, 3, " Kornverteilungen vergleichen", "GK"},
        {1020, 0, " Aktennotiz", "AN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nr) + "/" + std::to_string(c.version));
        const std::unique_ptr<CVirtVersuch> v = CreateVersuch(c.nr, c.version);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetTitel(), c.titel);
        EXPECT_EQ(v->GetKuerzel(), c.kuerzel);
        // For example, type 1011 gives 10000 + 10 × 11 + 1 = 10111, the sheet code of the water
        // content body.
        EXPECT_EQ(v->GetBlattcode(1), 10000 + 10 * (c.nr - 1000) + 1);
        EXPECT_EQ(v->GetBlattcode(3), 10000 + 10 * (c.nr - 1000) + 3);
        EXPECT_EQ(v->GetDefaultSeiten(), 1);
        EXPECT_FALSE(v->IsModified());
    }
    // 1019, and the numbers just before the first and after the last type, are none.
    for (int nr : {1019, Pruefarten().front().nr - 1, Pruefarten().back().nr + 1, 0, -1000})
        EXPECT_EQ(CreateVersuch(nr, 0), nullptr) << nr;
}

TEST(Versuchsarten, SheetsKnowExactlyTheTestTypesOfTheFoundationTable)
{
    // Both tables are compared index by index, so the sheet-side table must list the types in the
    // same order as the foundation table.
    const std::span<const PRUEFART> arten = Pruefarten();
    const std::span<const VERSUCHSART> klassen = Versuchsarten();
    ASSERT_EQ(klassen.size(), arten.size());
    for (std::size_t i = 0; i < arten.size(); ++i) {
        SCOPED_TRACE(arten[i].nr);
        EXPECT_EQ(klassen[i].nr, arten[i].nr);
        // The lookup must return the address of the row inside the same table, not a copy.
        EXPECT_EQ(FindVersuchsart(arten[i].nr), &klassen[i]);
        // The class the row builds takes the facts of this very type.
        const std::unique_ptr<CVirtVersuch> v = CreateVersuch(arten[i].nr, 0);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetBlattcode(1), arten[i].blattcodeBasis + 1);
        // The short code comes from the first sheet entry of the foundation row.
        EXPECT_EQ(v->GetKuerzel(), arten[i].GetBlatt(0).kuerzel);
    }
    for (const int nr : {1019, arten.front().nr - 1, arten.back().nr + 1, 0})
        EXPECT_EQ(FindVersuchsart(nr), nullptr) << nr;
}

TEST(Versuchsarten, CellTablesFromTheDialogTemplates)
{
    struct Zelle {
        int zeile;
        int spalte;
        const char* text;
    };
    struct Case {
        const char* name;
        CPPDruckDaten* tabelle;
        int zeilen;
        std::vector<Zelle> zellen;
    };
    // The cell tables are read when these objects are constructed, so no call beyond construction
    // is needed before GetTabelle.
    CV_Kalkgehalt kalk;
    CV_Sedimentation sedi;
    CV_Terzaghi terz;
    CV_Wasserdlkb wd(1);
    CV_Grafikmisch misch(2);
    // Each case gives the expected row count and a few cells by row, column and text. The
    // comparison table has no rows.
    const Case cases[] = {
        {"Kalkgehalt", &kalk.GetTabelle(), 14, {{0, 3, "1"}, {1, 0, "Trockenmasse"}, {13, 0, "Kalkgehalt ( i.M.)"}}},
        {"Sedimentation",
         &sedi.GetTabelle(),
         13,
         {{0, 0, "Aräometerbezeichnung"}, {4, 0, "Länge Tauchkörper"}, {9, 5, "Masseanteile"},
          {10, 8, "atot"}, {11, 9, "[ % ]"}, {12, 1, "Dmax"}}},
        {"Terzaghi", &terz.GetTabelle(), 12, {{0, 0, "Boden "}, {2, 0, "Siebweite"}, {3, 1, "Boden"}, {6, 0, "d<t>15"}, {7, 0, "d<t>50"}}},
        {"Wasserdurchlässigkeit", &wd.GetTabelle(), 11, {{0, 0, "Kennwerte"}, {10, 0, "Sättigungsdruck nach dem Versuch"}}},
        {"Vergleich", &misch.GetTabelle(), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tabelle->GetSize(), c.zeilen);
        for (const Zelle& z : c.zellen) {
            const PPZELLE* zelle = c.tabelle->GetCell(z.zeile, z.spalte);
            ASSERT_NE(zelle, nullptr) << z.zeile << "," << z.spalte;
            EXPECT_EQ(zelle->text, z.text) << z.zeile << "," << z.spalte;
        }
    }

    // Only the title cell of the permeability key values is drawn in the table's second font.
    for (const Case& c : cases) {
        for (int r = 0; r < c.tabelle->GetSize(); ++r)
            for (int s = 0; s < CPPStringArray::kZellen; ++s) {
                // Every cell of every row up to kZellen is read, so GetCell must return a cell for
                // each column of an existing row.
                const bool zweite = (c.tabelle->GetCell(r, s)->flags & kZelleZweiteSchrift) != 0;
                // Row 0, column 0 of the permeability table is the only cell anywhere in these
                // five tables whose flags carry the second-font bit.
                EXPECT_EQ(zweite, c.tabelle == &wd.GetTabelle() && r == 0 && s == 0) << c.name << " " << r << "," << s;
            }
    }
}

// Rows a built-in template gives are read from it once: the copies handed out later, also after
// other rows, are the rows the template gives.
TEST(Versuchsarten, TemplateRowsHandedOutAgainAreTheTemplatesRows)
{
    // Flattens every cell's text, flags, styles and size so that two whole tables can be compared
    // in one equality.
    const auto zellen = [](const CPPDruckDaten& t) {
        std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>> z;
        for (const CPPStringArray& zeile : t.Rows())
            for (const PPZELLE& c : zeile.cells) z.emplace_back(c.text, c.flags, c.style, c.exStyle, c.cx, c.cy);
        return z;
    };
    CPPDruckDaten direkt;
    // The reference table is read straight from the dialog resources, in the same three calls and
    // with the same numbers as the template helper below.
    direkt.AddRowsFromDialogTemplate(FindResourceData(RT_DIALOG, IDD_TERZAGHI), 40402, 6, 3);
    direkt.AddRowsFromDialogTemplate(FindResourceData(RT_DIALOG, IDD_SEDIMENTATION), 30601, 6, 1);
    direkt.AddRowsFromDialogTemplate(FindResourceData(RT_DIALOG, IDD_TERZAGHI), 40608, 4, 9);
    // The second pass runs after the first has already read these templates, so it receives the
    // copies rather than a fresh read. Terzaghi is asked again after Sedimentation's rows within
    // each pass.
    for (int mal = 1; mal <= 2; ++mal) {
        SCOPED_TRACE(mal);
        CPPDruckDaten tabelle;
        AddVorlagenZeilen(tabelle, IDD_TERZAGHI, 40402, 6, 3);
        AddVorlagenZeilen(tabelle, IDD_SEDIMENTATION, 30601, 6, 1);
        AddVorlagenZeilen(tabelle, IDD_TERZAGHI, 40608, 4, 9);
        EXPECT_EQ(zellen(tabelle), zellen(direkt));
    }
}
