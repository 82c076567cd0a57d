/*
 * Tests reader categories and the department and address vocabularies on a fresh library, with a
 * scripted prompter answering every prompt. The category edit dialog runs in add mode (EditMode 1)
 * or in edit mode (EditMode 2, with KeyField and KeyValue set before show so the row loads). The
 * category list must refuse to delete a category that readers still use. The vocabulary window is
 * driven by its grid's keys, switching from Readerdept to ReaderAddr. Each test checks the
 * database directly through count or scalar queries on the same connection.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "circulation/ReaderFirstDataWindow.h"
#include "circulation/ReaderTypeDataEditDialog.h"
#include "circulation/ReaderTypeDataWindow.h"
#include "zk/data/ZKDBGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

class TestReaderCategories : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }
    // Runs a COUNT query through the shared Count helper on this test's connection and returns its
    // single value.
    int count(const QString &sql) const { return Count(db(), sql); }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup()
    {
        m_prompter.reset();
        m_library.reset();
    }

    // The seeded data must include at least one category whose loan quantity and loan days are
    // both above zero; otherwise no reader could borrow.
    void freshDatabaseHasCategoriesToLendWith()
    {
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM ReaderType WHERE CeQty > 0 AND LimitDay > 0")) >= 1);
    }

    void newCategoryIsUnrestrictedAndEmptyNumbersAreZero()
    {
        // Only a name is entered. The test expects both limit flags to be false and the untouched
        // numbers to be stored as 0, not NULL, with no prompt at all.
        TFrmReaderTypeDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        QVERIFY(!dialog.EditCode->isReadOnly());
        dialog.EditCode->insert(QStringLiteral("访客"));
        dialog.BtSaveExit->click();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QSqlQuery row
            = db().query(QStringLiteral("SELECT IsLimit, IsLimit1, CeQty, LimitDay, RenewTime, CeQty1, LimitDay1 "
                                        "FROM ReaderType WHERE Code = '访客'"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toBool(), false);
        QCOMPARE(row.value(1).toBool(), false);
        // Columns 2 to 6 of the select are CeQty, LimitDay, RenewTime, CeQty1 and LimitDay1.
        for (int column = 2; column < 7; ++column) {
            QVERIFY(!row.value(column).isNull());
            QCOMPARE(row.value(column).toInt(), 0);
        }
        // LastSavedCode reports the name just saved, which the caller can use to find the new row.
        QCOMPARE(dialog.LastSavedCode, QStringLiteral("访客"));
    }

    // Each row pairs a name that must be refused with the exact message the prompter must show
    // last.
    void duplicateAndMissingNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken, other case") << QStringLiteral("学生") << QStringLiteral("该类别已有重码！请重新录入");
        QTest::newRow("empty") << QString() << QStringLiteral("类型名称必须填写！");
    }
    void duplicateAndMissingNamesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The count is taken before the dialog opens, so the closing comparison proves that no row
        // was written.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM ReaderType"));
        TFrmReaderTypeDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        dialog.EditCode->insert(name);
        dialog.BtSaveExit->click();
        QCOMPARE(m_prompter->lastText(), message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ReaderType")), before);
    }

    void editModeKeepsTheNameAndSavesTheLimits()
    {
        TFrmReaderTypeDataEdit dialog;
        dialog.EditMode = 2;
        // KeyField and KeyValue are set before show so the dialog loads the '教师' row. In edit mode
        // the name box must then be read-only.
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("教师");
        dialog.show();
        QVERIFY(dialog.EditCode->isReadOnly());
        dialog.EditLimitDay->setValue(90);
        dialog.Chklimit->setChecked(true);
        dialog.BtSaveExit->click();
        // Both the new loan days and the limit flag must reach the row after a single save.
        QCOMPARE(db().scalar(QStringLiteral("SELECT LimitDay FROM ReaderType WHERE Code = '教师'")).toInt(), 90);
        QCOMPARE(db().scalar(QStringLiteral("SELECT IsLimit FROM ReaderType WHERE Code = '教师'")).toBool(), true);
    }

    void categoryInUseCannotBeDeleted()
    {
        // R1 belongs to '学生', so deleting that category must be refused with exactly one message
        // and without the usual confirmation.
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) VALUES ('R1', '张三', '学生')"));
        std::unique_ptr<TFrmReaderTypeData> list(TMDIBaseData::Create<TFrmReaderTypeData>());
        list->show();
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM ReaderType"));
        QVERIFY(list->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("学生")));
        list->BtDelete->click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("该类型还有读者数据,不能删除!")});
        QVERIFY(list->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("教师")));
        // '教师' has no readers, so the delete asks; the scripted OK confirms it and the category
        // count falls by one.
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ReaderType")), before - 1);
        // The screenshot of the edit dialog is taken only when BOOK_SCREENSHOT_DIR is set, so
        // ordinary runs write no files.
        if (!qEnvironmentVariableIsEmpty("BOOK_SCREENSHOT_DIR")) {
            TFrmReaderTypeDataEdit dialog;
            dialog.EditMode = 2;
            dialog.KeyField = QStringLiteral("Code");
            dialog.KeyValue = QStringLiteral("学生");
            dialog.show();
            dialog.grab().save(qEnvironmentVariable("BOOK_SCREENSHOT_DIR") + QStringLiteral("/category-dialog.png"));
        }
    }

    void vocabularyKeys()
    {
        TFrmReaderFirstData window;
        window.show();
        // The window opens on the department table.
        QCOMPARE(window.CurrentTable(), QStringLiteral("Readerdept"));
        const int departments = count(QStringLiteral("SELECT COUNT(*) FROM Readerdept"));
        // F2 opens a row for input. The value is then set on the data set directly, not typed into
        // the grid.
        QTest::keyClick(window.DBGrid1, Qt::Key_F2);
        window.AdoqData.setValue(QStringLiteral("Code"), QStringLiteral("新部门"));
        // Enter in the last (only) column saves and opens a new row.
        QTest::keyClick(window.DBGrid1, Qt::Key_Return);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerdept")), departments + 1);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        window.AdoqData.setValue(QStringLiteral("Code"), QStringLiteral("另一部门"));
        // F3 saves the second pending row, which brings the department count to two above the
        // start.
        QTest::keyClick(window.DBGrid1, Qt::Key_F3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerdept")), departments + 2);
        QVERIFY(window.AdoqData.locate(QStringLiteral("Code"), QStringLiteral("新部门")));
        // Del asks; cancelling keeps the row.
        m_prompter->answerNext(QMessageBox::Cancel);
        QTest::keyClick(window.DBGrid1, Qt::Key_Delete);
        QCOMPARE(m_prompter->lastText(), QStringLiteral("是否删除此记录？"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerdept")), departments + 2);
        // F4 deletes without asking.
        m_prompter->clear();
        QTest::keyClick(window.DBGrid1, Qt::Key_F4);
        QVERIFY(m_prompter->messages().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerdept")), departments + 1);
        window.SBtAddr->click();
        QCOMPARE(window.CurrentTable(), QStringLiteral("ReaderAddr"));
        // SBtAddr switches to ReaderAddr and reloads, so the data set holds every row of that
        // table.
        QCOMPARE(window.AdoqData.recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM ReaderAddr")));
    }
};

QTEST_MAIN(TestReaderCategories)
#include "test_readercategories.moc"
