/*
 * Tests for the window that keeps small vocabularies (suppliers, shelf positions, grades, sizes
 * and languages) in one grid, switched by tool buttons found by object name. The columns come from
 * TableStructure layout rows, or from the data set's fields when a vocabulary has none. The grid
 * is driven by keys: F2 starts a row, F3 posts it, Del deletes after a question, F4 deletes
 * without one, and Return walks on or appends. Counts are read from the database through Values,
 * so they show what was really written.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "catalog/FirstDataWindow.h"
#include "zk/data/ZKDBGrid.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// The table name is spliced into the SQL with arg. The callers pass fixed table names only.
int Values(const db::Connection &db, const QString &table)
{
    return Count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
}

} // namespace

class TestVocabularies : public QObject {
    Q_OBJECT
private slots:
    // The window opens on Booksupplier, with one captioned column from its layout rows and 5
    // values. Choosing shelf positions changes the caption label, the column title and the data.
    void columnsFollowTheChosenVocabulary()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // Removes the layout rows of BookSize, so choosing sizes tests the fallback described
        // below.
        library.db().exec(QStringLiteral("DELETE FROM TableStructure WHERE TableCode = 'BookSize'"));
        TFrmFirstData window;
        window.show();
        QCOMPARE(window.CurrentTable(), QStringLiteral("Booksupplier"));
        QCOMPARE(window.Panel3->text(), QStringLiteral("代理商"));
        QCOMPARE(window.DBGrid1->Columns().Count(), 1);
        QCOMPARE(window.DBGrid1->Columns().Items(0)->Title.Caption, QStringLiteral("代理商"));
        QCOMPARE(window.AdoqData.recordCount(), 5);

        window.findChild<QToolButton *>(QStringLiteral("SBtPosition"))->click();
        QCOMPARE(window.Panel3->text(), QStringLiteral("架位"));
        QCOMPARE(window.DBGrid1->Columns().Items(0)->Title.Caption, QStringLiteral("架位"));
        QCOMPARE(window.AdoqData.recordCount(), 6);

        // A vocabulary without layout rows falls back to the grid's default
        // columns, one per field of its data set.
        window.findChild<QToolButton *>(QStringLiteral("SbtSize"))->click();
        // With the fallback there is one column per field of the data set.
        QCOMPARE(window.DBGrid1->Columns().Count(), window.AdoqData.fields().size());
        QCOMPARE(window.AdoqData.recordCount(), 5);
    }

    void keysAddPostAndDelete()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmFirstData window;
        window.show();
        window.findChild<QToolButton *>(QStringLiteral("SBtGrade"))->click();
        const int before = Values(library.db(), QStringLiteral("Bookgrade"));

        // F3 posts only a row with a value.
        QTest::keyClick(window.DBGrid1, Qt::Key_F2);
        // F2 puts the data set into Insert state.
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        QTest::keyClick(window.DBGrid1, Qt::Key_F3);
        // With an empty value F3 posts nothing and the row stays in Insert.
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        QCOMPARE(Values(library.db(), QStringLiteral("Bookgrade")), before);
        // A value with a quote. It is posted, then found again by locate and deleted below.
        window.AdoqData.setValue(QStringLiteral("Code"), QStringLiteral("内部'资料"));
        QTest::keyClick(window.DBGrid1, Qt::Key_F3);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Browse);
        QCOMPARE(Values(library.db(), QStringLiteral("Bookgrade")), before + 1);

        // A value the database refuses is reported and stays as typed.
        QTest::keyClick(window.DBGrid1, Qt::Key_F2);
        window.AdoqData.setValue(QStringLiteral("Code"), QStringLiteral("普通"));
        QTest::keyClick(window.DBGrid1, Qt::Key_F3);
        // The refusal is reported with exactly one message.
        QCOMPARE(prompter.messages().size(), 1);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        QCOMPARE(window.AdoqData.value(QStringLiteral("Code")).toString(), QStringLiteral("普通"));
        // Corrected, it is written.
        window.AdoqData.setValue(QStringLiteral("Code"), QStringLiteral("普通本"));
        QTest::keyClick(window.DBGrid1, Qt::Key_F3);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Browse);
        QCOMPARE(Values(library.db(), QStringLiteral("Bookgrade")), before + 2);
        prompter.clear();

        // Del asks (Cancel keeps the row), F4 deletes without a question.
        QVERIFY(window.AdoqData.locate(QStringLiteral("Code"), QStringLiteral("内部'资料")));
        // Cancel is queued for the question that Del asks, so the row and the count stay.
        prompter.answerNext(QMessageBox::Cancel);
        QTest::keyClick(window.DBGrid1, Qt::Key_Delete);
        QCOMPARE(prompter.lastText(), QStringLiteral("是否删除此记录？"));
        QCOMPARE(Values(library.db(), QStringLiteral("Bookgrade")), before + 2);
        prompter.answerNext(QMessageBox::Ok);
        QTest::keyClick(window.DBGrid1, Qt::Key_Delete);
        QCOMPARE(Values(library.db(), QStringLiteral("Bookgrade")), before + 1);
        prompter.clear();
        // F4 deletes the current row with no question, taking the count back to where it started.
        QTest::keyClick(window.DBGrid1, Qt::Key_F4);
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(Values(library.db(), QStringLiteral("Bookgrade")), before);
    }

    void enterWalksToTheNextRow()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmFirstData window;
        window.show();
        window.findChild<QToolButton *>(QStringLiteral("SBtLanguage"))->click();
        const int before = Values(library.db(), QStringLiteral("BookLang"));
        // Moves to the last row. This vocabulary shows one column, so Return is on the last cell.
        window.AdoqData.last();
        // The last (only) column of the last row: Enter appends a row.
        QTest::keyClick(window.DBGrid1, Qt::Key_Return);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        // An empty value stays on the Code column, posting nothing.
        QTest::keyClick(window.DBGrid1, Qt::Key_Return);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        window.AdoqData.setValue(QStringLiteral("Code"), QStringLiteral("德文"));
        // With a value, Return posts the row and starts the next one, so the state is Insert
        // again.
        QTest::keyClick(window.DBGrid1, Qt::Key_Return);
        QCOMPARE(Values(library.db(), QStringLiteral("BookLang")), before + 1);
        QCOMPARE(window.AdoqData.state(), data::DataSet::State::Insert);
        QVERIFY(prompter.texts().isEmpty());
    }
};

QTEST_MAIN(TestVocabularies)
#include "test_vocabularies.moc"
