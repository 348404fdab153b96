// The view's print commands: the job of the selected tab (protocol sheets or the results summary)
// on the printer, through the print dialog, or in the preview.
#include "app/VersucheView.h"

#include "app/DruckVorschau.h"
#include "app/FortschrittsDialog.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "foundation/Einstellungen.h"
#include "foundation/Fortschritt.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtDruckjob.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/eckdaten/EckdatenZeile.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>

namespace {

QString DruckenCaption() { return QStringLiteral("Drucken"); }

void DruckMeldung(const QString& text)
{
    KuvMessageBox(text, DruckenCaption(), true);
}

// Why a job could not go to the printer: a file that cannot be written, or a printer that does not
// answer.
QString DruckerMeldung(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("Es ist kein Drucker eingerichtet und keine Ausgabedatei gewählt.");
        return QStringLiteral("Die Druckausgabe \"%1\" kann nicht geschrieben werden.")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    }
    return QStringLiteral("Der Drucker \"%1\" kann nicht geöffnet werden.").arg(printer.printerName());
}

// The printer's own progress: a job the user stops is aborted, so that the printer gets none of it.
class CDruckerFortschritt : public CFortschritt {
public:
    CDruckerFortschritt(QPrinter& printer, CFortschritt& fortschritt) : m_printer(printer), m_fortschritt(fortschritt) {}
    bool Weiter(long long erledigt, long long gesamt) override
    {
        if (m_fortschritt.Weiter(erledigt, gesamt)) return true;
        m_printer.abort();
        return false;
    }

private:
    QPrinter& m_printer;
    CFortschritt& m_fortschritt;
};

// Prints the job on the printer. A PDF is written to a temporary file beside the chosen one, which
// takes its place only once every page is in it: a cancelled or failed job leaves the chosen file
// as it was. Only where the folder refuses the temporary file is an existing file written in place.
bool DruckeAuftrag(QPrinter& printer, CQtDruckjob& job, const CQtDruckjob::SeiteZeichnen& zeichne,
                   CFortschritt& fortschritt)
{
    const QString ziel = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || ziel.isEmpty()) {
        CDruckerFortschritt drucker(printer, fortschritt);
        return job.Drucke(&printer, zeichne, &drucker);
    }
    // As a file written in place would: a file that may not be written stays, a link is followed.
    const QFileInfo vorhanden(ziel);
    if (vorhanden.exists() && !vorhanden.isWritable()) return false;
    const QString pfad = vorhanden.exists() ? vorhanden.canonicalFilePath() : ziel;
    QTemporaryFile datei(pfad + QStringLiteral(".XXXXXX"));
    if (!datei.open()) {
        // A folder that refuses the temporary file may still hold a file that may be written: it
        // is written in place, and a cancelled or failed job can no longer keep its old content.
        if (!vorhanden.exists()) return false;
        CDruckerFortschritt drucker(printer, fortschritt);
        return job.Drucke(&printer, zeichne, &drucker);
    }
    datei.close();
    printer.setOutputFileName(datei.fileName());
    const bool ok = job.Drucke(&printer, zeichne, &fortschritt);
    printer.setOutputFileName(ziel);
    if (!ok) return false;
    // The file keeps the rights of the one it replaces; a new one gets those of any new file, not
    // those of a temporary one.
    const QByteArray neu = QFile::encodeName(datei.fileName());
    struct stat alt {};
    mode_t rechte = 0;
    if (::stat(QFile::encodeName(pfad).constData(), &alt) == 0) {
        rechte = alt.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        rechte = 0666 & ~maske;
    }
    if (::chmod(neu.constData(), rechte) != 0) return false;
    if (std::rename(neu.constData(), QFile::encodeName(pfad).constData()) != 0) return false;
    datei.setAutoRemove(false);
    return true;
}

} // namespace

CDruckVorschau* CVersucheView::GetVorschau() const
{
    return m_vorschau;
}

