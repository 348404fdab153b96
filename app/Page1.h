// The page "Protokolle": the protocol list filling the page.
#pragma once

#include <QPoint>
#include <QWidget>

class CProtokolle;
class CProtokollListCtrl;
class CPruefartKatalog;

class CPage1 : public QWidget {
    Q_OBJECT

public:
    // The page's one control, its list, kept as object name "1034".
    enum : int { IDC_LISTE = 1034 };

    CPage1(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent = nullptr);
    ~CPage1() override;

    CProtokollListCtrl& GetList() const { return *m_list; }
    // "Spaltenanodnung zurücksetzen": the protocol list's columns back to their defaults.
    void ResetColumns();

signals:
    // A double click in the list: print preview of the selected protocols.
    void druckvorschauAngefordert();
    // A right click on a row of the list, at this screen point (the view pops up the context
    // menu there).
    void kontextmenuAngefordert(const QPoint& global);

private:
    CProtokollListCtrl* m_list;
};
