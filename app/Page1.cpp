/*
 * Hosts the protocol list as the page's only child, filling it edge to edge, and turns the list's
 * double clicks and row right clicks into the page's signals.
 */
#include "app/Page1.h"

#include "app/ProtokollListCtrl.h"

#include <QVBoxLayout>

CPage1::CPage1(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent)
    : QWidget(parent)
    , m_list(new CProtokollListCtrl(protokolle, katalog, this))
{
    // Tests look the list up by this object name.
    m_list->setObjectName(QString::number(IDC_LISTE));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    connect(m_list, &QAbstractItemView::doubleClicked, this, &CPage1::druckvorschauAngefordert);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // pos is in viewport coordinates here, which is why indexAt takes it as it is and the viewport
    // maps it to the screen.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Only a click on a row asks for the row menu.
        if (m_list->indexAt(pos).isValid()) emit kontextmenuAngefordert(m_list->viewport()->mapToGlobal(pos));
    });
}

CPage1::~CPage1() = default;

void CPage1::ResetColumns()
{
    m_list->Reset();
}
