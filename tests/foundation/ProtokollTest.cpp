/*
 * Tests CProtokoll: reading a protocol document from XML, raising version 0.0.1 general data to
 * 0.0.2, deriving the test-type number and column scheme, writing XML back, copying, and reaching
 * into the brace-delimited item blocks. Doc, Allgemein and Empties build input documents and
 * expected block texts. Most checks parse with ParseXml and then compare getters. ParseXmlInPlace
 * is held against ParseXml, with one cursor reused across documents that parse and documents that
 * fail.
 */
#include "foundation/Protokoll.h"
#include "foundation/XmlCursor.h"

#include <gtest/gtest.h>

namespace {

// The attribute text goes in unescaped, so callers pass it already written as XML.
std::string Doc(std::string_view attributes, std::string_view daten)
{
    return "<protokoll " + std::string(attributes) + "><daten>" + std::string(daten) + "</daten></protokoll>";
}

// Parses a document with the given version and general block and returns the stored block. The
// version must read "0.0.2" afterwards whatever was passed, so a 0.0.1 document comes back as
// 0.0.2.
std::string Allgemein(std::string_view version, std::string_view allgemein)
{
    CProtokoll p;
    EXPECT_TRUE(p.ParseXml(Doc("version=\"" + std::string(version) + "\" ID=\"1\"",
                               "<daten_allgemein>" + std::string(allgemein) + "</daten_allgemein>")));
    EXPECT_EQ(p.GetVersion(), "0.0.2");
    return p.GetDatenAllgemein();
}

// n "{}" items; n of zero or less gives an empty string because the loop never runs.
std::string Empties(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += "{}";
    return s;
}

TEST(Protokoll, OldDocumentsAreConverted)
{
    struct Case {
        const char* stored;
        const char* converted;
    };
    // Field 8 of item 1 loses everything up to and including its first '-' unless the '-' is the
    // first character. "P-12" becomes "12", "ab-cd-ef" becomes "cd-ef", and "-5" stays.
    const Case cases[] = {
        {"{a}{x|y|z||||||P-12|d}{b}", "{a}{x|y|z||||||12|d}{b}"},
        {"{a}{x|y||}", "{a}{x|y}"},                                 // trailing empty fields go
        {"{}{||||||||-5|}", "{}{||||||||-5}"},                      // a leading '-' is a sign
        {"{}{||||||||ab-cd-ef}", "{}{||||||||cd-ef}"},              // cut at the first '-'
        {"{}{||||||||-1-7}", "{}{||||||||1-7}"},
        {"{}{ohne Trenner}", "{}{ohne Trenner}"},
        {"vorher{a}zwischen{b}nachher", "{a}{b}"},                 // text outside braces is dropped
        {"", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string got = Allgemein("0.0.1", c.stored);
        const std::string expected = c.converted;
        // Counting '{' gives the number of items because no expected item holds a brace. For
        // "{a}{x|y}" that is 2, so 18 "{}" pad it to 20.
        const int items = static_cast<int>(std::count(expected.begin(), expected.end(), '{'));
        EXPECT_EQ(got, expected + Empties(20 - items));
    }
    // Exactly 20 items: the twenty-first is dropped.
    EXPECT_EQ(Allgemein("0.0.1", Empties(19) + "{t}{u}"), Empties(19) + "{t}");
    // Only the exact version string is converted.
    EXPECT_EQ(Allgemein("0.0.2", "{a}{||||||||P-12}"), "{a}{||||||||P-12}");
}

// Only the general block is converted: "A-1" in the general block becomes "1", while "A-2" in the
// special block is kept.
TEST(Protokoll, ConversionHappensBeforeTheSpecialBlockIsRead)
{
    CProtokoll p;
    ASSERT_TRUE(p.ParseXml(Doc("version=\"0.0.1\"",
                               "<daten_allgemein>{}{||||||||A-1}</daten_allgemein><daten_speziell>{s|A-2}</daten_speziell>")));
    EXPECT_EQ(p.GetProtokollNummer(), "1");
    EXPECT_EQ(p.GetDatenSpeziell(), "{s|A-2}");
}

// The number is read from the front of pruefart_ID: a leading blank is skipped and trailing text
// ignored (" 1001x" gives 1001). Text without a number gives 0, and a number too large clamps to
// 2147483647. Numbers without a scheme, such as 1019, 1021 and 0, give scheme 0, as do several
// known types.
TEST(Protokoll, TestTypeNumberAndColumnScheme)
{
    struct Case {
        const char* pruefart;
        int number;
        int scheme;
    };
    const Case cases[] = {
        {"1000", 1000, 7}, {"1001", 1001, 1}, {"1002", 1002, 1}, {"1003", 1003, 0}, {"1004", 1004, 0},
        {"1005", 1005, 0}, {"1006", 1006, 10}, {"1007", 1007, 1}, {"1008", 1008, 4}, {"1009", 1009, 2},
        {"1010", 1010, 3}, {"1011", 1011, 0}, {"1012", 1012, 0}, {"1013", 1013, 9}, {"1014", 1014, 0},
        {"1015", 1015, 6}, {"1016", 1016, 8}, {"1017", 1017, 5}, {"1018", 1018, 0}, {"1019", 1019, 0},
        {"1020", 1020, 11}, {"1021", 1021, 0}, {"", 0, 0}, {"PV", 0, 0}, {" 1001x", 1001, 1},
        {"99999999999999999999", 2147483647, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pruefart);
        CProtokoll p;
        // A self-closing protokoll without a daten element is still accepted.
        ASSERT_TRUE(p.ParseXml("<protokoll pruefart_ID=\"" + std::string(c.pruefart) + "\"/>"));
        EXPECT_EQ(p.GetPruefartID(), c.pruefart);
        EXPECT_EQ(p.GetPruefartNr(), c.number);
        EXPECT_EQ(p.GetSpaltenSchema(), c.scheme);
    }
}

// Attributes and blocks that are absent read as empty text or 0.
TEST(Protokoll, MissingPartsReadAsEmpty)
{
    CProtokoll p;
    ASSERT_TRUE(p.ParseXml("<protokoll/>"));
    EXPECT_EQ(p.GetID(), "");
    EXPECT_EQ(p.GetPruefartVER(), 0);
    EXPECT_EQ(p.GetMessungCount(), 0);

    // daten_speziell before daten_allgemein: the search has passed it.
    CProtokoll q;
    // Elements other than messung inside daten_messungen are skipped. A messung without lfdNr
    // gives empty text and 0.
    ASSERT_TRUE(q.ParseXml(Doc("ID=\"7\"", "<daten_speziell>{s}</daten_speziell><daten_allgemein>{a}</daten_allgemein>"
                                           "<daten_messungen><andere/><messung>[X|1]</messung></daten_messungen>")));
    EXPECT_EQ(q.GetDatenAllgemein(), "{a}");
    EXPECT_EQ(q.GetDatenSpeziell(), "");
    ASSERT_EQ(q.GetMessungCount(), 1);
    MESSUNG m;
    ASSERT_TRUE(q.GetMessung(0, m));
    EXPECT_EQ(m.lfdNr, "");
    EXPECT_EQ(m.nLfdNr, 0);
    EXPECT_EQ(m.text, "[X|1]");
    // Indexes past the end or below zero return false.
    EXPECT_FALSE(q.GetMessung(1, m));
    EXPECT_FALSE(q.GetMessung(-1, m));
}

// The project reader parses each record in place with one cursor for all of them; that must
// read every document as ParseXml does, whatever was parsed before.
TEST(Protokoll, ParsingInPlaceReadsAsParseXml)
{
    // The documents mix successes and failures: a truncated start tag, a 0.0.1 document, a foreign
    // root and a bare protokoll. The first one carries entities, CDATA, a non-numeric lfdNr, loose
    // text between measurements and a repeated attribute.
    const std::string texts[] = {
        Doc("version=\"0.0.2\" ID=\"A\" titel_ID=\"3\" pruefart_ID=\"1008\" pruefart_VER=\"2\" pruefunterartKuerzel=\"DE\"",
            "<daten_allgemein>{}{a|b}</daten_allgemein><daten_speziell>{&lt;s&gt;}</daten_speziell><daten_messungen>"
            "<messung lage=\"re\" lfdNr=\"2\" station=\"0+1\" schicht=\"Planum\">[W|1]<![CDATA[<x>]]></messung>"
            "<messung lfdNr=\"x\"/>text<messung schicht=\"S\" schicht=\"T\">[V|2]</messung></daten_messungen>"),
        "<protokoll ID=\"kaputt\"",
        Doc("version=\"0.0.1\" ID=\"B\"", "<daten_allgemein>{}{||||||||P-12}</daten_allgemein>"),
        "<metadaten/>",
        "<protokoll ID=\"C\"/>",
    };
    CXmlCursor cursor;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CProtokoll expected;
        const bool ok = expected.ParseXml(text);
        // Each pass parses a fresh copy, so the text compared with ParseXml stays as written.
        std::string buffer = text;
        CProtokoll p;
        ASSERT_EQ(p.ParseXmlInPlace(buffer, cursor), ok);
        // When both refuse the document there is nothing left to compare.
        if (!ok) continue;
        EXPECT_EQ(p.BuildXml(), expected.BuildXml());
        EXPECT_EQ(p.GetPruefartNr(), expected.GetPruefartNr());
        EXPECT_EQ(p.GetSpaltenSchema(), expected.GetSpaltenSchema());
        EXPECT_EQ(p.GetPruefartVER(), expected.GetPruefartVER());
        ASSERT_EQ(p.GetMessungCount(), expected.GetMessungCount());
        for (int i = 0; i < p.GetMessungCount(); ++i)
            EXPECT_EQ(p.GetMessungen()[static_cast<std::size_t>(i)].nLfdNr, expected.GetMessungen()[static_cast<std::size_t>(i)].nLfdNr);
    }
    // The first document is parsed again after the failures to show that the reused cursor still
    // reads it fully. The CDATA content "<x>" follows "[W|1]", and of the two schicht attributes
    // the first one wins.
    CProtokoll a;
    std::string first = texts[0];
    ASSERT_TRUE(a.ParseXmlInPlace(first, cursor));
    ASSERT_EQ(a.GetMessungCount(), 3);
    EXPECT_EQ(a.GetMessungen()[0].lage + a.GetMessungen()[0].text, "re[W|1]<x>");
    EXPECT_EQ(a.GetMessungen()[2].schicht, "S");
}

TEST(Protokoll, RefusesWhatIsNoProtocol)
{
    // Refused: empty text, an unclosed root, a foreign root, and mismatched end tags.
    for (const char* text : {"", "<protokoll>", "<metadaten/>", "<protokoll><daten></protokoll>"}) {
        SCOPED_TRACE(text);
        CProtokoll p;
        EXPECT_FALSE(p.ParseXml(text));
    }
}

TEST(Protokoll, BuildXmlReadsBackToTheSameProtocol)
{
    CProtokoll original;
    // Entities are decoded on reading and encoded again on writing. Blanks in attributes and in
    // daten_speziell are kept, "#CRLF#" stays literal text, and CR, LF and tab survive inside
    // attribute values.
    ASSERT_TRUE(original.ParseXml(Doc(
        "version=\"0.0.2\" ID=\"a&amp;b &quot;1&quot;\" titel_ID=\" 3 \" pruefart_ID=\"1001\" pruefart_VER=\"12\" "
        "pruefunterartKuerzel=\"&lt;PV&gt;\"",
        "<daten_allgemein>{&lt;x&gt;}{Größe &amp; Maß|  Blanks  |Zeile 1#CRLF#Zeile 2}</daten_allgemein>"
        "<daten_speziell>  {\"zitiert\"} 'einfach'  </daten_speziell>"
        "<daten_messungen>"
        "<messung lfdNr=\"07\" station=\" 0+100 \" schicht=\"&lt;&amp;&gt;\" lage=\"&quot;re.&quot;\">[EV2|45,3]</messung>"
        "<messung lfdNr=\"\" station=\"\" schicht=\"\" lage=\"\"></messung>"
        "<messung lfdNr=\"3\" station=\"ä\" schicht=\"\r\n\" lage=\"\t\">  </messung>"
        "</daten_messungen>")));
    ASSERT_EQ(original.GetMessungCount(), 3);
    // lfdNr "07" gives the number 7 while the text keeps "07".
    EXPECT_EQ(original.GetMessungen()[0].nLfdNr, 7);

    const std::string xml = original.BuildXml();
    EXPECT_NE(xml.find("pruefart_VER=\"12\""), std::string::npos) << xml;
    // BuildXml writes no XML declaration.
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);

