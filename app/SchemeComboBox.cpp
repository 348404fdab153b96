/*
 * Provides a combo box whose drop-down entries are painted by a local delegate, and a parser that
 * turns colour text into a packed COLORREF. For each entry, the delegate asks its combo box for a
 * background and a text colour, chosen by whether the entry is selected. ParseColor turns
 * separators into blanks, chooses decimal or hex reading, and then fills three components with the
 * matching reader.
 */
#include "app/SchemeComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cctype>
#include <string>

namespace {

// Paints each entry as one left-aligned line of its display text over a filled background, in
// place of the style's own drawing of the entry.
class SchemeDelegate : public QStyledItemDelegate {
public:
    SchemeDelegate(const CSchemeComboBox* combo, QObject* parent) : QStyledItemDelegate(parent), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() < 0) return;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->fillRect(option.rect, m_combo->ItemBackground(selected));
        painter->setPen(m_combo->ItemTextColor(selected));
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    const CSchemeComboBox* m_combo;
};

} // namespace

CSchemeComboBox::CSchemeComboBox(QWidget* parent) : QComboBox(parent)
{
    // The palette is read once, so later changes to the application palette do not reach the
    // stored colours.
    const QPalette palette = QApplication::palette();
    m_highlight = palette.color(QPalette::Highlight);
    m_windowText = palette.color(QPalette::WindowText);
    m_highlightText = palette.color(QPalette::HighlightedText);
    m_window = palette.color(QPalette::Window);
    setEditable(false);
    setFont(DialogFont());
    // Item heights stay those of the font: the list asks its owner for them, never itself.
    setItemDelegate(new SchemeDelegate(this, this));
}

int CSchemeComboBox::GetAuswahl() const
{
    const int index = currentIndex();
    // currentIndex() is -1 when nothing is selected, and that maps to 0.
    return index < 0 ? 0 : index;
}

QColor CSchemeComboBox::ItemBackground(bool selected) const
{
    return selected ? m_highlight : ColorRefToQColor(0x82DCDC);
}

QColor CSchemeComboBox::ItemTextColor(bool selected) const
{
    return selected ? m_highlightText : QColor(Qt::black);
}

namespace {

// Reads an optionally signed decimal number after blanks; false when none is there.
bool ReadDecimal(const std::string& text, std::size_t& pos, int& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
    std::size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    if (p >= text.size() || std::isdigit(static_cast<unsigned char>(text[p])) == 0) return false;
    long long v = 0;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) != 0) {
        // Digits beyond a value of one billion are still consumed but no longer added, so the long
        // long cannot overflow and the whole number is still skipped.
        if (v < 1'000'000'000) v = v * 10 + (text[p] - '0');
        ++p;
    }
    value = static_cast<int>(negative ? -v : v);
    pos = p;
    return true;
}

// Reads up to two hex digits after blanks; false when none is there.
bool ReadHex2(const std::string& text, std::size_t& pos, int& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
    int v = 0;
    int digits = 0;
    // At most two digits per component, so "DCDC82" yields DC, DC and 82 over three calls.
    while (digits < 2 && pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos])) != 0) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
        v = v * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        ++pos;
        ++digits;
    }
    if (digits == 0) return false;
    value = v;
    return true;
}

} // namespace

COLORREF ParseColor(std::string_view input)
{
    std::string text(input);
    for (char& c : text)
        if (c == ',' || c == ';') c = ' ';
    int rgb[3] = {0, 0, 0};
    std::size_t pos = 0;
    // Decimal reading is chosen only by a blank at the second character or later, after ',' and
    // ';' have become blanks; "DCDC82" has none and is read as hex.
    const bool decimal = text.find(' ', 1) != std::string::npos;
    for (int& v : rgb)
        if (!(decimal ? ReadDecimal(text, pos, v) : ReadHex2(text, pos, v))) break;
    // Each component is cut to its low byte and packed first into bits 0–7, second into 8–15 and
    // third into 16–23. For example, "220 220 130" gives 220 | 220<<8 | 130<<16, and 300 counts as
    // 44.
    return static_cast<COLORREF>((rgb[0] & 0xFF) | ((rgb[1] & 0xFF) << 8) | ((rgb[2] & 0xFF) << 16));
}
