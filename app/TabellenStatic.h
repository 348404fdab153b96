// The painted table of a protocol's sixteen general fields: four columns of eight rows, labels in
// columns 0 and 2, values in columns 1 and 3.
#pragma once

#include "app/Label.h"

#include <QString>
#include <QWidget>

#include <array>

class CTabellenStatic : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpalten = 4;
    static constexpr int kZeilen = 8;

    explicit CTabellenStatic(QWidget* parent = nullptr);

    // Stores one cell's text; the table is repainted when the caller invalidates it. A cell
    // outside the table is ignored.
    void SetCell(int column, int row, const QString& text);
    QString GetCell(int column, int row) const;
    // Mode 1 has a white background, any other the pale yellow one.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    QColor GetBackground() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawCellPair(QPainter& painter, const QRect& rect, int split, const QString& label,
                      const QString& value) const;

    int m_mode = 0;
    std::array<QString, kSpalten * kZeilen> m_cells;
    std::array<int, 5> m_x{};
    std::array<int, 9> m_y{};
    QColor m_background;
};