    CProtokoll copy;
    ASSERT_TRUE(copy.ParseXml(xml)) << xml;
    EXPECT_EQ(copy.GetVersion(), original.GetVersion());
    EXPECT_EQ(copy.GetID(), "a&b \"1\"");
    EXPECT_EQ(copy.GetTitelID(), " 3 ");
    EXPECT_EQ(copy.GetPruefartID(), original.GetPruefartID());
    EXPECT_EQ(copy.GetPruefartNr(), 1001);
    EXPECT_EQ(copy.GetSpaltenSchema(), 1);
    EXPECT_EQ(copy.GetPruefartVER(), 12);
    EXPECT_EQ(copy.GetPruefunterartKuerzel(), "<PV>");
    EXPECT_EQ(copy.GetDatenAllgemein(), "{<x>}{Größe & Maß|  Blanks  |Zeile 1#CRLF#Zeile 2}");
    EXPECT_EQ(copy.GetDatenSpeziell(), "  {\"zitiert\"} 'einfach'  ");
    ASSERT_EQ(copy.GetMessungCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MESSUNG& a = original.GetMessungen()[static_cast<std::size_t>(i)];
        const MESSUNG& b = copy.GetMessungen()[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.lfdNr, b.lfdNr);
        EXPECT_EQ(a.nLfdNr, b.nLfdNr);
        EXPECT_EQ(a.station, b.station);
        EXPECT_EQ(a.schicht, b.schicht);
        EXPECT_EQ(a.lage, b.lage);
        EXPECT_EQ(a.text, b.text);
    }
    EXPECT_EQ(copy.GetMessungen()[2].schicht, "\r\n");
    // Writing the parsed copy gives the same XML as the first write, so the output is stable.
    EXPECT_EQ(copy.BuildXml(), xml);
}

