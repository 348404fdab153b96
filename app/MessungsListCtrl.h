// The measurement list of the page "Messungen": one row per measurement, in the columns of the
// chosen test type's scheme. A right click on a header asks for that column's filter.
#pragma once

#include "app/AppListCtrl.h"

struct MESSUNG;

class CMessungsListCtrl : public CAppListCtrl {
    Q_OBJECT

public:
    CMessungsListCtrl(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent = nullptr);
    ~CMessungsListCtrl() override;

    void SetListNummer(int nummer, const std::string& prefix) override;

    // Saves the widths and order of the current columns, deletes every row and column, inserts
    // the columns of the current scheme and restores their widths and order
    // ("spaltenbreiten", "Messungsuebersicht_<list number>_<scheme>").
    void BuildColumns();
    // Number of columns of the current scheme.
    int GetSpaltenAnzahl() const;
    // Column key of column j of the current scheme (j >= 36 counts as 0).
    int GetSpaltenKey(int j) const;

    // A complete row for measurement `messung` of the protocol (see MakeMessungsZeilen), keyed with
    // the protocol's ID and the measurement's running number.
    CListenZeile MakeZeile(const CProtokoll& p, int messung);
    // What a cell of a row without texts of its own shows, made from the project: the row's
    // protocol and measurement, found by its keys; empty when they are gone.
    std::string AnzeigeText(const CListenZeile& zeile, int column) const;
    // Fills the texts of one row from measurement `messung` of the protocol.
    void FillRow(int item, const CProtokoll* p, int messung);

    // The header right click at a point of the header (header coordinates): messages for the
    // columns without a filter, the filter request for columns 2 to 18, nothing outside every
    // column.
    void OnHeaderRightClick(const QPoint& pos);

    void DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // The filter of a column (2 to 18) is to be edited.
    void filterAngefordert(int column);

protected:
    // Ctrl+C copies the selected measurements to the clipboard, Ctrl+E saves them to a file (both
    // through the view); the list's own key handling follows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The catalogue name of the protocol's test type and variant; empty when the catalogue has none.
    static std::string_view KatalogName(const CProtokoll& p);

    CZeilenBauer m_bauer;
};
