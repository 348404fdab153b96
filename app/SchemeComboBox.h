// The owner-drawn drop-down list of test types on the page "Messungen": the selected entry in the
// system's highlight colours, every other entry on pale yellow.
#pragma once

#include "app/Label.h"

#include <QColor>
#include <QComboBox>

#include <string_view>

class CSchemeComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CSchemeComboBox(QWidget* parent = nullptr);

    // The selected entry; no selection counts as the first entry ("Alle Versuchsarten").
    int GetAuswahl() const;

    // Colours an entry is drawn in: selected or not.
    QColor ItemBackground(bool selected) const;
    QColor ItemTextColor(bool selected) const;

private:
    QColor m_highlight;
    QColor m_windowText;
    QColor m_highlightText;
    QColor m_window;
};

// A colour written as three decimal numbers ("220 220 130", also with ',' or ';') or as six hex
// digits ("DCDC82"); missing numbers count as 0.
COLORREF ParseColor(std::string_view text);
