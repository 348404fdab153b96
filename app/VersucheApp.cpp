#include "app/VersucheApp.h"

#include "app/AboutDlg.h"
#include "app/DruckDialog.h"
#include "app/FortschrittsDialog.h"
#include "app/MainFrame.h"
#include "app/VersucheDoc.h"
#include "app/VersucheView.h"
#include "foundation/AusgabeDatei.h"
#include "foundation/Einstellungen.h"
#include "foundation/Message.h"
#include "foundation/Prozessschutz.h"
#include "foundation/Standardkanaele.h"
#include "foundation/TextUtil.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtEinstellungsdatei.h"
#include "platform/qt/QtOptionStore.h"
#include "platform/qt/QtPfad.h"
#include "sheets/ProtokollBlatt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QThread>
#include <QTranslator>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

CVersucheApp*& CurrentApp()
{
    static CVersucheApp* app = nullptr;
    return app;
}

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

DruckDialogHook& DialogHook()
{
    static DruckDialogHook hook;
    return hook;
}

const QString kRecentSection = QStringLiteral("Recent File List");

// How long a window just shown may take to appear before long work starts anyway.
constexpr int kErscheinenMs = 500;

// Lets the window appear and draw itself, and the cursor change reach the screen, before long work
// blocks the event loop. The user's input waits for the work: a click now would act on what is
// about to change.
void ZeigeFensterJetzt(QWidget* fenster)
{
    const QEventLoop::ProcessEventsFlags ohneEingaben = QEventLoop::ExcludeUserInputEvents;
    QWindow* window = fenster != nullptr && fenster->isVisible() ? fenster->windowHandle() : nullptr;
    // The window system shows a window a moment after it is asked to, and only then is it drawn.
    QElapsedTimer seit;
    seit.start();
    while (window != nullptr && !window->isExposed() && seit.elapsed() < kErscheinenMs) {
        QCoreApplication::processEvents(ohneEingaben);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents(ohneEingaben);
}

std::string ToLocalPath(const QString& path) { return TextAlsPfad(path); }

// A relative name made absolute with the current folder's name as the system gives it, in bytes:
// Qt's current path would turn bytes that are no UTF-8 into U+FFFD and name another folder. A
// current folder without a name (removed meanwhile) leaves the name as it is.
QString AbsoluterPfad(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return path;
    const std::unique_ptr<char, decltype(&std::free)> ordner(::getcwd(nullptr, 0), &std::free);
    if (ordner == nullptr || *ordner.get() != '/') return path;
    std::string ganz = ordner.get();
    if (ganz.back() != '/') ganz += '/';
    return PfadAlsText(ganz + ToLocalPath(path));
}

} // namespace

// ---- CKuvApp ----

CKuvApp::~CKuvApp() = default;

bool CKuvApp::LoadFirmenlogo(const std::string& folder, LOGOFEHLER* fehler)
{
    return ::LoadFirmenlogo(m_firmenlogo, folder, fehler);
}

// ---- CVersucheApp ----

CVersucheApp::CVersucheApp()
{
    CurrentApp() = this;
}

CVersucheApp::~CVersucheApp()
{
    if (m_qtUebersetzung != nullptr) QCoreApplication::removeTranslator(m_qtUebersetzung.get());
    m_pView = nullptr;
    m_pMainFrame.reset();
    m_pDocument.reset();
    if (GetFirmenlogo() == &m_firmenlogo) SetFirmenlogo(nullptr);
    if (m_optionStore != nullptr && GetOptionStore() == m_optionStore.get()) SetOptionStore(nullptr);
    if (CurrentApp() == this) CurrentApp() = nullptr;
}

void CVersucheApp::LadeQtUebersetzung()
{
    // The window speaks German whatever the desktop's language: Qt's own dialogs (file, print,
    // page setup, message-box buttons) must too, or they would mix "Cancel" with "Abbrechen" and
    // "13 Dec" with German texts. Without the translation files they stay as Qt ships them. The
    // decimal separator of values stays the user's own (see InitInstance).
    if (m_qtUebersetzung != nullptr) return;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto uebersetzung = std::make_unique<QTranslator>();
    if (!uebersetzung->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        std::fprintf(stderr, "kuvreader: Qt's German translations not found; Qt's dialogs stay in English\n");
        return;
    }
    QCoreApplication::installTranslator(uebersetzung.get());
    m_qtUebersetzung = std::move(uebersetzung);
}

