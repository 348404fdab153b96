#include "app/MainFrame.h"

#include "app/Befehle.h"

#include "app/Nachricht.h"
#include "app/SperrTasten.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

CMainFrame::CMainFrame()
{
    setWindowTitle(QString());
    // The message pane: "Bereit" while no menu help is shown over it.
    statusBar()->addWidget(new QLabel(QStringLiteral("Bereit")), 1);
    m_sperrTasten = new CSperrTastenAnzeige(statusBar(), PlattformSperrTastenLeser());
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetView(CVersucheView* view)
{
    m_view = view;
    setCentralWidget(view);

    // Menu 128. The editing commands and "Neu" are part of it, but a menu never shows them (see
    // OnInitMenuPopup); their accelerators still reach the view.
    m_protokolleMenu = menuBar()->addMenu(QStringLiteral("&Prüfprotokolle"));
    m_protokolleMenu->addAction(view->m_actFileNew);
    m_protokolleMenu->addAction(view->m_actFileOpen);
    m_protokolleMenu->addAction(view->m_actLoeschen);
    m_protokolleMenu->addAction(view->m_actZuordnung);
    m_protokolleMenu->addAction(view->m_actImportieren);
    m_protokolleMenu->addSeparator();
    m_protokolleMenu->addAction(view->m_actProtNrMerken);
    m_protokolleMenu->addAction(view->m_actSpaltenReset);
    m_protokolleMenu->addSeparator();
    m_protokolleMenu->addAction(view->m_actFilePrint);
    m_protokolleMenu->addAction(view->m_actFilePreview);
    m_protokolleMenu->addAction(view->m_actPrintSetup);
    m_protokolleMenu->addSeparator();
    QAction* beenden = m_protokolleMenu->addAction(QStringLiteral("&Beenden"));
    connect(beenden, &QAction::triggered, this, &QWidget::close);

    menuBar()->addAction(view->m_actGeheZu);

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&?"));
    QAction* info = hilfe->addAction(QStringLiteral("&Info über KUV Reader..."));
    info->setProperty("kuvCommand", ID_APP_ABOUT);
    connect(info, &QAction::triggered, this, [] {
        if (CVersucheApp* app = GetVersucheApp()) app->OnAppAbout();
    });

    for (QMenu* menu : {m_protokolleMenu, hilfe})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { OnInitMenuPopup(menu); });

    // Accelerators work whether or not their command is in a menu.
    for (QAction* action : {view->m_actFileNew, view->m_actFileOpen, view->m_actFileSave, view->m_actFilePrint})
        addAction(action);
}

// Commands that a menu never shows are removed whenever a menu opens.
void CMainFrame::OnInitMenuPopup(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        const int id = action->property("kuvCommand").toInt();
        if (id == ID_FILE_NEW || id == ID_LOESCHEN || id == ID_ZUORDNUNG || id == ID_IMPORTIEREN)
            menu->removeAction(action);
    }
}

bool CMainFrame::StartNachrichtServer()
{
    if (m_nachrichtServer == nullptr) {
        m_nachrichtServer = new CNachrichtServer(this);
        connect(m_nachrichtServer, &CNachrichtServer::nachrichtEmpfangen, this,
                [this](const QByteArray& daten) { OnCopyData(daten); });
    }
    // Readers that were killed left their sockets behind; senders would keep trying them.
    EntferneVerwaisteLeserSockets(NachrichtOrdner());
    return m_nachrichtServer->Listen(NachrichtServerName(MainThreadId()));
}

QString CMainFrame::GetNachrichtServerName() const
{
    return m_nachrichtServer != nullptr ? m_nachrichtServer->GetServerName() : QString();
}

bool CMainFrame::OnCopyData(const QByteArray& daten)
{
    const std::string text = NachrichtText(daten.constData(), static_cast<std::size_t>(daten.size()));
    if (text.substr(0, kVordergrund.size()) == kVordergrund) {
        if (!IstVordergrundFuer(text, MainThreadId())) return false;
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        emit inDenVordergrundGeholt();
        return true;
    }
    // Any other text is the view's, which has no use for it.
    return false;
}

void CMainFrame::ResizeToFitView()
{
    if (m_view == nullptr) return;
    const QSize form = m_view->sizeHint();
    int extra = 0;
    if (menuBar() != nullptr) extra += menuBar()->sizeHint().height();
    if (statusBar() != nullptr) extra += statusBar()->sizeHint().height();
    resize(form.width(), form.height() + extra);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Coming back to the window repaints the whole view.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_view != nullptr) m_view->update();
    // A lock may have been switched while another program had the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_sperrTasten != nullptr)
        m_sperrTasten->BaldAktualisieren();
}
