#include "app/DruckDialog.h"

#include "app/VersucheApp.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMetaObject>

#include <sys/stat.h>

namespace {

// Qt's slot behind the confirming button, which checks the fields (opening the file) and accepts.
constexpr const char* kQtPruefung = "_q_checkFields";
constexpr const char* kQtPruefungSignatur = "_q_checkFields()";

} // namespace

CDruckDialog::CDruckDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The button box is Qt's; its confirmation is taken over so that our look at the file comes
    // before Qt's, which would wait on a FIFO.
    auto* knoepfe = findChild<QDialogButtonBox*>();
    if (knoepfe == nullptr) return;
    disconnect(knoepfe, &QDialogButtonBox::accepted, this, nullptr);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &CDruckDialog::Bestaetigt);
}

void CDruckDialog::Bestaetigt()
{
    // Qt's form names its output-file field "filename"; it is enabled only while a file is chosen.
    const auto* datei = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (datei != nullptr && datei->isEnabled()) {
        const QString meldung = DruckdateiMeldung(datei->text());
        if (!meldung.isEmpty()) {
            KuvMessageBox(meldung, windowTitle(), true);
            return;
        }
    }
    if (metaObject()->indexOfSlot(kQtPruefungSignatur) >= 0) QMetaObject::invokeMethod(this, kQtPruefung);
    else accept();
}

QString DruckdateiMeldung(const QString& pfad)
{
    struct stat st {};
    if (pfad.isEmpty() || ::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) return {};
    return QStringLiteral("\"%1\" ist eine benannte Pipe (FIFO): das Drucken würde warten, bis jemand aus ihr liest.\n"
                          "Bitte eine andere Datei wählen.")
        .arg(QDir::toNativeSeparators(pfad));
}