bool CVersucheApp::InitInstance(const QStringList& args)
{
    // The settings the rest of the program reads through foundation: the option store, the
    // user's decimal separator and the fonts that stand in for the sheets' faces.
    m_optionStore = std::make_unique<CQtOptionStore>();
    SetOptionStore(m_optionStore.get());
    SetUserDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    SetUpFonts();
    LadeQtUebersetzung();
    // Messages of the rest of the program become message boxes.
    SetMessageHandler([](const std::string& text) { KuvMessageBox(QString::fromStdString(text)); });

    // The project named on the command line; no switches exist. A relative path means the
    // folder the program was started in, so it is made absolute before the folder changes.
    const QString projektPfad = AbsoluterPfad(args.size() > 1 ? args.at(1) : QString());

    // Program folder and data folder; the program folder becomes the current folder, so the
    // logo and relative paths are found beside the program.
    if (m_programmOrdnerVorgabe.has_value()) {
        Einstellungen().GetPfade().InitFrom(*m_programmOrdnerVorgabe);
        m_programmOrdner = *m_programmOrdnerVorgabe;
    } else {
        Einstellungen().Init();
        m_programmOrdner.clear();
        GetProgramFolder(m_programmOrdner);
    }
    if (!m_programmOrdner.empty()) QDir::setCurrent(QString::fromStdString(m_programmOrdner));

    LOGOFEHLER logoFehler;
    if (!LoadFirmenlogo(m_programmOrdner, &logoFehler)) KuvMessageBox(QString::fromStdString(LogoMeldung(logoFehler)));
    // The sheets and the summary print the logo from here; an empty one prints nothing.
    SetFirmenlogo(m_firmenlogo.IsEmpty() ? nullptr : &m_firmenlogo);

    if (!m_pruefartKatalog.Fill()) return false;

    QCoreApplication::setOrganizationName(QString::fromUtf8(kOrganisation));
    QCoreApplication::setApplicationName(QString::fromUtf8(kAnwendung));
    LoadStdProfileSettings(4);

    m_pDocument = std::make_unique<CVersucheDoc>();
    m_pDocument->OnNewDocument();
    m_pMainFrame = std::make_unique<CMainFrame>();
    auto* view = new CVersucheView(m_pDocument.get(), m_pMainFrame.get());
    m_pMainFrame->SetView(view);
    if (!m_pMainFrame->StartNachrichtServer())
        std::fprintf(stderr, "kuvreader: no socket for messages from the main program\n");
    view->OnInitialUpdate();
    m_pMainFrame->ResizeToFitView();
    m_pMainFrame->show();
    // A large project takes seconds to load: the window comes first, and the project is loaded
    // into it under the wait cursor. Only a path ending in ".kuv" exactly (".KUV" is not taken)
    // names a project.
    const std::string pfad = ToLocalPath(projektPfad);
    if (pfad.size() >= 4 && pfad.compare(pfad.size() - 4, 4, ".kuv") == 0) {
        m_pDocument->SetPathName(projektPfad);
        LadeInsFenster();
    }
    // A project that could not be read is reported over the window, with its lists already empty.
    ZeigeLadeMeldung();
    return true;
}

void CVersucheApp::ExitInstance()
{
    SaveStdProfileSettings();
    m_pView = nullptr;
    m_pMainFrame.reset();
}

void CVersucheApp::OnAppAbout()
{
    if (Hook()) {
        Hook()(QStringLiteral("Info"));
        return;
    }
    CAboutDlg dlg(m_pMainFrame.get());
    dlg.exec();
}

void CVersucheApp::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(m_pMainFrame.get(), QStringLiteral("Öffnen"), QString(),
                                                      QStringLiteral("KUV Dateien (*.kuv)"));
    if (!path.isEmpty()) OpenDocumentFile(path);
}

