#include "app/DruckDialog.h"

#include "app/VersucheApp.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <sys/stat.h>

void CDruckDialog::accept()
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
    QPrintDialog::accept();
}

QString DruckdateiMeldung(const QString& pfad)
{
    struct stat st {};
    if (pfad.isEmpty() || ::stat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) return {};
    return QStringLiteral("\"%1\" ist eine benannte Pipe (FIFO): das Drucken würde warten, bis jemand aus ihr liest.\n"
                          "Bitte eine andere Datei wählen.")
        .arg(QDir::toNativeSeparators(pfad));
}
