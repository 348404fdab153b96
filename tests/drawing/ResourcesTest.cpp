/*
 * Checks two things: finding resources in raw .res bytes, and the printed cell tables built from
 * the program's dialog templates. ResBuilder writes .res records in memory. FindResourceIn must
 * find them by type and id, also when records are named, padded, cut short or carry sizes that
 * point past the end. FindResourceData then looks up the program's own templates. ExpectTable
 * compares the rows CPPDruckDaten builds from them with a per-cell layout string and the expected
 * texts.
 */
#include "drawing/DruckDaten.h"
#include "platform/resources/Resources.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// ---- Finding a resource in .res bytes ----

class ResBuilder {
public:
    // A record with ordinal type and name, or a named one when `name` is given.
    ResBuilder& Add(int type, int id, std::vector<std::uint8_t> data, std::u16string name = {})
    {
        // The header holds the type, then the name, each written as 0xFFFF followed by the
        // ordinal, or the name as zero-terminated UTF-16 when one is given.
        std::vector<std::uint8_t> header;
        W16(header, 0xFFFF), W16(header, static_cast<std::uint16_t>(type));
        if (name.empty()) {
            W16(header, 0xFFFF), W16(header, static_cast<std::uint16_t>(id));
        } else {
            // A name like u"NAMED" takes 5 × 2 bytes plus the 2-byte terminator, so the header
            // reaches 4 + 12 = 16 bytes before alignment.
            for (char16_t u : name) W16(header, u);
            W16(header, 0);
        }
        while (header.size() % 4) header.push_back(0);
        // The header is 4-aligned before these 16 fixed bytes, so a record with ordinal type and
        // id has a 4 + 4 + 16 = 24-byte header.
        for (int i = 0; i < 16; ++i) header.push_back(0); // version, flags, language, characteristics
        W32(m_bytes, static_cast<std::uint32_t>(data.size()));
        // HeaderSize counts the two size fields as well: 24 + 8 = 32 for an ordinal record, 32 + 8
        // = 40 for the named one.
        W32(m_bytes, static_cast<std::uint32_t>(header.size() + 8));
        m_bytes.insert(m_bytes.end(), header.begin(), header.end());
        // Data follows the header directly, then padding to the next 4-byte boundary: "abc" takes
        // one byte of padding, an empty record none.
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        while (m_bytes.size() % 4) m_bytes.push_back(0);
        return *this;
    }
    // Returned by reference, so a test can damage the built bytes in place.
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    // Low byte first, as .res files store their numbers.
    static void W16(std::vector<std::uint8_t>& b, std::uint16_t v)
    {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    // Low half first, giving the four bytes in little-endian order.
    static void W32(std::vector<std::uint8_t>& b, std::uint32_t v)
    {
        W16(b, static_cast<std::uint16_t>(v & 0xFFFF));
        W16(b, static_cast<std::uint16_t>(v >> 16));
    }
    std::vector<std::uint8_t> m_bytes;
};

// Copies the found bytes into a string, so that a miss compares equal to the empty text.
std::string AsText(ResourceBytes bytes) { return std::string(bytes.begin(), bytes.end()); }

ResBuilder SampleRes()
{
    ResBuilder res;
    res.Add(0, 0, {});                        // the empty record a .res starts with
    res.Add(RT_DIALOG, 0, {'n'}, u"NAMED");   // a named resource matches no id
    res.Add(RT_DIALOG, 7, {'a', 'b', 'c'});   // three bytes, padded to the next record
    res.Add(6, 8, {'s'});                     // another type, same id as the next
    // The last record: five data bytes followed by three of padding, which the damage test counts
    // on.
    res.Add(RT_DIALOG, 8, {'d', 'e', 'f', 'g', 'h'});
    return res;
}

TEST(Resources, FindsByTypeAndIdAcrossPaddedRecords)
{
    ResBuilder res = SampleRes();
    struct Case {
        int type, id;
        const char* data;
    } cases[] = {
        {RT_DIALOG, 7, "abc"}, {RT_DIALOG, 8, "defgh"}, {6, 8, "s"}, {6, 7, ""},
        {RT_DIALOG, 9, ""},    {RT_DIALOG, -1, ""},     {-1, 7, ""},
    };
    // Case 6/8 shows that type and id are matched together, since RT_DIALOG has an id 8 as well.
    // An absent id, a negative type or id, and the named record all give empty text.
    for (const Case& c : cases)
        EXPECT_EQ(AsText(FindResourceIn(res.Bytes(), c.type, c.id)), c.data) << c.type << "/" << c.id;
}

TEST(Resources, DamagedResFindsNothingPastTheDamage)
{
    const std::vector<std::uint8_t> whole = SampleRes().Bytes();
    // Every prefix in a buffer of its own size: the last record is found only when complete.
    const std::size_t lastEnd = whole.size() - 3; // five data bytes, three of padding
    // A prefix shorter than lastEnd cuts into the last record, which must then not be found. From
    // lastEnd on, the missing trailing padding does not matter.
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + static_cast<long>(length));
        EXPECT_EQ(FindResourceIn(prefix, RT_DIALOG, 8).size(), length >= lastEnd ? 5u : 0u) << length;
    }

    // Sizes that point past the end (and would wrap if added carelessly).
    for (std::uint32_t dataSize : {0x7FFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        ResBuilder res;
        // Record 7 comes first, so its DataSize occupies bytes 0 to 3.
        res.Add(RT_DIALOG, 7, {'a', 'b', 'c'}).Add(RT_DIALOG, 8, {'x'});
        std::vector<std::uint8_t>& b = res.Bytes();
        // Overwrites that DataSize little-endian with the oversized value.
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(dataSize >> (8 * i));
        // A first record whose size runs past the end stops the search: the intact record 8 behind
        // it is not found either.
        EXPECT_TRUE(FindResourceIn(b, RT_DIALOG, 8).empty()) << dataSize;
        EXPECT_TRUE(FindResourceIn(b, RT_DIALOG, 7).empty()) << dataSize;
    }
    ResBuilder res;
    res.Add(RT_DIALOG, 7, {'a'});
    // Byte 4 is the low byte of HeaderSize (32 here). A value of 4 is less than the 8 bytes the
    // two size fields alone take.
    res.Bytes()[4] = 4; // a header too short to hold its own sizes
    EXPECT_TRUE(FindResourceIn(res.Bytes(), RT_DIALOG, 7).empty());
}

