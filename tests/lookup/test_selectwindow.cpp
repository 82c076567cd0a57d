/*
 * Tests TFrmSelect, the selection window built from a structure stored under a kind code, and the
 * lookup actions that open it. init points the shared module's business connection at a fresh
 * database holding three materials and stores the BMaterial structure; cleanup clears that
 * connection before the database goes. Tests either drive a TFrmSelect directly or queue a
 * prompter handler and let SelectByInputType, RunLookupAction or a find edit open it, then check
 * what came back. Values typed on the condition page become a bound condition, and the result page
 * then searches its rows by keyboard.
 */
#include "FrameFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "dataset/QueryDataSet.h"
#include "ini/IniFile.h"
#include "lookup/ImeLookupWindow.h"
#include "lookup/LookupActions.h"
#include "lookup/SelectConditions.h"
#include "lookup/SelectWindow.h"
#include "paths/ProgramFolder.h"
#include "zk/controls/LookupHooks.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKBitBtn.h"
#include "zk/controls/ZKEdits.h"
#include "zk/controls/ZKLabel.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZKPopupMenu.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/ZKADOQuery.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKFieldFormats.h"
#include "zk/data/ZKSharedModule.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// A visible master column with its caption. A non-empty action names the structure kind that
// RunLookupAction opens for that column, as okWritesTheCallingField shows with BMaterial.
TMstSection Item(const QString &field, const QString &caption, const QString &action = {})
{
    TMstSection item;
    item.FieldName = field;
    item.CFieldName = caption;
    item.Visible = true;
    item.ActionType = action;
    return item;
}

// A search item on tMaterial. op is the operator word: the rows below use 包含于 as contains, 前几位字符为
// as prefix, 大于 as greater than and 等于 as equal. type decides how the value is bound; for example,
// Boolean 是 becomes 1.
TFindsection Find(const QString &field, const QString &caption, const QString &op, const QString &type)
{
    TFindsection find;
    find.FieldName = field;
    find.CFieldName = caption;
    find.TableName = QStringLiteral("tMaterial");
    find.OperateChar = op;
    find.FieldType = type;
    return find;
}

void StoreStructure(const db::Connection &db, const QString &code, const TRctStrDefinition &definition)
{
    // The tRctStr row has to exist for the structure saved under the same code; the code doubles
    // as its name.
    db.exec(QStringLiteral("INSERT INTO tRctStr (RctCode, RctName) VALUES (?, ?)"), {code, code});
    TZKRctStr structure;
    // Only the TRctStrDefinition part is assigned. On failure, QVERIFY inside this void helper
    // leaves only the helper, but the test still counts as failed.
    static_cast<TRctStrDefinition &>(structure) = definition;
    QVERIFY(structure.SaveStructure(code));
}

// The item lookup: seven columns, four search items.
TRctStrDefinition Materials()
{
    TRctStrDefinition materials;
    // The SQL fixes no order, so tests sort the result before comparing.
    materials.GenMstSQL
        = QStringLiteral("Select ItemCode, ItemName, Model, Py, Location, CostPrice, StockIndex From tMaterial");
    materials.MstSections = {Item("ItemCode", "物料编号"), Item("ItemName", "物料名称"), Item("Model", "型号"),
        Item("Py", "拼音"), Item("Location", "库位"), Item("CostPrice", "成本价"), Item("StockIndex", "库存号")};
    // Four search items give the condition page four rows, in this order.
    materials.FindSections
        = {Find("ItemName", "物料名称", "包含于", "Varchar"), Find("ItemCode", "物料编号", "前几位字符为", "Varchar"),
            Find("CostPrice", "成本价", "大于", "Float"), Find("Model", "型号", "等于", "Varchar")};
    return materials;
}

QStringList Column(data::DataSet &rows, const QString &field)
{
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.valueAt(row, rows.fieldIndex(field)).toString();
    return values;
}

void SetCondition(TFrmSelect &dialog, const QString &field, const QString &value)
{
    // Finds the condition row by FieldName, and fails the check if the field is no search item.
    // Edit then post stores the value where the next search reads it.
    TZKRctStr &rows = dialog.MMTCondition;
    QVERIFY(rows.locate(QStringLiteral("FieldName"), field));
    rows.edit();
    rows.setValue(QStringLiteral("FieldValue"), value);
    rows.post();
}

} // namespace

class TestSelectWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Set before any window or structure is built, and cleared in cleanup before m_library,
        // which owns db(), is destroyed.
        TZKSharedModule::instance().SetBusinessConnection(&db());
        const QString item
            = QStringLiteral("INSERT INTO tMaterial (ItemCode, ItemName, Model, Py, Location, CostPrice, "
                             "StockIndex) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // A001 and A002 contain 钢 and cost over 5, and A001 and B001 share model M1; the condition
        // rows below pick among these.
        db().exec(item, {"A001", "红色钢笔", "M1", "HSGB", "L1", 5.5, 1});
        db().exec(item, {"A002", "蓝色钢笔", "M2", "LSGB", "L2", 6, 2});
        db().exec(item, {"B001", "铅笔", "M1", "QB", "L3", 1, 3});
        StoreStructure(db(), QStringLiteral("BMaterial"), Materials());
    }
    void cleanup()
    {
        TZKSharedModule::instance().SetBusinessConnection(nullptr);
        m_prompter.reset();
        m_library.reset();
    }

    // Filled condition rows narrow the search, empty ones add nothing;
    // every value is bound.
    void theConditionsNarrowTheSearch_data()
    {
        // Conditions are a flat list of field name and value pairs; the loop in the test skips an
        // odd trailing entry.
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all empty") << QStringList{} << QStringList{"A001", "A002", "B001"};
        QTest::newRow("包含于 finds a substring") << QStringList{"ItemName", "钢"} << QStringList{"A001", "A002"};
        QTest::newRow("前几位字符为, case ignored") << QStringList{"ItemCode", "b"} << QStringList{"B001"};
        // CostPrice is a Float item, so "5" compares as a number: 5.5 and 6 pass, while 1 does
        // not.
        QTest::newRow("大于 on a number") << QStringList{"CostPrice", "5"} << QStringList{"A001", "A002"};
        QTest::newRow("等于 on the trimmed value") << QStringList{"Model", " M1 "} << QStringList{"A001", "B001"};
        // Both filled rows must hold; only A001 both contains 钢 and has model M1.
        QTest::newRow("two rows together") << QStringList{"ItemName", "钢", "Model", "M1"} << QStringList{"A001"};
        // "钢'" is bound as text, so no row contains it and the search runs without error.
        QTest::newRow("a quote is a character") << QStringList{"ItemName", "钢'"} << QStringList{};
    }
    void theConditionsNarrowTheSearch()
    {
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, found);
        TFrmSelect dialog(QStringLiteral("BMaterial"));
        dialog.show();
        // With search items, the window opens on the condition page with one row per item and a
        // back button.
        QCOMPARE(dialog.State(), TFrmSelect::PageState::Conditions);
        QCOMPARE(dialog.Notebook->currentWidget(), dialog.ConditionPage);
        QCOMPARE(dialog.MMTCondition.recordCount(), 4);
        QVERIFY(!dialog.BtnPre->isHidden());
        for (int i = 0; i + 1 < conditions.size(); i += 2)
            SetCondition(dialog, conditions.at(i), conditions.at(i + 1));
        SaveScreenshot(dialog, QStringLiteral("select-conditions"));
        // F12 on the condition grid runs the search and switches to the result page.
        QTest::keyClick(dialog.dbgCondition, Qt::Key_F12);
        QCOMPARE(dialog.State(), TFrmSelect::PageState::Results);
        QVERIFY(dialog.TblSelect());
        dialog.TblSelect()->sort(QStringLiteral("ItemCode"));
        QCOMPARE(Column(*dialog.TblSelect(), QStringLiteral("ItemCode")), found);
        // No message box appeared during the search.
        QVERIFY(m_prompter->texts().isEmpty());
    }

    void theConditionRules()
    {
        const QList<lookup::ConditionRow> empty = {{"ItemName", "tMaterial", "包含于", "", "Varchar"}};
        // A row with an empty value yields an empty condition and so adds nothing.
        QVERIFY(lookup::SelectCondition(db(), empty).isEmpty());
        const db::Condition contains
            = lookup::SelectCondition(db(), {{"ItemName", "tMaterial", "包含于", " 钢 ", "Varchar"}});
        // For 包含于, the value is trimmed and wrapped in % on both sides: " 钢 " becomes "%钢%".
        QCOMPARE(contains.binds, QVariantList{QStringLiteral("%钢%")});
        const db::Condition flag = lookup::SelectCondition(db(), {{"IsOut", "t", "等于", "是", "Boolean"}});
        QCOMPARE(flag.binds, QVariantList{1});
        // An operator word the rules do not know gives no condition rather than an error.
        QVERIFY(lookup::SelectCondition(db(), {{"Model", "tMaterial", "近似", "M1", "Varchar"}}).isEmpty());
        // A kind in the comma list gets a limit: 20 comes out as 100 and 50 stays 50. A kind
        // outside the list gets none.
        QCOMPARE(lookup::SelectRowLimit("BMaterial", "BStock,BMaterial", 20), std::optional<int>(100));
        QCOMPARE(lookup::SelectRowLimit("BMaterial", "BStock,BMaterial", 50), std::optional<int>(50));
        QCOMPARE(lookup::SelectRowLimit("BClient", "BStock,BMaterial", 50), std::nullopt);
    }

    // A limited kind reads no more rows than the settings allow.
    void aLimitedKindIsCut()
    {
        // 120 more materials, Z000 to Z119, make 123 rows, more than the limit below.
        for (int i = 0; i < 120; ++i)
            db().exec(QStringLiteral("INSERT INTO tMaterial (ItemCode, ItemName) VALUES (?, '纸')"),
                {QStringLiteral("Z%1").arg(i, 3, 10, QChar(u'0'))});
        zk::TStyleSettings settings;
        settings.LimitedKinds = QStringLiteral("BMaterial");
        // Even with RowLimit 10, the search reads 100 rows, matching the 20 → 100 case in
        // theConditionRules.
        settings.RowLimit = 10;
        zk::SetSharedStyleSettings(&settings);
        TFrmSelect dialog(QStringLiteral("BMaterial"));
        dialog.show();
        dialog.RunSearch();
        // Unhooked before the local settings go out of scope.
        zk::SetSharedStyleSettings(nullptr);
        QCOMPARE(dialog.TblSelect()->recordCount(), 100);
    }

    // Without search items the window opens on the result, with the grid's
    // columns and the menu of the string columns from the structure.
    void withoutSearchItemsTheResultShowsAtOnce()
    {
        TRctStrDefinition plain = Materials();
        plain.FindSections.clear();
        StoreStructure(db(), QStringLiteral("BPlain"), plain);
        TFrmSelect dialog(QStringLiteral("BPlain"));
        dialog.show();
        QCOMPARE(dialog.State(), TFrmSelect::PageState::Results);
        // The result page is the notebook page named FindPage. With no condition page, BtnPre has
        // nothing to go back to.
        QCOMPARE(dialog.Notebook->currentWidget(), dialog.FindPage);
        QVERIFY(dialog.BtnPre->isHidden());
        QCOMPARE(dialog.TblSelect()->recordCount(), 3);
        QCOMPARE(dialog.DBGrid->Columns().Count(), 7);
        QCOMPARE(dialog.DBGrid->Columns().Items(1)->Title.Caption, QStringLiteral("物料名称"));
        // Money shows two decimals.
        const int price = dialog.TblSelect()->fieldIndex(QStringLiteral("CostPrice"));
        QVERIFY(price >= 0);
        // A001's 5.5 and A002's 6 display as 5.50 and 6.00.
        QCOMPARE(FieldDisplayText(*dialog.TblSelect(), 0, price), QStringLiteral("5.50"));
        QCOMPARE(FieldDisplayText(*dialog.TblSelect(), 1, price), QStringLiteral("6.00"));
        QStringList captions;
        for (QAction *item : dialog.MenuItems)
            captions << item->text();
        // CostPrice and StockIndex are numeric and get no item, which leaves five captions in
        // column order.
        QCOMPARE(captions, (QStringList{"物料编号", "物料名称", "型号", "拼音", "库位"}));
        // Focus is only required when the window is active, since a test window may not get
        // activation.
        QVERIFY(dialog.EdtFind->hasFocus() || !dialog.isActiveWindow());
    }

    // Keyboard search: the first menu field until another is chosen, a
    // prefix ignoring case; black and the value shown when found, blue
    // and nothing when not.
    void typingFindsByPrefix()
    {
        TFrmSelect dialog(QStringLiteral("BMaterial"));
        dialog.show();
        dialog.RunSearch();
        // Typed in lower case, "a002" still finds A002 in ItemCode, the first menu field; the
        // panel shows the found value in brackets.
        QTest::keyClicks(dialog.EdtFind, QStringLiteral("a002"));
        QCOMPARE(dialog.SearchField(), QStringLiteral("ItemCode"));
        QCOMPARE(dialog.TblSelect()->value(QStringLiteral("ItemCode")).toString(), QStringLiteral("A002"));
        QCOMPARE(dialog.PnlHot->Caption(), QStringLiteral("[A002]"));
        QCOMPARE(dialog.EdtFind->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(dialog.EdtFind->maxLength(), 30);
        // "a0029" matches no code, so the panel empties and the text turns blue.
        QTest::keyClicks(dialog.EdtFind, QStringLiteral("9"));
        QCOMPARE(dialog.PnlHot->Caption(), QString());
        QCOMPARE(dialog.EdtFind->palette().color(QPalette::Text), QColor(Qt::blue));

        // Taking the second menu item moves the search to ItemName and the tip to its caption.
        dialog.MenuItems.at(1)->trigger();
        QCOMPARE(dialog.SearchField(), QStringLiteral("ItemName"));
        QCOMPARE(dialog.LblTip->text(), QStringLiteral("物料名称输入:"));
        // Six pixels a byte at least, and the whole tip in the label's font.
        QVERIFY(dialog.LblTip->minimumWidth() >= 6 * 13);
        // QTRY_VERIFY keeps checking while events run, since the label may reach its new width
        // only after the text change is processed.
        QTRY_VERIFY(dialog.LblTip->width() >= dialog.LblTip->fontMetrics().horizontalAdvance(dialog.LblTip->text()));
        // setText alone searches: 蓝 is a prefix of 蓝色钢笔, so the current row becomes A002.
        dialog.EdtFind->setText(QStringLiteral("蓝"));
        QCOMPARE(dialog.TblSelect()->value(QStringLiteral("ItemCode")).toString(), QStringLiteral("A002"));
        SaveScreenshot(dialog, QStringLiteral("select-results"));
    }

    // With the program's style settings F6 steps the input mode, and the
    // search takes the code column of the mode when the result has one.
    void f6StepsTheInputMode()
    {
        // Installs the program's own style settings; they stay shared until the reset at the end.
        zk::SupplyProgramStyleSettings();
        TFrmSelect dialog(QStringLiteral("BMaterial"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.RunSearch();
        // Four F6 presses give 1, 2, 3 and then 0, so the mode wraps after 3.
        const QList<int> modes{1, 2, 3, 0};
        for (const int mode : modes) {
            QTest::keyClick(dialog.EdtFind, Qt::Key_F6);
            QCOMPARE(zk::SharedStyleSettings()->InputMode, mode);
        }
        // Back at pinyin: the pinyin codes are searched.
        QCOMPARE(dialog.SearchField(), QStringLiteral("PY"));
        QCOMPARE(dialog.LblTip->text(), QStringLiteral("拼音输入:"));
        // "lsg" is a prefix of LSGB, the pinyin of A002.
        QTest::keyClicks(dialog.EdtFind, QStringLiteral("lsg"));
        QCOMPARE(dialog.TblSelect()->value(QStringLiteral("ItemCode")).toString(), QStringLiteral("A002"));
        zk::SetSharedStyleSettings(nullptr);
    }

    // Fifteen string columns: the fifteenth menu item opens a second column.
    void theFifteenthMenuItemStartsASecondColumn()
    {
        TRctStrDefinition wide;
        QStringList columns;
        // Each of the fifteen columns is ItemName under an alias, F01 to F15. The numeric
        // CostPrice added after them gets no menu item, which leaves fifteen.
        for (int i = 1; i <= 15; ++i) {
            const QString alias = QStringLiteral("F%1").arg(i, 2, 10, QChar(u'0'));
            columns << QStringLiteral("ItemName AS %1").arg(alias);
            wide.MstSections << Item(QStringLiteral("ItemName AS %1").arg(alias), QStringLiteral("列%1").arg(i));
        }
        wide.MstSections << Item("CostPrice", "成本价");
        wide.GenMstSQL = QStringLiteral("Select %1, CostPrice From tMaterial").arg(columns.join(u", "));
        StoreStructure(db(), QStringLiteral("BWide"), wide);
        TFrmSelect dialog(QStringLiteral("BWide"));
        dialog.show();
        QCOMPARE(dialog.MenuItems.size(), 15);
        // The menu's first action is a widget action holding a grid of tool buttons, one for each
        // menu item.
        auto *panel = qobject_cast<QWidgetAction *>(dialog.Menu->actions().value(0));
        QVERIFY(panel);
        auto *grid = qobject_cast<QGridLayout *>(panel->defaultWidget()->layout());
        QVERIFY(grid);
        // Finds the button whose default action is the given 1-based menu item and returns its
        // grid column, or -1 when no button carries it.
        const auto columnOf = [&](int item) {
            for (int i = 0; i < grid->count(); ++i) {
                auto *button = qobject_cast<QToolButton *>(grid->itemAt(i)->widget());
                if (button && button->defaultAction() == dialog.MenuItems.at(item - 1)) {
                    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                    grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
                    return column;
                }
            }
            return -1;
        };
        QCOMPARE(columnOf(1), 0);
        QCOMPARE(columnOf(14), 0);
        QCOMPARE(columnOf(15), 1);
        // MenuColumnOf gives 1 for 29 and 2 for 30, the next column break.
        QCOMPARE(lookup::MenuColumnOf(29), 1);
        QCOMPARE(lookup::MenuColumnOf(30), 2);
    }

    // SelectByInputType hands back the input field of the row taken with
    // Enter; Esc, or OK on no rows, hands back nothing.
    void selectByInputTypeReturnsTheField()
    {
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &select = dynamic_cast<TFrmSelect &>(dialog);
            select.show();
            // 铅 matches only 铅笔 (B001), whose Location L3 is what comes back.
            SetCondition(select, QStringLiteral("ItemName"), QStringLiteral("铅"));
            // F12 sent to BtnNext runs the search too, and Return in the find box takes the
            // current row.
            QTest::keyClick(select.BtnNext, Qt::Key_F12);
            QTest::keyClick(select.EdtFind, Qt::Key_Return);
            return select.result();
        });
        QCOMPARE(SelectByInputType(QStringLiteral("Location"), QStringLiteral("BMaterial")), QString("L3"));

        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &select = dynamic_cast<TFrmSelect &>(dialog);
            select.show();
            SetCondition(select, QStringLiteral("ItemName"), QStringLiteral("没有"));
            // 没有 matches nothing, so OK has no row to take and the call gives std::nullopt rather
            // than an empty string.
            select.RunSearch();
            select.BtnOk->click();
            return select.result();
        });
        QCOMPARE(SelectByInputType(QStringLiteral("Location"), QStringLiteral("BMaterial")), std::nullopt);
    }

    // OK writes the found value into the calling grid's field through its
    // set-text handler; on an empty result it writes nothing.
    void okWritesTheCallingField()
    {
        TRctStrDefinition billDefinition;
        billDefinition.GenMstSQL = QStringLiteral("Select ItemCode, ItemName, StockIndex From tMaterial");
        // ItemCode carries the action BMaterial, so a lookup on that column opens the BMaterial
        // window.
        billDefinition.MstSections
            = {Item("ItemCode", "物料编号", "BMaterial"), Item("ItemName", "物料名称"), Item("StockIndex", "库存号")};
        StoreStructure(db(), QStringLiteral("BBill"), billDefinition);
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("BBill"), false));
        QStringList handled;
        // Records each write as the lower-case field name and text, then stores it, so the test
        // sees whether writes pass through this handler.
        bill.OnZKSetText = [&](TZKRctStr &structure, int field, const QString &text) {
            handled << structure.fields().at(field).name.toLower() + u'=' + text;
            structure.AssignText(field, text);
        };
        // One empty row for the lookup to write into.
        bill.append();
        bill.post();
        TZKDBGrid grid;
        grid.setDataSource(&bill);
        bill.SetupGridColumns(grid);
        grid.setSelectedIndex(0);
        grid.show();

        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &select = dynamic_cast<TFrmSelect &>(dialog);
            select.show();
            SetCondition(select, QStringLiteral("ItemName"), QStringLiteral("没有"));
            select.RunSearch();
            // Return on an empty result closes the window without a value, so neither the field
            // nor the handler is touched.
            QTest::keyClick(select.DBGrid, Qt::Key_Return);
            return select.result();
        });
        RunLookupAction(&grid);
        QCOMPARE(bill.value(QStringLiteral("ItemCode")), QVariant());
        QVERIFY(handled.isEmpty());

        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &select = dynamic_cast<TFrmSelect &>(dialog);
            select.show();
            // Opened from a bill's grid, the window shows BtnAddRct.
            [&] { QVERIFY(!select.BtnAddRct->isHidden()); }();
            // Prefix A gives A001 and A002. Sorting and moving to the last row makes A002 current,
            // and the double-click on its cell takes it.
            SetCondition(select, QStringLiteral("ItemCode"), QStringLiteral("A"));
            select.RunSearch();
            select.TblSelect()->sort(QStringLiteral("ItemCode"));
            select.TblSelect()->last();
            QTest::mouseDClick(select.DBGrid->viewport(), Qt::LeftButton, {},
                select.DBGrid->visualRect(select.DBGrid->currentIndex()).center());
            return select.result();
        });
        RunLookupAction(&grid);
        QCOMPARE(bill.value(QStringLiteral("ItemCode")).toString(), QStringLiteral("A002"));
        QCOMPARE(handled, QStringList{"itemcode=A002"});
    }

    // Keypad "+" appends the row's item to the calling bill, with its place,
    // cost and stock row, and opens the quantity dialog; the lookup stays.
    void addToBillAppendsTheItem()
    {
        TRctStrDefinition billDefinition;
        billDefinition.GenMstSQL
            = QStringLiteral("Select ItemCode, ItemName, Location, CostPrice, StockIndex From tMaterial");
        billDefinition.MstSections = {Item("ItemCode", "物料编号", "BMaterial"), Item("ItemName", "物料名称"),
            Item("Location", "库位"), Item("CostPrice", "成本价"), Item("StockIndex", "库存号")};
        StoreStructure(db(), QStringLiteral("BBill"), billDefinition);
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("BBill"), false));
        bill.append();
        bill.post();
        TZKDBGrid grid;
        grid.setDataSource(&bill);
        bill.SetupGridColumns(grid);
        grid.setSelectedIndex(0);
        grid.show();

        QString quantityDialog;
        bool stillOpen = false;
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &select = dynamic_cast<TFrmSelect &>(dialog);
            select.show();
            SetCondition(select, QStringLiteral("ItemCode"), QStringLiteral("A002"));
            select.RunSearch();
            // The quantity dialog opens while the lookup is still running, so its handler is
            // queued from inside this one, before the key that opens it.
            m_prompter->onNextDialog([&](QDialog &quantity) {
                quantityDialog = quantity.metaObject()->className();
                return 0;
            });
            QTest::keyClick(select.DBGrid, Qt::Key_Plus, Qt::KeypadModifier);
            // Read right after the key, before close, to check that adding does not end the
            // lookup.
            stillOpen = select.isVisible();
            select.close();
            return select.result();
        });
        RunLookupAction(&grid);
        QCOMPARE(quantityDialog, QStringLiteral("TFrmAddItemRct"));
        QVERIFY(stillOpen);
        // The bill had one row. The appended row is current and carries A002's Location, CostPrice
        // and StockIndex from tMaterial.
        QCOMPARE(bill.recordCount(), 2);
        QCOMPARE(bill.value(QStringLiteral("ItemCode")).toString(), QStringLiteral("A002"));
        QCOMPARE(bill.value(QStringLiteral("Location")).toString(), QStringLiteral("L2"));
        QCOMPARE(bill.value(QStringLiteral("CostPrice")).toDouble(), 6.0);
        QCOMPARE(bill.value(QStringLiteral("StockIndex")).toInt(), 2);
        grid.setDataSource(nullptr);
    }

    // A field without an action asks for the structure; a data set that is
    // no structure is left alone.
    void aFieldWithoutActionAsksForTheStructure()
    {
        TRctStrDefinition billDefinition;
        billDefinition.GenMstSQL = QStringLiteral("Select ItemCode, ItemName From tMaterial");
        billDefinition.MstSections = {Item("ItemCode", "物料编号"), Item("ItemName", "物料名称")};
        StoreStructure(db(), QStringLiteral("BBill"), billDefinition);
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("BBill"), false));
        TZKDBGrid grid;
        grid.setDataSource(&bill);
        bill.SetupGridColumns(grid);
        grid.setSelectedIndex(0);
        // ItemCode has no action, so the lookup shows this message instead of a window.
        RunLookupAction(&grid);
        QCOMPARE(m_prompter->texts(), QStringList{"请先设置数据浏览结构!!"});

        data::QueryDataSet plain(db());
        plain.setSql(QStringLiteral("SELECT ItemCode FROM tMaterial"));
        plain.open();
        // A plain query data set is no structure; the lookup must show nothing for it.
        grid.setDataSource(&plain);
        grid.RebuildColumnsFromFields();
        // The earlier message is cleared so the check below sees only this call.
        m_prompter->clear();
        RunLookupAction(&grid);
        QVERIFY(m_prompter->texts().isEmpty());
        // plain is declared after grid and destroyed before it, so the grid is detached first.
        grid.setDataSource(nullptr);
    }

    // A find edit reaches both lookups through the hooks the program installs.
    void theFindEditOpensItsLookup()
    {
        // The hooks route the edit's button to the two lookups; they are reset at the end so later
        // tests do not inherit them.
        InstallLookupHooks();
        db().exec(QStringLiteral("INSERT INTO tClient (CCode, CName, Py) VALUES ('C1', '张三商行', 'ZSSH')"));
        TZKEdit edit;
        edit.setDataType(TEditDataType::edtFind);
        edit.setInPutType(QStringLiteral("BMaterial"));
        edit.setInPutField(QStringLiteral("ItemName"));
        // 旧 is only a prior value that the lookup must replace with the chosen row's ItemName.
        edit.setText(QStringLiteral("旧"));
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &select = dynamic_cast<TFrmSelect &>(dialog);
            select.show();
            SetCondition(select, QStringLiteral("ItemCode"), QStringLiteral("B"));
            select.RunSearch();
            select.BtnOk->click();
            return select.result();
        });
        edit.ButtonClick();
        QCOMPARE(edit.text(), QStringLiteral("铅笔"));

        // Input type bpywb with field CName opens the pinyin/wubi window on clients. The next
        // handler works on any dialog, since it only needs Esc.
        edit.setInPutType(QStringLiteral("bpywb"));
        edit.setInPutField(QStringLiteral("CName"));
        m_prompter->onNextDialog([](QDialog &dialog) {
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        edit.ButtonClick();
        // Esc leaves the previous text in place.
        QCOMPARE(edit.text(), QStringLiteral("铅笔"));
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &window = dynamic_cast<TFrmIME &>(dialog);
            window.show();
            // "zs" is a prefix of ZSSH, the pinyin of the client inserted above.
            QTest::keyClicks(window.EdtIME, QStringLiteral("zs"));
            QTest::keyClick(window.EdtIME, Qt::Key_Return);
            return window.result();
        });
        edit.ButtonClick();
        QCOMPARE(edit.text(), QStringLiteral("张三商行"));
        zk::LookupHooks() = {};
    }

    // BtnSave keeps the window's place for its kind; the next one opens there.
    void thePositionIsKeptPerKind()
    {
        {
            TFrmSelect dialog(QStringLiteral("BMaterial"));
            dialog.show();
            dialog.move(130, 120);
            dialog.resize(640, 480);
            dialog.BtnSave->click();
        }
        // BtnSave writes under a section named after the kind, and Width is read back as text.
        const IniFile ini(ProgramFile(QStringLiteral("ConnectSQL.ini")));
        QCOMPARE(ini.readString(QStringLiteral("选择窗口BMaterial"), QStringLiteral("Width")), QStringLiteral("640"));
        TFrmSelect again(QStringLiteral("BMaterial"));
        again.RestorePosition();
        QCOMPARE(again.size(), QSize(640, 480));
        QCOMPARE(again.pos(), QPoint(130, 120));
        // BClient has nothing saved, so RestorePosition keeps the size it was built with.
        TFrmSelect other(QStringLiteral("BClient"));
        const QSize fresh = other.size();
        other.RestorePosition();
        QCOMPARE(other.size(), fresh);
    }
};

QTEST_MAIN(TestSelectWindow)
#include "test_selectwindow.moc"
