// The form: the tabs and their pages, the layout on resizing, and (with KUV_SCREENSHOT_DIR set)
// pictures of both tabs.
#include "AppTest.h"

#include "app/MainFrame.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class ViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CVersucheApp> m_app;
    CVersucheView& View() { return *m_app->m_pView; }

private slots:
    void initTestCase()
    {
        apptest::MessageCatcher messages;
        m_app = apptest::StartApp({apptest::SampleProject()});
        QVERIFY(m_app != nullptr);
    }

    void cleanupTestCase() { m_app.reset(); }

    void tabs()
    {
        QTabWidget* tab = View().GetTab();
        QCOMPARE(tab->count(), 2);
        QCOMPARE(tab->tabText(0), QStringLiteral("   Protokolle   "));
        QCOMPARE(tab->tabText(1), QStringLiteral("   Messungen   "));
        QCOMPARE(View().GetCurSel(), 0);
        QVERIFY(View().GetPage1()->isVisible());
        QVERIFY(!View().GetPage3()->isVisible());
        tab->setCurrentIndex(1);
        QVERIFY(!View().GetPage1()->isVisible());
        QVERIFY(View().GetPage3()->isVisible());
        tab->setCurrentIndex(0);
        QVERIFY(View().GetPage1()->isVisible());
        QVERIFY(!View().GetPage3()->isVisible());
    }

    // The pages fill the tab control below their places; a window too small for them leaves
    // them without height instead of failing.
    void layout_data()
    {
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("Formulargröße") << View().sizeHint();
        QTest::newRow("breit") << QSize(1200, 800);
        QTest::newRow("sehr niedrig") << QSize(300, 20);
    }

    void layout()
    {
        QFETCH(QSize, groesse);
        View().resize(groesse);
        const QRect tab = View().GetTab()->geometry();
        QCOMPARE(tab.left(), 0);
        QCOMPARE(tab.width(), groesse.width());
        const int tabBottom = tab.y() + tab.height();
        for (QWidget* page : {static_cast<QWidget*>(View().GetPage1()), static_cast<QWidget*>(View().GetPage3())}) {
            const QRect r = page->geometry();
            QCOMPARE(r.left(), 5);
            QCOMPARE(r.width(), groesse.width() - 10);
            QCOMPARE(r.height(), std::max(0, tabBottom - r.top() - 5));
        }
        QVERIFY(View().GetPage3()->geometry().top() < View().GetPage1()->geometry().top());
        View().resize(View().sizeHint());
    }

    // Pictures of both tabs with one protocol selected, for looking at the window.
    void bildschirmfoto()
    {
        const QByteArray ziel = qgetenv("KUV_SCREENSHOT_DIR");
        if (ziel.isEmpty()) QSKIP("KUV_SCREENSHOT_DIR not set");
        CMainFrame* frame = m_app->GetMainFrame();
        frame->ResizeToFitView();
        CProtokollListCtrl& liste = View().GetPage1()->GetList();
        QVERIFY(liste.GetItemCount() > 1);
        liste.selectionModel()->select(liste.model()->index(1, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        View().GetTab()->setCurrentIndex(0);
        QVERIFY(frame->grab().save(QDir(QString::fromLocal8Bit(ziel)).filePath(QStringLiteral("protokolle.png"))));
        View().GetTab()->setCurrentIndex(1);
        CMessungsListCtrl& messungen = View().GetPage3()->GetList();
        if (messungen.GetItemCount() > 2)
            messungen.selectionModel()->select(messungen.model()->index(2, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(frame->grab().save(QDir(QString::fromLocal8Bit(ziel)).filePath(QStringLiteral("messungen.png"))));
        View().GetTab()->setCurrentIndex(0);
    }
};

KUV_APP_TEST(ViewTest);
#include "ViewTest.moc"
