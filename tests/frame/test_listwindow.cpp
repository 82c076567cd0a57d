/*
 * Drives a publisher list window built on TMDIBaseData, and a TMDIBaseQuery, against a fresh
 * library database. Before each test, init reseeds BookPub with three publishers. A
 * ScriptedPrompter answers and records each question and message, so delete flows run without user
 * input. The tests cover columns taken from the TableStructure layout, grid scrolling, tool bar
 * colours and title-click sorting. They also cover the delete path through CanDelete and
 * BeforeDelete, with rollback on failure, and the two popup actions that save the layout and edit
 * column settings.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "db/DbError.h"
#include "frame/ColumnSettingsDialog.h"
#include "frame/ListWindowBase.h"
#include "frame/QueryWindowBase.h"
#include "frame/RowChanged.h"
#include "frame/RowValues.h"
#include "frame/RuleResult.h"
#include "zk/data/ZKDBGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The delete rules behind the publisher list double, in the shape every
// area's rules take: a plain class over the session and a row.
class PublisherDeleteRules {
public:
    explicit PublisherDeleteRules(Session &session)
        : m_session(session)
    {
    }
    // Refuses only the row whose Code equals lentOut. The tests set lentOut to make a delete
    // refuse.
    RuleResult checkDelete(const Row &row) const
    {
        if (row.value(QStringLiteral("Code")).toString() == lentOut)
            return RuleResult::Refuse(QStringLiteral("该出版社还有图书数据,不能删除!"));
        return RuleResult::Ok();
    }
    // Asks the check again inside the delete, as every area's rules do.
    RuleResult beforeDelete(const Row &row) const
    {
        // cascade runs first, inside the delete. It can write rows that a later refusal or
        // exception must roll back, or set lentOut so the re-check refuses.
        if (cascade)
            cascade(m_session.connection(), row);
        return checkDelete(row);
    }

    QString lentOut; // a publisher whose delete is refused
    // Set by the rollback test to write, then refuse or throw, during the delete.
    std::function<void(db::Connection &, const Row &)> cascade;

private:
    Session &m_session;
};

// A list window over the publishers, the smallest seeded layout.
class PublisherList : public TMDIBaseData {
public:
    explicit PublisherList(const QString &formName = QStringLiteral("FrmBookPubData")) { setObjectName(formName); }
    PublisherDeleteRules rules{CurrentSession()};

protected:
    // Ordering by Code gives the rows a fixed order, which the relocate and sort tests rely on.
    void InitForm() override
    {
        TMDIBaseData::InitForm();
        ADOqData.setSql(QStringLiteral("SELECT * FROM BookPub ORDER BY Code"));
        ADOqData.setUpdateTable(QStringLiteral("BookPub"));
        ADOqData.open();
    }
    // CanDelete runs before the question and BeforeDelete after it, and both go through
    // checkDelete.
    bool CanDelete() override { return Allowed(rules.checkDelete(CurrentRow(ADOqData))); }
    RuleResult BeforeDelete() override { return rules.beforeDelete(CurrentRow(ADOqData)); }
};

// Captions in grid column order, sort markers included.
QStringList titles(const TZKDBGrid &grid)
{
    QStringList result;
    for (int i = 0; i < grid.Columns().Count(); ++i)
        result << grid.Columns().Items(i)->Title.Caption;
    return result;
}

// Reads straight from the database, so it shows what was committed whatever the window's dataset
// holds.
QStringList publisherCodes(const db::Connection &db)
{
    QStringList result;
    QSqlQuery rows = db.query(QStringLiteral("SELECT Code FROM BookPub ORDER BY Code"));
    while (rows.next())
        result << rows.value(0).toString();
    return result;
}

} // namespace

class TestListWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }
    // Turning off WA_DeleteOnClose leaves the window to the unique_ptr, so closing it cannot
    // delete it a second time.
    std::unique_ptr<PublisherList> openList()
    {
        // Create gives null when the form has no layout, as missingLayoutRefusesAListButNotAQuery
        // shows.
        std::unique_ptr<PublisherList> list(TMDIBaseData::Create<PublisherList>());
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        return list;
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from a new library and prompter, so queued answers and recorded
        // messages never carry over between tests.
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Clearing BookPub first makes the three inserted publishers the whole table. The counts
        // of 3 below depend on it.
        db().exec(QStringLiteral("DELETE FROM BookPub"));
        for (const char *name : {"甲出版社", "乙出版社", "丙出版社"})
            db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES (?, ?)"),
                {QString::fromUtf8(name), QStringLiteral("7-1")});
    }
    void cleanup()
    {
        // The prompter goes before the library, the reverse of their creation in init.
        m_prompter.reset();
        m_library.reset();
    }

    void columnsComeFromTheLayout()
    {
        auto list = openList();
        // The form name FrmBookPubData resolves to layout BookPubData, with Code as its key column
        // and two visible columns.
        QCOMPARE(list->LayoutCode, QStringLiteral("BookPubData"));
        QCOMPARE(list->KeyColumn, QStringLiteral("Code"));
        QCOMPARE(titles(*list->DBGrid1), (QStringList{"出版社", "ISBN前缀"}));
        // The first column's width comes from its ColumnsLength in the layout.
        QCOMPARE(list->DBGrid1->Columns().Items(0)->Width, 220);
        QCOMPARE(list->ADOqData.recordCount(), 3);
    }

    void titlesMatchTheExactFieldName()
    {
        // "Code" must not take the title of "CodeSet", which comes first.
        db().exec(
            QStringLiteral("INSERT INTO ModuleTable (ModuleCode, TableCode) VALUES ('FrmPrefixList', 'PrefixList')"));
        // The layout puts CodeSet at order 1 and code, the key, at order 2 with width 120.
        db().exec(QStringLiteral(
            "INSERT INTO TableStructure (TableCode, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, "
            "IsVisible) "
            "VALUES ('PrefixList', 'CodeSet', '丛书号', 1, 90, 0, 1), ('PrefixList', 'code', '条码', 2, 120, 1, 1)"));
        // Built directly rather than through Create, so LoadLayout must be called by hand and must
        // succeed.
        std::unique_ptr<PublisherList> list(new PublisherList(QStringLiteral("FrmPrefixList")));
        QVERIFY(list->LoadLayout());
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        QCOMPARE(titles(*list->DBGrid1), (QStringList{"丛书号", "条码"}));
        QCOMPARE(list->DBGrid1->Columns().Items(1)->Width, 120);
        QCOMPARE(list->KeyColumn, QStringLiteral("code"));
    }

    void missingLayoutRefusesAListButNotAQuery()
    {
        db().exec(QStringLiteral("DELETE FROM ModuleTable WHERE ModuleCode = 'FrmBookPubData'"));
        // Without its ModuleTable row, the list form is refused and Create gives null.
        QCOMPARE(TMDIBaseData::Create<PublisherList>(), nullptr);

        TMDIBaseQuery query;
        query.setObjectName(QStringLiteral("FrmNoSuchQuery"));
        query.show();
        query.ADOQueryBill.setSql(QStringLiteral("SELECT Code, Isbn FROM BookPub"));
        query.ADOQueryBill.open();
        // A query with no layout takes one column per selected field, two here, and LbQty shows
        // the row count.
        QCOMPARE(query.LayoutCode, QString());
        QCOMPARE(query.DBGridEh1->Columns().Count(), 2);
        QCOMPARE(query.LbQty->text(), QStringLiteral("3"));
    }

    // The list grid has a bar to scroll across only; the keys still move
    // down a long list.
    void gridScrollsAcrossWithABarAndDownWithTheKeys()
    {
        // Adds 120 publishers with codes padded to three digits, 出版社000 to 出版社119, so the list is
        // far longer than the window.
        for (int i = 0; i < 120; ++i)
            db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES (?, '7-2')"),
                {QStringLiteral("出版社%1").arg(i, 3, 10, QLatin1Char('0'))});
        auto list = openList();
        // A 260 by 320 window is narrower than the columns and shorter than the 123 rows.
        list->resize(260, 320);
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        TZKDBGrid *grid = list->DBGrid1;
        // QTRY_VERIFY retries until the event loop has laid the grid out.
        QTRY_VERIFY(grid->horizontalScrollBar()->isVisible());
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        grid->setFocus();
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        // The vertical bar stays hidden, yet its value moves once 40 Down presses pass the visible
        // rows.
        QVERIFY(grid->verticalScrollBar()->value() > 0);
    }

    // The tool bars are painted in their windows' colours, not the style's grey.
    void toolBarsShowTheirColours()
    {
        auto list = openList();
        TMDIBaseQuery query;
        query.setObjectName(QStringLiteral("FrmNoSuchQuery"));
        query.show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QVERIFY(QTest::qWaitForWindowExposed(&query));
        const struct {
            QToolBar *bar;
            QColor colour;
        } bars[] = {{list->ToolBar1, QColor(255, 227, 170)}, {query.ToolBar1, QColor(157, 231, 255)}};
        for (const auto &entry : bars) {
            const QImage face = entry.bar->grab().toImage();
            // The bar's right end lies past its buttons.
            const QPoint at(face.width() - 4, face.height() / 2);
            QCOMPARE(face.pixelColor(at).rgb(), entry.colour.rgb());
        }
    }

    void titleClicksToggleTheSortMarker()
    {
        auto list = openList();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        TZKColumn *code = list->DBGrid1->Columns().Items(0);
        TZKColumn *isbn = list->DBGrid1->Columns().Items(1);
        code->Title.Caption += u' '; // a blank before the marker is trimmed
        // Changed() pushes the edited caption to the header before any click.
        list->DBGrid1->Columns().Changed();
        QHeaderView *header = list->DBGrid1->horizontalHeader();
        auto clickTitle = [&](int column) {
            const QPoint at(
                header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() - 4);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        auto codes = [&] {
            QStringList shown;
            const int field = list->ADOqData.requireField(QStringLiteral("Code"));
            for (int row = 0; row < list->ADOqData.recordCount(); ++row)
                shown << list->ADOqData.valueAt(row, field).toString();
            return shown;
        };
        // Three clicks on the same title go ascending, descending, then ascending again, each time
        // with the marker after the trimmed caption.
        const QStringList expected{"出版社▲", "出版社▼", "出版社▲"};
        QList<QStringList> orders;
        for (const QString &title : expected) {
            clickTitle(0);
            QCOMPARE(code->Title.Caption, title);
            orders << codes();
        }
        // More than one row is needed, or comparing against the reversed order would prove
        // nothing.
        QVERIFY(orders[0].size() > 1);
        QStringList reversed = orders[0];
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(orders[1], reversed);
        QCOMPARE(orders[2], orders[0]);
        QCOMPARE(list->ADOqData.sortOrder(), Qt::AscendingOrder);
        // Sorting by another column removes the marker from the first and starts the new column
        // ascending. SortColumn takes the field name Isbn.
        clickTitle(1);
        QCOMPARE(code->Title.Caption, QStringLiteral("出版社"));
        QCOMPARE(isbn->Title.Caption, QStringLiteral("ISBN前缀▲"));
        QCOMPARE(list->SortColumn, QStringLiteral("Isbn"));
    }

    void deleteAsksThenRelocatesByKey()
    {
        auto list = openList();
        QVERIFY(list->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("乙出版社")));
        // next is read from the row after the located one before the delete, and the cursor must
        // land on it afterwards.
        const QString next = list->ADOqData.valueAt(list->ADOqData.recNo() + 1, 1).toString();
        // One Ok is queued for the single confirmation the delete asks.
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        QCOMPARE(m_prompter->messages().first().caption, QStringLiteral("询问"));
        QCOMPARE(m_prompter->messages().first().text, QStringLiteral("是否删除此记录？"));
        QVERIFY(!publisherCodes(db()).contains(QStringLiteral("乙出版社")));
        QCOMPARE(list->ADOqData.value(QStringLiteral("Code")).toString(), next);
        // RelocateCode records the key the window moved to after the delete.
        QCOMPARE(list->RelocateCode, next);
    }

    void deleteThatIsRefusedOrCancelledChangesNothing()
    {
        auto list = openList();
        // The current row becomes the refused publisher, so CanDelete stops the delete before any
        // question, and only the refusal text appears.
        list->rules.lentOut = list->ADOqData.value(QStringLiteral("Code")).toString();
        list->BtDelete->click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("该出版社还有图书数据,不能删除!")});
        QCOMPARE(publisherCodes(db()).size(), 3);
        list->rules.lentOut.clear();
        m_prompter->clear();
        // A Cancel answer to the question must leave all three rows.
        m_prompter->answerNext(QMessageBox::Cancel);
        list->BtDelete->click();
        QCOMPARE(publisherCodes(db()).size(), 3);
    }

    // A refusal of the check asked again after the question, a failure, or
    // a row another workstation changed meanwhile: the writes before it are
    // rolled back and the librarian reads why.
    void failedDeleteRollsBackEverything_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused after the question") << "refusal" << "该出版社还有图书数据,不能删除!";
        QTest::newRow("database error") << "error" << "删除出错！";
        QTest::newRow("row changed meanwhile") << "changed" << "删除出错！\n条码C1已被其他工作站修改或删除";
    }
    void failedDeleteRollsBackEverything()
    {
        QFETCH(QString, failure);
        QFETCH(QString, text);
        auto list = openList();
        // The cascade first writes a Booksupplier row, so each failure must undo a real write. It
        // then refuses through lentOut, throws DbError, or throws RowChanged.
        list->rules.cascade = [&failure, &list](db::Connection &connection, const Row &row) {
            connection.exec(QStringLiteral("INSERT INTO Booksupplier (Code) VALUES ('删除前写入')"));
            if (failure == u"refusal")
                list->rules.lentOut = row.text(QStringLiteral("Code"));
            else if (failure == u"error")
                throw db::DbError(QStringLiteral("injected failure"));
            else
                throw RowChanged(CodeChangedCause(QStringLiteral("条码"), QStringLiteral("C1")));
        };
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        // The question comes first, then the failure text. A RowChanged adds its cause on a second
        // line.
        QCOMPARE(m_prompter->texts(), (QStringList{QStringLiteral("是否删除此记录？"), text}));
        QCOMPARE(publisherCodes(db()).size(), 3);
        // The Booksupplier row from the cascade must be gone, showing that the delete and its
        // earlier writes roll back together.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Booksupplier WHERE Code = '删除前写入'")).toInt(), 0);
        // The window's dataset keeps all three rows as well.
        QCOMPARE(list->ADOqData.recordCount(), 3);
    }

    void deletingTheLastRowLeavesAnEmptyList()
    {
        auto list = openList();
        // One Ok is queued per click, and three deletes empty the three-row list.
        for (int i = 0; i < 3; ++i) {
            m_prompter->answerNext(QMessageBox::Ok);
            list->BtDelete->click();
        }
        QVERIFY(list->ADOqData.isEmpty());
        QVERIFY(publisherCodes(db()).isEmpty());
    }

    void saveLayoutTouchesOnlyShownColumns()
    {
        auto list = openList();
        // PY is a hidden column. Its order and width are recorded so the check below can show the
        // save leaves them alone.
        const auto hiddenBefore
            = db().scalar(QStringLiteral("SELECT TableOrder || '/' || ColumnsLength FROM TableStructure "
                                         "WHERE TableCode = 'BookPubData' AND ColumnsCode = 'PY'"));
        // Isbn moves to the front and gets width 150. Action 0 of the popup then saves the layout.
        list->DBGrid1->Columns().Move(1, 0);
        list->DBGrid1->Columns().Items(0)->Width = 150;
        list->PopupMenu1->actions().at(0)->trigger(); // 保存界面
        QSqlQuery rows
            = db().query(QStringLiteral("SELECT ColumnsCode, TableOrder, ColumnsLength FROM TableStructure "
                                        "WHERE TableCode = 'BookPubData' AND IsVisible <> 0 ORDER BY TableOrder"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("Isbn"));
        QCOMPARE(rows.value(2).toInt(), 150);
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("Code"));
        // Code follows at TableOrder 2, so the visible columns are renumbered in their new grid
        // order.
        QCOMPARE(rows.value(1).toInt(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT TableOrder || '/' || ColumnsLength FROM TableStructure "
                                            "WHERE TableCode = 'BookPubData' AND ColumnsCode = 'PY'")),
            hiddenBefore);
    }

    void columnSettingsWriteNothingUntilConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void columnSettingsWriteNothingUntilConfirmed()
    {
        QFETCH(bool, confirm);
        auto list = openList();
        // The scripted dialog renames the first row's title and ticks PY to show it. It then moves
        // the cursor off the edited rows so the edits are taken, and clicks OK or Cancel.
        m_prompter->onNextDialog([confirm](QDialog &dialog) {
            auto &settings = static_cast<TFrmSetInterface &>(dialog);
            settings.show();
            settings.DBGridEh1->item(0, 0)->setText(QStringLiteral("出版社名称"));
            settings.DBGridEh1->item(2, 1)->setCheckState(Qt::Checked); // show PY
            settings.DBGridEh1->setCurrentCell(1, 0); // the cursor leaves the edited rows
            (confirm ? settings.BitBtn1 : settings.BitBtn2)->click();
            return settings.result();
        });
        list->PopupMenu1->actions().at(1)->trigger(); // 显示控制
        // Both PY's IsVisible in the database and the grid's titles must change only when the
        // dialog is confirmed.
        const int shownPy
            = db().scalar(QStringLiteral("SELECT IsVisible FROM TableStructure WHERE TableCode = 'BookPubData' "
                                         "AND ColumnsCode = 'PY'"))
                  .toInt();
        QCOMPARE(shownPy != 0, confirm);
        QCOMPARE(titles(*list->DBGrid1),
            confirm ? (QStringList{"出版社名称", "ISBN前缀", "拼音码"}) : (QStringList{"出版社", "ISBN前缀"}));
    }
};

// QTEST_MAIN, since these tests show and grab real windows.
QTEST_MAIN(TestListWindow)
#include "test_listwindow.moc"
