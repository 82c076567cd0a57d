/*
 * Drives the main window's menu actions and checks that each opens the right catalog window: the
 * class-tree dialog through a scripted modal answer, then the publisher and supplier MDI windows,
 * saving a screenshot of each. A second test checks that registering pickers fills the class,
 * publisher and supplier hooks. The prompter's dialog handler has to be set before the action is
 * triggered, because the tree caption it records is compared only after trigger() returns.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "Screenshots.h"
#include "app/MainWindow.h"
#include "app/PickerRegistration.h"
#include "catalog/BookPubDataWindow.h"
#include "catalog/FirstDataWindow.h"
#include "catalog/SortSetWindow.h"
#include "frame/PickerOpeners.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

class TestCatalogWindows : public QObject {
    Q_OBJECT
private slots:
    void commandsOpenTheWindows()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmMain main;
        main.resize(1024, 700);
        main.show();

        QString tree;
        // Records the root caption and selects class 000011 for the screenshot, then closes and
        // returns the dialog's own result so the modal call sees its real outcome.
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &window = dynamic_cast<TFrmSortSet &>(dialog);
            window.show();
            tree = window.Tvtemp->topLevelItem(0)->text(0);
            QTreeWidgetItem *k = window.NodeOfKey(QStringLiteral("000011"));
            window.Tvtemp->setCurrentItem(k);
            SaveScreenshot(window, QStringLiteral("FrmSortSet"));
            window.close();
            return window.result();
        });
        main.action(QStringLiteral("NBookSortSet"))->trigger();
        QCOMPARE(tree, QStringLiteral("中图分类简表"));

        main.action(QStringLiteral("N21"))->trigger();
        // The window opened last is the active subwindow. Its record count must equal the BookPub
        // row count, so the window loaded every publisher.
        auto *publishers = qobject_cast<TFrmBookPubData *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(publishers);
        QCOMPARE(
            publishers->ADOqData.recordCount(), Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM BookPub")));
        QVERIFY(SaveScreenshot(*main.mdiArea()->activeSubWindow(), QStringLiteral("FrmBookPubData")));

        main.action(QStringLiteral("NBookWordSet"))->trigger();
        auto *words = qobject_cast<TFrmFirstData *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(words);
        QCOMPARE(words->CurrentTable(), QStringLiteral("Booksupplier"));
        QVERIFY(SaveScreenshot(*main.mdiArea()->activeSubWindow(), QStringLiteral("FrmFirstData")));
        // No message box was shown on any of the three paths.
        QVERIFY(prompter.texts().isEmpty());
    }

    void pickersAreRegistered()
    {
        // Each hook must be non-null after registration.
        RegisterPickers();
        QVERIFY(Pickers().pickClass);
        QVERIFY(Pickers().pickPublisher);
        QVERIFY(Pickers().pickSupplier);
    }
};

QTEST_MAIN(TestCatalogWindows)
#include "test_catalogwindows.moc"
