/*
 * Builds and drives the main form: a band with the note and buttons across the top, and below it a
 * tab control with a protocols page and a measurements page. Beside the protocols page sit a table
 * and a key-data list for the selected protocol. The constructor creates the fixed controls and
 * the actions. The first OnInitialUpdate builds the tabs, pages and column headers and registers
 * the view with the application object; later calls, after File -> Open or New, only reload the
 * project from the document's path and refill the lists. Tab switches go through ShowTabPage,
 * protocol-list selection changes go to ShowDetails, and every resize recomputes the layout from
 * the band height and the page tops stored at creation.
 */
#include "app/VersucheView.h"

#include "app/Dlu.h"
#include "app/DruckVorschau.h"
#include "app/EckdatenListCtrl.h"
#include "app/Export.h"
#include "app/Label.h"
#include "app/Listen.h"
#include "app/Befehle.h"
#include "app/MainFrame.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/TabellenStatic.h"
#include "app/VersucheApp.h"
#include "app/VersucheDoc.h"
#include "foundation/TextUtil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Bottom of the band across the top of the form, where the tab control begins.
constexpr int kBandUnten = 25;

// QString::fromStdString reads the project's text as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The action is owned by `parent` and carries its command id in the "kuvCommand" property; an
// empty shortcut is left unset.
QAction* MakeAction(QObject* parent, const QString& text, int id, const QKeySequence& shortcut = {})
{
    auto* action = new QAction(text, parent);
    action->setProperty("kuvCommand", id);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

} // namespace

// The document pointer may be null; OnInitialUpdate then loads the project from an empty path.
CVersucheView::CVersucheView(CVersucheDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc)
{
    setFont(DialogFont());
    CreateControls();
    CreateActions();
}

CVersucheView::~CVersucheView()
{
    // The preview draws from this view's job.
    delete m_vorschau;
    // Clears the application's pointer only when it points at this view, so another registered
    // view keeps its registration; with no application object nothing is touched.
    if (CVersucheApp* app = GetVersucheApp(); app != nullptr && app->m_pView == this) app->m_pView = nullptr;
}

// The form's 519 by 335 dialog units, converted to pixels by DluRect.
QSize CVersucheView::sizeHint() const
{
    return DluRect(0, 0, 519, 335).size();
}

QSize CVersucheView::minimumSizeHint() const
{
    // The controls stand at fixed places across the form's whole width; below the protocol page's
    // start a list keeps room for a few rows.
    return DluRect(0, 0, 519, 133 + 60).size();
}

