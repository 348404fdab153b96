// The application object: what lives for the whole run (the loaded project, the catalogue of
// test types, the company logo, the one view) and the start-up that builds the window.
#pragma once

#include "drawing/Dib.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CAusgabeDatei;
class CMainFrame;
class CVersucheDoc;
class CVersucheView;
class CQtOptionStore;
class QPrinter;
class QTranslator;
class QWidget;

// The product family's application class: the company logo.
class CKuvApp {
public:
    CKuvApp() = default;
    virtual ~CKuvApp();
    CKuvApp(const CKuvApp&) = delete;
    CKuvApp& operator=(const CKuvApp&) = delete;

    // Finds and loads the logo file in the folder; false (and an empty logo) when none loads.
    bool LoadFirmenlogo(const std::string& folder, LOGOFEHLER* fehler = nullptr);

    CDib m_firmenlogo;
};

// The reader's application object. One exists while the program runs (main constructs it after
// the QApplication); the tests construct one per case. TheApp() reaches the current one.
class CVersucheApp : public CKuvApp {
public:
    CVersucheApp();
    ~CVersucheApp() override;

    // Start-up; false ends the program before the window is shown. `args` are the program's
    // arguments as QCoreApplication::arguments() gives them (the program first).
    bool InitInstance(const QStringList& args);
    // Writes the profile (recent files) and closes the window.
    void ExitInstance();

    // The About box.
    void OnAppAbout();
    // File -> Open with the file chosen; File -> New with an empty path. The one document and
    // view are reused and the view reloads the project from the path. A path that cannot be
    // opened at all is reported and changes nothing.
    void OnFileOpen();
    bool OpenDocumentFile(const QString& path);
    void OnFileNew();
    // Loads the project of a path into m_protokolle (an empty path empties it); the view's print
    // job and preview go first. Returns whether
    // the file could be read. A file that cannot be read (at all or to its end), that holds
    // nothing of a project, or whose metadata record or title list is damaged, is to be reported
    // by name: the message waits for ZeigeLadeMeldung, so that it shows over the window and after
    // the lists have been refilled.
    bool LoadProjekt(const QString& path);
    // The file the project was last loaded from (empty when none): no output may replace it.
    const std::string& GetProjektPfad() const { return m_projektPfad; }
    // Shows the message of the last LoadProjekt, if it left one, once.
    void ZeigeLadeMeldung();

    // The application's printer settings, which the print, preview and print-setup commands share
    // for the whole run (made when first asked for).
    QPrinter& GetPrinter();
    // Sets the orientation of those settings: landscape or portrait. False, and nothing changes,
    // when there is no usable printer.
    bool SetQuerformat(bool querformat);
    bool GetQuerformat();
    // "Druckereinrichtung...": paper, orientation and margins of the printer settings.
    void OnFilePrintSetup();

    // The recent-file list of the profile (at most four, newest first).
    const QStringList& GetRecentFiles() const { return m_recentFiles; }

    // The program folder that start-up uses. The tests set one of their own (a folder without a
    // logo, say); otherwise it is the executable's folder.
    void SetProgrammOrdner(const std::string& folder) { m_programmOrdnerVorgabe = folder; }
    const std::string& GetProgrammOrdner() const { return m_programmOrdner; }

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CVersucheDoc* GetDocument() const { return m_pDocument.get(); }

    CPruefartKatalog m_pruefartKatalog;
    CProtokolle m_protokolle;
    // Set by the view's first OnInitialUpdate; reached by the lists and pages.
    CVersucheView* m_pView = nullptr;

private:
    // Installs Qt's German translations for the run of this application object.
    void LadeQtUebersetzung();
    // Loads the document's project into the shown window (lists and title), under the wait cursor.
    void LadeInsFenster();
    void LoadStdProfileSettings(int maxRecent);
    void SaveStdProfileSettings() const;
    void AddToRecentFileList(const QString& path);

    std::optional<std::string> m_programmOrdnerVorgabe;
    std::string m_programmOrdner;
    std::string m_projektPfad;
    std::unique_ptr<QPrinter> m_printer;
    bool m_letzteLadungOk = true;
    QString m_ladeMeldung;
    int m_maxRecent = 4;
    QStringList m_recentFiles;
    std::unique_ptr<CQtOptionStore> m_optionStore;
    std::unique_ptr<QTranslator> m_qtUebersetzung;
    std::unique_ptr<CVersucheDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

// The file-name part of a path (after its last '\\' or '/'), cut after ".kuv" when the name
// goes on with "{" (a file name followed by a computer-user tag).
std::string GetDateiname(std::string_view path);

// The message for a project file that cannot be read, or not to its end, with the system's reason
// as the tools give it: "Die Datei "P.kuv" konnte nicht gelesen werden: Das ist ein Ordner."
QString UnlesbarMeldung(const QString& path, const LESEFEHLER& fehler);
// The message for a project whose metadata record or title list is damaged (BESCHAEDIGTER_SATZ):
// the file, then each damaged record on a line of its own with its type and offset, then that what
// is sound is shown.
QString BeschaedigtMeldung(const QString& path, const std::vector<BESCHAEDIGTER_SATZ>& saetze);
// The message for a file that can be read but holds nothing of a project (empty, random bytes).
QString KeineMassnahmeMeldung(const QString& path);
// The message for an output whose whole content stands in its file but whose flush the disk did
// not confirm (CAusgabeDatei::IstUnbestaetigt): `was` ("Die Datei") "P" wurde geschrieben, aber …
QString UnbestaetigtMeldung(const QString& was, const QString& path, const CAusgabeDatei& datei);
// The message when no logo loads.
inline constexpr const char* kLogoFehlt = "Datei mit Firmenlogo 'kuv.sys' nicht gefunden !!!";

// The current application object; aborts when there is none (a programming error).
CVersucheApp& TheApp();
// The current application object or null.
CVersucheApp* GetVersucheApp();

// The profile's names: QSettings organisation and application.
inline constexpr const char* kOrganisation = "Omrik Salde GmbH";
inline constexpr const char* kAnwendung = "KUV Protokollübersicht";
// The application title, caption of the program's message boxes.
QString AppTitel();

// Every message box of the window goes through here. A hook set here receives the text instead
// (the tests use it so that nothing waits on a modal box); returns the previous hook.
using MessageBoxHook = std::function<void(const QString&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
// Shows the text with the application title as caption, an OK button and no icon; `caption`
// and `warnung` give another caption and the exclamation icon.
void KuvMessageBox(const QString& text);
void KuvMessageBox(const QString& text, const QString& caption, bool warnung);
// The window a message box opens over: the active window, else the main window once it is shown.
QWidget* MessageBoxParent();

// The print dialog and the print-setup dialog go through here. A hook set here is called instead
// with the printer settings, which it may change, and answers whether the dialog was confirmed
// (the tests use it to print to a PDF file); returns the previous hook.
enum class DruckDialogArt { Drucken, Einrichten };
using DruckDialogHook = std::function<bool(DruckDialogArt art, QPrinter& printer)>;
DruckDialogHook SetDruckDialogHook(DruckDialogHook hook);
// The print dialog (pages from `von` to `bis` can be chosen) or the print-setup dialog on the
// printer settings; true when confirmed.
bool KuvDruckDialog(DruckDialogArt art, QPrinter& printer, int von = 1, int bis = 1);