bool CVersucheApp::OpenDocumentFile(const QString& path)
{
    if (m_pDocument == nullptr || m_pView == nullptr) return false;
    m_pDocument->SetPathName(path);
    LadeInsFenster();
    ZeigeLadeMeldung();
    if (!m_letzteLadungOk) return false;
    AddToRecentFileList(path);
    return true;
}

void CVersucheApp::OnFileNew()
{
    if (m_pDocument == nullptr || m_pView == nullptr) return;
    m_pDocument->OnNewDocument();
    LadeInsFenster();
    ZeigeLadeMeldung();
}

void CVersucheApp::LadeInsFenster()
{
    // The cursor says at once that the program works; the window is drawn as it stands (also
    // where a file dialog has just closed) before loading and filling the lists keep it from
    // drawing.
    const CWarteCursor warten;
    ZeigeFensterJetzt(m_pMainFrame.get());
    m_pView->OnInitialUpdate();
}

bool CVersucheApp::LoadProjekt(const QString& path)
{
    // The print job and its preview refer to the project that is about to go.
    if (m_pView != nullptr) m_pView->GibDruckauftragFrei();
    m_ladeMeldung.clear();
    m_projektPfad = ToLocalPath(path);
    if (path.isEmpty()) {
        m_protokolle.Clear();
        m_letzteLadungOk = true;
        return true;
    }
    // Qt's and the program's lines on a standard stream that is the project would land in it, and
    // the settings must not either, also once another project is open.
    (void)StandardkanaeleSchonen(ToLocalPath(path), "kuvreader");
    EinstellungenSchuetzen(ToLocalPath(path));
    m_letzteLadungOk = m_protokolle.Load(ToLocalPath(path));
    // Malformed protocols are otherwise passed over in silence; but a file with nothing of a
    // project in it is most likely the wrong file, and empty lists alone would not tell the user
    // so. A file that could not be read, or not to its end (what came before is shown then), is
    // named with the system's reason, as the tools name it; a damaged metadata record or title list
    // with its type and offset, over the protocols that are sound.
    if (!m_letzteLadungOk || m_protokolle.GetLesefehler())
        m_ladeMeldung = UnlesbarMeldung(path, m_protokolle.GetLesefehler());
    else if (!m_protokolle.EnthaeltMassnahme())
        m_ladeMeldung = KeineMassnahmeMeldung(path);
    else if (!m_protokolle.GetBeschaedigteSaetze().empty())
        m_ladeMeldung = BeschaedigtMeldung(path, m_protokolle.GetBeschaedigteSaetze());
    return m_letzteLadungOk;
}

void CVersucheApp::ZeigeLadeMeldung()
{
    if (m_ladeMeldung.isEmpty()) return;
    const QString text = std::exchange(m_ladeMeldung, QString());
    KuvMessageBox(text);
}

QPrinter& CVersucheApp::GetPrinter()
{
    if (m_printer == nullptr) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without a printer of the system the output is a PDF file; the sheets are laid out on A4.
        if (m_printer->outputFormat() == QPrinter::PdfFormat) m_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *m_printer;
}

bool CVersucheApp::SetQuerformat(bool querformat)
{
    QPrinter& printer = GetPrinter();
    if (!printer.isValid()) return false;
    return printer.setPageOrientation(querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool CVersucheApp::GetQuerformat()
{
    return GetPrinter().pageLayout().orientation() == QPageLayout::Landscape;
}

void CVersucheApp::OnFilePrintSetup()
{
    KuvDruckDialog(DruckDialogArt::Einrichten, GetPrinter());
}

void CVersucheApp::LoadStdProfileSettings(int maxRecent)
{
    m_maxRecent = maxRecent;
    m_recentFiles.clear();
    if (!EinstellungenLesbar(QString::fromUtf8(kOrganisation), QString::fromUtf8(kAnwendung), true)) return;
    QSettings settings(QString::fromUtf8(kOrganisation), QString::fromUtf8(kAnwendung));
    settings.beginGroup(kRecentSection);
    for (int i = 1; i <= m_maxRecent; ++i) {
        const QString file = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!file.isEmpty()) m_recentFiles.append(file);
    }
}

void CVersucheApp::SaveStdProfileSettings() const
{
    if (!EinstellungenLesbar(QString::fromUtf8(kOrganisation), QString::fromUtf8(kAnwendung), true)) return;
    QSettings settings(QString::fromUtf8(kOrganisation), QString::fromUtf8(kAnwendung));
    if (!EinstellungenSchreibbar(settings)) return;
    settings.beginGroup(kRecentSection);
    for (int i = 1; i <= m_maxRecent; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= m_recentFiles.size())
            settings.setValue(key, m_recentFiles.at(i - 1));
        else
            settings.remove(key);
    }
}