bool CVersucheView::OnPreparePrinting(CPrintInfo* info)
{
    if (m_page1 == nullptr || m_page3 == nullptr) return false;
    const bool protokolle = GetCurSel() == 0;
    if (protokolle && m_page1->GetList().GetSelectedCount() == 0) {
        DruckMeldung(QStringLiteral("Die zu druckenden Protokolle müssen vorher ausgewählt werden!"));
        return false;
    }
    if (!protokolle && m_page3->GetList().GetSelectedCount() == 0) {
        DruckMeldung(QStringLiteral("Die zu druckenden Messungen müssen vorher ausgewählt werden!"));
        return false;
    }

    CVersucheApp& app = TheApp();
    app.SetQuerformat(!protokolle);
    QPrinter& printer = app.GetPrinter();
    if (!printer.isValid()) {
        DruckMeldung(DruckerMeldung(printer));
        return false;
    }
    if (info->preview) return true;
    // Every print starts with all pages; the dialog may choose a range.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    return KuvDruckDialog(DruckDialogArt::Drucken, printer, info->minPage, info->maxPage);
}

bool CVersucheView::OnBeginPrinting(QPrinter& printer, CPrintInfo* info, CFortschrittsDialog& fortschritt)
{
    // A preview still open shows the job that is about to be replaced; closing it lets go of it.
    delete m_vorschau;

    // A printable area too small for the page gets it laid out on one that is and drawn smaller.
    const DRUCKBEREICH bereich = CQtDruckjob::GetSeitenabbildung(printer.pageLayout()).bereich;
    m_druckRect = ::GetDruckRect(bereich.offsetX, bereich.offsetY, bereich.horzSize, bereich.vertSize);
    m_druckProtokolle = GetCurSel() == 0;
    int seiten = 0;
    if (m_druckProtokolle) {
        fortschritt.SetText(QStringLiteral("Protokoll %1 von %2 wird aufbereitet..."));
        BuildDruckseiten(&fortschritt);
        seiten = m_druckseiten->GetDruckseitenCount();
    } else {
        fortschritt.SetText(QStringLiteral("Messung %1 von %2 wird aufbereitet..."));
        BuildEckdatenZeilen(&fortschritt);
        // The rows are measured for the columns that the print options show.
        Einstellungen().ReadDruckOptionen();
        // Measuring needs no painter: texts are laid out independently of the resolution.
        CQtDc dc(nullptr, printer.resolution());
        fortschritt.SetText(QStringLiteral("Zeile %1 von %2 wird auf die Seiten verteilt..."));
        if (!fortschritt.IsAbgebrochen()) seiten = m_eckdatenDruck->BuildPages(&dc, &fortschritt);
    }
    if (fortschritt.IsAbgebrochen()) {
        LeereDruckauftrag();
        return false;
    }
    info->maxPage = seiten;
    if (seiten == 0) {
        fortschritt.Beenden();
        // Every selected protocol may be of a test type without a sheet.
        DruckMeldung(QStringLiteral("Der Druckauftrag hat keine Seiten."));
        return false;
    }
    return true;
}

bool CVersucheView::OnPrint(CDC* dc, int seite)
{
    if (m_druckProtokolle) return m_druckseiten->PrintDruckseite(seite, dc, m_druckRect);
    m_eckdatenDruck->PrintPage(seite, dc, m_druckRect);
    return true;
}

void CVersucheView::BuildDruckseiten(CFortschritt* fortschritt)
{
    std::vector<std::string> ids;
    if (m_page1 != nullptr) {
        const CProtokollListCtrl& liste = m_page1->GetList();
        for (const int row : liste.GetSelectedRows())
            if (const ITEMINFOS* infos = liste.GetItemInfos(row)) ids.push_back(infos->key);
    }
    // Empties the page list first, which deletes the previous job's test objects; IDs that the
    // project no longer holds are left out.
    ::BuildDruckseiten(*m_druckseiten, TheApp().m_protokolle, ids, fortschritt);
}

