#include "FrameFixture.h"
#include "MemoryDataSet.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "WheelEvents.h"
#include "catalog/BookDataWindow.h"
#include "catalog/CopyDataEditDialog.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/Globals.h"
#include "frame/QueryWindowBase.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// A click acts on the row and column the grid showed under the mouse, also
// after the wheel has scrolled the current record out of sight, whether the
// click lands in the current cell's column or in another one; keys act on the
// current record and bring it back into view.

namespace {

const QDate kToday(2024, 3, 15);
constexpr int kCopies = 200;
constexpr int kNotches = 6;

bool Shown(const TZKDBGrid &grid, const QModelIndex &index)
{
    return grid.viewport()->rect().contains(grid.visualRect(index));
}

int ViewColumn(const TZKDBGrid &grid, const QString &field)
{
    const TZKColumn *column = ColumnByFieldName(grid, field);
    return column ? grid.viewColumnOf(column) : -1;
}

// The day's new books, a query window over the seeded layout "QryDayIn".
class NewBooks : public TMDIBaseQuery {
public:
    NewBooks() { setObjectName(QStringLiteral("FrmQryDayIn")); }
    void run()
    {
        ADOQueryBill.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        ADOQueryBill.open();
    }
};

} // namespace

class TestGridClicks : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }

    // The grid with a copy current in its first row and the wheel turned
    // until that row is out of sight; answers the fourth row shown and the
    // copy the grid shows there.
    static std::pair<int, QString> scrollAway(TZKDBGrid &grid, int codeColumn)
    {
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, codeColumn)).center());
        WheelDown(grid.viewport(), kNotches);
        const int row = grid.rowAt(0) + 3;
        return {row, grid.model()->index(row, codeColumn).data().toString()};
    }

    // The book catalogue shown at 1000×600 with its whole list read, longer
    // than the rows read first; none when it did not open or read it.
    static std::unique_ptr<TFrmBookData> wholeCatalogue()
    {
        std::unique_ptr<TFrmBookData> list(TMDIBaseData::Create<TFrmBookData>());
        if (!list)
            return list;
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->resize(1000, 600);
        list->show();
        const QString whole = QString::number(kCopies);
        if (!QTest::qWaitForWindowExposed(list.get())
            || !QTest::qWaitFor([&] { return list->EditQty->text() == whole; }))
            list.reset();
        return list;
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        CurrentSession().setBusinessDate(kToday);
        db::Transaction transaction(db());
        db::Statement insert
            = db().prepare(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice, RegDate) VALUES (?, ?, 1, ?)"));
        for (int i = 1; i <= kCopies; ++i)
            insert.exec(
                {QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("书名%1").arg(i), kToday});
        transaction.commit();
    }
    void cleanup() { m_library.reset(); }

    // In 图书编目: a click, a double click (the record dialog), a click and
    // "修改", a click and "删除".
    void catalogueActsOnTheRowClicked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("action");
        for (const char *column : {"Name", "Code"}) {
            for (const char *action : {"click", "double click", "修改", "删除"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(column), QString::fromUtf8(action))))
                    << QString::fromLatin1(column) << QString::fromUtf8(action);
        }
    }
    void catalogueActsOnTheRowClicked()
    {
        QFETCH(QString, column);
        QFETCH(QString, action);
        ScriptedPrompter prompter;
        const std::unique_ptr<TFrmBookData> list = wholeCatalogue();
        QVERIFY(list);
        TFrmBookData &window = *list;
        TZKDBGrid &grid = *window.DBGrid1;
        const int code = ViewColumn(grid, QStringLiteral("Code"));
        const int clicked = ViewColumn(grid, column);
        QVERIFY(code >= 0 && clicked >= 0 && code != ViewColumn(grid, QStringLiteral("Name")));

        const auto [row, shown] = scrollAway(grid, code);
        QCOMPARE(window.ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("W0001"));
        QVERIFY(!Shown(grid, grid.currentIndex()));
        QVERIFY(shown != QStringLiteral("W0001"));
        const QPoint at = grid.visualRect(grid.model()->index(row, clicked)).center();

        QString opened;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &record = dynamic_cast<TFrmCopyDataEdit &>(dialog);
            record.show();
            opened = record.EditCode->text();
            if (QTest::qWaitForWindowExposed(&record)) {
                // The list and the dialog painted, for a picture of the screen.
                QCoreApplication::processEvents();
                SaveScreenshot(record, QStringLiteral("GridClicks-dialog"));
            }
            return int(QDialog::Rejected);
        });
        if (action == u"double click") {
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(opened, shown);
        } else {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        }
        // The grid still shows the rows it showed, the one clicked current.
        QCOMPARE(grid.indexAt(at).row(), row);
        QCOMPARE(window.ADOqData.value(QStringLiteral("Code")).toString(), shown);
        if (action == u"修改") {
            window.BtEdit->click();
            QCOMPARE(opened, shown);
        } else if (action == u"删除") {
            prompter.answerNext(QMessageBox::Ok);
            window.BtDelete->click();
            QCOMPARE(prompter.lastText(), QStringLiteral("是否删除此记录？"));
            QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = ?"), {shown}), 0);
            QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), kCopies - 1);
        }
    }

    // The grid keeps its horizontal scroll through a sort (a title clicked
    // on the second screen of columns), a requery (a quick search) and a
    // delete: the column clicked stays in view, under the mouse where it was.
    void catalogueKeepsTheColumnsInView_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("sort") << "sort";
        QTest::newRow("requery") << "requery";
        QTest::newRow("delete") << "delete";
    }
    void catalogueKeepsTheColumnsInView()
    {
        QFETCH(QString, action);
        ScriptedPrompter prompter;
        const std::unique_ptr<TFrmBookData> list = wholeCatalogue();
        QVERIFY(list);
        TFrmBookData &window = *list;
        TZKDBGrid &grid = *window.DBGrid1;
        // A record clicked on the first screen of columns, then the bar's
        // trough clicked until 成本价 shows.
        const int code = ViewColumn(grid, QStringLiteral("Code"));
        const int price = ViewColumn(grid, QStringLiteral("AvePrice"));
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, code)).center());
        QScrollBar &across = *grid.horizontalScrollBar();
        while (!Shown(grid, grid.model()->index(0, price)) && across.value() < across.maximum())
            across.triggerAction(QAbstractSlider::SliderPageStepAdd);
        const int scrolled = across.value();
        QVERIFY(scrolled > 0);
        QVERIFY(Shown(grid, grid.model()->index(0, price)));
        QVERIFY(!Shown(grid, grid.currentIndex()));
        QHeaderView &titles = *grid.horizontalHeader();
        const QPoint title(titles.sectionViewportPosition(price) + titles.sectionSize(price) / 2, titles.height() / 2);

        if (action == u"sort") {
            QTest::mouseClick(titles.viewport(), Qt::LeftButton, {}, title);
            QCOMPARE(window.ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("W0003"));
        } else if (action == u"requery") {
            QTest::keyClicks(window.Editcode, QStringLiteral("W0"));
            QTest::keyClick(window.Editcode, Qt::Key_Return);
        } else {
            prompter.answerNext(QMessageBox::Ok);
            window.BtDelete->click();
            QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = 'W0003'")), 0);
        }
        QTRY_COMPARE(window.EditQty->text(), QString::number(action == u"delete" ? kCopies - 1 : kCopies));
        QCoreApplication::processEvents();
        QCOMPARE(across.value(), scrolled);
        QCOMPARE(titles.logicalIndexAt(title), price);
    }

    // A query window's grid: the record clicked becomes the current one.
    void queryActsOnTheRowClicked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("another column") << QStringLiteral("Name");
        QTest::newRow("the same column") << QStringLiteral("Code");
    }
    void queryActsOnTheRowClicked()
    {
        QFETCH(QString, column);
        NewBooks window;
        window.resize(1000, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.run();
        QTRY_COMPARE(window.LbQty->text(), QString::number(kCopies));
        TZKDBGrid &grid = *window.DBGridEh1;
        const int code = ViewColumn(grid, QStringLiteral("Code"));
        const int clicked = ViewColumn(grid, column);
        QVERIFY(code >= 0 && clicked >= 0);

        const auto [row, shown] = scrollAway(grid, code);
        QVERIFY(!Shown(grid, grid.currentIndex()));
        const QPoint at = grid.visualRect(grid.model()->index(row, clicked)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(grid.indexAt(at).row(), row);
        QCOMPARE(window.ADOQueryBill.value(QStringLiteral("Code")).toString(), shown);
    }

    // Keys act on the current record, wherever the wheel left the view,
    // and bring it into view.
    void keysActOnTheCurrentRecord()
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TFrmBookData> list = wholeCatalogue();
        QVERIFY(list);
        TFrmBookData &window = *list;
        TZKDBGrid &grid = *window.DBGrid1;
        scrollAway(grid, ViewColumn(grid, QStringLiteral("Code")));
        QVERIFY(!Shown(grid, grid.currentIndex()));
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(window.ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("W0002"));
        QVERIFY(Shown(grid, grid.currentIndex()));
    }

    // The vertical grid (one record, a row a field): a field row clicked
    // after the wheel is the field selected.
    void verticalGridActsOnTheFieldClicked()
    {
        QList<data::Field> fields;
        QVariantList values;
        for (int i = 0; i < 60; ++i) {
            fields << data::Field{QStringLiteral("F%1").arg(i), data::FieldType::String, 10, false};
            values << QStringLiteral("v%1").arg(i);
        }
        MemoryDataSet set(fields, {values});
        TZKDBVGrid grid;
        grid.setDataSource(&set);
        grid.resize(300, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
        QCOMPARE(grid.SelectedIndex(), 0);
        WheelDown(grid.viewport(), kNotches);
        const int row = grid.rowAt(0) + 3;
        QVERIFY(row > 3);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 0)).center());
        QCOMPARE(grid.SelectedIndex(), row);
    }
};

QTEST_MAIN(TestGridClicks)
#include "test_gridclicks.moc"
