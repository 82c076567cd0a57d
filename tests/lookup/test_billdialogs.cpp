/*
 * Tests the lookup module's bill dialogs against a fresh library database: the new-item dialog,
 * the item-name picker and the quantity dialog. Before each test, init registers the database as
 * the business connection and installs lookup::SelectItemName as the structures' item picker. It
 * also saves the EMaterial new-item structure and the BOut bill structure, and inserts three
 * materials; cleanup undoes these steps in reverse. Dialogs that would run modally are handled by
 * ScriptedPrompter::onNextDialog callbacks, which inspect and operate the dialog and return its
 * result. Messages are recorded by the prompter rather than shown.
 */
#include "FailureInjection.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "db/LibraryDatabase.h"
#include "frame/InputCodes.h"
#include "lookup/AddItemRctDialog.h"
#include "lookup/ItemNamePicker.h"
#include "lookup/NewMaterialDialog.h"
#include "lookup/SelectItemNameDialog.h"
#include "zk/controls/ZKLabelEdit.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKSharedModule.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

namespace {

// Builds a visible master section with its field, caption and target grid; with no grid given,
// DBControl stays empty, as the bill's sections need.
TMstSection Item(const QString &fieldName, const QString &caption, const QString &grid = QString())
{
    TMstSection item;
    item.FieldName = fieldName;
    item.CFieldName = caption;
    item.Visible = true;
    item.DBControl = grid;
    return item;
}

// The new-item structure: the item's columns spread over the three grids.
TRctStrDefinition MaterialForm()
{
    TRctStrDefinition d;
    d.GenMstSQL = QStringLiteral("SELECT ItemCode, ItemName, Model, PartsCode, LevelCode, Py, WB, WBH, Location, "
                                 "CostPrice FROM tMaterial");
    d.MstTableName = QStringLiteral("tMaterial");
    // Two sections go to DBVBase, three to Base2 and two to dbvPlus, the column counts the first
    // test checks.
    d.MstSections = {Item(QStringLiteral("ItemCode"), QStringLiteral("编号"), QStringLiteral("DBVBase")),
        Item(QStringLiteral("ItemName"), QStringLiteral("名称"), QStringLiteral("DBVBase")),
        Item(QStringLiteral("Model"), QStringLiteral("车型"), QStringLiteral("Base2")),
        Item(QStringLiteral("PartsCode"), QStringLiteral("配件号"), QStringLiteral("Base2")),
        Item(QStringLiteral("LevelCode"), QStringLiteral("级别码"), QStringLiteral("Base2")),
        Item(QStringLiteral("Location"), QStringLiteral("货位"), QStringLiteral("dbvPlus")),
        Item(QStringLiteral("CostPrice"), QStringLiteral("成本价"), QStringLiteral("dbvPlus"))};
    // Section 2 is Model, the first column of Base2; the test expects its column to carry an
    // ellipsis button.
    d.MstSections[2].ActionType = QStringLiteral("BModel");
    // Section 4 is LevelCode, the third column of Base2, which the test expects to be read-only.
    d.MstSections[4].IsReadOnly = true;
    return d;
}

// A bill whose item code fills the name and the model.
TRctStrDefinition OutgoingBill()
{
    TRctStrDefinition d;
    d.GenMstSQL = QStringLiteral("SELECT ItemCode, ItemName, Model FROM tMaterial");
    TMstSection code = Item(QStringLiteral("ItemCode"), QStringLiteral("编号"));
    code.TableName = QStringLiteral("tBill");
    // Only the code section has a lookup table, so typing into ItemCode is what reaches tMaterial
    // and the picker.
    code.LookUp = QStringLiteral("tMaterial");
    TMstSection name = Item(QStringLiteral("ItemName"), QStringLiteral("名称"));
    // Name and model carry LookupKey values naming the code field, so they fill from the row the
    // code resolves to, as the picker tests check.
    name.LookupKey = QStringLiteral("ItemCode");
    TMstSection model = Item(QStringLiteral("Model"), QStringLiteral("车型"));
    model.LookupKey = QStringLiteral("ItemCode[Model]");
    d.MstSections = {code, name, model};
    return d;
}

} // namespace