// Places the fixed controls at their dialog-unit positions, each with its control id as a number
// for its object name. The title caption, table and key-data list start hidden until
// ShowDetailControls shows them for the protocols tab.
void CVersucheView::CreateControls()
{
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QString::number(IDC_TAB));

    m_notizCaption = new QLabel(QStringLiteral(" interne  Notiz zum    Protokoll"), this);
    m_notizCaption->setObjectName(QString::number(IDC_NOTIZ_CAPTION));
    m_notizCaption->setWordWrap(true);
    m_notizCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notizCaption->setGeometry(DluRect(3, 3, 64, 19));

    m_notizEdit = new QPlainTextEdit(this);
    m_notizEdit->setObjectName(QString::number(IDC_NOTIZ));
    m_notizEdit->setReadOnly(true);
    m_notizEdit->setGeometry(DluRect(69, 3, 188, 19));

    // Each top-band button stands at y 3 with the same 64 by 19 size; only x differs.
    const auto button = [this](const QString& text, int id, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        b->setGeometry(DluRect(x, 3, 64, 19));
        return b;
    };
    // Neu gets no click handler here, and the first OnInitialUpdate disables it.
    m_btnNeu = button(QStringLiteral("Neu"), IDC_NEU, 259);
    m_btnDrucken = button(QStringLiteral("&Drucken"), IDC_DRUCKEN, 324);
    // The button labelled Öffnen is connected below to the print preview, not to File -> Open.
    m_btnVorschau = button(QStringLiteral("&Öffnen"), IDC_VORSCHAU, 388);
    m_btnSchliessen = button(QStringLiteral("&Schließen"), IDC_SCHLIESSEN, 452);
    connect(m_btnDrucken, &QPushButton::clicked, this, &CVersucheView::OnFilePrint);
    connect(m_btnVorschau, &QPushButton::clicked, this, &CVersucheView::OnFilePrintPreview);
    // Closes the top-level window, not just the view.
    connect(m_btnSchliessen, &QPushButton::clicked, this, [this] { window()->close(); });

    m_titelCaption = new CLabel(this);
    m_titelCaption->setObjectName(QString::number(IDC_TITEL_CAPTION));
    m_titelCaption->SetText(QStringLiteral(" Titel:"));
    m_titelCaption->setGeometry(DluRect(7, 99, 64, 10));
    m_titelCaption->hide();

    m_tabellenStatic = new CTabellenStatic(this);
    m_tabellenStatic->setObjectName(QString::number(IDC_TABELLE));
    m_tabellenStatic->setGeometry(DluRect(3, 43, 383, 78));
    m_tabellenStatic->hide();

    m_eckdatenListe = new CEckdatenListCtrl(this);
    m_eckdatenListe->setObjectName(QString::number(IDC_ECKDATEN));
    m_eckdatenListe->setGeometry(DluRect(389, 43, 126, 78));
    m_eckdatenListe->hide();

    m_titelLabel = new CLabel(this);
    m_titelLabel->setObjectName(QString::number(IDC_TITEL));
    m_titelLabel->setGeometry(DluRect(3, 123, 512, 10));

    // The pages take the places of the two hidden placeholders of the form.
    m_page1Top = DluY(133);
    // The page tops in pixels are kept for LayoutControls: the protocols page starts at 133 DLU,
    // just under the title line (123 + 10), and the measurements page at 43 DLU, where the table
    // starts.
    m_page3Top = DluY(43);
}

// New, Open and Print setup look up the application object when triggered, so they do nothing when
// there is none.
void CVersucheView::CreateActions()
{
    m_actFileNew = MakeAction(this, QStringLiteral("&Neu\tStrg+N"), ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N));
    m_actFileOpen = MakeAction(this, QStringLiteral("&Öffnen...\tStrg+O"), ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O));
    m_actFileSave = MakeAction(this, QStringLiteral("&Speichern\tStrg+S"), ID_FILE_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_actFilePrint = MakeAction(this, QStringLiteral("&Drucken...\tStrg+P"), ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_P));
    m_actFilePreview = MakeAction(this, QStringLiteral("Seitenansicht"), ID_FILE_PRINT_PREVIEW);
    m_actPrintSetup = MakeAction(this, QStringLiteral("Druckereinrichtung..."), ID_FILE_PRINT_SETUP);
    m_actLoeschen = MakeAction(this, QStringLiteral("Löschen"), ID_LOESCHEN);
    m_actZuordnung = MakeAction(this, QStringLiteral("Zuordnung ändern"), ID_ZUORDNUNG);
    m_actImportieren = MakeAction(this, QStringLiteral("&Importieren"), ID_IMPORTIEREN);
    m_actProtNrMerken = MakeAction(this, QStringLiteral("Protokollnummern merken"), ID_PROTNR_MERKEN);
    m_actSpaltenReset = MakeAction(this, QStringLiteral("Spaltenanodnung zurücksetzen"), ID_SPALTEN_ZURUECKSETZEN);
    m_actGeheZu = MakeAction(this, QStringLiteral("    Gehe zu...    "), ID_GEHE_ZU);

    connect(m_actFileNew, &QAction::triggered, this, [] {
        if (CVersucheApp* app = GetVersucheApp()) app->OnFileNew();
    });
    connect(m_actFileOpen, &QAction::triggered, this, [] {
        if (CVersucheApp* app = GetVersucheApp()) app->OnFileOpen();
    });
    // The program only reads: saving must never write to or truncate the project file.
    connect(m_actFileSave, &QAction::triggered, this, [] {});
    connect(m_actSpaltenReset, &QAction::triggered, this, &CVersucheView::OnSpaltenReset);

    connect(m_actFilePrint, &QAction::triggered, this, &CVersucheView::OnFilePrint);
    connect(m_actFilePreview, &QAction::triggered, this, &CVersucheView::OnFilePrintPreview);
    connect(m_actPrintSetup, &QAction::triggered, this, [] {
        if (CVersucheApp* app = GetVersucheApp()) app->OnFilePrintSetup();
    });

    // Commands without a handler are shown disabled.
    for (QAction* action : {m_actImportieren, m_actProtNrMerken})
        action->setEnabled(false);
    // At construction the tab control has no tabs yet, so GetCurSel gives -1 and New, Löschen and
    // Zuordnung start disabled.
    UpdateCommandStates();
}

