/*
 * Tests three pieces of the drawing code: data strings read as rows and columns, a parser for
 * Win32 dialog-template bytes, and cell tables built from those templates. TemplateBuilder
 * assembles standard and extended templates, with or without a font block, byte by byte. It
 * records where the first control starts and where the last title ends, and the parser tests check
 * their results against those offsets. The cell-table tests feed built templates into
 * CPPDruckDaten, which takes ten cells per row and steps control ids by a hundred per row. They
 * then overwrite cells from CDruckDaten strings.
 */
#include "drawing/DruckDaten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// ---- Data-string sources ----

TEST(DruckDaten, ReadsFieldsAsRowsAndSubValuesAsColumns)
{
    // CDruckDaten splits on '|' into fields (rows) and each field on '@' into sub-values
    // (columns), so "1@2|3@4" holds row 0 = 1,2 and row 1 = 3,4.
    const CDruckDaten data("1@2|3@4");
    // The same string read inverted swaps the roles: the cases read (0,1) as "3" and (1,0) as "2",
    // so the row index picks the sub-value and the column picks the field.
    const CDruckDatenInv inv("1@2|3@4");
    struct Case {
        // Both sources are reached through the base pointer, so GetText is tested as the base
        // class exposes it.
        const CDruckDatenBase* source;
        int row, column;
        const char* text;
    } cases[] = {
        {&data, 0, 0, "1"}, {&data, 0, 1, "2"}, {&data, 1, 0, "3"}, {&data, 1, 1, "4"},
        {&data, 2, 0, ""},  {&data, 0, 2, ""},  {&data, -1, 0, ""}, {&inv, 0, 1, "3"},
        {&inv, 1, 0, "2"},  {&inv, 1, 1, "4"},  {&inv, 0, 2, ""},
    };
    // Out-of-range cases, including row -1 and a third column, expect an empty text rather than a
    // failure.
    for (const Case& c : cases) {
        // flags starts at 0, so the expectation below proves GetText sets kZelleZentriert itself,
        // even for cells that do not exist.
        std::uint32_t flags = 0;
        EXPECT_EQ(c.source->GetText(c.row, c.column, flags), c.text) << c.row << "," << c.column;
        EXPECT_EQ(flags, kZelleZentriert) << "every data-string cell is centred";
        // The overload without flags must return the same text as the one with flags.
        EXPECT_EQ(c.source->GetText(c.row, c.column), c.text) << "text alone, " << c.row << "," << c.column;
    }
    // GetField returns the whole field with its '@' separators kept, and a field past the end is
    // empty.
    EXPECT_EQ(data.GetField(1), "3@4");
    EXPECT_EQ(data.GetField(2), "");
}

TEST(DruckDaten, SetSubValueAddsMissingFieldsAndKeepsTheRest)
{
    // Each case gives a start string, the field and sub-value to set, the text to store and the
    // whole string expected afterwards.
    struct Case {
        const char* start;
        int field, sub;
        const char* text;
        const char* result;
    } cases[] = {
        {"", 2, 0, "x", "||x"},
        {"", 1, 2, "x", "|@@x"},
        {"a|b@c|d", 1, 1, "X", "a|b@X|d"},
        {"a|b@c|d", 1, 3, "X", "a|b@c@@X|d"},
        {"a|b", 3, 0, "", "a|b||"},
        {"a|b", -1, 0, "X", "a|b"},
        {"a|b", 0, -1, "X", "a|b"},
    };
    // Trace for "", 1, 2: field 1 is missing, so one '|' is added ("|"). Sub-values 0 and 1 are
    // created empty, giving "|@@x". A negative field or sub-value leaves the string unchanged.
    for (const Case& c : cases) {
        CDruckDaten data(c.start);
        data.SetSubValue(c.field, c.sub, c.text);
        EXPECT_EQ(data.GetData(), c.result) << c.start << " " << c.field << "/" << c.sub;
    }
}

