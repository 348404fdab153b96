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
#include "foundation/AusgabeDatei.h"
#include "foundation/Einstellungen.h"
#include "foundation/Fortschritt.h"
#include "platform/qt/QtAusgabe.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtDruckjob.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/eckdaten/EckdatenZeile.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
        m_abgebrochen = true;
        m_printer.abort();
        return false;
    }
    bool IsAbgebrochen() const { return m_abgebrochen; }

private:
    QPrinter& m_printer;
    CFortschritt& m_fortschritt;
    bool m_abgebrochen = false;
};

// A printer in a fresh state with the settings of `vorlage`. A PDF engine that once failed to
// write (a full disk) keeps that state and writes every later document empty, without a word.
std::unique_ptr<QPrinter> NeuerDrucker(const QPrinter& vorlage)
{
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    drucker->setOutputFormat(QPrinter::PdfFormat);
    drucker->setResolution(vorlage.resolution());
    drucker->setPageLayout(vorlage.pageLayout());
    drucker->setFullPage(vorlage.fullPage());
    drucker->setColorMode(vorlage.colorMode());
    drucker->setDocName(vorlage.docName());
    drucker->setCreator(vorlage.creator());
    drucker->setPdfVersion(vorlage.pdfVersion());
    drucker->setCopyCount(vorlage.copyCount());
    drucker->setCollateCopies(vorlage.collateCopies());
    drucker->setPageOrder(vorlage.pageOrder());
    drucker->setDuplex(vorlage.duplex());
    drucker->setPrintRange(vorlage.printRange());
    drucker->setFromTo(vorlage.fromPage(), vorlage.toPage());
    return drucker;
}

// Prints the job on the printer; the message for a failure, empty when it printed or the user
// cancelled. A PDF goes through an output file written whole or not at all, by a printer of its
// own: a cancelled job, or one that failed before its file took the chosen one's place, leaves
// the chosen file as it was, and the project is never replaced.
QString DruckeAuftrag(QPrinter& printer, CQtDruckjob& job, const CQtDruckjob::SeiteZeichnen& zeichne,
                      CFortschritt& fortschritt)
{
    const QString ziel = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || ziel.isEmpty()) {
        CDruckerFortschritt drucker(printer, fortschritt);
        if (job.Drucke(&printer, zeichne, &drucker) || drucker.IsAbgebrochen()) return {};
        return DruckerMeldung(printer);
    }
    const CVersucheApp* app = GetVersucheApp();
    CAusgabeDatei datei(QFile::encodeName(ziel).toStdString());
    if (app != nullptr) datei.Schuetze(app->GetProjektPfad());
    datei.SetSchluss(kPdfSchluss);
    // An empty name would send the job to the system's printer instead of the file: without the
    // writer's file the job goes nowhere.
    if (datei.Oeffne() && !datei.GetSchreibpfad().empty()) {
        const std::unique_ptr<QPrinter> drucker = NeuerDrucker(printer);
        drucker->setOutputFileName(QFile::decodeName(QByteArray::fromStdString(datei.GetSchreibpfad())));
        CDruckerFortschritt abbrechbar(*drucker, fortschritt);
        const long long seiten = job.GetLetzteSeite() - job.GetErsteSeite() + 1;
        bool gewollt = true;
        if (job.Drucke(drucker.get(), zeichne, &abbrechbar)) {
            // Until the file takes the old one's place, a cancel still keeps the old one.
            if (datei.Schliesse([&] { return gewollt = fortschritt.LetzterSchritt(seiten); })) return {};
        } else if (!abbrechbar.IsAbgebrochen()) {
            // The printer writes by name and keeps the system's answer to itself: the file is asked.
            datei.SchreibeProbe();
        }
        if (abbrechbar.IsAbgebrochen() || !gewollt) {
            datei.Verwirf();
            return {};
        }
    }
    datei.Verwirf();
    if (datei.IstUnbestaetigt()) return UnbestaetigtMeldung(QStringLiteral("Die Druckausgabe"), ziel, datei);
    const std::string grund = datei.GetGrund();
    return grund.empty() ? DruckerMeldung(printer) : DruckerMeldung(printer) + QLatin1Char('\n') + QString::fromStdString(grund);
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
    m_druckseiten = std::make_unique<CDruckseitenVerwaltung>();
    m_eckdatenDruck = std::make_unique<CEckdatenDruck>();
#if defined(__GLIBC__)
    // The allocator keeps what a large job freed, also one that a cancel has emptied already; the
    // system gets it back.
    malloc_trim(0);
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
    const QString fehler =
        DruckeAuftrag(printer, job, [this](CDC* dc, int seite) { return OnPrint(dc, seite); }, fortschritt);
    OnEndPrinting();
    fortschritt.Beenden();
    if (!fehler.isEmpty() && !fortschritt.IsAbgebrochen()) DruckMeldung(fehler);
}

void CVersucheView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.preview = true;
    if (!OnPreparePrinting(&info)) return;
    QPrinter& printer = TheApp().GetPrinter();
    CFortschrittsDialog fortschritt(window(), QString());
    if (!OnBeginPrinting(printer, &info, fortschritt)) return;

    // The preview is made before the last look, so that only showing it comes after.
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

    // The last step counts the job's pages, not the rows or protocols of the steps before.
    fortschritt.SetText(info.maxPage == 1 ? QStringLiteral("Die Seitenansicht mit 1 Seite wird geöffnet...")
                                          : QStringLiteral("Die Seitenansicht mit %1 Seiten wird geöffnet...").arg(info.maxPage));
    // A cancel pressed while the last pages were laid out still holds: no preview opens, and
    // the job goes with it.
    if (!fortschritt.LetzterSchritt(info.maxPage)) {
        delete vorschau;
        return;
    }
    m_vorschau = vorschau;
    fortschritt.Beenden();
    vorschau->show();
}
