// Deleting the marked records of a grid: every mark names its record, on a
// data set whose marks are record ids and on the in-memory table, whose
// marks are row positions.
#include "MemoryDataSet.h"
#include "ScriptedPrompter.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZkMemTable.h"

#include <QTest>

namespace {

// The five names in row order; a name's index here is its row both in the data set and in the
// memory table, which the marking loop relies on.
const QStringList kNames{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs};

// Builds the five one-field records either as a MemoryDataSet from a row list or as an opened
// TZkMemTable filled by append, setValue and post; first() then leaves the memory table's cursor
// on A before any grid attaches.
std::unique_ptr<data::DataSet> Rows(bool memTable)
{
    if (!memTable) {
        QList<QVariantList> rows;
        for (const QString &name : kNames)
            rows << QVariantList{name};
        return std::make_unique<MemoryDataSet>(
            QList<data::Field>{{u"Name"_qs, data::FieldType::String, 10, false}}, rows);
    }
    auto table = std::make_unique<TZkMemTable>();
    table->FieldDefs() = {{u"Name"_qs, ZkFieldType::String, 10, false}};
    table->Open();
    for (const QString &name : kNames) {
        table->append();
        table->setValue(0, name);
        table->post();
    }
    table->first();
    return table;
}

// Reads the Name column row by row with valueAt, so the survivors are compared in row order.
QStringList Names(const data::DataSet &set)
{
    QStringList names;
    for (int row = 0; row < set.recordCount(); ++row)
        names << set.valueAt(row, 0).toString();
    return names;
}

} // namespace

class TestMarkedDeletes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each set runs four mark patterns three ways, the grid with both keys and the vertical grid
    // with Ctrl+Delete only, so 2 sets × 3 key cases × 4 patterns give 24 rows.
    void marksNameTheirRecords_data()
    {
        QTest::addColumn<bool>("memTable");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QStringList>("left");
        for (const bool memTable : {false, true}) {
            const char *set = memTable ? "memory table" : "data set";
            for (const bool vertical : {false, true}) {
                const char *grid = vertical ? "vertical grid" : "grid";
                // The vertical grid deletes its marks with Ctrl+Delete only.
                for (const bool ctrl : vertical ? QList<bool>{true} : QList<bool>{true, false}) {
                    const char *key = ctrl ? "Ctrl+Delete" : "Delete";
                    // Names the row from set, grid, key and pattern and fills the first three
                    // columns; each caller appends the marked and the expected remaining names.
                    const auto row = [&](const char *marks) -> QTestData & {
                        return QTest::addRow("%s, %s, %s, %s", set, grid, key, marks) << memTable << vertical << ctrl;
                    };
                    row("B and D") << QStringList{u"B"_qs, u"D"_qs} << QStringList{u"A"_qs, u"C"_qs, u"E"_qs};
                    row("A, C and E") << QStringList{u"A"_qs, u"C"_qs, u"E"_qs} << QStringList{u"B"_qs, u"D"_qs};
                    row("the last two") << QStringList{u"D"_qs, u"E"_qs} << QStringList{u"A"_qs, u"B"_qs, u"C"_qs};
                    row("all") << kNames << QStringList{};
                }
            }
        }
    }
    void marksNameTheirRecords()
    {
        QFETCH(bool, memTable);
        QFETCH(bool, vertical);
        QFETCH(bool, ctrl);
        QFETCH(QStringList, marked);
        QFETCH(QStringList, left);
        const std::unique_ptr<data::DataSet> set = Rows(memTable);
        ScriptedPrompter prompter;
        // One Ok is queued for any message box the delete still raises, since the confirm option
        // is switched off below.
        prompter.answerNext(QMessageBox::Ok);

        std::unique_ptr<QAbstractItemView> shown;
        if (vertical) {
            auto grid = std::make_unique<TZKDBVGrid>();
            grid->setDataSource(set.get());
            // Multi-select lets Ctrl+click add marks; with the confirm option off the delete runs
            // straight away.
            grid->setOptions(grid->Options() | TDBVGridOption::dgMultiSelect);
            grid->setOptions(grid->Options().setFlag(TDBVGridOption::dgConfirmDelete, false));
            shown = std::move(grid);
        } else {
            auto grid = std::make_unique<TZKDBGrid>();
            grid->setDataSource(set.get());
            grid->RebuildColumnsFromFields();
            grid->setOptions(grid->Options() | TZKDBGridOption::dgMultiSelect);
            grid->setOptions(grid->Options().setFlag(TZKDBGridOption::dgConfirmDelete, false));
            shown = std::move(grid);
        }
        shown->resize(300, 220);
        shown->show();
        shown->activateWindow();
        shown->setFocus();
        // Clicks and key presses go to the active window, so the test waits until the grid is it.
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));

        // Mark as a librarian does, with Ctrl and a click: on the record's
        // row in the grid, on a field of the shown record in the vertical grid.
        for (int row = 0; row < kNames.size(); ++row) {
            if (!marked.contains(kNames.at(row)))
                continue;
            // The grid shows one record per row, so the marked row is clicked directly; the
            // vertical grid shows only the current record, so the cursor is moved first and the
            // field cell at (0, 0) is clicked.
            QModelIndex cell = shown->model()->index(row, 0);
            if (vertical) {
                set->moveTo(row);
                cell = shown->model()->index(0, 0);
            }
            QTest::mouseClick(shown->viewport(), Qt::LeftButton, Qt::ControlModifier, shown->visualRect(cell).center());
            // Each click must leave the clicked record current, which ties the mark to that
            // record.
            QCOMPARE(set->value(0).toString(), kNames.at(row));
        }
        // For B and D on row positions, once B's row is removed D moves from row 3 to row 2; the
        // expected A, C, E holds only if each mark still names its own record.
        QTest::keyClick(shown.get(), Qt::Key_Delete, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(Names(*set), left);
    }
};

QTEST_MAIN(TestMarkedDeletes)
#include "test_markeddeletes.moc"
