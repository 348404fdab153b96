#include "app/Export.h"

#include "app/FortschrittsDialog.h"
#include "foundation/AusgabeDatei.h"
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
#include <QStandardPaths>
#include <QStringDecoder>
#include <QWidget>

#include <algorithm>
#include <cstddef>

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
bool InZwischenablage(const QString& inhalt)
{
    QClipboard* ablage = QGuiApplication::clipboard();
    if (ablage == nullptr) return false;
    ablage->setText(inhalt);
    // The clipboard says nothing when it refuses the text; reading it back tells.
    return ablage->text() == inhalt;
}

// The UTF-8 bytes turned into text at a time: a progress step, and a point at which the user may
// cancel.
constexpr std::size_t kWandelStueck = std::size_t{4} << 20;

// Two parts of one piece of work on one bar: part `teil` (from 0) of `teile` fills its share.
class CTeilFortschritt : public CFortschritt {
public:
    CTeilFortschritt(CFortschritt& ganz, long long teil, long long teile) : m_ganz(ganz), m_teil(teil), m_teile(teile) {}
    bool Weiter(long long erledigt, long long gesamt) override
    {
        return m_ganz.Weiter(m_teil * gesamt + erledigt, m_teile * gesamt);
    }

private:
    CFortschritt& m_ganz;
    long long m_teil;
    long long m_teile;
};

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
        // The lines are joined, then the text is turned into the clipboard's: both before the last
        // look, so that only replacing the clipboard comes after it.
        zusammenstellen.SetText(QStringLiteral("Die Messungen werden in die Zwischenablage kopiert..."));
        CTeilFortschritt verbinden(zusammenstellen, 0, 2);
        std::string text = BuildZwischenablageText(zeilen, &verbinden);
        const auto anzahl = static_cast<long long>(zeilen.size());
        // A whole list's lines are many; the text holds them all again.
        zeilen = {};
        if (zusammenstellen.IsAbgebrochen()) return;
        CTeilFortschritt wandeln(zusammenstellen, 1, 2);
        const QString inhalt = ZwischenablageInhalt(text, &wandeln);
        std::string().swap(text);
        // Until the clipboard takes the text, a cancel still leaves it as it was.
        if (zusammenstellen.IsAbgebrochen() || !zusammenstellen.LetzterSchritt(anzahl)) return;
        const bool kopiert = InZwischenablage(inhalt);
        zusammenstellen.Beenden();
        if (!kopiert)
            KuvMessageBox(QStringLiteral("Die Messungen konnten nicht in die Zwischenablage kopiert werden."), AppTitel(),
                          true);
        return;
    }
    // The last look before the save dialog: a cancel pressed until then asks for no file.
    if (!zusammenstellen.LetzterSchritt(static_cast<long long>(zeilen.size()))) return;
    zusammenstellen.Beenden();

    const CVersucheApp* app = GetVersucheApp();
    const QString programmOrdner = app != nullptr ? QFile::decodeName(QByteArray::fromStdString(app->GetProgrammOrdner()))
                                                  : QString();
    const QString pfad = FrageDateiname(parent, ExportStartOrdner(programmOrdner));
    if (parent != nullptr) parent->update();
    if (pfad.isEmpty()) return;

    CFortschrittsDialog schreiben(fenster, QStringLiteral("Die Datei wird geschrieben..."));
    QString fehler;
    const bool ok = SchreibeExportDatei(pfad, zeilen, fehler, &schreiben, app != nullptr ? app->GetProjektPfad() : std::string());
    schreiben.Beenden();
    if (!ok && !schreiben.IsAbgebrochen()) KuvMessageBox(fehler, AppTitel(), true);
}

QString ZwischenablageInhalt(const std::string& text, CFortschritt* fortschritt)
{
    // In pieces, which a character of several bytes may straddle: the decoder keeps what it has
    // of one until the next piece completes it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString inhalt(decoder.requiredSpace(static_cast<qsizetype>(text.size())), Qt::Uninitialized);
    QChar* ende = inhalt.data();
    const auto gesamt = static_cast<long long>(text.size());
    for (std::size_t von = 0; von < text.size(); von += kWandelStueck) {
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(von), gesamt)) return {};
        const std::size_t laenge = std::min(kWandelStueck, text.size() - von);
        ende = decoder.appendToBuffer(ende, QByteArrayView(text.data() + von, static_cast<qsizetype>(laenge)));
    }
    inhalt.truncate(ende - inhalt.constData());
    return inhalt;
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

bool SchreibeExportDatei(const QString& pfad, const std::vector<std::string>& zeilen, QString& fehler,
                         CFortschritt* fortschritt, const std::string& projekt)
{
    CAusgabeDatei datei(QFile::encodeName(pfad).toStdString());
    datei.Schuetze(projekt);
    bool ok = datei.Oeffne();
    const auto anzahl = static_cast<long long>(zeilen.size());
    std::string stueck;
    for (std::size_t i = 0; ok && i < zeilen.size(); ++i) {
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(i), anzahl)) {
            fehler.clear();
            return false;
        }
        stueck.clear();
        AppendExportZeile(stueck, zeilen[i], i, false);
        ok = datei.Schreibe(stueck);
    }
    // Until the new file takes the old one's place, a cancel still keeps the old one: the last look
    // comes after the flush to the disk, just before the rename.
    if (ok && datei.Schliesse([&] { return fortschritt == nullptr || fortschritt->LetzterSchritt(anzahl); })) return true;
    // Given up at the last look: no failure to report.
    fehler.clear();
    if (datei.IstUnbestaetigt())
        fehler = UnbestaetigtMeldung(QStringLiteral("Die Datei"), pfad, datei);
    else if (!datei.GetGrund().empty())
        fehler = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2")
                     .arg(QDir::toNativeSeparators(pfad), QString::fromStdString(datei.GetGrund()));
    return false;
}
