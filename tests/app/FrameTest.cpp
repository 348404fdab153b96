// The frame's menu and commands: the editing commands never shown, printing present but
// disabled until it comes, "Neu" only on the tab "Protokolle", closing, and saving that never
// writes.
#include "AppTest.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/Page1.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<int> Befehle(const QList<QAction*>& actions)
{
    QList<int> ids;
    for (const QAction* action : actions)
        if (!action->isSeparator()) ids << action->property("kuvCommand").toInt();
    return ids;
}

QByteArray Pruefsumme(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class FrameTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CVersucheApp> m_app;
    CVersucheView& View() { return *m_app->m_pView; }

private slots:
    void init()
    {
        apptest::MessageCatcher messages;
        m_app = apptest::StartApp({apptest::SampleProject()});
        QVERIFY(m_app != nullptr);
    }

    void cleanup() { m_app.reset(); }

    // Opening the menu removes "Neu", "Löschen", "Zuordnung ändern" and "Importieren" from it.
    void menuOhneBearbeitung()
    {
        QMenu* menu = m_app->GetMainFrame()->GetProtokolleMenu();
        QCOMPARE(menu->title(), QStringLiteral("&Prüfprotokolle"));
        emit menu->aboutToShow();
        const QList<int> ids = Befehle(menu->actions());
        for (int removed : {57600, 32784, 32785, 32794})
            QVERIFY2(!ids.contains(removed), qPrintable(QString::number(removed)));
        for (int kept : {57601, 32797, 57607, 57609})
            QVERIFY2(ids.contains(kept), qPrintable(QString::number(kept)));
        // The top-level "Gehe zu" is there and enabled, and does nothing.
        QVERIFY(m_app->GetMainFrame()->menuBar()->actions().contains(View().m_actGeheZu));
        QCOMPARE(View().m_actGeheZu->text(), QStringLiteral("    Gehe zu...    "));
        QVERIFY(View().m_actGeheZu->isEnabled());
    }

    // Printing, the preview and the print setup are enabled on both tabs; "Neu" (Ctrl+N) works on
    // tab 0 only.
    void befehleJeTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void befehleJeTab()
    {
        QFETCH(int, tab);
        View().GetTab()->setCurrentIndex(tab);
        QCOMPARE(View().m_actFileNew->isEnabled(), tab == 0);
        QCOMPARE(View().m_actFileNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        for (QAction* action : {View().m_actFilePrint, View().m_actFilePreview, View().m_actPrintSetup})
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        QCOMPARE(View().m_actFilePrint->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        for (QAction* action : {View().m_actProtNrMerken, View().m_actImportieren})
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        QVERIFY(View().m_actFileOpen->isEnabled());
        QVERIFY(View().m_actSpaltenReset->isEnabled());
        const auto button = [this](int id) { return View().findChild<QPushButton*>(QString::number(id)); };
        QVERIFY(!button(101)->isEnabled());
        QVERIFY(button(102)->isEnabled());
        QVERIFY(button(103)->isEnabled());
        QVERIFY(button(104)->isEnabled());
        QCOMPARE(button(103)->text(), QStringLiteral("&Öffnen"));

        // Ctrl+N: the lists empty only where the command is enabled.
        const int zeilen = View().GetPage1()->GetList().GetItemCount();
        View().m_actFileNew->trigger();
        QCOMPARE(View().GetPage1()->GetList().GetItemCount(), tab == 0 ? 0 : zeilen);
    }

    // Ctrl+S has nothing to do in a reader: the project file stays as it was.
    void speichernSchreibtNicht()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("projekt.kuv"));
        QVERIFY(QFile::copy(apptest::SampleProject(), path));
        QVERIFY(m_app->OpenDocumentFile(path));
        const QByteArray vorher = Pruefsumme(path);
        const QDateTime geaendert = QFileInfo(path).lastModified();
        QCOMPARE(View().m_actFileSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        View().m_actFileSave->trigger();
        QCOMPARE(Pruefsumme(path), vorher);
        QCOMPARE(QFileInfo(path).lastModified(), geaendert);
        QCOMPARE(QFileInfo(path).size(), QFileInfo(apptest::SampleProject()).size());
    }

    // The About box "Info" shows the company logo that start-up loaded.
    void infoBox()
    {
        QVERIFY(!m_app->m_firmenlogo.IsEmpty());
        CAboutDlg dlg(m_app->GetMainFrame());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Info"));
        const QLabel* bild = dlg.findChild<QLabel*>(QStringLiteral("bild"));
        QVERIFY(bild != nullptr);
        QVERIFY(!bild->pixmap().isNull());
        QVERIFY(dlg.findChild<QDialogButtonBox*>() != nullptr);
    }

    // "&Schließen" closes the window.
    void schliessen()
    {
        QVERIFY(m_app->GetMainFrame()->isVisible());
        QTest::mouseClick(View().findChild<QPushButton*>(QStringLiteral("104")), Qt::LeftButton);
        QVERIFY(!m_app->GetMainFrame()->isVisible());
    }
};

KUV_APP_TEST(FrameTest);
#include "FrameTest.moc"
