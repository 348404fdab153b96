#include "app/Export.h"

#include "app/ItemInfos.h"
#include "app/MessungsListCtrl.h"
#include "app/VersucheApp.h"
#include "foundation/Protokolle.h"
#include "sheets/eckdaten/EckdatenZeile.h"

#include <QByteArray>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstring>

namespace {

ExportDialogHook& DialogHook()
{
    static ExportDialogHook hook;
    return hook;
}

QString FrageDateiname(QWidget* parent, const QString& startOrdner)
{
    if (DialogHook()) return DialogHook()(parent, startOrdner);
    QFileDialog dialog(parent, QStringLiteral("Bitte Dateinamen angeben"), startOrdner,
                       QStringLiteral("Messungen (*.messungen)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("messungen"));
    // Asking before an existing file is replaced is the dialog's default (no DontConfirmOverwrite).
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList dateien = dialog.selectedFiles();
    return dateien.isEmpty() ? QString() : dateien.front();
}

void InZwischenablage(const std::string& text)
{
    QClipboard* ablage = QGuiApplication::clipboard();
    const QString inhalt = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (ablage != nullptr) ablage->setText(inhalt);
    // The clipboard says nothing when it refuses the text; reading it back tells.
    if (ablage == nullptr || ablage->text() != inhalt)
        KuvMessageBox(QStringLiteral("Die Messungen konnten nicht in die Zwischenablage kopiert werden."), AppTitel(),
                      true);
}

} // namespace

std::vector<std::string> BuildExportZeilen(const CMessungsListCtrl& liste, CProtokolle& protokolle, bool zwischenablage)
{
    std::vector<std::string> zeilen;
    const std::vector<int> auswahl = liste.GetSelectedRows();
    if (auswahl.empty()) return zeilen;
    const std::string praefix = protokolle.GetMetadatenValue("massnahme_protNrPraefix");
    for (const int row : auswahl) {
        const ITEMINFOS* infos = liste.GetItemInfos(row);
        const CProtokoll* p = infos != nullptr ? protokolle.FindProtokoll(infos->key) : nullptr;
        if (p == nullptr) continue;
        zeilen.push_back(BuildExportZeile(*p, MESSUNGSWAHL{infos->key2, infos->messung}, praefix, zwischenablage));
    }
    return zeilen;
}

void ExportMessungen(const CMessungsListCtrl& liste, CProtokolle& protokolle, bool zwischenablage, QWidget* parent)
{
    const std::vector<std::string> zeilen = BuildExportZeilen(liste, protokolle, zwischenablage);
    if (zeilen.empty()) return;

    if (zwischenablage) {
        InZwischenablage(BuildZwischenablageText(zeilen));
        return;
    }

    const CVersucheApp* app = GetVersucheApp();
    const QString programmOrdner = app != nullptr ? QFile::decodeName(QByteArray::fromStdString(app->GetProgrammOrdner()))
                                                  : QString();
    const QString pfad = FrageDateiname(parent, ExportStartOrdner(programmOrdner));
    if (parent != nullptr) parent->update();
    if (pfad.isEmpty()) return;

    const std::string bytes = BuildExportDatei(zeilen);
    QString fehler;
    if (!SchreibeExportDatei(pfad, QByteArray::fromStdString(bytes), fehler))
        KuvMessageBox(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2")
                          .arg(QDir::toNativeSeparators(pfad), fehler),
                      AppTitel(), true);
}

ExportDialogHook SetExportDialogHook(ExportDialogHook hook)
{
    ExportDialogHook previous = std::move(DialogHook());
    DialogHook() = std::move(hook);
    return previous;
}

QString ExportStartOrdner(const QString& programmOrdner)
{
    const QFileInfo ordner(programmOrdner);
    if (!programmOrdner.isEmpty() && ordner.isDir() && ordner.isWritable()) return ordner.absoluteFilePath();
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dokumente.isEmpty() ? QDir::homePath() : dokumente;
}

bool SchreibeExportDatei(const QString& pfad, const QByteArray& bytes, QString& fehler)
{
    QSaveFile datei(pfad);
    // Unbuffered: a buffered write that the disk takes only in part (a full disk, a size limit)
    // is dropped at commit without an error, and the shortened file would replace the old one.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fehler = datei.errorString();
        return false;
    }
    errno = 0;
    if (datei.write(bytes) != bytes.size()) {
        // A short write leaves no error of its own on the file; the system's is in errno.
        const int systemFehler = errno;
        fehler = datei.error() != QFileDevice::NoError || systemFehler == 0
                     ? datei.errorString()
                     : QString::fromLocal8Bit(std::strerror(systemFehler));
        datei.cancelWriting();
        return false;
    }
    if (!datei.commit()) {
        fehler = datei.errorString();
        return false;
    }
    return true;
}