TEST(DruckDaten, CriteriaTableBuiltWithSetSubValueReadsBackByRow)
{
    // The filter-stability sheet builds its criteria table this way, starting from nothing.
    CDruckDaten table;
    const char* row6[] = {"Sperrbed.", "d85<t>Boden<n>*4", ">=", "d15<t>Filter 1"};
    // Setting field 6 of an empty table creates empty fields 0 to 5 first, which is why GetData
    // below begins with six '|'.
    for (int k = 0; k < 4; ++k) table.SetSubValue(6, k, row6[k]);
    // Field 7 stays empty between the two rows, and field 8 gets two empty sub-values before
    // "erfüllt".
    table.SetSubValue(8, 2, "erfüllt");
    for (int k = 0; k < 4; ++k) {
        std::uint32_t flags = 0;
        EXPECT_EQ(table.GetText(6, k, flags), row6[k]);
    }
    std::uint32_t flags = 0;
    EXPECT_EQ(table.GetText(8, 2, flags), "erfüllt");
    EXPECT_EQ(table.GetText(7, 0, flags), "");
    EXPECT_EQ(table.GetData(), "||||||Sperrbed.@d85<t>Boden<n>*4@>=@d15<t>Filter 1||@@erfüllt");
}

// ---- Hand-built dialog templates ----

struct Control {
    // The id is held in 32 bits, but the standard layout writes only its low 16 bits.
    std::uint32_t id = 0;
    std::u16string title;
    std::uint32_t style = 0x50020000; // WS_CHILD | WS_VISIBLE | WS_GROUP, left-aligned static
    std::uint32_t exStyle = 0;
    std::int16_t cx = 40, cy = 10;
    // When set, the title is written as the ordinal pair 0xFFFF, 7 instead of a string.
    bool ordinalTitle = false;
    std::u16string className; // empty: the static ordinal 0x0082
    // Written after the creation-data size word; empty means only a zero size word.
    std::vector<std::uint8_t> creationData;

    Control(std::uint32_t id_, std::u16string title_, std::uint32_t style_ = 0x50020000)
        : id(id_), title(std::move(title_)), style(style_)
    {
    }
    // The setters return *this so a control can be configured in one chained expression.
    Control& Size(std::int16_t w, std::int16_t h) { return cx = w, cy = h, *this; }
    Control& ExStyle(std::uint32_t s) { return exStyle = s, *this; }
    Control& Class(std::u16string name) { return className = std::move(name), *this; }
    Control& Data(std::vector<std::uint8_t> d) { return creationData = std::move(d), *this; }
    Control& OrdinalTitle() { return ordinalTitle = true, *this; }
};

struct BuiltTemplate {
    std::vector<std::uint8_t> bytes;
    // Offset of the first control after its 4-byte padding; it stays 0 when no control was added.
    std::size_t firstItem = 0;
    std::size_t lastTitleEnd = 0; // where the last control's title ends
};

// Writes little-endian dialog templates in the standard or extended layout; controls are kept in
// the order added.
class TemplateBuilder {
public:
    TemplateBuilder(bool extended, bool font) : m_extended(extended), m_font(font) {}
    TemplateBuilder& Add(Control c)
    {
        m_controls.push_back(std::move(c));
        return *this;
    }