TEST(Resources, ProgramHoldsEveryCellTableTemplate)
{
    for (int id : {IDD_SEDIMENTATION, IDD_TERZAGHI, IDD_KALKGEHALT, IDD_WASSERDLKB_KENNWERTE, IDD_WASSERDLKB_KONSTANT,
                   IDD_WASSERDLKB_VERAENDERLICH}) {
        // Each template the table tests use is in the program and yields a first dialog item.
        const ResourceBytes dialog = FindResourceData(RT_DIALOG, id);
        EXPECT_FALSE(dialog.empty()) << id;
        EXPECT_TRUE(GetFirstDialogItem(dialog).has_value()) << id;
    }
    // An id without a template finds nothing, and neither does a template id asked for under
    // another type.
    EXPECT_TRUE(FindResourceData(RT_DIALOG, 5101).empty());
    EXPECT_TRUE(FindResourceData(RT_DIALOG, 5108).empty());
    EXPECT_TRUE(FindResourceData(6, IDD_KALKGEHALT).empty());
}

TEST(Resources, BothTemplateLayoutsAreInTheProgram)
{
    // The standard and the extended layout, each with and without a font, are read alike.
    auto extended = [](int id) {
        const ResourceBytes d = FindResourceData(RT_DIALOG, id);
        // An extended template starts with a version word and a 0xFFFF signature, so bytes 2 and 3
        // are both 0xFF. A standard template starts with its style instead.
        return d.size() > 3 && d[2] == 0xFF && d[3] == 0xFF;
    };
    EXPECT_FALSE(extended(IDD_KALKGEHALT));
    EXPECT_FALSE(extended(IDD_WASSERDLKB_KENNWERTE));
    EXPECT_TRUE(extended(IDD_TERZAGHI));
    EXPECT_TRUE(extended(IDD_WASSERDLKB_VERAENDERLICH));
}

// ---- The cell tables the sheets build from them ----
//
// Expected layout of a row, one character per cell 0 … 9: 'L' left (alignment flags 0),
// 'C' centred, 'R' right-aligned, '.' a control of any alignment, 'X' no cell (flag 0x8000),
// '?' not looked at, '0' beyond the cells asked for (empty, flags 0). A text of kAny is not
// looked at either.
const char* const kAny = "\x01";

struct RowExpectation {
    const char* layout;
    std::vector<const char*> texts;
};

