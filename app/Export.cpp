#include "app/Export.h"

#include "app/FortschrittsDialog.h"
#include "foundation/ItemInfos.h"
#include "app/MessungsListCtrl.h"
#include "app/VersucheApp.h"
#include "foundation/Fortschritt.h"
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

#include <algorithm>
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

// False when the clipboard did not take the text.
bool InZwischenablage(const std::string& text)
{
    QClipboard* ablage = QGuiApplication::clipboard();
    if (ablage == nullptr) return false;
    const QString inhalt = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    ablage->setText(inhalt);
    // The clipboard says nothing when it refuses the text; reading it back tells.
    return ablage->text() == inhalt;
}

// Bytes handed to the file at a time: a progress step, and a point at which the user may cancel.
constexpr qint64 kSchreibStueck = qint64{1} << 20;

} // namespace

std::vector<std::string> BuildExportZeilen(const CMessungsListCtrl& liste, CProtokolle& protokolle, bool zwischenablage,
                                           CFortschritt* fortschritt)
{
    std::vector<std::string> zeilen;
    const std::vector<int> auswahl = liste.GetSelectedRows();
    if (auswahl.empty()) return zeilen;
    zeilen.reserve(auswahl.size());
    const std::string praefix = protokolle.GetMetadatenValue("massnahme_protNrPraefix");
    const long long anzahl = static_cast<long long>(auswahl.size());
    for (std::size_t i = 0; i < auswahl.size(); ++i) {
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(i), anzahl)) return {};
        const int row = auswahl[i];
        const ITEMINFOS* infos = liste.GetItemInfos(row);
        const CProtokoll* p = infos != nullptr ? protokolle.FindProtokoll(infos->key) : nullptr;
        if (p == nullptr) continue;
        zeilen.push_back(BuildExportZeile(*p, MESSUNGSWAHL{infos->key2, infos->messung}, praefix, zwischenablage));
    }
    return zeilen;
}

void ExportMessungen(const CMessungsListCtrl& liste, CProtokolle& protokolle, bool zwischenablage, QWidget* parent)
{
    if (liste.GetSelectedCount() == 0) return;
    QWidget* fenster = parent != nullptr ? parent->window() : nullptr;
    // Message boxes and the save dialog come once the wait cursor has gone.
    CFortschrittsDialog zusammenstellen(fenster, QStringLiteral("Messung %1 von %2 wird zusammengestellt..."));
    std::vector<std::string> zeilen = BuildExportZeilen(liste, protokolle, zwischenablage, &zusammenstellen);
    if (zusammenstellen.IsAbgebrochen() || zeilen.empty()) return;

    if (zwischenablage) {
        // The last step has no count of its own, yet the user may still stop before it.
        zusammenstellen.SetText(QStringLiteral("Die Messungen werden in die Zwischenablage kopiert..."));
        if (!zusammenstellen.Weiter(0, 0)) return;
        const std::string text = BuildZwischenablageText(zeilen);
        // A whole list's lines are many; the text holds them all again.
        zeilen = {};
        const bool kopiert = InZwischenablage(text);
        zusammenstellen.Beenden();
        if (!kopiert)
            KuvMessageBox(QStringLiteral("Die Messungen konnten nicht in die Zwischenablage kopiert werden."), AppTitel(),
                          true);
        return;
    }
    zusammenstellen.Beenden();

    const CVersucheApp* app = GetVersucheApp();
    const QString programmOrdner = app != nullptr ? QFile::decodeName(QByteArray::fromStdString(app->GetProgrammOrdner()))
                                                  : QString();
    const QString pfad = FrageDateiname(parent, ExportStartOrdner(programmOrdner));
    if (parent != nullptr) parent->update();
    if (pfad.isEmpty()) return;

    CFortschrittsDialog schreiben(fenster, QStringLiteral("Die Datei wird geschrieben..."));
    const QByteArray bytes = QByteArray::fromStdString(BuildExportDatei(zeilen));
    zeilen = {};
    QString fehler;
    const bool ok = SchreibeExportDatei(pfad, bytes, fehler, &schreiben);
    schreiben.Beenden();
    if (!ok && !schreiben.IsAbgebrochen())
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

bool SchreibeExportDatei(const QString& pfad, const QByteArray& bytes, QString& fehler, CFortschritt* fortschritt)
{
    QSaveFile datei(pfad);
    // A folder that refuses the temporary file may still hold a file that may be written: it is
    // then written in place (a new file cannot be made there), and a failure or cancel can no
    // longer keep its old content.
    datei.setDirectWriteFallback(true);
    // Unbuffered: a buffered write that the disk takes only in part (a full disk, a size limit)
    // is dropped at commit without an error, and the shortened file would replace the old one.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fehler = datei.errorString();
        return false;
    }
    for (qint64 geschrieben = 0; geschrieben < bytes.size();) {
        if (fortschritt != nullptr && !fortschritt->Weiter(geschrieben, bytes.size())) {
            fehler.clear();
            datei.cancelWriting();
            return false;
        }
        const qint64 stueck = std::min(kSchreibStueck, bytes.size() - geschrieben);
        errno = 0;
        if (datei.write(bytes.constData() + geschrieben, stueck) != stueck) {
            // A short write leaves no error of its own on the file; the system's is in errno.
            const int systemFehler = errno;
            fehler = datei.error() != QFileDevice::NoError || systemFehler == 0
                         ? datei.errorString()
                         : QString::fromLocal8Bit(std::strerror(systemFehler));
            datei.cancelWriting();
            return false;
        }
        geschrieben += stueck;
    }
    if (!datei.commit()) {
        fehler = datei.errorString();
        return false;
    }
    return true;
}
