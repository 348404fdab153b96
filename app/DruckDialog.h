// The desktop's print dialog, kept from waiting on a FIFO: Qt's own check of the chosen output file
// opens it, which blocks until something reads from it.
#pragma once

#include <QPrintDialog>
#include <QString>

class QAbstractButton;
class QDialogButtonBox;
class QPrinter;
class QWidget;

class CDruckDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit CDruckDialog(QPrinter* printer, QWidget* parent = nullptr);

private:
    // The dialog's confirming button: a FIFO as output file is refused with a message; anything
    // else is passed on to the button box as its own click, on which Qt checks the file (asks
    // before replacing one, refuses a folder) and accepts.
    void Bestaetigt();

    QDialogButtonBox* m_knoepfe = nullptr;
    QAbstractButton* m_bestaetigen = nullptr;
};

// Why the file cannot take a printed job, where Qt's own check would wait (a FIFO) or would call
// it "schreibgeschützt" though something else is wrong: no name, a folder that does not exist, is
// no folder, may not be entered, or takes no new file. Empty when Qt's check is to judge it.
QString DruckdateiMeldung(const QString& pfad);
