// The frame window: menu, status bar and the view. The view sets the window title; the frame
// never adds the document's name. It also receives the inter-program message.
#pragma once

#include <QByteArray>
#include <QMainWindow>

#include <string_view>

class CNachrichtServer;
class CSperrTastenAnzeige;
class CVersucheView;
class QAction;
class QMenu;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    // Puts the view into the frame and its commands into the menu.
    void SetView(CVersucheView* view);
    CVersucheView* GetActiveView() const { return m_view; }

    // Listens for the inter-program message on this reader's socket; false when it cannot.
    bool StartNachrichtServer();
    QString GetNachrichtServerName() const;
    // One inter-program message (its counted bytes). Returns whether it brought the window to
    // the front; any other text goes to the view, which ignores it.
    bool OnCopyData(const QByteArray& daten);

    // Sizes the frame so that the view gets the size of its form.
    void ResizeToFitView();

    QMenu* GetProtokolleMenu() const { return m_protokolleMenu; }
    // The lock-key indicators right of the message pane.
    CSperrTastenAnzeige* GetSperrTasten() const { return m_sperrTasten; }

signals:
    void inDenVordergrundGeholt();

protected:
    void changeEvent(QEvent* event) override;

private:
    void OnInitMenuPopup(QMenu* menu);

    CVersucheView* m_view = nullptr;
    CNachrichtServer* m_nachrichtServer = nullptr;
    QMenu* m_protokolleMenu = nullptr;
    CSperrTastenAnzeige* m_sperrTasten = nullptr;
};