TEST(Protokoll, BuildXmlKeepsEveryCharacterOfAText)
{
    // Every character the store can hand out (all of Windows-1252) survives the round trip.
    std::string all;
    // Builds the UTF-8 form of each code point from 1 to 0xFF. Code points from 0x80 up take two
    // bytes; for example 0xE4 becomes 0xC3 0xA4.
    for (char32_t c = 1; c < 0x100; ++c) {
        // Control characters other than tab, LF and CR are skipped.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue; // not allowed in XML 1.0 text
        std::string one;
        if (c < 0x80) one = static_cast<char>(c);
        else {
            one += static_cast<char>(0xC0 | (c >> 6));
            one += static_cast<char>(0x80 | (c & 0x3F));
        }
        all += one;
    }
    // These are characters that Windows-1252 places at 0x80..0x9F, which lie outside
    // U+0000..U+00FF.
    all += "€„“”–—™Ÿ";
    CProtokoll p;
    // The first two arguments come back as ID and title.
    p.Create(all, all, "1003");
    p.SetDaten(all, all);
    MESSUNG m;
    m.lfdNr = m.station = m.schicht = m.lage = m.text = all;
    p.AddMessung(m);

    CProtokoll q;
    ASSERT_TRUE(q.ParseXml(p.BuildXml()));
    EXPECT_EQ(q.GetID(), all);
    EXPECT_EQ(q.GetTitelID(), all);
    EXPECT_EQ(q.GetDatenAllgemein(), all);
    EXPECT_EQ(q.GetDatenSpeziell(), all);
    ASSERT_EQ(q.GetMessungCount(), 1);
    EXPECT_EQ(q.GetMessungen()[0].station, all);
    EXPECT_EQ(q.GetMessungen()[0].text, all);
}