// Only tab 0, the protocols, enables these commands; tab 1 and -1 (no tab) disable them.
void CVersucheView::UpdateCommandStates()
{
    const bool protokolle = GetCurSel() == 0;
    for (QAction* action : {m_actFileNew, m_actLoeschen, m_actZuordnung})
        action->setEnabled(protokolle);
}

// -1 when there is no tab control; QTabWidget also gives -1 while it has no tabs.
int CVersucheView::GetCurSel() const
{
    return m_tab != nullptr ? m_tab->currentIndex() : -1;
}

// The blocker keeps currentChanged from running ShowTabPage, so callers call ShowTabPage
// themselves, as OnInitialUpdate does.
void CVersucheView::SetCurSel(int tab)
{
    if (m_tab == nullptr) return;
    const QSignalBlocker blocker(m_tab);
    m_tab->setCurrentIndex(tab);
}

// A null m_page1 marks the first call, which builds tabs and pages; each later call only reloads.
// Both paths then select the protocols tab, refill the lists, set the window title from the new
// metadata and show the selection's details.
void CVersucheView::OnInitialUpdate()
{
    CVersucheApp& app = TheApp();
    // Shows the stored note for now; ShowDetails at the end replaces it with the selected
    // protocol's note or an empty one.
    m_notizEdit->setPlainText(m_notiz);

    if (m_page1 != nullptr) {
        // File -> Open or New: the project again from the document's path.
        app.LoadProjekt(m_pDocument != nullptr ? m_pDocument->GetPathName() : QString());
    } else {
        m_btnNeu->setEnabled(false);
        app.m_pView = this;
        // The key-data list's two columns, which AppendRow in ShowDetails fills with name and
        // value.
        m_eckdatenListe->InsertColumn(0, QStringLiteral("a"), 70);
        m_eckdatenListe->InsertColumn(1, QStringLiteral("b"), 70);
        {
            // The tabs are added silently; currentChanged is connected only after them, and the
            // first page is shown by the SetCurSel and ShowTabPage pair below.
            const QSignalBlocker blocker(m_tab);
            m_tab->addTab(new QWidget, QStringLiteral("   Protokolle   "));
            m_tab->addTab(new QWidget, QStringLiteral("   Messungen   "));
        }
        connect(m_tab, &QTabWidget::currentChanged, this, [this] { ShowTabPage(); });

        // The pages are built once on the application's project and catalogue; later loads reuse
        // them and only refill their lists.
        m_page1 = new CPage1(app.m_protokolle, app.m_pruefartKatalog, this);
        m_page3 = new CPage3(app.m_protokolle, app.m_pruefartKatalog, this);
        connect(&m_page1->GetList(), &CAppListCtrl::auswahlGeaendert, this, &CVersucheView::ShowDetails);
        connect(m_page1, &CPage1::druckvorschauAngefordert, this, &CVersucheView::OnFilePrintPreview);
        connect(m_page3, &CPage3::druckvorschauAngefordert, this, &CVersucheView::OnFilePrintPreview);

        // Above the tab control: the pages, then the key data (the caption lies inside the
        // table's place and stays beneath it).
        m_tab->lower();
        m_titelCaption->raise();
        m_page1->raise();
        m_page3->raise();
        m_tabellenStatic->raise();
        m_eckdatenListe->raise();
        m_titelLabel->raise();
        // The pages did not exist at earlier resizes, so the layout is redone now; the frame, when
        // it is a CMainFrame, then fits itself to the view.
        LayoutControls();
        if (auto* frame = qobject_cast<CMainFrame*>(window())) frame->ResizeToFitView();
    }

    // Every load starts on the protocols tab; ShowTabPage is called directly because SetCurSel
    // blocks the tab signal.
    SetCurSel(0);
    ShowTabPage();

    FillListen(*m_page1, *m_page3);

    window()->setWindowTitle(BuildTitel());

    m_titelLabel->SetTextColor(0xC0FFFF).SetFontName(QStringLiteral("MS Sans Serif")).SetFontBold(false);
    m_titelCaption->SetTextColor(0x000000);

    // Runs after the refill; with no protocol or several selected, the details are emptied.
    ShowDetails();
}