void ExpectTable(const CPPDruckDaten& table, int firstRow, const std::vector<RowExpectation>& rows, const char* name)
{
    // ASSERT rather than EXPECT, so that no cell beyond the table is read when it has too few
    // rows.
    ASSERT_GE(table.GetSize(), firstRow + static_cast<int>(rows.size())) << name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = firstRow + static_cast<int>(i);
        // All ten cells are checked, so each layout must also say what lies beyond its own cells.
        for (int c = 0; c < 10; ++c) {
            const PPZELLE& cell = *table.GetCell(r, c);
            const char want = rows[i].layout[c];
            const std::string where = std::string(name) + " row " + std::to_string(r) + " cell " + std::to_string(c);
            // Only the two alignment bits count for L, C and R. Other flags, such as the second
            // font, do not disturb these checks.
            const std::uint32_t align = cell.flags & (kZelleZentriert | kZelleRechts);
            switch (want) {
            case 'L': EXPECT_EQ(align, 0u) << where; break;
            case 'C': EXPECT_EQ(align, kZelleZentriert) << where; break;
            case 'R': EXPECT_EQ(align, kZelleRechts) << where; break;
            case '0':
                EXPECT_EQ(cell.flags, 0u) << where;
                EXPECT_EQ(cell.text, "") << where;
                break;
            case 'X':
                EXPECT_EQ(cell.flags, kZelleKeine) << where;
                EXPECT_EQ(cell.text, "") << where;
                break;
            default: break;
            }
            // Every cell expected to exist must not carry the no-cell flag, whatever its
            // alignment.
            if (want != 'X' && want != '?' && want != '0') {
                EXPECT_FALSE(cell.flags & kZelleKeine) << where;
            }
            // kAny is compared by address, so only that constant skips a text. Cells past the end
            // of the texts list are not checked.
            if (static_cast<std::size_t>(c) < rows[i].texts.size() && rows[i].texts[static_cast<std::size_t>(c)] != kAny) {
                EXPECT_EQ(cell.text, rows[i].texts[static_cast<std::size_t>(c)]) << where;
            }
        }
    }
}

TEST(CellTableTemplates, LimeContent)
{
    CPPDruckDaten table;
    // As the layouts bear out, this builds 14 rows of 8 cells from id 40101; cells 8 and 9 stay
    // empty.
    table.AddRowsFromDialogTemplate(FindResourceData(RT_DIALOG, IDD_KALKGEHALT), 40101, 8, 14);
    ASSERT_EQ(table.GetSize(), 14);
    const char* const labels[][3] = {
        {"Trockenmasse", "m<t>d", "[ g ]"},
        {"Temperatur", "T", "[ °C ]"},
        {"abs. Luftdruck", "P <t>abs", "[ kPa ]"},
        {"Ablesung nach 30 s", "V '<t>G", "[ cm³ ]"},
        {"Ablesung nach Versuchsende", "V <t>G", "[ cm³ ]"},
        {"Volumen des Gases", "V <t>0", "[ cm³ ]"},
        {"Masse Karbonat", "m <t>Ca", "[ g ]"},
        {"Volumen CO<t>2<n> - Gas (nach 30 s)", "V '<t>0", "[ cm³ ]"},
        {"Masse Kalzit", "m '<t>Ca", "[ g ]"},
        {"Kalzitanteil", "V '<t>Ca", "[ --- ]"},
        {"Dolomitanteil", "V ''<t>Ca", "[ --- ]"},
        {"Kalkgehalt", "V <t>Ca", "[ % ]"},
        {"Kalkgehalt ( i.M.)", "V <t>Ca", "[ % ]"},
    };
    // Row 0 is the heading: the numbers 1 to 5 stand over cells 3 to 7, and the label cells are
    // empty.
    std::vector<RowExpectation> rows{{"LCCCCCCC00", {"", "", "", "1", "2", "3", "4", "5"}}};
    for (int r = 1; r <= 12; ++r) {
        const auto& l = labels[r - 1];
        rows.push_back({"LCCCCCCC00", {l[0], l[1], l[2], "", "", "", "", ""}});
    }
    // The last row keeps its three labels and an empty cell 3, while cells 4 to 7 carry the
    // no-cell flag.
    rows.push_back({"LCCCXXXX00", {labels[12][0], labels[12][1], labels[12][2], ""}});
    ExpectTable(table, 0, rows, "5104");
}