TEST(Protokoll, CopyTakesEverythingButTheModifiedState)
{
    CProtokoll a;
    ASSERT_TRUE(a.ParseXml(Doc("version=\"0.0.2\" ID=\"9\" titel_ID=\"2\" pruefart_ID=\"1017\" pruefart_VER=\"3\" "
                               "pruefunterartKuerzel=\"WD\"",
                               "<daten_allgemein>{}{k}</daten_allgemein><daten_speziell>{s}</daten_speziell>"
                               "<daten_messungen><messung lfdNr=\"1\">[A|1]</messung></daten_messungen>")));
    // Assignment and the copy constructor both keep the blocks, the measurements and the derived
    // number and scheme.
    CProtokoll b;
    b = a;
    EXPECT_EQ(b.BuildXml(), a.BuildXml());
    EXPECT_EQ(b.GetPruefartNr(), 1017);
    EXPECT_EQ(b.GetSpaltenSchema(), 5);
    const CProtokoll c(a);
    EXPECT_EQ(c.BuildXml(), a.BuildXml());
}

TEST(Protokoll, BlockAccessors)
{
    CProtokoll p;
    p.SetDaten("{}{a|b|c||||||P-17|20240131}{notiz}", "{0}{1}{2}{x|1@2@3|y}{blatt1}{blatt2}");
    // Item 1's fields joined by '@' behind a leading '|': "a|b|c||||||P-17|20240131" becomes
    // "|a@b@c@@@@@@P-17@20240131".
    EXPECT_EQ(p.GetKopfblockDaten(), "|a@b@c@@@@@@P-17@20240131");
    // Protocol number and test date are fields 8 and 9 of item 1.
    EXPECT_EQ(p.GetProtokollNummer(), "P-17");
    EXPECT_EQ(p.GetPruefdatum(), "20240131");
    EXPECT_EQ(p.GetAllgemeinField(2, 0), "notiz");
    EXPECT_EQ(p.GetSpeziellField(3, 1), "1@2@3");
    // Sub-fields of a special field are split at '@': index 2 of "1@2@3" is "3", and index 3 does
    // not exist and gives empty text.
    EXPECT_EQ(p.GetSpeziellSubField(3, 1, 2), "3");
    EXPECT_EQ(p.GetSpeziellSubField(3, 1, 3), "");
    EXPECT_EQ(p.GetSpeziellItem(3), "x|1@2@3|y");
    // Sheet data are items 4 and 5 of the special block.
    EXPECT_EQ(p.GetBlattDaten1(), "blatt1");
    EXPECT_EQ(p.GetBlattDaten2(), "blatt2");
    // The export line brackets the protocol number, item 1 of the general block and item 3 of the
    // special block.
    EXPECT_EQ(p.GetExportZeile(), "[P-17][a|b|c||||||P-17|20240131][x|1@2@3|y]");

    CProtokoll k;
    k.SetDaten("{}{a|b|c}", "");
    EXPECT_EQ(k.GetKopfblockDaten(), "|a@b@c");
}

