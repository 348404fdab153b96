/*
 * Stores the 32 cell texts of the table and paints them as eight rows of two label–value pairs,
 * with grid lines drawn over them. Cells are held column by column at column * kZeilen + row. The
 * constructor fills label columns 0 and 2, and callers set the values. Each paint recomputes the
 * column and row edges from the current size.
 */
#include "app/TabellenStatic.h"

#include <QPainter>

#include <cmath>

namespace {
const char* const kLinks[] = {" Bereich/Bauabschnitt", " Station/Profil", " Schicht/Höhe", " Lage zur Achse",
                              " Bodenart",             " Bodenherkunft",  " Bodenzustand", " Bemerkung"};
// The last two rows of column 2 have no label.
const char* const kRechts[] = {" Protokoll-Nr.", " Prüfdatum ", " von ", " bis ", " Prüfer", " Bearbeiter", "", ""};
} // namespace

CTabellenStatic::CTabellenStatic(QWidget* parent) : QWidget(parent)
{
    for (int r = 0; r < kZeilen; ++r) {
        m_cells[0 * kZeilen + r] = QString::fromUtf8(kLinks[r]);
        m_cells[2 * kZeilen + r] = QString::fromUtf8(kRechts[r]);
    }
    SetMode(0);
}

void CTabellenStatic::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= kSpalten || row < 0 || row >= kZeilen) return;
    m_cells[column * kZeilen + row] = text;
}

QString CTabellenStatic::GetCell(int column, int row) const
{
    if (column < 0 || column >= kSpalten || row < 0 || row >= kZeilen) return {};
    return m_cells[column * kZeilen + row];
}

void CTabellenStatic::SetMode(int mode)
{
    m_mode = mode;
    m_background = ColorRefToQColor(mode == 1 ? 0xFFFFFF : 0x82DCDC);
}

void CTabellenStatic::DrawCellPair(QPainter& painter, const QRect& rect, int split, const QString& label,
                                   const QString& value) const
{
    // The whole pair is filled first; the value part keeps this fill, and the label part is
    // painted over it.
    painter.fillRect(rect, ColorRefToQColor(0xFF0A0A));
    // The label part ends one pixel before split, where the value part begins.
    const QRect labelRect(QPoint(rect.left(), rect.top()), QPoint(split - 1, rect.bottom()));
    const QRect valueRect(QPoint(split, rect.top()), QPoint(rect.right(), rect.bottom()));
    painter.fillRect(labelRect, ColorRefToQColor(0xDFDFDF));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(ColorRefToQColor(0x404040));
    painter.drawText(labelRect, flags, label + QLatin1Char(' '));
    painter.setPen(ColorRefToQColor(0xFFFFFF));
    painter.drawText(valueRect, flags, QLatin1Char(' ') + value);
}

void CTabellenStatic::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const auto percent = [w](int p) { return static_cast<int>(std::trunc(w / 100.0 * p)); };
    // Column edges lie at 0, 20, 65 and 80 percent and at the full width; a width of 400 gives 0,
    // 80, 260, 320 and 400.
    m_x = {0, percent(20), percent(65), percent(80), w};
    for (int k = 0; k <= kZeilen; ++k)
        m_y[k] = static_cast<int>(std::trunc(k * h * 0.125));

    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // The raster face rounds a height of 8 up to its smallest size, the dialog font.
    painter.setFont(DialogFont());
    for (int r = 0; r < kZeilen; ++r) {
        // Cells span [edge, next edge): the painter's rectangle includes its right and bottom.
        const QRect left(QPoint(m_x[0], m_y[r]), QPoint(m_x[2] - 1, m_y[r + 1] - 1));
        const QRect right(QPoint(m_x[2], m_y[r]), QPoint(m_x[4] - 1, m_y[r + 1] - 1));
        DrawCellPair(painter, left, m_x[1], GetCell(0, r), GetCell(1, r));
        DrawCellPair(painter, right, m_x[3], GetCell(2, r), GetCell(3, r));
    }

    const auto line = [&painter](COLORREF colour, int x1, int y1, int x2, int y2) {
        // Pen width 0 draws a one-pixel line whatever the painter's scale.
        painter.setPen(QPen(ColorRefToQColor(colour), 0));
        painter.drawLine(x1, y1, x2, y2);
    };
    // A GDI line leaves out its last point.
    for (int k = 1; k <= 7; ++k)
        line(0xC8C8C8, m_x[0], m_y[k], m_x[4] - 1, m_y[k]);
    // The darker lines are the top edge, a rule at the top of row 4 across the right half only,
    // and the left edges of both halves; the bottom and right edges are white.
    line(0x707070, m_x[0], m_y[0], m_x[4] - 1, m_y[0]);
    line(0x707070, m_x[2], m_y[4], m_x[4] - 1, m_y[4]);
    line(0x707070, m_x[0], m_y[0], m_x[0], m_y[8] - 1);
    line(0x707070, m_x[2], m_y[0], m_x[2], m_y[8] - 1);
    line(0xFFFFFF, m_x[0], m_y[8] - 1, m_x[4] - 1, m_y[8] - 1);
    line(0xFFFFFF, m_x[4], m_y[0], m_x[4], m_y[8] - 1);
}
