// The data grid's delete of marked records, on a library database.
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"
#include "zk/data/ZKDBGrid.h"

#include <QSqlQuery>
#include <QTest>

// Builds five books, B1 to B5, in a library database, opens a query data set over them that
// updates Bookinfo, and shows a multi-select grid on it. B2 and B4 are marked while the rows are
// in descending code order, and the set is then sorted by name before Delete is pressed, with a
// scripted prompter answering OK. The test requires one confirmation, no marks left afterwards,
// and B1, B3 and B5 remaining in both the table and the data set. So marks must follow records,
// not row positions.
class TestDBGridMarked : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deleteRemovesExactlyTheMarkedRecordsAfterASort()
    {
        ProgramFixture program;
        const std::unique_ptr<db::Connection> db = db::openLibraryDatabase(program.databasePath());
        const QStringList names{u"戊"_qs, u"甲"_qs, u"丁"_qs, u"乙"_qs, u"丙"_qs};
        for (int i = 0; i < names.size(); ++i)
            db->exec(
                u"INSERT INTO Bookinfo (Code, Name) VALUES (?, ?)"_qs, {QStringLiteral("B%1").arg(i + 1), names.at(i)});
        data::QueryDataSet books(*db);
        books.setSql(u"SELECT Id, Code, Name FROM Bookinfo ORDER BY Code"_qs);
        books.setUpdateTable(u"Bookinfo"_qs);
        books.open();
        TZKDBGrid grid;
        grid.setDataSource(&books);
        grid.RebuildColumnsFromFields();
        grid.resize(400, 300);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setOptions(grid.Options() | TZKDBGridOption::dgMultiSelect);

        // Mark B2 and B4 in one order, then sort so that every position changes.
        books.sort(u"Code"_qs, Qt::DescendingOrder);
        for (const QString &code : {u"B2"_qs, u"B4"_qs}) {
            QVERIFY(books.locate(u"Code"_qs, code));
            // locate has made the record with that code current, so this marks the row the record
            // now sits on.
            grid.setCurrentRowSelected(true);
        }
        books.sort(u"Name"_qs);
        QCOMPARE(grid.SelectedRows().Count(), 2);

        ScriptedPrompter prompter;
        // The answer is queued before Delete is pressed because the confirmation is asked modally
        // while the key is handled.
        prompter.answerNext(QMessageBox::Ok);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(prompter.messages().first().caption, u"询问"_qs);
        QCOMPARE(prompter.lastText(), u"您是否确定删除?"_qs);
        // Deleting the marked records also drops their marks.
        QCOMPARE(grid.SelectedRows().Count(), 0);

        QStringList left;
        QSqlQuery rows = db->query(u"SELECT Code FROM Bookinfo ORDER BY Code"_qs);
        while (rows.next())
            left << rows.value(0).toString();
        QCOMPARE(left, (QStringList{u"B1"_qs, u"B3"_qs, u"B5"_qs}));
        // The open data set loses the two rows as well, not only the table.
        QCOMPARE(books.recordCount(), 3);
    }
};

QTEST_MAIN(TestDBGridMarked)
#include "test_dbgrid_marked.moc"