// What the key-data panel shows of a protocol.
TEST(Protokoll, GeneralFieldsNoteAndKeyValues)
{
    CProtokoll p;
    p.SetDaten("{}{f0|f1|f2|f3|f4|f5|f6|f7|P-17|20240131|f10|f11|f12|f13|f14|f15|f16}{notiz|zwei}", "");
    // The general fields come from item 1, and the internal note is field 0 of item 2.
    const auto felder = p.GetAllgemeineFelder();
    for (int n = 0; n < CProtokoll::kAllgemeineFelder; ++n) {
        if (n == 8 || n == 9) continue;
        EXPECT_EQ(felder[static_cast<std::size_t>(n)], std::string("f").append(std::to_string(n)));
    }
    EXPECT_EQ(felder[8], p.GetProtokollNummer());
    EXPECT_EQ(felder[9], p.GetPruefdatum());
    EXPECT_EQ(p.GetInterneNotiz(), "notiz");

    CProtokoll kurz;
    // Missing fields read as empty. Without an item 2 the note is empty.
    kurz.SetDaten("{}{nur|zwei}", "");
    EXPECT_EQ(kurz.GetAllgemeineFelder()[1], "zwei");
    EXPECT_EQ(kurz.GetAllgemeineFelder()[2], "");
    EXPECT_EQ(kurz.GetInterneNotiz(), "");

    using Werte = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* item6;
        Werte werte;
    };
    // Item 6 of the special block holds name and value alternately, split at '_'.
    // "EV2_104,3_EVD_48,2" gives two pairs.
    const Case cases[] = {
        {"EV2_104,3_EVD_48,2", {{"EV2", "104,3"}, {"EVD", "48,2"}}},
        {"a_1_b", {{"a", "1"}, {"b", ""}}},   // a name without its value
        {"a_1__2_c_3", {{"a", "1"}}},         // an empty name ends them
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item6);
        CProtokoll k;
        // Six empty items put the case text at index 6.
        k.SetDaten("", "{}{}{}{}{}{}{" + std::string(c.item6) + "}");
        EXPECT_EQ(k.GetKennwerte(), c.werte);
    }
}

TEST(Protokoll, SetItemFieldRebuildsOneItem)
{
    // Missing fields are padded with empty ones: setting field 3 of "b|c" gives "b|c||x".
    EXPECT_EQ(SetItemField("{a}{b|c}", 1, 3, "x"), "{a}{b|c||x}");
    EXPECT_EQ(SetItemField("{a}{b|c}", 1, 0, "x"), "{a}{x|c}");
    // As with reading, text outside the braces is dropped when the block is rebuilt.
    EXPECT_EQ(SetItemField("vor{a}mitte{b}", 0, 0, "z"), "{z}{b}");
    EXPECT_EQ(SetItemField("{a}{b|c}", 2, 0, "x"), "{a}{b|c}"); // no such item: unchanged
    EXPECT_EQ(SetItemField("", 0, 0, "x"), "");

    CProtokoll p;
    p.SetDaten("{}{a|b}", "");
    // The setters write fields 8 and 9 of item 1, padding the empty fields between.
    p.SetProtokollNummer("42");
    p.SetPruefdatum("20260101");
    EXPECT_EQ(p.GetDatenAllgemein(), "{}{a|b|||||||42|20260101}");
}

} // namespace
