// The view's print commands: the job of the selected tab (protocol sheets or the results summary)
// on the printer, through the print dialog, or in the preview.
#include "app/VersucheView.h"

#include "app/DruckVorschau.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "foundation/Einstellungen.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtDruckjob.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/eckdaten/EckdatenZeile.h"

#include <QDir>
#include <QPrinter>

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

bool CVersucheView::OnBeginPrinting(QPrinter& printer, CPrintInfo* info)
{
    // A preview still open shows the job that is about to be replaced.
    delete m_vorschau;

    const DRUCKBEREICH bereich = CQtDruckjob::GetDruckbereich(printer);
    m_druckRect = ::GetDruckRect(bereich.offsetX, bereich.offsetY, bereich.horzSize, bereich.vertSize);
    m_druckProtokolle = GetCurSel() == 0;
    int seiten = 0;
    if (m_druckProtokolle) {
        BuildDruckseiten();
        seiten = m_druckseiten.GetDruckseitenCount();
    } else {
        BuildEckdatenZeilen();
        // The rows are measured for the columns that the print options show.
        Einstellungen().ReadDruckOptionen();
        // Measuring needs no painter: texts are laid out independently of the resolution.
        CQtDc dc(nullptr, printer.resolution());
        seiten = m_eckdatenDruck.BuildPages(&dc);
    }
    info->maxPage = seiten;
    if (seiten == 0) {
        // Every selected protocol may be of a test type without a sheet.
        DruckMeldung(QStringLiteral("Der Druckauftrag hat keine Seiten."));
        return false;
    }
    return true;
}

bool CVersucheView::OnPrint(CDC* dc, int seite)
{
    if (m_druckProtokolle) return m_druckseiten.PrintDruckseite(seite, dc, m_druckRect);
    m_eckdatenDruck.PrintPage(seite, dc, m_druckRect);
    return true;
}

void CVersucheView::BuildDruckseiten()
{
    std::vector<std::string> ids;
    if (m_page1 != nullptr) {
        const CProtokollListCtrl& liste = m_page1->GetList();
        for (const int row : liste.GetSelectedRows())
            if (const ITEMINFOS* infos = liste.GetItemInfos(row)) ids.push_back(infos->key);
    }
    // Empties the page list first, which deletes the previous job's test objects; IDs that the
    // project no longer holds are left out.
    ::BuildDruckseiten(m_druckseiten, TheApp().m_protokolle, ids);
}

void CVersucheView::BuildEckdatenZeilen()
{
    CProtokolle& projekt = TheApp().m_protokolle;
    m_eckdatenDruck.RemoveAllRows();
    m_eckdatenDruck.SetBezeichnung(projekt.GetMetadatenValue("massnahme_bezeichnung"));
    m_eckdatenDruck.SetProtNrPraefix(projekt.GetMetadatenValue("massnahme_protNrPraefix"));
    if (m_page3 == nullptr) return;
    const CMessungsListCtrl& liste = m_page3->GetList();
    for (const int row : liste.GetSelectedRows()) {
        const ITEMINFOS* infos = liste.GetItemInfos(row);
        if (infos == nullptr) continue;
        const CProtokoll* p = projekt.FindProtokoll(infos->key);
        // The list may still show a project that has changed since; such a row prints nothing.
        if (p == nullptr) continue;
        m_eckdatenDruck.AddRow(BuildEckdatenZeile(*p, MESSUNGSWAHL{infos->key2, infos->messung}, false), *p);
    }
}

void CVersucheView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info)) return;
    QPrinter& printer = TheApp().GetPrinter();
    if (!OnBeginPrinting(printer, &info)) return;

    CQtDruckjob job(info.maxPage);
    if (printer.printRange() == QPrinter::PageRange) job.SetSeitenbereich(printer.fromPage(), printer.toPage());
    if (job.GetErsteSeite() > job.GetLetzteSeite()) {
        DruckMeldung(QStringLiteral("Der gewählte Seitenbereich enthält keine Seite; der Druckauftrag hat %1 Seiten.")
                         .arg(info.maxPage));
        return;
    }
    const bool ok = job.Drucke(&printer, [this](CDC* dc, int seite) { return OnPrint(dc, seite); });
    OnEndPrinting();
    if (!ok) DruckMeldung(DruckerMeldung(printer));
}

void CVersucheView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.preview = true;
    if (!OnPreparePrinting(&info)) return;
    QPrinter& printer = TheApp().GetPrinter();
    if (!OnBeginPrinting(printer, &info)) return;

    auto* vorschau = new CDruckVorschau(info.maxPage, printer.pageLayout(),
                                        [this](CDC* dc, int seite) { return OnPrint(dc, seite); }, window());
    vorschau->setAttribute(Qt::WA_DeleteOnClose);
    // As long as the preview is open, the selection and the tab stay as the job was built.
    vorschau->setWindowModality(Qt::ApplicationModal);
    vorschau->setWindowTitle(AppTitel() + QStringLiteral(" - Seitenansicht"));
    vorschau->resize(window()->size().expandedTo(QSize(800, 700)));
    // Printing from the preview is the print command: the dialog, and the job built anew.
    connect(vorschau, &CDruckVorschau::druckenAngefordert, this, &CVersucheView::OnFilePrint, Qt::QueuedConnection);
    m_vorschau = vorschau;
    vorschau->show();
}
