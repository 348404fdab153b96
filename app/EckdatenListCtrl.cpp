#include "app/EckdatenListCtrl.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Each cell: its text in black, 3 pixels in from the left, on one line with an ellipsis at the
// end; nothing else, so a selected row looks like any other.
class EckdatenDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect rect = option.rect.adjusted(3, 0, 0, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->save();
        painter->setFont(option.font);
        painter->setPen(Qt::black);
        const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, rect.width());
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        painter->restore();
    }

    // A row holds the whole line, descenders included, with a pixel to spare above and below;
    // the style's own hint can be a pixel or two short of that for the small dialog font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 2));
        return size;
    }
};

} // namespace

CEckdatenListCtrl::CEckdatenListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(0);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new EckdatenDelegate(this));
    setFont(DialogFont());
    header()->setStretchLastSection(false);
    SetBkColor(0xFFFFFF);
}

void CEckdatenListCtrl::InsertColumn(int column, const QString& caption, int width)
{
    const int count = columnCount();
    if (column < 0 || column > count) column = count;
    setColumnCount(count + 1);
    QTreeWidgetItem* head = headerItem();
    for (int c = count; c > column; --c)
        head->setText(c, head->text(c - 1));
    head->setText(column, caption);
    head->setTextAlignment(column, Qt::AlignLeft);
    setColumnWidth(column, width);
}

int CEckdatenListCtrl::AppendRow(const QString& text0, const QString& text1)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, text0);
    item->setText(1, text1);
    return indexOfTopLevelItem(item);
}

QString CEckdatenListCtrl::GetItemText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->text(column) : QString();
}

void CEckdatenListCtrl::SetBkColor(COLORREF colour)
{
    m_background = ColorRefToQColor(colour);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_background);
    pal.setColor(QPalette::AlternateBase, m_background);
    setPalette(pal);
    viewport()->update();
}
