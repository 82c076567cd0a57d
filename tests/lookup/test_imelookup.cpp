/*
 * Tests the pinyin/wubi lookup window and the queries behind it, against a fresh database filled
 * with clients, suppliers, service items and material names. Each test gets its own library,
 * dialog scripting and style settings, built in init and torn down in cleanup in reverse order.
 * Query tests call lookup::ImeQuery directly and read its first column. Window tests queue a
 * handler on the prompter, call ShowImeLookup to open the window that handler drives, and then
 * read the chosen text through ImeResultText.
 */
#include "FrameFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "lookup/ImeLookupWindow.h"
#include "lookup/ImeQueries.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKEdits.h"
#include "zk/data/ZKADOQuery.h"
#include "zk/data/ZKDBGrid.h"

#include <QTest>

namespace {

// Registers with the codes of their names: pinyin, wubi and wubi strokes.
void FillRegisters(const db::Connection &db)
{
    // Py, WB and WBH hold the codes searched in modes 0, 1 and 2. C002 goes in before C001, yet
    // the wildcard row below expects 李四公司 (C001) last, so the expected lists pin the sort order as
    // well as the matches.
    const QString client
        = QStringLiteral("INSERT INTO tClient (CCode, CName, CJName, Py, WB, WBH) VALUES (?, ?, ?, ?, ?, ?)");
    db.exec(client, {"C002", "张三商行", "张三", "ZSSH", "XDYT", "A1"});
    db.exec(client, {"C001", "李四公司", "李四", "LSGS", "SLWN", "B2"});
    db.exec(client, {"C003", "张家商店", "张家", "ZJSD", "XPUY", "A2"});
    const QString supplier
        = QStringLiteral("INSERT INTO tSupplier (SCode, SName, SJName, Py, WB, WBH) VALUES (?, ?, ?, ?, ?, ?)");
    db.exec(supplier, {"S01", "王五纸业", "王五", "WWZY", "GGXO", "C3"});
    db.exec(supplier, {"S02", "赵六印刷", "赵六", "ZLYS", "FUQN", "D4"});
    const QString service
        = QStringLiteral("INSERT INTO tServiceItem (SItemCode, SItemName, Py, WB, WBH) VALUES (?, ?, ?, ?, ?)");
    db.exec(service, {"F01", "装订", "ZD", "UX", "E5"});
    db.exec(service, {"F02", "覆膜", "FM", "ME", "F6"});
    const QString item
        = QStringLiteral("INSERT INTO tMaterialName (ItemName, Py, WB, WBH, OrderID) VALUES (?, ?, ?, ?, ?)");
    // 纸张 is inserted first but has OrderID 2, so the "by order" row expects 纸板 (OrderID 1) ahead
    // of it.
    db.exec(item, {"纸张", "ZZ", "XX", "G7", 2});
    db.exec(item, {"纸板", "ZB", "XS", "G8", 1});
}

// Runs the condition's SQL with its bound values and collects column 0 of each row as text, in
// query order; no rows gives an empty list.
QStringList FirstColumn(const db::Connection &db, const db::Condition &query)
{
    QStringList values;
    QSqlQuery rows = db.query(query.sql, query.binds);
    while (rows.next())
        values << rows.value(0).toString();
    return values;
}

} // namespace

class TestImeLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Hands each handler queued with onNextDialog the next dialog that opens, so a test can drive
    // a window from inside the call that opens it.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Installed as the shared style settings in init; f6SwitchesToWubi reads its InputMode to see
    // F6 change the shared mode.
    zk::TStyleSettings m_style;

    const db::Connection &db() const { return m_library->db(); }

    // Looks up a kind in the window and takes the first row with Enter.
    void chooseWithEnter(const QString &kind, const QString &text)
    {
        // Queued before ShowImeLookup because the window exists only inside that call; Return is
        // pressed at once, so the first row is taken.
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &window = dynamic_cast<TFrmIME &>(dialog);
            window.show();
            QTest::keyClick(window.EdtIME, Qt::Key_Return);
            return window.result();
        });
        ShowImeLookup(kind, {}, text);
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Reset for every test so a mode stepped by F6 does not carry over; f6SwitchesToWubi needs
        // one F6 to land on 1.
        m_style = {};
        zk::SetSharedStyleSettings(&m_style);
        FillRegisters(db());
    }
    void cleanup()
    {
        // The shared pointer is cleared first so nothing reaches m_style after the test; the
        // prompter goes before the library that owns the database.
        zk::SetSharedStyleSettings(nullptr);
        m_prompter.reset();
        m_library.reset();
    }

    // Each kind reads its register by the code column of the input mode (the
    // name itself in mode 3), by prefix, ignoring the case of what is typed;
    // the text is a bound value, so a quote is only a character.
    void theKindsFindTheirRowsByPrefix_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("item name, pinyin, by order") << "IItemName" << 0 << "Z" << QStringList{"纸板", "纸张"};
        QTest::newRow("client name, pinyin") << "ICName" << 0 << "zs" << QStringList{"张三商行"};
        // Mode 1 searches WB: C002 (XDYT) and C003 (XPUY) start with X, while C001 (SLWN) does
        // not.
        QTest::newRow("client code, wubi") << "ICCode" << 1 << "X" << QStringList{"C002", "C003"};
        QTest::newRow("client short name, strokes") << "ICJName" << 2 << "B" << QStringList{"李四"};
        QTest::newRow("client name, plain names") << "ICName" << 3 << "张" << QStringList{"张三商行", "张家商店"};
        QTest::newRow("supplier name") << "ISName" << 0 << "W" << QStringList{"王五纸业"};
        QTest::newRow("supplier code, plain codes") << "ISCode" << 3 << "S0" << QStringList{"S01", "S02"};
        QTest::newRow("supplier short name") << "ISJName" << 1 << "FU" << QStringList{"赵六"};
        QTest::newRow("service item") << "ISItemName" << 0 << "F" << QStringList{"覆膜"};
        QTest::newRow("service code, strokes") << "ISItemCode" << 2 << "E" << QStringList{"F01"};
        // The % is not escaped, so "%S" matches every client pinyin containing an S (ZSSH, LSGS,
        // ZJSD).
        QTest::newRow("typed wildcard") << "ICName" << 0 << "%S" << QStringList{"张三商行", "张家商店", "李四公司"};
        // Bound as a value, "Z'" matches no code and raises no SQL error, so the list is empty.
        QTest::newRow("a quote") << "ICName" << 0 << "Z'" << QStringList{};
    }
    void theKindsFindTheirRowsByPrefix()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const auto query = lookup::ImeQuery(db(), kind, mode, text);
        QVERIFY(query);
        QCOMPARE(FirstColumn(db(), *query), found);
    }

    void twentyRowsAtMost()
    {
        // All 25 rows share the pinyin QQ and get codes Q00 to Q24, so "Q" matches 25 rows and
        // none of the filled clients; the query must stop at 20.
        for (int i = 0; i < 25; ++i)
            db().exec(QStringLiteral("INSERT INTO tClient (CCode, CName, Py) VALUES (?, ?, 'QQ')"),
                {QStringLiteral("Q%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("客户%1").arg(i)});
        QCOMPARE(
            FirstColumn(db(), *lookup::ImeQuery(db(), QStringLiteral("ICCode"), 0, QStringLiteral("Q"))).size(), 20);
    }

    // Only an item of the list opens the window; the result of the last
    // lookup stays as it was.
    void aKindOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the list itself") << QString::fromUtf16(lookup::kImeKinds);
        QTest::newRow("lower case and a blank") << "icname ";
        QTest::newRow("empty") << "";
        QTest::newRow("another kind") << "IBookName";
    }
    void aKindOutsideTheListDoesNothing()
    {
        QFETCH(QString, kind);
        // This first lookup leaves 李四公司 as the result, so the check after the refused call can
        // tell "unchanged" from "cleared".
        chooseWithEnter(QStringLiteral("ICName"), QStringLiteral("LS"));
        QCOMPARE(ImeResultText(), QStringLiteral("李四公司"));
        bool opened = false;
        // Only records that some dialog appeared; returning 0 ends whatever dialog arrives.
        m_prompter->onNextDialog([&](QDialog &) {
            opened = true;
            return 0;
        });
        ShowImeLookup(kind, {}, QStringLiteral("ZS"));
        QVERIFY(!opened);
        QCOMPARE(ImeResultText(), QStringLiteral("李四公司"));
    }

    // Enter takes the first field of the current row, which the arrow keys move.
    void enterTakesTheFirstFieldOfTheRow()
    {
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &window = dynamic_cast<TFrmIME &>(dialog);
            window.show();
            // QCOMPARE and QVERIFY expand to a bare return, which the int-returning handler could
            // not hold. Inside this void lambda, a failed check ends only the checks, and the
            // handler still presses Return so the window closes.
            [&] {
                QCOMPARE(window.windowTitle(), QStringLiteral("拼音五笔输入"));
                // Pinyin "z" matches C002 (ZSSH) and C003 (ZJSD); "zj" leaves only C003, and
                // Backspace brings both back.
                QCOMPARE(window.EdtIME->text(), QStringLiteral("z"));
                QVERIFY(window.QryIME());
                QCOMPARE(window.QryIME()->recordCount(), 2);
                // The box selects its text when it takes the focus.
                QTest::keyClick(window.EdtIME, Qt::Key_End);
                QTest::keyClicks(window.EdtIME, QStringLiteral("j"));
                QCOMPARE(window.QryIME()->recordCount(), 1);
                QTest::keyClick(window.EdtIME, Qt::Key_Backspace);
                window.dbgrid->setFocus();
                // Down moves from C002 to C003, which Return then hands back.
                QTest::keyClick(window.dbgrid, Qt::Key_Down);
                SaveScreenshot(window, QStringLiteral("ime-lookup"));
            }();
            QTest::keyClick(window.dbgrid, Qt::Key_Return);
            return window.result();
        });
        ShowImeLookup(QStringLiteral("ICCode"), QStringLiteral("CustCode"), QStringLiteral("z"));
        QCOMPARE(ImeResultText(), QStringLiteral("C003"));
    }

    void escLeavesTheResultEmpty()
    {
        chooseWithEnter(QStringLiteral("ISName"), QStringLiteral("W"));
        QCOMPARE(ImeResultText(), QStringLiteral("王五纸业"));
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &window = dynamic_cast<TFrmIME &>(dialog);
            window.show();
            QTest::keyClick(window.EdtIME, Qt::Key_Escape);
            return window.result();
        });
        ShowImeLookup(QStringLiteral("ISName"), {}, QStringLiteral("W"));
        QCOMPARE(ImeResultText(), QString());
    }

    // No rows: Enter hands back an empty text.
    void enterOnNoRowGivesEmpty()
    {
        chooseWithEnter(QStringLiteral("ICName"), QStringLiteral("ZS"));
        QCOMPARE(ImeResultText(), QStringLiteral("张三商行"));
        // No client pinyin starts with XYZ, so Enter gives an empty text and replaces 张三商行.
        chooseWithEnter(QStringLiteral("ICName"), QStringLiteral("XYZ"));
        QCOMPARE(ImeResultText(), QString());
    }

    // F6 steps the shared input mode; the next text is looked for in the wubi codes.
    void f6SwitchesToWubi()
    {
        m_prompter->onNextDialog([this](QDialog &dialog) {
            auto &window = dynamic_cast<TFrmIME &>(dialog);
            window.show();
            QTest::keyClick(window.EdtIME, Qt::Key_F6);
            // Wrapped so that a failed check leaves only the lambda, and the window is still
            // finished below.
            [&] { QCOMPARE(m_style.InputMode, 1); }();
            // In wubi mode, "SL" is a prefix of SLWN, 李四公司's code; no client pinyin starts with
            // SL.
            QTest::keyClicks(window.EdtIME, QStringLiteral("SL"));
            QTest::keyClick(window.EdtIME, Qt::Key_Return);
            return window.result();
        });
        ShowImeLookup(QStringLiteral("ICName"));
        QCOMPARE(ImeResultText(), QStringLiteral("李四公司"));
    }
};

QTEST_MAIN(TestImeLookup)
#include "test_imelookup.moc"
