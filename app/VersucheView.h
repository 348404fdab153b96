// The main view: a form with the note field and the buttons at the top, the tab control with the
// pages "Protokolle" (protocol list and, above it, the key data of the selected protocol) and
// "Messungen" (measurement list with its filters), and the commands of the window.
#pragma once

#include "platform/gdi/Gdi.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/eckdaten/EckdatenDruck.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class CAboutDlg;
class CDC;
class CDruckVorschau;
class CFortschritt;
class CFortschrittsDialog;
class CEckdatenListCtrl;
class CLabel;
class CPage1;
class CPage3;
class CTabellenStatic;
class CVersucheDoc;
class QAction;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

class CVersucheView : public QWidget {
    Q_OBJECT

public:
    // Control ids of the form, kept as object names ("1049", ...) so tests and pages find them.
    enum : int {
        IDC_NOTIZ_CAPTION = 111,
        IDC_NOTIZ = 112,
        IDC_NEU = 101,
        IDC_DRUCKEN = 102,
        IDC_VORSCHAU = 103,
        IDC_SCHLIESSEN = 104,
        IDC_TAB = 1000,
        IDC_TABELLE = 1036,
        IDC_ECKDATEN = 1049,
        IDC_TITEL_CAPTION = 1050,
        IDC_TITEL = 213,
    };

    explicit CVersucheView(CVersucheDoc* doc, QWidget* parent = nullptr);
    ~CVersucheView() override;

    // Fills the lists from the loaded project; every call after the first reloads the project
    // from the document's path first (File -> Open, File -> New).
    void OnInitialUpdate();

    // Shows the page of the selected tab, the key-data controls on tab 0 only, then the key data.
    void ShowTabPage();
    void ShowDetailControls();
    // The key data of the one selected protocol; cleared when not exactly one is selected.
    void ShowDetails();

    // The column filter of measurement-list column n (forwarded to the measurement page).
    void EditColumnFilter(int column);
    // "Spaltenanodnung zurücksetzen": the columns of the list on the selected tab.
    void OnSpaltenReset();

    // The window title: the program, and the project and its client when the project has a name.
    QString BuildTitel();

    // Handles the waiting events; false once the program is ending.
    bool PumpMessages();

    // One print or preview request on its way through the steps below.
    struct CPrintInfo {
        bool preview = false;
        int minPage = 1;
        int maxPage = 0xFFFF; // the job's last page once OnBeginPrinting has built the job
    };
    // Ctrl+P, "&Drucken...", button "&Drucken": the print dialog, then the job on the printer.
    void OnFilePrint();
    // "Seitenansicht", button "&Öffnen", a double click in a list: the preview of the job.
    void OnFilePrintPreview();
    // Tab 0 prints the selected protocols' sheets in portrait, the other tab the summary of the
    // selected measurements in landscape. An empty selection is reported and starts no job; for
    // printing the print dialog runs here. False: no job.
    bool OnPreparePrinting(CPrintInfo* info);
    // The page rectangle from the printer's printable area and the job of the selected tab, which
    // replaces the previous one; sets the job's last page. A job without pages is reported: false.
    // The building is reported to `fortschritt`; cancelled, no job is left and the result is false.
    bool OnBeginPrinting(QPrinter& printer, CPrintInfo* info, CFortschrittsDialog& fortschritt);
    // Page n (from 1) of the job on the device context.
    bool OnPrint(CDC* dc, int seite);
    // The job stays until the next one replaces it (a preview repaints from it).
    void OnEndPrinting() {}
    // The page list from the selected protocols, in list order; rows whose protocol is no longer
    // in the project are left out.
    void BuildDruckseiten(CFortschritt* fortschritt = nullptr);
    // The summary rows of the selected measurements, in list order; likewise without rows whose
    // protocol is gone. When `fortschritt` asks to stop, no row is left.
    void BuildEckdatenZeilen(CFortschritt* fortschritt = nullptr);
    // Closes the preview and lets go of the print job and what it holds of the project; before the
    // project is loaded again nothing may refer to it.
    void GibDruckauftragFrei();