void CVersucheApp::AddToRecentFileList(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_recentFiles.removeAll(absolute);
    m_recentFiles.prepend(absolute);
    while (m_recentFiles.size() > m_maxRecent)
        m_recentFiles.removeLast();
    SaveStdProfileSettings();
}

// ---- Free functions ----

std::string GetDateiname(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const std::size_t tag = name.find(".kuv{");
    if (tag != std::string::npos) name.resize(tag + 4);
    return name;
}

QString UnlesbarMeldung(const QString& path, const LESEFEHLER& fehler)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(LesefehlerText(fehler)));
}

QString BeschaedigtMeldung(const QString& path, const std::vector<BESCHAEDIGTER_SATZ>& saetze)
{
    QString text = QStringLiteral("Die Datei \"%1\" ist beschädigt:").arg(QDir::toNativeSeparators(path));
    for (const BESCHAEDIGTER_SATZ& satz : saetze) text += QLatin1Char('\n') + QString::fromStdString(BeschaedigungText(satz));
    return text + QStringLiteral("\nWas lesbar ist, wird angezeigt.");
}

QString KeineMassnahmeMeldung(const QString& path)
{
    return QStringLiteral("Die Datei \"%1\" enthält keine Maßnahme.").arg(QDir::toNativeSeparators(path));
}

QString UnbestaetigtMeldung(const QString& was, const QString& path, const CAusgabeDatei& datei)
{
    return QStringLiteral("%1 \"%2\" %3:\n%4")
        .arg(was, QDir::toNativeSeparators(path), QString::fromUtf8(CAusgabeDatei::kUnbestaetigt),
             QString::fromStdString(CAusgabeDatei::Systemtext(datei.GetFehlernummer())));
}

CVersucheApp& TheApp()
{
    CVersucheApp* app = CurrentApp();
    if (app == nullptr) {
        std::fprintf(stderr, "kuvreader: no application object\n");
        std::abort();
    }
    return *app;
}

CVersucheApp* GetVersucheApp()
{
    return CurrentApp();
}

QString AppTitel()
{
    return QString::fromUtf8(kAnwendung);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void KuvMessageBox(const QString& text)
{
    KuvMessageBox(text, AppTitel(), false);
}

void KuvMessageBox(const QString& text, const QString& caption, bool warnung)
{
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox box(warnung ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text, QMessageBox::Ok,
                    MessageBoxParent());
    box.exec();
}

QWidget* MessageBoxParent()
{
    if (QWidget* active = QApplication::activeWindow()) return active;
    // Before the window manager has made the shown window active, the window is still the one the
    // message is about.
    CVersucheApp* app = CurrentApp();
    QWidget* frame = app != nullptr ? app->GetMainFrame() : nullptr;
    return frame != nullptr && frame->isVisible() ? frame : nullptr;
}

DruckDialogHook SetDruckDialogHook(DruckDialogHook hook)
{
    DruckDialogHook previous = std::move(DialogHook());
    DialogHook() = std::move(hook);
    return previous;
}

bool KuvDruckDialog(DruckDialogArt art, QPrinter& printer, int von, int bis)
{
    if (DialogHook()) return DialogHook()(art, printer);
    QWidget* parent = QApplication::activeWindow();
    if (art == DruckDialogArt::Einrichten) {
        QPageSetupDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }
    CDruckDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Drucken"));
    dlg.setMinMax(von, std::max(von, bis));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dlg.exec() == QDialog::Accepted;
}