// The bill structures' dialogs: new item, item picker and quantity.
class TestBillDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    // The business connection every test queries; its raw pointer is also handed to
    // TZKSharedModule in init.
    std::unique_ptr<db::Connection> m_db;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    // Inserts a tRctStr header using the code as both its code and its name, then saves the
    // definition under it. The slicing assignment copies only the definition part into a fresh
    // structure. A failing QVERIFY returns only from this helper.
    void store(const QString &code, const TRctStrDefinition &definition)
    {
        m_db->exec(QStringLiteral("INSERT INTO tRctStr (RctCode, RctName) VALUES (?, ?)"), {code, code});
        TZKRctStr structure;
        static_cast<TRctStrDefinition &>(structure) = definition;
        QVERIFY(structure.SaveStructure(code));
    }
    QString itemValue(const QString &code, const QString &column) const
    {
        // The column name is spliced into the SQL text, so it is only ever one of the fixed names
        // used here; the item code is bound.
        return m_db->scalar(QStringLiteral("SELECT %1 FROM tMaterial WHERE ItemCode = ?").arg(column), {code})
            .toString();
    }
    static void setText(TZKRctStr &item, const QString &field, const QString &text)
    {
        item.setValue(item.fieldIndex(field), text);
    }
    // A bill on the outgoing structure with one new row.
    void openBill(TZKRctStr &bill)
    {
        // Prepares the fields from the stored BOut structure, then appends one editable row for
        // the test to type into.
        QVERIFY(bill.PrepareFields(QStringLiteral("BOut"), false));
        bill.append();
    }
    QString billText(const TZKRctStr &bill, const QString &field) const
    {
        return bill.value(bill.fieldIndex(field)).toString();
    }

