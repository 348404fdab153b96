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
#include <QLabel>
#include <QPushButton>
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

    // At the window's start size every control of either tab stands free of the others, inside
    // the window, and has room for its text. (The title caption lies beneath the key-data table
    // on purpose and is left out.)
    void startSizeControlsStandFree_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("Protokolle") << 0;
        QTest::newRow("Messungen") << 1;
    }

    void startSizeControlsStandFree()
    {
        QFETCH(int, tab);
        CMainFrame* frame = m_app->GetMainFrame();
        frame->ResizeToFitView();
        QCOMPARE(View().size(), View().sizeHint());
        View().GetTab()->setCurrentIndex(tab);

        // The top row, then the visible controls of the tab: on "Protokolle" the key data and the
        // page, on "Messungen" each control of the page.
        QList<QWidget*> controls;
        for (const int id : {CVersucheView::IDC_NOTIZ_CAPTION, CVersucheView::IDC_NOTIZ, CVersucheView::IDC_NEU,
                             CVersucheView::IDC_DRUCKEN, CVersucheView::IDC_VORSCHAU, CVersucheView::IDC_SCHLIESSEN})
            controls << View().findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
        if (tab == 0) {
            for (const int id : {CVersucheView::IDC_TABELLE, CVersucheView::IDC_ECKDATEN, CVersucheView::IDC_TITEL})
                controls << View().findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
            controls << View().GetPage1();
        } else {
            for (QWidget* child : View().GetPage3()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisibleTo(View().GetPage3()) && !child->isWindow()) controls << child;
            QCOMPARE(controls.size(), 6 + 8);
        }

        const QRect fenster = View().rect();
        QList<QRect> rects;
        for (QWidget* control : controls) {
            QVERIFY(control != nullptr);
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            const QRect r(control->mapTo(&View(), QPoint(0, 0)), control->size());
            QVERIFY2(fenster.contains(r), qPrintable(control->objectName()));
            rects << r;
            // A caption or button text that does not fit would be cut off or hidden under its
            // neighbour. (The title line shows data, cut at its end like any list cell.)
            QString text;
            if (auto* button = qobject_cast<QPushButton*>(control))
                text = button->text().remove(QLatin1Char('&'));
            else if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && !label->wordWrap() && !control->inherits("CLabel"))
                text = label->text();
            QVERIFY2(control->fontMetrics().horizontalAdvance(text) < r.width(), qPrintable(text));
        }
        for (int i = 0; i < rects.size(); ++i)
            for (int j = i + 1; j < rects.size(); ++j)
                QVERIFY2(!rects[i].intersects(rects[j]),
                         qPrintable(controls[i]->objectName() + QStringLiteral(" / ") + controls[j]->objectName() +
                                    QStringLiteral(" ") + controls[i]->metaObject()->className() + QStringLiteral(" / ") +
                                    controls[j]->metaObject()->className()));
        View().GetTab()->setCurrentIndex(0);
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