TEST(CellTableTemplates, Sedimentation)
{
    const ResourceBytes dialog = FindResourceData(RT_DIALOG, IDD_SEDIMENTATION);
    CPPDruckDaten table;
    // Each pair gives a first id and a cell count for one row. Rows are appended in this order, so
    // 30105 gives the last row although its id is the lowest.
    const std::pair<int, int> rowsFrom[] = {{30101, 3}, {30201, 3}, {30301, 3}, {30401, 3}, {30205, 3},
                                            {30305, 3}, {30405, 3}, {30501, 3}, {30505, 3}, {30601, 6},
                                            {30701, 9}, {30801, 10}, {30105, 3}};
    for (const auto& [first, n] : rowsFrom) table.AddRowFromDialogTemplate(dialog, first, n);
    // One row per pair: 13 pairs give 13 rows.
    ASSERT_EQ(table.GetSize(), 13);
    ExpectTable(table, 0,
                {
                    {"...0000000", {"Aräometerbezeichnung", "", ""}},
                    {"...0000000", {"Querschnittsfläche Zylinder", "Az", "[ cm² ]"}},
                    {"...0000000", {"Volumen der Aräometerbirne", "VA", "[ cm³ ]"}},
                    {"...0000000", {"Aräometer-Miniskuskorrektur", "Cm", "[ cm ]"}},
                    {"...0000000", {"Länge Tauchkörper", "h", "[ cm ]"}},
                    {"...0000000", {"Länge Skala", "h<t>1<n>-h<t>0", "[ cm ]"}},
                    {"...0000000", {"Abst. Tauchkörper bis Skala", "h<t>0", "[ cm ]"}},
                    {"...0000000", {"Korndichte", "<fs>r<fn><t>s", "[ g/cm³ ]"}},
                    {"...0000000", {"Trockenmasse", "md", "[ g ]"}},
                    {"......0000",
                     {"Ablesezeit", "Aräometerablesung", "Temperatur", "Korngröße", "Korrekturwert", "Masseanteile"}},
                    {".........0", {"Zeitspanne", "R'", "R = R' + Cm", "T", "d", "C<t>T", "R + C<t>T", "a", "atot"}},
                    {"..........",
                     {"Stunden", "Minuten", "[ g ]", "[ g ]", "[ °C ]", "[ mm ]", "[ g ]", "[ g ]", "[ % ]", "[ % ]"}},
                    {"...0000000", {"Max Korndurchmesser", "Dmax", "[ mm ]"}},
                },
                "5102");
}

TEST(CellTableTemplates, FilterStability)
{
    const ResourceBytes dialog = FindResourceData(RT_DIALOG, IDD_TERZAGHI);
    CPPDruckDaten table;
    // Two blocks from the same template: 3 rows of 6 cells, then 9 rows of 4, giving 12 rows.
    table.AddRowsFromDialogTemplate(dialog, 40402, 6, 3);
    table.AddRowsFromDialogTemplate(dialog, 40608, 4, 9);
    ASSERT_EQ(table.GetSize(), 12);
    ExpectTable(table, 0,
                {
                    {"RXRXRX0000", {"Boden ", "", "Filter 1 ", "", "Filter 2 ", ""}},
                    {"CXCXCX0000", {"", "", "", "", "", ""}},
                    {"......0000", {"Siebweite", "D-Summe", "Siebweite", "D-Summe", "Siebweite", "D-Summe"}},
                    {"X...000000", {"", "Boden", "Filter 1", "Filter 2"}},
                    {"X.XX000000", {"", "Siebweite", "", ""}},
                    {"..XX000000", {"", "[ mm ]", "", ""}},
                    {"....000000", {"d<t>15", "", "", ""}},
                    {"....000000", {"d<t>50", "", "", ""}},
                    {"....000000", {"d<t>85", "", "", ""}},
                    {"...X000000", {"Anzeigen", kAny, kAny, ""}},
                    {"....000000", {"A = d<t>15<n> * 4", "", "", ""}},
                    {"....000000", {"A' = d<t>85<n> * 4", "", "", ""}},
                },
                "5103");
}

std::vector<RowExpectation> KeyValueRows()
{
    const char* const rows[][2] = {
        {"Art der Probenahme", ""},
        {"Arbeitsweise", ""},
        {"Fließrichtung", ""},
        {"Korndichte", "[ g/cm³ ]"},
        {"Dichte des Probekörpers ", "[ g/cm³ ]"},
        {"Porenanteil des Probekörpers", ""},
        {"Wassergehalt vor dem Versuch", "[ --- ]"},
        {"Wassergehalt nach dem Versuch", "[ --- ]"},
        {"Sättigungsdruck vor dem Versuch", ""},
        {"Sättigungsdruck nach dem Versuch", ""},
    };
    // A heading row, then ten key-value rows: 11 in all, matching the 11 rows built from the
    // key-value template. Cells 5 to 7 are not looked at.
    std::vector<RowExpectation> expected{{".X.XX???00", {"Kennwerte", "", ""}}};
    for (const auto& r : rows) expected.push_back({".CLXX???00", {r[0], r[1], ""}});
    return expected;
}