    // Writes the header, then the menu, class and caption, then the optional font, then each
    // control aligned to 4 bytes.
    BuiltTemplate Build() const
    {
        BuiltTemplate t;
        auto& b = t.bytes;
        // 0x40 is set only when the font block is written, so the parser can expect the font block
        // exactly when the bit is present.
        const std::uint32_t style = 0x80C80080 | (m_font ? 0x40 : 0);
        // The control count is truncated to 16 bits.
        const auto count = static_cast<std::uint16_t>(m_controls.size());
        if (m_extended) {
            // Extended header: version 1, signature 0xFFFF, help id, extended style, style, count.
            // The count lands at byte 16 here and at byte 8 in the standard branch.
            W16(b, 1), W16(b, 0xFFFF), W32(b, 0), W32(b, 0), W32(b, style), W16(b, count);
        } else {
            W32(b, style), W32(b, 0), W16(b, count);
        }
        W16(b, 0), W16(b, 0), W16(b, 200), W16(b, 100);
        if (m_extended) {
            // Each layout stores one of menu and class as a string and the other as an ordinal, so
            // the parser meets both encodings.
            Str(b, u"MENU"); // a named menu
            W16(b, 0xFFFF), W16(b, 0x8002); // a window class by ordinal
        } else {
            W16(b, 0xFFFF), W16(b, 7); // a menu by ordinal
            Str(b, u"KLASSE");
        }
        Str(b, u"Prüfung");
        if (m_font) {
            W16(b, 8);
            // Only the extended layout writes weight, italic and charset between the point size
            // and the face name.
            if (m_extended) W16(b, 400), b.push_back(0), b.push_back(0); // italic and charset 0
            Str(b, u"MS Sans Serif");
        }
        for (const Control& c : m_controls) {
            // Header strings differ in length per layout, so the padding before each control
            // differs too.
            Align(b);
            // The header is never empty, so 0 can mark "not yet recorded" without clashing with a
            // real offset.
            if (t.firstItem == 0) t.firstItem = b.size();
            if (m_extended) {
                // Extended controls start with a help id and put the extended style before the
                // style, and their id takes 32 bits.
                W32(b, 0), W32(b, c.exStyle), W32(b, c.style);
                // A negative width such as -2 is written as its 16-bit two's complement; the
                // parser is expected to read it back as -2.
                W16(b, 3), W16(b, 4), W16(b, static_cast<std::uint16_t>(c.cx)), W16(b, static_cast<std::uint16_t>(c.cy));
                W32(b, c.id);
            } else {
                W32(b, c.style), W32(b, c.exStyle);
                W16(b, 3), W16(b, 4), W16(b, static_cast<std::uint16_t>(c.cx)), W16(b, static_cast<std::uint16_t>(c.cy));
                // The id is truncated to 16 bits, so 0x10005 is written as 5, which the
                // first-match test relies on.
                W16(b, static_cast<std::uint16_t>(c.id));
            }
            // An empty class name becomes the ordinal 0x0082; any other name is written as a
            // string.
            if (c.className.empty())
                W16(b, 0xFFFF), W16(b, 0x0082);
            else
                Str(b, c.className);
            if (c.ordinalTitle)
                W16(b, 0xFFFF), W16(b, 7);
            else
                Str(b, c.title);
            // Recorded before the creation-data word, so a prefix that stops here still holds the
            // complete last title.
            t.lastTitleEnd = b.size();
            if (c.creationData.empty())
                W16(b, 0);
            else
                W16(b, static_cast<std::uint16_t>(c.creationData.size() + (m_extended ? 0 : 2)));
            b.insert(b.end(), c.creationData.begin(), c.creationData.end());
        }
        return t;
    }

private:
    // Low byte first.
    static void W16(std::vector<std::uint8_t>& b, std::uint16_t v)
    {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void W32(std::vector<std::uint8_t>& b, std::uint32_t v)
    {
        W16(b, static_cast<std::uint16_t>(v & 0xFFFF));
        W16(b, static_cast<std::uint16_t>(v >> 16));
    }
    static void Str(std::vector<std::uint8_t>& b, const std::u16string& s)
    {
        // Each UTF-16 unit is written as it is, including unpaired surrogates, and the string ends
        // with a zero word.
        for (char16_t u : s) W16(b, u);
        W16(b, 0);
    }
    // Pads to a multiple of 4 counted from the start of the buffer.
    static void Align(std::vector<std::uint8_t>& b)
    {
        while (b.size() % 4) b.push_back(0);
    }

    bool m_extended;
    bool m_font;
    std::vector<Control> m_controls;
};

// The same controls in every layout: captions with blanks, the alignment bits, an ordinal title,
// creation data, class names, titles outside the Basic Multilingual Plane and broken UTF-16.
TemplateBuilder Sample(bool extended, bool font)
{
    TemplateBuilder t(extended, font);
    t.Add(Control(40201, u" Trockenmasse").Size(108, 10));
    // The low style bits select the cell flags: 1 gives kZelleZentriert, 2 gives kZelleRechts, 3
    // gives both, and 0 gives none.
    t.Add(Control(40202, u"m<t>d", 0x50020001).ExStyle(0x4).Data({1, 2, 3, 4, 5, 6}));
    t.Add(Control(40203, u"Boden ", 0x50020002).Size(-2, 10));
    t.Add(Control(40204, u"", 0x50810003).Class(u"EDIT"));
    // A control whose title is an ordinal is expected not to be found.
    t.Add(Control(40205, u"").OrdinalTitle());
    // A character outside the Basic Multilingual Plane is stored as a surrogate pair and is
    // expected back as one four-byte UTF-8 sequence.
    t.Add(Control(40206, u"Gr\u00f6\u00dfe \U0001D70C").Data({9, 9}));
    // Both unpaired surrogates are expected back as replacement characters, and the 'x' between
    // them is kept.
    t.Add(Control(40207, std::u16string{0xD800, u'x', 0xDC00}));
    t.Add(Control(40208, u"[ cm³ ]", 0x50020001).Size(22, 12));
    return t;
}

struct Layout {
    bool extended;
    bool font;
};
// Every combination of extended and font.
const Layout kLayouts[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// Labels failure messages with the layout.
std::string Name(const Layout& l)
{
    return std::string(l.extended ? "DLGTEMPLATEEX" : "DLGTEMPLATE") + (l.font ? " with font" : " without font");
}

TEST(DialogTemplate, FindDialogItemReadsEveryControlInEveryLayout)
{
    struct Case {
        int id;
        bool found;
        const char* text;
        std::uint32_t flags, style, exStyle;
        std::int32_t cx, cy;
    } cases[] = {
        {40201, true, " Trockenmasse", 0, 0x50020000, 0, 108, 10},
        {40202, true, "m<t>d", kZelleZentriert, 0x50020001, 0x4, 40, 10},
        {40203, true, "Boden ", kZelleRechts, 0x50020002, 0, -2, 10},
        {40204, true, "", kZelleZentriert | kZelleRechts, 0x50810003, 0, 40, 10},
        {40205, false, "", 0, 0, 0, 0, 0}, // title is a resource ordinal
        {40206, true, "Größe \xF0\x9D\x9C\x8C", 0, 0x50020000, 0, 40, 10},
        {40207, true, "\xEF\xBF\xBDx\xEF\xBF\xBD", 0, 0x50020000, 0, 40, 10},
        {40208, true, "[ cm³ ]", kZelleZentriert, 0x50020001, 0, 22, 12},
        {40209, false, "", 0, 0, 0, 0, 0},  // no such control
        {40101, false, "", 0, 0, 0, 0, 0},
    };
    for (const Layout& layout : kLayouts) {
        const BuiltTemplate t = Sample(layout.extended, layout.font).Build();
        // The parser must find the first control at the offset the builder recorded.
        EXPECT_EQ(GetFirstDialogItem(t.bytes), t.firstItem) << Name(layout);
        for (const Case& c : cases) {
            // The cell is filled with non-zero values first, so a case expecting zeros proves
            // FindDialogItem clears every field, including on failure.
            PPZELLE cell{"alt", 0x8000, 7, 7, 7, 7}; // whatever was there is cleared
            EXPECT_EQ(FindDialogItem(t.bytes, c.id, cell), c.found) << Name(layout) << " id " << c.id;
            EXPECT_EQ(cell.text, c.text) << Name(layout) << " id " << c.id;
            EXPECT_EQ(cell.flags, c.flags) << Name(layout) << " id " << c.id;
            EXPECT_EQ(cell.style, c.style) << Name(layout) << " id " << c.id;
            EXPECT_EQ(cell.exStyle, c.exStyle) << Name(layout) << " id " << c.id;
            EXPECT_EQ(cell.cx, c.cx) << Name(layout) << " id " << c.id;
            EXPECT_EQ(cell.cy, c.cy) << Name(layout) << " id " << c.id;
        }
    }
}

TEST(DialogTemplate, FirstMatchingControlWinsAndIdWidthFollowsTheLayout)
{
    for (const Layout& layout : kLayouts) {
        TemplateBuilder b(layout.extended, layout.font);
        // The standard layout stores this id as 5, so there it is the first match for 5, ahead of
        // "erste".
        b.Add(Control(0x10005, u"breit")); // a 32-bit id only the extended layout keeps
        b.Add(Control(5, u"erste"));
        b.Add(Control(5, u"zweite"));
        const BuiltTemplate t = b.Build();
        PPZELLE cell;
        ASSERT_TRUE(FindDialogItem(t.bytes, 5, cell)) << Name(layout);
        // The standard layout stores the first id in 16 bits, so it reads as 5 there.
        EXPECT_EQ(cell.text, layout.extended ? "erste" : "breit") << Name(layout);
        // 0x10005 is found only in the extended layout, where the full 32 bits are kept.
        EXPECT_EQ(FindDialogItem(t.bytes, 0x10005, cell), layout.extended) << Name(layout);
    }
}

TEST(DialogTemplate, TruncatedTemplateNeverReadsPastItsEnd)
{
    // Each prefix is copied into a buffer of its own size, so a read past it is caught by the
    // sanitizers. The last control is found exactly when its title is complete.
    for (const Layout& layout : kLayouts) {
        const BuiltTemplate t = Sample(layout.extended, layout.font).Build();
        // Every prefix from empty to complete is tried.
        for (std::size_t length = 0; length <= t.bytes.size(); ++length) {
            // Each prefix is its own vector, so a read past its end goes beyond the allocation.
            const std::vector<std::uint8_t> prefix(t.bytes.begin(), t.bytes.begin() + static_cast<long>(length));
            PPZELLE cell;
            // Control 40208 is the last one added, and its creation data is not needed to find it.
            EXPECT_EQ(FindDialogItem(prefix, 40208, cell), length >= t.lastTitleEnd) << Name(layout) << " " << length;
            const auto first = GetFirstDialogItem(prefix);
            // The first item is reported only once the prefix reaches it.
            if (length >= t.firstItem) {
                EXPECT_EQ(first, t.firstItem) << Name(layout) << " " << length;
            } else {
                EXPECT_FALSE(first.has_value()) << Name(layout) << " " << length;
            }
        }
    }
}

TEST(DialogTemplate, ControlCountBeyondTheBytesFindsNothing)
{
    for (const Layout& layout : kLayouts) {
        BuiltTemplate t = Sample(layout.extended, layout.font).Build();
        // Raises the low count byte to 0xFF, so the header claims 255 controls but holds 8. The
        // parser must stop at the end of the bytes.
        t.bytes[layout.extended ? 16 : 8] = 0xFF; // claims 0x..FF controls, holds 8
        PPZELLE cell;
        EXPECT_TRUE(FindDialogItem(t.bytes, 40208, cell)) << Name(layout);
        EXPECT_FALSE(FindDialogItem(t.bytes, 40299, cell)) << Name(layout);
    }
}

// ---- Cell tables ----

TEST(CellTable, AddRowFromDialogTemplateBuildsTenCells)
{
    const BuiltTemplate t = Sample(false, true).Build();
    // n is the number of ids read, and cells lists the expected text and flags from cell 0 onward.
    struct Case {
        int firstId, n;
        // Per cell: text and flags, cells 0 … 9.
        std::vector<std::pair<const char*, std::uint32_t>> cells;
    } cases[] = {
        // Leading blanks go, trailing ones stay; n = 3 leaves the rest empty without 0x8000.
        {40201, 3, {{"Trockenmasse", 0}, {"m<t>d", 1}, {"Boden ", 2}}},
        // Ordinal title and a missing control are no cells.
        {40204, 6, {{"", 3}, {"", kZelleKeine}, {"Größe \xF0\x9D\x9C\x8C", 0}, {"\xEF\xBF\xBDx\xEF\xBF\xBD", 0},
                     {"[ cm³ ]", 1}, {"", kZelleKeine}}},
        // More than ten cells asked for: ten are built.
        {40201, 12, {{"Trockenmasse", 0}, {"m<t>d", 1}, {"Boden ", 2}, {"", 3}, {"", kZelleKeine},
                     {"Größe \xF0\x9D\x9C\x8C", 0}, {"\xEF\xBF\xBDx\xEF\xBF\xBD", 0}, {"[ cm³ ]", 1},
                     {"", kZelleKeine}, {"", kZelleKeine}}},
        {40201, 0, {}},
        {40201, -4, {}},
    };
    for (const Case& c : cases) {
        CPPDruckDaten table;
        // Cell i takes control firstId + i. For 40204 with n = 6, ids 40204 to 40209 are read, and
        // 40209 does not exist, so its cell is kZelleKeine.
        table.AddRowFromDialogTemplate(t.bytes, c.firstId, c.n);
        // Even n = 0 or a negative n adds exactly one row.
        ASSERT_EQ(table.GetSize(), 1);
        for (int i = 0; i < 10; ++i) {
            const PPZELLE& cell = table.Rows()[0][static_cast<std::size_t>(i)];
            const auto [text, flags] = i < static_cast<int>(c.cells.size()) ? c.cells[static_cast<std::size_t>(i)]
                                                                              : std::pair<const char*, std::uint32_t>{"", 0};
            EXPECT_EQ(cell.text, text) << c.firstId << "/" << c.n << " cell " << i;
            EXPECT_EQ(cell.flags, flags) << c.firstId << "/" << c.n << " cell " << i;
            // Cells beyond n stay zeroed, and their flags are 0 rather than kZelleKeine.
            if (i >= c.n) {
                EXPECT_EQ(cell.style, 0u);
                EXPECT_EQ(cell.cx, 0);
            }
        }
    }
}

TEST(CellTable, MissingTemplateGivesRowsOfNoCells)
{
    CPPDruckDaten table;
    // An empty template still adds two rows. Their four requested cells are kZelleKeine, and the
    // remaining six have flags 0.
    table.AddRowsFromDialogTemplate({}, 40101, 4, 2);
    ASSERT_EQ(table.GetSize(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c) {
            std::uint32_t flags = 0;
            EXPECT_EQ(table.GetText(r, c, flags), "");
            EXPECT_EQ(flags, c < 4 ? kZelleKeine : 0u) << r << "," << c;
        }
    // Zero rows adds nothing.
    table.AddRowsFromDialogTemplate({}, 40101, 4, 0);
    EXPECT_EQ(table.GetSize(), 2);
}

TEST(CellTable, RowsStepByHundredIds)
{
    TemplateBuilder b(true, true);
    // Row 0 reads ids 100 and 101, and row 1 reads 200 and 201. Id 200 is missing, so cell (1,0)
    // is kZelleKeine.
    b.Add(Control(100, u"a")).Add(Control(101, u"b")).Add(Control(201, u"c"));
    const BuiltTemplate t = b.Build();
    CPPDruckDaten table;
    table.AddRowsFromDialogTemplate(t.bytes, 100, 2, 2);
    ASSERT_EQ(table.GetSize(), 2);
    std::uint32_t flags = 0;
    EXPECT_EQ(table.GetText(0, 0, flags), "a");
    EXPECT_EQ(table.GetText(0, 1, flags), "b");
    EXPECT_EQ(table.GetText(1, 0, flags), "");
    EXPECT_EQ(flags, kZelleKeine);
    EXPECT_EQ(table.GetText(1, 1, flags), "c");
}

// A table of two rows: row 0 "A", no cell, "C"; row 1 "D", "E", "F" (three cells).
CPPDruckDaten SmallTable()
{
    TemplateBuilder b(false, false);
    b.Add(Control(10, u"A")).Add(Control(12, u"C"));
    b.Add(Control(110, u"D")).Add(Control(111, u"E")).Add(Control(112, u"F"));
    const BuiltTemplate t = b.Build();
    CPPDruckDaten table;
    // Ids 10 to 12 form row 0 and 110 to 112 form row 1. Id 11 is missing, so cell (0,1) is
    // kZelleKeine.
    table.AddRowsFromDialogTemplate(t.bytes, 10, 3, 2);
    return table;
}

TEST(CellTable, OutOfRangeCellsReadAsNoCellAndIgnoreWrites)
{
    CPPDruckDaten table = SmallTable();
    // Column 10 is past the ten cells and row 2 is past the two rows; negative and huge indexes
    // are tried too.
    const std::pair<int, int> outside[] = {{0, 10}, {2, 0}, {-1, 0}, {0, -1}, {1000000, 3}};
    for (const auto& [r, c] : outside) {
        std::uint32_t flags = 0;
        EXPECT_EQ(table.GetText(r, c, flags), "") << r << "," << c;
        EXPECT_EQ(flags, kZelleKeine) << r << "," << c;
        EXPECT_EQ(table.GetText(r, c), "") << r << "," << c;
        EXPECT_EQ(table.GetCell(r, c), nullptr);
        EXPECT_EQ(table.AddCellFlags(r, c, kZelleZweiteSchrift), nullptr);
        table.SetCellText(r, c, "x");
        table.SetCellTextIfPresent(r, c, "x");
    }
    // Writes outside the table must not add rows.
    EXPECT_EQ(table.GetSize(), 2);

    // AddCellFlags returns the cell it changed; here the flag is added to the zero flags of cell
    // (0,0).
    ASSERT_NE(table.AddCellFlags(0, 0, kZelleZweiteSchrift), nullptr);
    std::uint32_t flags = 0;
    EXPECT_EQ(table.GetText(0, 0, flags), "A");
    EXPECT_EQ(flags, kZelleZweiteSchrift);
    EXPECT_EQ(table.GetText(0, 0), "A");

    // A no cell can be given a text directly, but not "if present".
    table.SetCellTextIfPresent(0, 1, "nein");
    // SetCellTextIfPresent skips a kZelleKeine cell, while SetCellText writes it anyway.
    EXPECT_EQ(table.GetCell(0, 1)->text, "");
    table.SetCellText(0, 1, "ja");
    EXPECT_EQ(table.GetCell(0, 1)->text, "ja");
}

TEST(CellTable, FillCellsFromDruckDaten)
{
    struct Case {
        const char* data;
        int row, column, rows, columns, firstField;
        const char* expected[2][3]; // cells 0 … 2 of both rows after the fill
    } cases[] = {
        // Everything present: the no cell (0, 1) is never written.
        {"1@2@3|4@5@6", 0, 0, 2, 3, 0, {{"1", "", "3"}, {"4", "5", "6"}}},
        // Fewer sub-values than columns: the rest keep their captions.
        {"1|4@5", 0, 0, 2, 3, 0, {{"1", "", "C"}, {"4", "5", "F"}}},
        // An empty field still counts one sub-value; a field past the end is empty too.
        {"|", 0, 0, 2, 3, 0, {{"", "", "C"}, {"", "E", "F"}}},
        {"x", 0, 0, 2, 3, 0, {{"x", "", "C"}, {"", "E", "F"}}},
        // Offsets in table and data; the column count limits the write.
        {"a|b@c@d", 1, 1, 1, 1, 1, {{"A", "", "C"}, {"D", "b", "F"}}},
        // Rows and columns outside the table, negative starts included, are skipped.
        {"1@2@3|4@5@6|7@8@9", -1, -2, 3, 5, 0, {{"6", "", "C"}, {"9", "E", "F"}}},
        {"1@2@3", 1, 8, 5, 5, 0, {{"A", "", "C"}, {"D", "E", "F"}}},
        {"1@2@3", 0, 0, 0, 3, 0, {{"A", "", "C"}, {"D", "E", "F"}}},
    };
    for (const Case& c : cases) {
        CPPDruckDaten table = SmallTable();
        // Cell (row+i, column+k) takes sub-value k of field firstField+i. For -1, -2, cell (0,0)
        // takes field 1, sub-value 2 = "6", and (0,2) would need sub-value 4, so it keeps "C".
        table.FillCellsFromDruckDaten(c.row, c.column, c.rows, c.columns, CDruckDaten(c.data), c.firstField);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(table.GetCell(r, k)->text, c.expected[r][k]) << c.data << " at " << r << "," << k;
        // Filling never clears the no-cell flag.
        EXPECT_EQ(table.GetCell(0, 1)->flags, kZelleKeine);
    }
}

} // namespace