// Without a measure name the title is only the program name; with one, the client always follows,
// even when empty. Name "A" and client "B" add " Protokolle der Maßnahme: A, Auftraggeber: B".
QString CVersucheView::BuildTitel()
{
    CProtokolle& protokolle = TheApp().m_protokolle;
    QString titel = QStringLiteral("KUV Reader 4.1.5");
    const std::string bezeichnung = protokolle.GetMetadatenValue("massnahme_bezeichnung");
    if (!bezeichnung.empty())
        titel += QStringLiteral(" Protokolle der Maßnahme: ") + Q(bezeichnung) + QStringLiteral(", Auftraggeber: ") +
                 Q(protokolle.GetMetadatenValue("massnahme_auftraggeber"));
    return titel;
}

// Shows the page of the current tab (indexes other than 0 and 1 leave the pages as they are), then
// brings the detail controls, details and command states in line and puts focus on the tab bar.
void CVersucheView::ShowTabPage()
{
    const int tab = GetCurSel();
    if (m_page1 != nullptr && m_page3 != nullptr) {
        if (tab == 0) {
            m_page3->hide();
            m_page1->show();
        } else if (tab == 1) {
            m_page1->hide();
            m_page3->show();
        }
    }
    ShowDetailControls();
    ShowDetails();
    UpdateCommandStates();
    m_tab->setFocus();
}

// The title, table and key data show only on the protocols tab.
void CVersucheView::ShowDetailControls()
{
    const bool show = GetCurSel() == 0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_titelCaption, m_titelLabel, m_tabellenStatic, m_eckdatenListe})
        control->setVisible(show);
}

// The note is also kept in m_notiz so that OnInitialUpdate can show it again.
void CVersucheView::SetNotiz(const QString& text)
{
    m_notiz = text;
    m_notizEdit->setPlainText(m_notiz);
}

