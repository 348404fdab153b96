// The two-column list of a test's key values beside the key-data table: no header, no selection
// colour, black text on the list's background.
#pragma once

#include "app/Label.h"

#include <QString>
#include <QTreeWidget>

class CEckdatenListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CEckdatenListCtrl(QWidget* parent = nullptr);

    // A column with its caption, left-aligned, `width` pixels wide.
    void InsertColumn(int column, const QString& caption, int width);
    // Appends a row with the texts of columns 0 and 1; returns its index.
    int AppendRow(const QString& text0, const QString& text1);
    void DeleteAllItems() { clear(); }
    int GetItemCount() const { return topLevelItemCount(); }
    QString GetItemText(int row, int column) const;

    void SetBkColor(COLORREF colour);
    QColor GetBkColor() const { return m_background; }

private:
    QColor m_background;
};
