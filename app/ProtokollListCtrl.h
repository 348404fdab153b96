// The protocol list of the page "Protokolle": one row per protocol of the project in twenty
// columns.
#pragma once

#include "app/AppListCtrl.h"

class CProtokollListCtrl : public CAppListCtrl {
    Q_OBJECT

public:
    CProtokollListCtrl(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent = nullptr);
    ~CProtokollListCtrl() override;

    // Sets number and prefix; the first call inserts the twenty columns and restores their widths
    // and order from the profile ("spaltenbreiten", "protokolluebersicht_<n>").
    void SetListNummer(int nummer, const std::string& prefix) override;

    // A complete row for the protocol (see MakeProtokollZeile), its record keyed with the protocol's
    // ID.
    CListenZeile MakeZeile(const CProtokoll& p);
    // Fills the texts of one row from the protocol.
    void UpdateRow(int item, const CProtokoll* p);

    void DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The default widths of the twenty columns.
    static const char* const kDefaults;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CZeilenBauer m_bauer;
};
