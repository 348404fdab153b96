#include "app/DruckDialog.h"

#include "app/VersucheApp.h"
#include "foundation/AusgabeDatei.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CDruckDialog::CDruckDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // Qt checks the file where its button box reports the confirming button's click. That click
    // reaches the box only through Bestaetigt, after our look at the file; whatever Qt ties to the
    // box's report then runs as Qt made it. Where the box does not take the click this way, the
    // dialog stays Qt's own, with all its checks.
    m_knoepfe = findChild<QDialogButtonBox*>();
    m_bestaetigen = m_knoepfe != nullptr ? m_knoepfe->button(QDialogButtonBox::Ok) : nullptr;
    if (m_bestaetigen == nullptr || !disconnect(m_bestaetigen, &QAbstractButton::clicked, m_knoepfe, nullptr)) return;
    connect(m_bestaetigen, &QAbstractButton::clicked, this, &CDruckDialog::Bestaetigt);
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
    // What the box itself reports for a click on its confirming button.
    emit m_knoepfe->clicked(m_bestaetigen);
    emit m_knoepfe->accepted();
}

QString DruckdateiMeldung(const QString& pfad)
{
    // Qt's own check would call each of these "schreibgeschützt", which is not what is wrong.
    if (pfad.trimmed().isEmpty()) return QStringLiteral("Es ist kein Dateiname angegeben.\nBitte eine Datei wählen.");
    const QString ordner = QFileInfo(pfad).absolutePath();
    const QString ordnerName = QDir::toNativeSeparators(ordner);
    const QByteArray ordnerPfad = QFile::encodeName(ordner);
    const QByteArray dateiPfad = QFile::encodeName(pfad);
    struct stat st {};
    const bool da = ::stat(ordnerPfad.constData(), &st) == 0;
    const int nummer = errno;
    if ((!da && (nummer == ENOENT || nummer == ENOTDIR)) || (da && !S_ISDIR(st.st_mode))) {
        const QString was = !da && nummer == ENOENT ? QStringLiteral("existiert nicht") : QStringLiteral("ist kein Ordner");
        return QStringLiteral("Der Ordner \"%1\" %2.\nBitte eine andere Datei wählen.").arg(ordnerName, was);
    }
    const bool dateiDa = da && ::stat(dateiPfad.constData(), &st) == 0;
    const int dateiNummer = errno;
    // A folder that may not be entered (nor one on its way): whether the file is there cannot
    // even be seen.
    if ((!da && nummer == EACCES) || (!dateiDa && dateiNummer == EACCES))
        return QStringLiteral("Der Ordner \"%1\" kann nicht betreten werden: %2\nBitte eine andere Datei wählen.")
            .arg(ordnerName, QString::fromStdString(CAusgabeDatei::Systemtext(EACCES)));
    // A new file needs a folder the user may write in, as the system judges it for this process
    // (a read-only file system stops root too). A file that is there is Qt's to judge: it may be
    // written in where the folder takes no new file.
    // (A link that leads nowhere makes its file elsewhere: Qt judges that too.)
    struct stat link {};
    if (da && !dateiDa && dateiNummer == ENOENT && ::lstat(dateiPfad.constData(), &link) != 0 &&
        ::faccessat(AT_FDCWD, ordnerPfad.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int grund = errno;
        return QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: %2\nBitte eine andere Datei wählen.")
            .arg(ordnerName, QString::fromStdString(CAusgabeDatei::Systemtext(grund)));
    }
    if (!dateiDa || !S_ISFIFO(st.st_mode)) return {};
    return QStringLiteral("\"%1\" ist eine benannte Pipe (FIFO): das Drucken würde warten, bis jemand aus ihr liest.\n"
                          "Bitte eine andere Datei wählen.")
        .arg(QDir::toNativeSeparators(pfad));
}