// Rows 11 to 34: the parts both test methods share.
std::vector<RowExpectation> TestRunRows(bool fallingHead)
{
    // Two heading rows, two more value rows, three column heads, 16 empty data rows and the result
    // row: 24 in all.
    std::vector<RowExpectation> rows;
    // Only the first two rows and the three column heads differ between the two test methods.
    if (fallingHead) {
        rows.push_back({"LXXCXXX?00", {"Versuch mit veränderlichem hydraulischen Gefälle", "", "", ""}});
        rows.push_back({"LXCCCXX?00", {"Standrohrquerschnitt", "", "a", "[ cm² ]", ""}});
    } else {
        rows.push_back({"LXXCXXX?00", {"Versuch mit konstantem hydraulischen Gefälle", "", "", ""}});
        rows.push_back({"LXCCCXX?00", {"hydraulischer Höhenunterschied", "", "h", "[ cm ]", ""}});
    }
    rows.push_back({"LXCCCXX?00", {"durchströmte Länge", "", "l", "[ cm ]", ""}});
    rows.push_back({"LLCCCXX?00", {"Probekörper", "Querschnittsfläche", "A", "[ cm² ]", ""}});
    if (fallingHead) {
        rows.push_back({"CXCXCCC?00",
                        {"Zeit", "", "Höhe im Standrohr am", "", "Temperatur", "Korrekturbeiwert", "Durchlässigkeit"}});
        rows.push_back({"CCCCCCC?00", {"", "", "Anfang [ h1 ]", "Ende [ h2 ]", "T", "Faktor  für 10°C", "k<t>10"}});
        rows.push_back({"CCCCCCC?00", {"[ min ]", "[ s ]", "[ m ]", "[ m ]", "[ °C ]", "[ --- ]", "[ m/s ]"}});
    } else {
        rows.push_back({"CXXXCCC?00", {"Zeit", "", "", "", "Temperatur", "Wasserüberlauf", "Durchlässigkeit"}});
        rows.push_back({"CCCCCCC?00", {"Datum", "Uhrzeit", "absolut", "Delta", "T", "V<t>w", "k<t>10"}});
        rows.push_back({"CCCCCCC?00", {"", "", "[ h ]", "[ h ]", "[ °C ]", "[ cm³ ]", "[ m/s ]"}});
    }
    // The empty data rows, each with seven centred cells.
    for (int i = 0; i < 16; ++i) rows.push_back({"CCCCCCC?00", {"", "", "", "", "", "", ""}});
    rows.push_back({"XXXXXCC?00", {"", "", "", "", "", "k<t>10<n>=", ""}});
    return rows;
}

TEST(CellTableTemplates, Permeability)
{
    for (bool fallingHead : {false, true}) {
        const char* name = fallingHead ? "5105 + 5107" : "5105 + 5106";
        // Built as the permeability test builds it: key values at construction, the test run at
        // the first drawing, each table's heading in the second font.
        CPPDruckDaten table;
        // The first 11 rows come from the key-value template. Its heading cell gets the second
        // font before the test run is added.
        table.AddRowsFromDialogTemplate(FindResourceData(RT_DIALOG, IDD_WASSERDLKB_KENNWERTE), 40101, 8, 11);
        table.AddCellFlags(0, 0, kZelleZweiteSchrift);
        // The test-run template is also read from id 40101. Its 24 rows follow the first 11, so
        // its heading becomes row 11.
        table.AddRowsFromDialogTemplate(
            FindResourceData(RT_DIALOG, fallingHead ? IDD_WASSERDLKB_VERAENDERLICH : IDD_WASSERDLKB_KONSTANT), 40101, 8,
            24);
        // Row 11, cell 0 is the heading of the appended test run.
        table.AddCellFlags(11, 0, kZelleZweiteSchrift);
        // 11 key-value rows plus 24 test-run rows make 35.
        ASSERT_EQ(table.GetSize(), 35) << name;
        ExpectTable(table, 0, KeyValueRows(), name);
        ExpectTable(table, 11, TestRunRows(fallingHead), name);
        // ExpectTable masks the flags to the alignment bits, so the second-font flag is checked
        // here on its own.
        EXPECT_TRUE(table.GetCell(0, 0)->flags & kZelleZweiteSchrift);
        EXPECT_TRUE(table.GetCell(11, 0)->flags & kZelleZweiteSchrift);
    }
}

} // namespace