    const CRect& GetDruckRect() const { return m_druckRect; }
    CDruckseitenVerwaltung& GetDruckseiten() { return *m_druckseiten; }
    CEckdatenDruck& GetEckdatenDruck() { return *m_eckdatenDruck; }
    // The open preview, or null.
    CDruckVorschau* GetVorschau() const;

    QSize sizeHint() const override;
    // Every control of the form stays in the window.
    QSize minimumSizeHint() const override;

    CVersucheDoc* GetDocument() const { return m_pDocument; }
    CPage1* GetPage1() const { return m_page1; }
    CPage3* GetPage3() const { return m_page3; }
    QTabWidget* GetTab() const { return m_tab; }
    int GetCurSel() const;
    void SetCurSel(int tab);
    CTabellenStatic* GetTabellenStatic() const { return m_tabellenStatic; }
    CEckdatenListCtrl* GetEckdatenListe() const { return m_eckdatenListe; }
    CLabel* GetTitelLabel() const { return m_titelLabel; }
    CLabel* GetTitelCaption() const { return m_titelCaption; }
    QPlainTextEdit* GetNotizEdit() const { return m_notizEdit; }
    const QString& GetNotiz() const { return m_notiz; }

    // The view's commands; the frame puts them into its menu and the accelerators reach them.
    QAction* m_actFileNew = nullptr;        // Ctrl+N, tab 0 only
    QAction* m_actFileOpen = nullptr;       // Ctrl+O
    QAction* m_actFileSave = nullptr;       // Ctrl+S, writes nothing
    QAction* m_actFilePrint = nullptr;      // Ctrl+P
    QAction* m_actFilePreview = nullptr;
    QAction* m_actPrintSetup = nullptr;
    QAction* m_actLoeschen = nullptr;       // no handler; tab 0 only
    QAction* m_actZuordnung = nullptr;      // no handler; tab 0 only
    QAction* m_actImportieren = nullptr;    // no handler
    QAction* m_actProtNrMerken = nullptr;   // no handler: disabled
    QAction* m_actSpaltenReset = nullptr;
    QAction* m_actGeheZu = nullptr;         // enabled, does nothing

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void UpdateCommandStates();
    void LayoutControls();
    void SetNotiz(const QString& text);
    // Empties the print job into fresh objects, so that the memory of a large job goes too.
    void LeereDruckauftrag();

    CVersucheDoc* m_pDocument;
    bool m_ersteInitialisierung = true;

    CPage1* m_page1 = nullptr;
    CPage3* m_page3 = nullptr;
    CEckdatenListCtrl* m_eckdatenListe = nullptr;
    CLabel* m_titelLabel = nullptr;
    CLabel* m_titelCaption = nullptr;
    CTabellenStatic* m_tabellenStatic = nullptr;
    QTabWidget* m_tab = nullptr;
    QString m_notiz;

    QLabel* m_notizCaption = nullptr;
    QPlainTextEdit* m_notizEdit = nullptr;
    QPushButton* m_btnNeu = nullptr;
    QPushButton* m_btnDrucken = nullptr;
    QPushButton* m_btnVorschau = nullptr;
    QPushButton* m_btnSchliessen = nullptr;

    // The print job: page rectangle (0.01 mm), the protocol pages or the summary rows, and which
    // of the two the last job built. It stays after printing until the next job replaces it; a
    // preview's job goes when the preview closes.
    CRect m_druckRect{};
    std::unique_ptr<CDruckseitenVerwaltung> m_druckseiten = std::make_unique<CDruckseitenVerwaltung>();
    std::unique_ptr<CEckdatenDruck> m_eckdatenDruck = std::make_unique<CEckdatenDruck>();
    bool m_druckProtokolle = true;
    QPointer<CDruckVorschau> m_vorschau;
    // Where the two pages go (placeholders 1001 and 1002 of the form).
    int m_page1Top = 0;
    int m_page3Top = 0;

public:
    // The selected measurements to the clipboard (Ctrl+C in the measurement list) or, after a
    // save dialog, into a "*.messungen" file (Ctrl+E).
    void ExportMessungen(bool zwischenablage);
    // The file export on its own; no menu item or key reaches it.
    void OnExportMessungen();
};