void CVersucheView::BuildEckdatenZeilen(CFortschritt* fortschritt)
{
    CProtokolle& projekt = TheApp().m_protokolle;
    CEckdatenDruck& druck = *m_eckdatenDruck;
    druck.RemoveAllRows();
    druck.SetBezeichnung(projekt.GetMetadatenValue("massnahme_bezeichnung"));
    druck.SetProtNrPraefix(projekt.GetMetadatenValue("massnahme_protNrPraefix"));
    if (m_page3 == nullptr) return;
    const CMessungsListCtrl& liste = m_page3->GetList();
    const std::vector<int> auswahl = liste.GetSelectedRows();
    const long long anzahl = static_cast<long long>(auswahl.size());
    for (std::size_t i = 0; i < auswahl.size(); ++i) {
        if (fortschritt != nullptr && !fortschritt->Weiter(static_cast<long long>(i), anzahl)) {
            druck.RemoveAllRows();
            return;
        }
        const ITEMINFOS* infos = liste.GetItemInfos(auswahl[i]);
        if (infos == nullptr) continue;
        const CProtokoll* p = projekt.FindProtokoll(infos->key);
        // The list may still show a project that has changed since; such a row prints nothing.
        if (p == nullptr) continue;
        druck.AddRow(BuildEckdatenZeile(*p, MESSUNGSWAHL{infos->key2, infos->messung}, false), *p);
    }
}

void CVersucheView::GibDruckauftragFrei()
{
    // Closing the preview empties the job (see OnFilePrintPreview).
    delete m_vorschau;
    LeereDruckauftrag();
}

void CVersucheView::LeereDruckauftrag()
{
    const bool gehalten = m_druckseiten->GetDruckseitenCount() > 0 || m_eckdatenDruck->GetRowCount() > 0;
    m_druckseiten = std::make_unique<CDruckseitenVerwaltung>();
    m_eckdatenDruck = std::make_unique<CEckdatenDruck>();
#if defined(__GLIBC__)
    // The allocator keeps what a large job freed; the system gets it back.
    if (gehalten) malloc_trim(0);
#endif
}

void CVersucheView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info)) return;
    QPrinter& printer = TheApp().GetPrinter();
    CFortschrittsDialog fortschritt(window(), QString());
    if (!OnBeginPrinting(printer, &info, fortschritt)) return;

    CQtDruckjob job(info.maxPage);
    if (printer.printRange() == QPrinter::PageRange) job.SetSeitenbereich(printer.fromPage(), printer.toPage());
    if (job.GetErsteSeite() > job.GetLetzteSeite()) {
        fortschritt.Beenden();
        DruckMeldung(QStringLiteral("Der gewählte Seitenbereich enthält keine Seite; der Druckauftrag hat %1 Seiten.")
                         .arg(info.maxPage));
        return;
    }
    fortschritt.SetText(QStringLiteral("Seite %1 von %2 wird gedruckt..."));
    const bool ok = DruckeAuftrag(printer, job, [this](CDC* dc, int seite) { return OnPrint(dc, seite); }, fortschritt);
    OnEndPrinting();
    fortschritt.Beenden();
    if (!ok && !fortschritt.IsAbgebrochen()) DruckMeldung(DruckerMeldung(printer));
}

void CVersucheView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.preview = true;
    if (!OnPreparePrinting(&info)) return;
    QPrinter& printer = TheApp().GetPrinter();
    CFortschrittsDialog fortschritt(window(), QString());
    if (!OnBeginPrinting(printer, &info, fortschritt)) return;

    auto* vorschau = new CDruckVorschau(info.maxPage, printer.pageLayout(),
                                        [this](CDC* dc, int seite) { return OnPrint(dc, seite); }, window());
    vorschau->setAttribute(Qt::WA_DeleteOnClose);
    // As long as the preview is open, the selection and the tab stay as the job was built.
    vorschau->setWindowModality(Qt::ApplicationModal);
    vorschau->setWindowTitle(AppTitel() + QStringLiteral(" - Seitenansicht"));
    vorschau->resize(window()->size().expandedTo(QSize(800, 700)));
    // Printing from the preview is the print command: the dialog, and the job built anew.
    connect(vorschau, &CDruckVorschau::druckenAngefordert, this, &CVersucheView::OnFilePrint, Qt::QueuedConnection);
    // The job lives as long as the preview that shows it; a large one holds much memory.
    connect(vorschau, &QObject::destroyed, this, &CVersucheView::LeereDruckauftrag);
    m_vorschau = vorschau;
    fortschritt.Beenden();
    vorschau->show();
}
