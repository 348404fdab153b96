// The frame's menu and commands: the editing commands never shown, printing present but
// disabled until it comes, "Neu" only on the tab "Protokolle", closing, and saving that never
// writes; the lock-key indicators of the status bar.
#include "AppTest.h"

#include "app/AboutDlg.h"
#include "app/Befehle.h"
#include "app/MainFrame.h"
#include "app/Page1.h"
#include "app/ProtokollListCtrl.h"
#include "app/SperrTasten.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <optional>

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

    // What the fake lock-key reader reports; nullopt: the states cannot be read.
    std::optional<SperrTastenZustand> m_sperrTasten;

    CSperrTastenAnzeige& SperrTasten() { return *m_app->GetMainFrame()->GetSperrTasten(); }
    // The panes UF, NUM, RF, left to right.
    std::array<QLabel*, 3> SperrPanes()
    {
        return {SperrTasten().GetPane(CSperrTastenAnzeige::ID_INDICATOR_CAPS),
                SperrTasten().GetPane(CSperrTastenAnzeige::ID_INDICATOR_NUM),
                SperrTasten().GetPane(CSperrTastenAnzeige::ID_INDICATOR_SCRL)};
    }
    void FakeSperrTasten(std::optional<SperrTastenZustand> zustand)
    {
        m_sperrTasten = zustand;
        SperrTasten().SetLeser([this] { return m_sperrTasten; });
    }
    QLabel* MeldungsPane()
    {
        for (QLabel* label : m_app->GetMainFrame()->statusBar()->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Bereit")) return label;
        return nullptr;
    }

private slots:
    void init()
    {
        apptest::MessageCatcher messages;
        m_app = apptest::StartApp({apptest::SampleProject()});
        QVERIFY(m_app != nullptr);
    }

    void cleanup() { m_app.reset(); }

    // However small the window is made, every control of both tabs stays within it.
    void kleinstesFenster()
    {
        QMainWindow* fenster = m_app->GetMainFrame();
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster));
        fenster->resize(200, 150);
        for (int tab : {0, 1}) {
            View().GetTab()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            const QRect innen = fenster->rect();
            QList<QWidget*> geprueft;
            for (QWidget* w : fenster->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QTabWidget*>(w) &&
                    !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QLineEdit*>(w) &&
                    !qobject_cast<QComboBox*>(w))
                    continue;
                // The list's own scroll bars and header are parts of the list.
                if (qobject_cast<QAbstractItemView*>(w->parentWidget()) != nullptr) continue;
                const QRect lage(w->mapTo(fenster, QPoint(0, 0)), w->size());
                QVERIFY2(innen.contains(lage), qPrintable(QStringLiteral("%1 %2 at %3,%4 %5x%6 outside %7x%8")
                                                             .arg(QString::fromLatin1(w->metaObject()->className()),
                                                                  w->objectName())
                                                             .arg(lage.x()).arg(lage.y()).arg(lage.width())
                                                             .arg(lage.height()).arg(innen.width()).arg(innen.height())));
                if (qobject_cast<QAbstractItemView*>(w) != nullptr) QVERIFY(lage.height() > 40);
                geprueft << w;
            }
            QVERIFY(geprueft.size() >= 5);
        }
    }

    // Opening the menu removes "Neu", "Löschen", "Zuordnung ändern" and "Importieren" from it.
    void menuOhneBearbeitung()
    {
        QMenu* menu = m_app->GetMainFrame()->GetProtokolleMenu();
        QCOMPARE(menu->title(), QStringLiteral("&Prüfprotokolle"));
        emit menu->aboutToShow();
        const QList<int> ids = Befehle(menu->actions());
        for (int removed : {ID_FILE_NEW, ID_LOESCHEN, ID_ZUORDNUNG, ID_IMPORTIEREN})
            QVERIFY2(!ids.contains(removed), qPrintable(QString::number(removed)));
        for (int kept : {ID_FILE_OPEN, ID_SPALTEN_ZURUECKSETZEN, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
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

    // Where the platform reports no lock states (here: offscreen) there is no reader, and the
    // three panes are not shown; so too when a reader cannot read.
    void sperrTastenOhneLeser()
    {
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            QVERIFY(!PlattformSperrTastenLeser());
            QVERIFY(!SperrTasten().HatLeser());
            for (QLabel* pane : SperrPanes()) {
                QVERIFY(pane != nullptr);
                QVERIFY(pane->isHidden());
            }
        }

        FakeSperrTasten(SperrTastenZustand{true, true, true});
        for (QLabel* pane : SperrPanes()) QVERIFY(!pane->isHidden());
        FakeSperrTasten(std::nullopt);
        for (QLabel* pane : SperrPanes()) QVERIFY(pane->isHidden());
        FakeSperrTasten(SperrTastenZustand{});
        for (QLabel* pane : SperrPanes()) QVERIFY(!pane->isHidden());
        SperrTasten().SetLeser({});
        for (QLabel* pane : SperrPanes()) QVERIFY(pane->isHidden());
        QVERIFY(MeldungsPane() != nullptr);
        QVERIFY(MeldungsPane()->isVisible());
    }

    // Each pane shows its text exactly while its lock is on and is blank while it is off; the
    // panes stand right of the message pane in the order UF, NUM, RF and neither their width nor
    // their place changes when a lock switches.
    void sperrTastenAnzeige_data()
    {
        QTest::addColumn<bool>("umschalt");
        QTest::addColumn<bool>("num");
        QTest::addColumn<bool>("rollen");
        QTest::newRow("alle aus") << false << false << false;
        QTest::newRow("UF") << true << false << false;
        QTest::newRow("NUM") << false << true << false;
        QTest::newRow("RF") << false << false << true;
        QTest::newRow("UF und RF") << true << false << true;
        QTest::newRow("alle an") << true << true << true;
    }

    void sperrTastenAnzeige()
    {
        QFETCH(bool, umschalt);
        QFETCH(bool, num);
        QFETCH(bool, rollen);
        const std::array<bool, 3> an{umschalt, num, rollen};
        const std::array<QString, 3> texte{QStringLiteral("UF"), QStringLiteral("NUM"), QStringLiteral("RF")};
        const auto panes = SperrPanes();

        const auto pruefe = [&](const std::array<bool, 3>& erwartet) {
            for (std::size_t i = 0; i < panes.size(); ++i) {
                QVERIFY(panes[i]->isVisible());
                QCOMPARE(panes[i]->text(), erwartet[i] ? texte[i] : QString());
            }
        };
        const auto geometrien = [&] {
            m_app->GetMainFrame()->statusBar()->layout()->activate();
            std::array<QRect, 3> g;
            for (std::size_t i = 0; i < panes.size(); ++i) g[i] = panes[i]->geometry();
            return g;
        };

        FakeSperrTasten(SperrTastenZustand{umschalt, num, rollen});
        pruefe(an);
        const std::array<QRect, 3> vorher = geometrien();
        QLabel* meldung = MeldungsPane();
        QVERIFY(meldung != nullptr);
        QVERIFY2(meldung->geometry().right() < vorher[0].left(), "UF steht nicht rechts der Meldung");
        QVERIFY2(vorher[0].right() < vorher[1].left(), "NUM steht nicht rechts von UF");
        QVERIFY2(vorher[1].right() < vorher[2].left(), "RF steht nicht rechts von NUM");
        for (std::size_t i = 0; i < panes.size(); ++i)
            QVERIFY2(panes[i]->contentsRect().width() >= panes[i]->fontMetrics().horizontalAdvance(texte[i]),
                     qPrintable(texte[i]));

        // Every lock switches: the texts follow, nothing moves.
        m_sperrTasten = SperrTastenZustand{!umschalt, !num, !rollen};
        SperrTasten().Aktualisieren();
        pruefe({!umschalt, !num, !rollen});
        const std::array<QRect, 3> nachher = geometrien();
        for (std::size_t i = 0; i < panes.size(); ++i) QCOMPARE(nachher[i], vorher[i]);
    }

    // The panes follow the reader by themselves: the poll finds a change, and a key release or
    // the window's activation reads at once.
    void sperrTastenAktualisierung()
    {
        FakeSperrTasten(SperrTastenZustand{});
        QLabel* uf = SperrPanes()[0];
        QCOMPARE(uf->text(), QString());
        auto* abfrage = SperrTasten().findChild<QTimer*>(QStringLiteral("sperrTastenAbfrage"));
        QVERIFY(abfrage != nullptr);
        QVERIFY(abfrage->isActive());
        QCOMPARE(abfrage->interval(), CSperrTastenAnzeige::kAbfrageMs);

        m_sperrTasten->umschalt = true;
        QTRY_COMPARE_WITH_TIMEOUT(uf->text(), QStringLiteral("UF"), 5000);

        // Without the poll, only the key release and the activation read.
        abfrage->stop();
        m_sperrTasten->umschalt = false;
        QTest::qWait(50);
        QCOMPARE(uf->text(), QStringLiteral("UF"));
        QTest::keyRelease(&View(), Qt::Key_CapsLock);
        QTRY_COMPARE(uf->text(), QString());

        m_sperrTasten->umschalt = true;
        m_app->GetMainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app->GetMainFrame()));
        QEvent aktiviert(QEvent::ActivationChange);
        QCoreApplication::sendEvent(m_app->GetMainFrame(), &aktiviert);
        QTRY_COMPARE(uf->text(), QStringLiteral("UF"));

        // No reader: no poll either.
        SperrTasten().SetLeser({});
        QVERIFY(!abfrage->isActive());
    }

    // "&Schließen" closes the window.
    void schliessen()
    {
        QVERIFY(m_app->GetMainFrame()->isVisible());
        QTest::mouseClick(View().findChild<QPushButton*>(QString::number(CVersucheView::IDC_SCHLIESSEN)), Qt::LeftButton);
        QVERIFY(!m_app->GetMainFrame()->isVisible());
    }
};

KUV_APP_TEST(FrameTest);
#include "FrameTest.moc"
