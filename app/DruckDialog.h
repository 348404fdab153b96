// The desktop's print dialog, kept from waiting on a FIFO: Qt's own check of the chosen output file
// opens it, which blocks until something reads from it.
#pragma once

#include <QPrintDialog>
#include <QString>

class CDruckDialog : public QPrintDialog {
    Q_OBJECT
public:
    using QPrintDialog::QPrintDialog;
    // Refuses an output file that would make the dialog wait, with a message; otherwise as Qt's.
    void accept() override;
};

// Why the file cannot take a printed job without waiting (a FIFO); empty when it can be tried.
QString DruckdateiMeldung(const QString& pfad);