private Q_SLOTS:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        // Cleared again in cleanup before m_db is reset, so the shared module never holds a
        // pointer to a closed connection.
        TZKSharedModule::instance().SetBusinessConnection(m_db.get());
        TZKRctStr::SetItemPicker([](TZKRctStr &structure, int field, const QString &text) {
            lookup::SelectItemName(structure, field, text);
        });
        m_prompter = std::make_unique<ScriptedPrompter>();
        store(QStringLiteral("EMaterial"), MaterialForm());
        store(QStringLiteral("BOut"), OutgoingBill());
        const QString insert
            = QStringLiteral("INSERT INTO tMaterial (ItemCode, ItemName, Model, CostPrice) VALUES (?, ?, ?, ?)");
        // A001 and A002 share model CA10 and both contain 轮 and 轴承, while B001 is the only name
        // containing 刹车; the picker and query tests rely on this split.
        m_db->exec(insert, {QStringLiteral("A001"), QStringLiteral("前轮轴承"), QStringLiteral("CA10"), 12});
        m_db->exec(insert, {QStringLiteral("A002"), QStringLiteral("后轮轴承"), QStringLiteral("CA10"), 15});
        m_db->exec(insert, {QStringLiteral("B001"), QStringLiteral("刹车片"), QStringLiteral("EQ140"), 20});
    }
    void cleanup()
    {
        // Teardown runs in reverse of init, so prompter, picker hook and shared connection go
        // before the database and program fixture they point into.
        m_prompter.reset();
        TZKRctStr::SetItemPicker(nullptr);
        TZKSharedModule::instance().SetBusinessConnection(nullptr);
        m_db.reset();
        m_program.reset();
    }

    // Saving tidies the codes, stores the name's initials on the item and
    // in the picker's names, and keeps one name row per name.
    void aNewItemIsSavedWithItsInitials()
    {
        TFrmNewMaterial dialog;
        // The dialog lives on the stack, so deleting it on close would free an object the test
        // still owns.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // An empty code prepares a blank new item rather than loading one.
        QVERIFY(dialog.Prepare(QString(), nullptr, -1, QString()));
        QCOMPARE(dialog.DBVBase->Columns().Count(), 2);
        QCOMPARE(dialog.Base2->Columns().Count(), 3);
        QCOMPARE(dialog.Base2->Columns().Items(0)->ButtonStyle, TZKColumnButtonStyle::cbsEllipsis);
        QVERIFY(dialog.Base2->Columns().Items(2)->ReadOnly);
        QCOMPARE(dialog.dbvPlus->Columns().Items(1)->Title.Caption, QStringLiteral("成本价"));
        // The padded lowercase code is expected back as "AB 12", trimmed and upper-cased; the
        // model and part code are upper-cased the same way.
        setText(dialog.Item, QStringLiteral("ItemCode"), QStringLiteral(" ab 12 "));
        setText(dialog.Item, QStringLiteral("ItemName"), QStringLiteral("刹车盘"));
        setText(dialog.Item, QStringLiteral("Model"), QStringLiteral("ca10"));
        setText(dialog.Item, QStringLiteral("PartsCode"), QStringLiteral("p-7"));
        dialog.show();
        SaveScreenshot(dialog, QStringLiteral("newmaterial"));
        dialog.Save();
        // If any message was shown, its text is printed as the failure reason.
        QVERIFY2(m_prompter->messages().isEmpty(), qPrintable(m_prompter->lastText()));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The expected initials come from GetPyWbCode instead of literals, so the test checks
        // storage, not the initials themselves.
        const PyWbCode codes = GetPyWbCode(QStringLiteral("刹车盘"));
        QVERIFY(!codes.PY.isEmpty());
        QCOMPARE(itemValue(QStringLiteral("AB 12"), QStringLiteral("Model")), QStringLiteral("CA10"));
        QCOMPARE(itemValue(QStringLiteral("AB 12"), QStringLiteral("PartsCode")), QStringLiteral("P-7"));
        // Worked example: code "AB 12" yields level code "12". In the second save, part code "q9"
        // with no item code yields both code and level code "Q9".
        QCOMPARE(itemValue(QStringLiteral("AB 12"), QStringLiteral("LevelCode")), QStringLiteral("12"));
        QCOMPARE(itemValue(QStringLiteral("AB 12"), QStringLiteral("Py")), codes.PY);
        QCOMPARE(itemValue(QStringLiteral("AB 12"), QStringLiteral("WBH")), codes.WBH);
        QSqlQuery row = m_db->query(QStringLiteral("SELECT Py, WB, WBH, OrderID FROM tMaterialName WHERE ItemName = ?"),
            {QStringLiteral("刹车盘")});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), codes.PY);
        QCOMPARE(row.value(1).toString(), codes.WB);
        // OrderID is expected to equal the length of the WB code.
        QCOMPARE(row.value(3).toInt(), int(codes.WB.size()));

        // The same name again: its row is brought up to date, not repeated;
        // an empty code takes the part code.
        TFrmNewMaterial again;
        again.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(again.Prepare(QString(), nullptr, -1, QString()));
        setText(again.Item, QStringLiteral("PartsCode"), QStringLiteral("q9"));
        setText(again.Item, QStringLiteral("ItemName"), QStringLiteral("刹车盘"));
        again.Save();
        QCOMPARE(itemValue(QStringLiteral("Q9"), QStringLiteral("LevelCode")), QStringLiteral("Q9"));
        // Saving the same name twice leaves one name row.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM tMaterialName")).toInt(), 1);
    }

    // A refused item shows the engine's reason, keeps the window open and
    // leaves no name behind.
    void aRefusedItemKeepsTheDialogOpen()
    {
        // Makes inserts into tMaterial fail with a message containing "refused by the test".
        RefuseWrites(*m_db, QStringLiteral("tMaterial"), QStringLiteral("INSERT"));
        TFrmNewMaterial dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(dialog.Prepare(QString(), nullptr, -1, QString()));
        setText(dialog.Item, QStringLiteral("ItemCode"), QStringLiteral("C1"));
        setText(dialog.Item, QStringLiteral("ItemName"), QStringLiteral("雨刮"));
        dialog.Save();
        QCOMPARE(m_prompter->messages().size(), 1);
        QCOMPARE(m_prompter->messages().first().icon, QMessageBox::Critical);
        QVERIFY(m_prompter->lastText().contains(QStringLiteral("refused by the test")));
        QVERIFY(dialog.result() != int(QDialog::Accepted));
        // No name row remains, so the name is not kept when the item insert fails.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM tMaterialName")).toInt(), 0);
    }

    void anExistingItemIsLoadedByItsCode()
    {
        TFrmNewMaterial dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // A lowercase code still loads B001.
        QVERIFY(dialog.Prepare(QStringLiteral("b001"), nullptr, -1, QString()));
        QCOMPARE(dialog.Item.recordCount(), 1);
        QCOMPARE(billText(dialog.Item, QStringLiteral("ItemName")), QStringLiteral("刹车片"));
    }

    // Enter in the last row of a grid goes on to the next grid; in the last
    // grid it saves.
    void enterInTheLastRowMovesOnThenSaves()
    {
        TFrmNewMaterial dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(dialog.Prepare(QString(), nullptr, -1, QString()));
        setText(dialog.Item, QStringLiteral("ItemCode"), QStringLiteral("E1"));
        dialog.show();
        // Waits for the window to be shown so focus and key clicks reach the grid.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.DBVBase->setFocus();
        // Row 1 is the last of DBVBase's two rows, so Return moves on to Base2's first row.
        dialog.DBVBase->setCurrentIndex(dialog.DBVBase->model()->index(1, 0));
        QTest::keyClick(dialog.DBVBase, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.Base2);
        QCOMPARE(dialog.Base2->currentIndex().row(), 0);
        // Row 1 is the last of dbvPlus's two rows; Return there saves, which the lookup of E1
        // confirms.
        dialog.dbvPlus->setCurrentIndex(dialog.dbvPlus->model()->index(1, 0));
        QTest::keyClick(dialog.dbvPlus, Qt::Key_Return);
        QCOMPARE(itemValue(QStringLiteral("E1"), QStringLiteral("ItemCode")), QStringLiteral("E1"));
    }

    // A code the lookup does not know searches the names: one match is
    // taken at once, and its lookup fills the bill.
    void thePickerTakesTheOnlyMatch()
    {
        TZKRctStr bill;
        openBill(bill);
        // 刹车 is no item code; among the names only B001's contains it, so no dialog is scripted.
        bill.SetFieldText(bill.fieldIndex(QStringLiteral("ItemCode")), QStringLiteral("刹车"));
        QCOMPARE(billText(bill, QStringLiteral("ItemCode")), QStringLiteral("B001"));
        QCOMPARE(billText(bill, QStringLiteral("ItemName")), QStringLiteral("刹车片"));
        QCOMPARE(billText(bill, QStringLiteral("Model")), QStringLiteral("EQ140"));
    }

    void thePickerOffersSeveralMatches()
    {
        TZKRctStr bill;
        openBill(bill);
        QStringList offered;
        // Runs when the picker opens, recording column 1 of each offered row in order before
        // choosing one.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmSelectItemName &>(dialog);
            for (int row = 0; row < picker.Items.recordCount(); ++row)
                offered << picker.Items.valueAt(row, 1).toString();
            picker.show();
            SaveScreenshot(picker, QStringLiteral("selectitemname"));
            // Selects the second offered row, A002, which Return then accepts.
            picker.Items.moveTo(1);
            QTest::keyClick(picker.DBGrid, Qt::Key_Return);
            return picker.result();
        });
        bill.SetFieldText(bill.fieldIndex(QStringLiteral("ItemCode")), QStringLiteral("轴承"));
        QCOMPARE(offered, (QStringList{"前轮轴承", "后轮轴承"}));
        QCOMPARE(billText(bill, QStringLiteral("ItemCode")), QStringLiteral("A002"));
        QCOMPARE(billText(bill, QStringLiteral("ItemName")), QStringLiteral("后轮轴承"));
    }

    // No match: the field is cleared and the new-item dialog opens with the
    // text as the name; the saved item's code comes back into the bill.
    void noMatchOpensTheNewItemDialog()
    {
        TZKRctStr bill;
        openBill(bill);
        QString name;
        // Runs when the new-item dialog opens with the typed text as the name; it fills a code and
        // a model and saves.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &form = dynamic_cast<TFrmNewMaterial &>(dialog);
            name = billText(form.Item, QStringLiteral("ItemName"));
            setText(form.Item, QStringLiteral("ItemCode"), QStringLiteral("w1"));
            setText(form.Item, QStringLiteral("Model"), QStringLiteral("cA10"));
            form.Save();
            return form.result();
        });
        // The apostrophe checks that the text reaches the dialog and the bill unchanged.
        bill.SetFieldText(bill.fieldIndex(QStringLiteral("ItemCode")), QStringLiteral("雨刮'器"));
        QCOMPARE(name, QStringLiteral("雨刮'器"));
        // The lowercase code "w1" and model "cA10" come back upper-cased.
        QCOMPARE(billText(bill, QStringLiteral("ItemCode")), QStringLiteral("W1"));
        QCOMPARE(billText(bill, QStringLiteral("ItemName")), QStringLiteral("雨刮'器"));
        QCOMPARE(billText(bill, QStringLiteral("Model")), QStringLiteral("CA10"));
    }

    void theItemQueryBindsTheTextAndTheModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("modelSwitch");
        QTest::addColumn<QStringList>("codes");
        // With no model, every item whose name contains 轮 matches.
        QTest::newRow("no model") << "" << true << QStringList{"A001", "A002"};
        QTest::newRow("model, switch on") << "CA10" << true << QStringList{"A001", "A002"};
        // With the switch on, the model narrows matches, and no EQ140 item contains 轮; with it
        // off, the model is ignored.
        QTest::newRow("other model, switch on") << "EQ140" << true << QStringList{};
        QTest::newRow("other model, switch off") << "EQ140" << false << QStringList{"A001", "A002"};
    }
    void theItemQueryBindsTheTextAndTheModel()
    {
        QFETCH(QString, model);
        QFETCH(bool, modelSwitch);
        const db::Condition query = lookup::ItemNameQuery(QStringLiteral("轮"), model, modelSwitch);
        // The search text must be bound, not spliced into the SQL.
        QVERIFY(!query.sql.contains(QStringLiteral("轮")));
        QSqlQuery rows = m_db->query(query.sql, query.binds);
        QStringList codes;
        // Column 0 of the query holds the item code.
        while (rows.next())
            codes << rows.value(0).toString();
        QTEST(codes, "codes");
    }

    void anEmptyTextClearsTheField()
    {
        TZKRctStr bill;
        openBill(bill);
        const int code = bill.fieldIndex(QStringLiteral("ItemCode"));
        // The field holds A001 first, so clearing by an empty text is observable.
        bill.AssignText(code, QStringLiteral("A001"));
        lookup::SelectItemName(bill, code, QString());
        QVERIFY(bill.value(code).toString().isEmpty());
    }

    // The quantity dialog edits the grid's row: the code and the name shown,
    // the figures the grid has; F2 posts, closing cancels.
    void theQuantityDialogPostsOrCancelsTheRow()
    {
        // An in-memory table with four fields backs the grid the dialog edits.
        TZkMemTable rows;
        rows.FieldDefs() = {{QStringLiteral("ItemCode"), ZkFieldType::String, 30, false},
            {QStringLiteral("ItemName"), ZkFieldType::String, 60, false},
            {QStringLiteral("Qty"), ZkFieldType::Integer, 0, false},
            {QStringLiteral("Price"), ZkFieldType::Float, 0, false}};
        rows.Open();
        TZKDBGrid grid;
        grid.setDataSource(&rows);
        // Default columns are removed so the grid has exactly the four added columns, in field
        // order.
        grid.Columns().Clear();
        for (const auto &[field, title] : {std::pair{"ItemCode", "编号"}, std::pair{"ItemName", "名称"},
                 std::pair{"Qty", "数量"}, std::pair{"Price", "单价"}}) {
            TZKColumn *column = grid.Columns().Add();
            column->FieldName = QLatin1String(field);
            column->Title.Caption = QString::fromUtf8(title);
        }
        // The price column is read-only, which the dialog is expected to show as a read-only
        // fourth edit.
        grid.Columns().Items(3)->ReadOnly = true;
        rows.append();
        rows.setValue(QStringLiteral("ItemCode"), QStringLiteral("A001"));

        // Column 0 is the code column, the one that opens the dialog.
        grid.setSelectedIndex(0);
        QStringList captions;
        bool codeLocked = false;
        bool priceReadOnly = false;
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &form = dynamic_cast<TFrmAddItemRct &>(dialog);
            for (const tZKDBLabelEdit *edit : form.Edits())
                captions << edit->LabelCaption();
            // The code edit is expected to be disabled, so the code cannot change from the dialog.
            codeLocked = !form.Edits().at(0)->isEnabled();
            priceReadOnly = form.Edits().at(3)->DataReadOnly();
            form.show();
            SaveScreenshot(form, QStringLiteral("additemrct"));
            tZKDBLabelEdit *qty = form.Edits().at(2);
            qty->setFocus();
            qty->setText(QStringLiteral("3"));
            // Marks the link modified so the typed quantity is written when F2 posts.
            qty->DataLink().Modify();
            QTest::keyClick(qty, Qt::Key_F2);
            return form.result();
        });
        ShowAddItemRct(grid);
        QCOMPARE(captions, (QStringList{"编号", "名称", "数量", "单价"}));
        QVERIFY(codeLocked);
        QVERIFY(priceReadOnly);
        // Posting leaves the table browsing, with one row whose quantity is 3.
        QCOMPARE(rows.state(), data::DataSet::State::Browse);
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(QStringLiteral("Qty")).toInt(), 3);

        // A second row is appended; cancelling the dialog drops it, bringing the count back to 1.
        rows.append();
        rows.setValue(QStringLiteral("ItemCode"), QStringLiteral("A002"));
        m_prompter->onNextDialog([&](QDialog &dialog) {
            dialog.reject();
            return dialog.result();
        });
        ShowAddItemRct(grid);
        QCOMPARE(rows.state(), data::DataSet::State::Browse);
        QCOMPARE(rows.recordCount(), 1);

        // Only the code column opens it.
        grid.setSelectedIndex(2);
        bool opened = false;
        m_prompter->onNextDialog([&](QDialog &) {
            opened = true;
            return 0;
        });
        ShowAddItemRct(grid);
        QVERIFY(!opened);
    }
};

// QTEST_MAIN creates the application and runs the private slots, with init and cleanup around each
// one; the moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestBillDialogs)
#include "test_billdialogs.moc"