void CVersucheView::ShowDetails()
{
    // The protocol list's number.
    constexpr int n = 1;
    // With n fixed at 1, the table is set to mode 1 and the first colour of each pair applies.
    m_tabellenStatic->SetMode(n);
    m_titelLabel->SetBkColor(n == 1 ? 0x800000 : 0x82DCDC);
    m_titelCaption->SetBkColor(n == 1 ? 0xEFEFEF : 0x72CCCC);
    m_eckdatenListe->SetBkColor(n == 1 ? 0xFFFFFF : 0x82DCDC);

    // Before the first OnInitialUpdate there is no list, so only the colours are set.
    if (m_page1 == nullptr) return;
    CProtokollListCtrl& liste = m_page1->GetList();
    const std::vector<int> auswahl = liste.GetSelectedRows();
    // No selection or several rows empty columns 1 and 3 of the table, the key data, the title and
    // the note.
    if (auswahl.size() != 1) {
        for (int r = 0; r < CTabellenStatic::kZeilen; ++r) {
            m_tabellenStatic->SetCell(1, r, QString());
            m_tabellenStatic->SetCell(3, r, QString());
        }
        m_eckdatenListe->DeleteAllItems();
        m_eckdatenListe->viewport()->update();
        m_tabellenStatic->update();
        m_titelLabel->SetText(QString());
        // The note belongs to the key data of the one selected protocol: it goes with them.
        SetNotiz(QString());
        return;
    }

    const int row = auswahl.front();
    CProtokolle& protokolle = TheApp().m_protokolle;
    const ITEMINFOS* infos = liste.GetItemInfos(row);
    // A row without item infos, or whose key finds no protocol, is shown as the empty protocol
    // `keiner`.
    const CProtokoll* p = infos != nullptr ? protokolle.FindProtokoll(infos->key) : nullptr;

    // Column 2 of the selected row gives the title, preceded by a space.
    m_titelLabel->SetText(QStringLiteral(" ") + Q(liste.GetItemText(row, 2)));

    // The left column shows general fields 0 to 7, the right one the protocol number, the test
    // date and fields 10 on.
    const CProtokoll keiner;
    const CProtokoll& protokoll = p != nullptr ? *p : keiner;
    const auto felder = protokoll.GetAllgemeineFelder();
    // Right rows 2 on show field r + 8, so the highest index used is kZeilen + 7. With 8 rows,
    // right rows 2 to 7 show fields 10 to 15, and the assert needs at least 16 fields.
    static_assert(CTabellenStatic::kZeilen + 8 <= CProtokoll::kAllgemeineFelder);
    const auto feld = [&felder](int n) { return Q(felder[static_cast<std::size_t>(n)]); };
    for (int r = 0; r < CTabellenStatic::kZeilen; ++r)
        m_tabellenStatic->SetCell(1, r, feld(r));
    // Right row 0 is the protocol number with the project's prefix from the metadata; row 1 is the
    // test date.
    m_tabellenStatic->SetCell(3, 0, Q(FormatProtokollNr(protokolle.GetMetadatenValue("massnahme_protNrPraefix"),
                                                        protokoll.GetProtokollNummer())));
    m_tabellenStatic->SetCell(3, 1, Q(FormatDate(protokoll.GetPruefdatum())));
    for (int r = 2; r < CTabellenStatic::kZeilen; ++r)
        m_tabellenStatic->SetCell(3, r, feld(r + 8));

    SetNotiz(Q(protokoll.GetInterneNotiz()));
    m_tabellenStatic->update();

    // The key data are rebuilt from scratch each time, in the order GetKennwerte gives them.
    m_eckdatenListe->DeleteAllItems();
    for (const auto& [name, wert] : protokoll.GetKennwerte()) m_eckdatenListe->AppendRow(Q(name), Q(wert));
}

// Forwards to the measurements page and does nothing before the pages exist.
void CVersucheView::EditColumnFilter(int column)
{
    if (m_page3 != nullptr) m_page3->EditColumnFilter(column);
}

// Resets the columns of the visible page only; with tab -1 nothing happens.
void CVersucheView::OnSpaltenReset()
{
    const int tab = GetCurSel();
    if (tab == 0 && m_page1 != nullptr)
        m_page1->ResetColumns();
    else if (tab == 1 && m_page3 != nullptr)
        m_page3->ResetColumns();
}

// Handles pending events during long work; false means the application is closing down, and the
// caller should stop.
bool CVersucheView::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !QCoreApplication::closingDown();
}

void CVersucheView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

// The tab control spans the full width, from 2 px below the band to 2 px above the bottom. Each
// page is inset 5 px on both sides and ends 5 px above the tab control's bottom. With a 40 px band
// and height 500, the tab runs from y 42 for 456 px to 498, and a page top of 213 gives a page
// height of 280.
void CVersucheView::LayoutControls()
{
    if (m_tab == nullptr) return;
    const int w = width();
    const int h = height();
    const int band = DluY(kBandUnten);
    // Sizes below zero become zero here; the window system would make nothing else of them.
    const QRect tab(0, band + 2, w, std::max(0, h - band - 4));
    m_tab->setGeometry(tab);
    m_tab->show();
    const int tabBottom = tab.y() + tab.height();
    if (m_page1 != nullptr)
        m_page1->setGeometry(5, m_page1Top, std::max(0, w - 10), std::max(0, tabBottom - m_page1Top - 5));
    if (m_page3 != nullptr)
        m_page3->setGeometry(5, m_page3Top, std::max(0, w - 10), std::max(0, tabBottom - m_page3Top - 5));
}

// Passes `zwischenablage` on to the free ExportMessungen with the measurements list and the
// project; nothing happens before the pages exist.
void CVersucheView::ExportMessungen(bool zwischenablage)
{
    if (m_page3 != nullptr) ::ExportMessungen(m_page3->GetList(), TheApp().m_protokolle, zwischenablage, this);
}

// The command passes false to ExportMessungen.
void CVersucheView::OnExportMessungen()
{
    ExportMessungen(false);
}
