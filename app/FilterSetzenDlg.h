// The dialog "Filter": up to two conditions for one column of the measurement list. It opens
// 10 pixels below the point it is given and always stays on the screen under that point.
#pragma once

#include "foundation/Filter.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CFilterSetzenDlg : public QDialog {
    Q_OBJECT

public:
    // Control ids of the dialog, kept as object names ("1038", ...) so that tests find them.
    enum : int {
        IDC_SPALTE = 1038,
        IDC_OPERATOR1 = 1056,
        IDC_OPERATOR2 = 1057,
        IDC_UND = 1058,
        IDC_ODER = 1059,
        IDC_WERT1 = 1060,
        IDC_WERT2 = 1061,
    };

    // `werte`: the candidate values offered in both value boxes; `punkt`: the screen point it
    // opens at (the cursor).
    CFilterSetzenDlg(const QString& spaltenTitel, const CSpaltenFilter& filter, const std::vector<std::string>& werte,
                     const QPoint& punkt, QWidget* parent = nullptr);
    ~CFilterSetzenDlg() override;

    // The filter set on OK: both values trimmed of blanks and in upper case; an empty filter
    // when both values are empty.
    const CSpaltenFilter& GetFilter() const { return m_filter; }

    // The controls, for the tests and the page.
    QLineEdit* GetSpaltenEdit() const { return m_spalte; }
    QComboBox* GetOperator1() const { return m_operator1; }
    QComboBox* GetOperator2() const { return m_operator2; }
    QComboBox* GetWert1() const { return m_wert1; }
    QComboBox* GetWert2() const { return m_wert2; }
    QRadioButton* GetUnd() const { return m_und; }
    QRadioButton* GetOder() const { return m_oder; }

    // The top-left corner for a dialog of `groesse` opened at `punkt`: 10 pixels below it, moved
    // left and up as far as needed to stay inside `bildschirm`.
    static QPoint Position(const QPoint& punkt, const QSize& groesse, const QRect& bildschirm);

    // Runs the dialog modally; a runner set here is called instead (the tests fill the dialog
    // and answer for the user). Returns the previous runner.
    using Runner = std::function<int(CFilterSetzenDlg&)>;
    static Runner SetRunner(Runner runner);
    int Run();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CSpaltenFilter m_filter;
    QPoint m_punkt;
    QLineEdit* m_spalte = nullptr;
    QComboBox* m_operator1 = nullptr;
    QComboBox* m_operator2 = nullptr;
    QComboBox* m_wert1 = nullptr;
    QComboBox* m_wert2 = nullptr;
    QRadioButton* m_und = nullptr;
    QRadioButton* m_oder = nullptr;
};
