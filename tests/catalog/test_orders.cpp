/*
 * Tests for the order windows, their edit dialog and their search dialog, for both books and
 * magazines. Each test function runs between init and cleanup, which begin and end a per-test
 * library fixture on kBusinessDay. Rows are seeded with addOrder by direct SQL, so no dialog code
 * runs during setup. A window or dialog is then driven through its widgets. Results are checked
 * three ways: the table contents through codes, the window's ADOqData list through shownCodes, and
 * the scripted prompter's recorded texts, which stand for any message the code showed.
 */
#include "FormInput.h"
#include "KindRows.h"
#include "PerTestLibrary.h"
#include "Screenshots.h"
#include "app/MainWindow.h"
#include "catalog/OrderCondDialog.h"
#include "catalog/OrderDataEditDialog.h"
#include "catalog/OrderDataWindow.h"
#include "catalog/OrderRules.h"
#include "frame/ItemKind.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The fixture is begun on this day in init; a new order's registration date defaults to it, and
// the saved RegDate is compared with it.
const QDate kBusinessDay(2024, 3, 15);

// Adds the "kind" column shared by the data functions; each row must give "book" or "magazine"
// there, which the tests turn into an ItemKind with KindNamed.
void AddKinds()
{
    QTest::addColumn<QString>("kind");
}

} // namespace

class TestOrders : public QObject {
    Q_OBJECT

    PerTestLibrary m_fixture;

    // Both helpers forward to the fixture, so they only hold meaning between init and cleanup.
    const db::Connection &db() const { return m_fixture.db(); }
    ScriptedPrompter &prompter() const { return m_fixture.prompter(); }

    // Inserts a row straight into the kind's order table. ordered goes to RegQty and arrived to
    // BeBuy. The class code, ISBN and writer are bound as empty QStrings when not given.
    void addOrder(const ItemKind &kind, const QString &code, const QString &name, int ordered, int arrived,
        const QString &classCode = QString(), const QString &isbn = QString(), const QString &writer = QString())
    {
        // The table name is spliced in with arg because placeholders bind values only; the seven
        // values themselves are bound in column order.
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Name, RegQty, BeBuy, Sortcode, BookIsbn, Writer) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
                      .arg(kind.orderTable),
            {code, name, ordered, arrived, classCode, isbn, writer});
    }
    // Reads what the table itself holds, sorted by Code, so it compares directly with sorted
    // expected lists.
    QStringList codes(const ItemKind &kind) const
    {
        QStringList result;
        QSqlQuery rows = db().query(QStringLiteral("SELECT Code FROM %1 ORDER BY Code").arg(kind.orderTable));
        while (rows.next())
            result << rows.value(0).toString();
        return result;
    }
    // Reads the codes the window currently lists and sorts them, so the checks ignore the list's
    // display order and match the shape of codes().
    static QStringList shownCodes(const data::DataSet &list)
    {
        QStringList result;
        const int code = list.fieldIndex(QStringLiteral("Code"));
        for (int row = 0; row < list.recordCount(); ++row)
            result << list.valueAt(row, code).toString();
        result.sort();
        return result;
    }

private Q_SLOTS:
    // The fixture is begun before every test function and each of its data rows, and ended after,
    // so seeded orders never carry over from one test to the next.
    void init() { m_fixture.begin(kBusinessDay); }
    void cleanup() { m_fixture.end(); }

    void commandsOpenTheWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::newRow("book orders") << "NBookShort"
                                     << "FrmBookShortData"
                                     << "图书征订";
        QTest::newRow("magazine orders") << "NMagzOrder"
                                         << "FrmMagzOrderData"
                                         << "期刊征订";
        QTest::newRow("book write-offs") << "NBookReject"
                                         << "FrmBookRejectData"
                                         << "图书报废";
        QTest::newRow("magazine write-offs") << "NMagzReject"
                                             << "FrmMagzRejectData"
                                             << "期刊报废";
    }
    // Triggering the named main-window action must make an MDI subwindow active whose widget has
    // the expected object name and caption, with no message shown.
    void commandsOpenTheWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        TFrmMain main;
        main.resize(1024, 700);
        main.show();
        main.action(command)->trigger();
        QMdiSubWindow *shown = main.mdiArea()->activeSubWindow();
        QVERIFY(shown);
        QCOMPARE(shown->widget()->objectName(), form);
        QCOMPARE(shown->widget()->windowTitle(), caption);
        QVERIFY(prompter().texts().isEmpty());
    }

    void clearingCompleteOrdersRemovesThemFromTableAndList_data()
    {
        AddKinds();
        QTest::newRow("book") << QStringLiteral("book");
        QTest::newRow("magazine") << QStringLiteral("magazine");
    }
    // Only orders whose arrived count equals the ordered count are cleared: 3/3 and 0/0 go, while
    // 4/3 (over-arrived) and 2/3 stay. The result must agree in both the table and the open list.
    void clearingCompleteOrdersRemovesThemFromTableAndList()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        addOrder(k, QStringLiteral("O1"), QStringLiteral("all arrived 3/3"), 3, 3);
        addOrder(k, QStringLiteral("O2"), QStringLiteral("more arrived 4/3"), 3, 4);
        addOrder(k, QStringLiteral("O3"), QStringLiteral("some arrived 2/3"), 3, 2);
        addOrder(k, QStringLiteral("O4"), QStringLiteral("nothing ordered 0/0"), 0, 0);
        // The static_cast gives both branches of the conditional the common type TFrmOrderData*,
        // since each Create returns its own form type.
        std::unique_ptr<TFrmOrderData> window(k.isMagazine
                ? static_cast<TFrmOrderData *>(TMDIBaseData::Create<TFrmMagzOrderData>())
                : TMDIBaseData::Create<TFrmBookShortData>());
        QVERIFY(window);
        window->resize(900, 400);
        window->show();
        QCOMPARE(window->ADOqData.recordCount(), 4);
        SaveScreenshot(*window, k.orderForm);

        // Clearing must finish without any confirmation or message through the prompter.
        window->BtClear->click();
        const QStringList kept{QStringLiteral("O2"), QStringLiteral("O3")};
        QCOMPARE(codes(k), kept);
        QCOMPARE(shownCodes(window->ADOqData), kept);
        QVERIFY(prompter().texts().isEmpty());
    }

    // Each kind runs twice: once leaving each box so the total is recomputed on focus-out, and
    // once saving straight away so the save alone must compute it.
    void amountIsQuantityTimesPrice_data()
    {
        AddKinds();
        QTest::addColumn<bool>("leaveTheBoxes");
        for (const char *kind : {"book", "magazine"}) {
            QTest::addRow("%s, leaving each box", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, saving at once", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void amountIsQuantityTimesPrice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, leaveTheBoxes);
        const ItemKind &k = KindNamed(kind);
        TFrmOrderDataEdit dialog(k, nullptr);
        dialog.EditMode = 1;
        dialog.show();
        // A new order's registration date starts at the fixture's business day.
        QCOMPARE(dialog.DTPRegDate->date(), kBusinessDay);
        Type(dialog.EditCode, QStringLiteral("D001"));
        Type(dialog.EditName, QStringLiteral("数据库系统"));
        Type(dialog.EditPrice, QStringLiteral("10"));
        Type(dialog.EditRegQty, QStringLiteral("3"));
        if (leaveTheBoxes) {
            Leave(dialog.EditRegQty);
            // Leaving the quantity box computes the total: price 10 × quantity 3 gives 30.
            QCOMPARE(dialog.EditBookSum->text(), QStringLiteral("30"));
        }
        // Only the price changes after the quantity.
        Type(dialog.EditPrice, QStringLiteral("25.5"));
        // Typed key by key, the price keeps its decimal point.
        QCOMPARE(dialog.EditPrice->text(), QStringLiteral("25.5"));
        if (leaveTheBoxes) {
            Leave(dialog.EditPrice);
            // With the price changed to 25.5, leaving its box recomputes 25.5 × 3 = 76.5.
            QCOMPARE(dialog.EditBookSum->text(), QStringLiteral("76.5"));
        }
        SaveScreenshot(dialog, k.orderForm + QStringLiteral("Edit"));
        dialog.BtSaveExit->click();
        // On failure the joined prompter texts appear in the test output, naming whatever message
        // blocked the save.
        QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
        QCOMPARE(dialog.LastSavedCode, QStringLiteral("D001"));
        // The column order here fixes the indexes below: BookSum 0, RegQty 1, BeBuy 2, RegDate 3,
        // BookPrice 4. A newly saved order has BeBuy 0.
        QSqlQuery row
            = db().query(QStringLiteral("SELECT BookSum, RegQty, BeBuy, RegDate, BookPrice FROM %1 WHERE Code = 'D001'")
                             .arg(k.orderTable));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDouble(), 76.5);
        QCOMPARE(row.value(4).toDouble(), 25.5);
        QCOMPARE(row.value(1).toInt(), 3);
        QCOMPARE(row.value(2).toInt(), 0);
        QCOMPARE(row.value(3).toDate(), kBusinessDay);
    }

    // The duplicate check ignores case ("a001" clashes with "A001"). A title of blanks only counts
    // as missing, and a missing number gets the same refusal as a missing title.
    void orderNumbersAndTitlesAreChecked_data()
    {
        AddKinds();
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leaveTheBox");
        QTest::addColumn<QString>("refusal");
        const QString taken = QStringLiteral("该编号已有重码！请重新录入");
        const QString missing = QStringLiteral("编号和中文名称必须填写！");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, number taken, leaving the box", kind) << k << "A001"
                                                                     << "新书" << true << taken;
            QTest::addRow("%s, number taken, saving at once", kind) << k << "A001"
                                                                    << "新书" << false << taken;
            QTest::addRow("%s, number taken in other case", kind) << k << "a001"
                                                                  << "新书" << false << taken;
            QTest::addRow("%s, no title", kind) << k << "A002"
                                                << "  " << false << missing;
            QTest::addRow("%s, no number", kind) << k << ""
                                                 << "新书" << false << missing;
        }
    }
    void orderNumbersAndTitlesAreChecked()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, leaveTheBox);
        QFETCH(QString, refusal);
        const ItemKind &k = KindNamed(kind);
        addOrder(k, QStringLiteral("A001"), QStringLiteral("旧书"), 1, 0);
        TFrmOrderDataEdit dialog(k, nullptr);
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditCode, code);
        // Leaving the number box alone must already refuse a taken number and empty the box; the
        // row ends there because saving is not reached.
        if (leaveTheBox) {
            Leave(dialog.EditCode);
            QCOMPARE(prompter().lastText(), refusal);
            QCOMPARE(dialog.EditCode->text(), QString());
            return;
        }
        Type(dialog.EditName, name);
        dialog.BtSaveExit->click();
        // A refused save leaves the dialog open and the table holding only the seeded A001.
        QCOMPARE(prompter().lastText(), refusal);
        QVERIFY(dialog.isVisible());
        QCOMPARE(codes(k), QStringList{QStringLiteral("A001")});
    }

    // The key is looked up as "a001" yet finds "A001". The number box is read-only in this mode.
    // The arrived count (BeBuy) is shown from the row and stays unchanged when only the title is
    // edited.
    void editKeepsTheNumberAndSavesTheChanges()
    {
        addOrder(BookKind(), QStringLiteral("A001"), QStringLiteral("旧书"), 2, 1);
        TFrmOrderDataEdit dialog(BookKind(), nullptr);
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("a001");
        dialog.show();
        QVERIFY(dialog.EditCode->isReadOnly());
        QCOMPARE(dialog.EditBeBuy->text(), QStringLiteral("1"));
        Type(dialog.EditName, QStringLiteral("新书名"));
        dialog.BtSaveExit->click();
        QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Name FROM BookShort WHERE Code = 'A001'")).toString(),
            QStringLiteral("新书名"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT BeBuy FROM BookShort WHERE Code = 'A001'")).toInt(), 1);
    }

    // With the seeded class codes K, K1, IK2 and TP3, a class code alone is matched as contained
    // text: "K" finds the first three. Once a title is also given, the class code must match
    // exactly, so "K" with "史" finds O1 only. The ISBN must match exactly, so "7-111" skips
    // "7-1111". The writer box matches contained text. A title full of quotes is matched as plain
    // text and finds no row.
    void searchDialogNarrowsTheList_data()
    {
        AddKinds();
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QStringList>("found");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, class alone holds K", kind) << k << "K"
                                                           << ""
                                                           << ""
                                                           << "" << QStringList{"O1", "O2", "O3"};
            QTest::addRow("%s, class after the title is exact", kind) << k << "K"
                                                                      << "史"
                                                                      << ""
                                                                      << "" << QStringList{"O1"};
            QTest::addRow("%s, ISBN is exact", kind) << k << ""
                                                     << ""
                                                     << "7-111"
                                                     << "" << QStringList{"O2"};
            QTest::addRow("%s, writer box filters", kind) << k << ""
                                                          << ""
                                                          << ""
                                                          << "鲁" << QStringList{"O3"};
            QTest::addRow("%s, nothing filled lists all", kind) << k << ""
                                                                << ""
                                                                << ""
                                                                << "" << QStringList{"O1", "O2", "O3", "O4"};
            QTest::addRow("%s, quoted text is only text", kind) << k << ""
                                                                << "' OR '1'='1"
                                                                << ""
                                                                << "" << QStringList{};
        }
    }
    void searchDialogNarrowsTheList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, classCode);
        QFETCH(QString, name);
        QFETCH(QString, isbn);
        QFETCH(QString, writer);
        QFETCH(QStringList, found);
        const ItemKind &k = KindNamed(kind);
        addOrder(k, QStringLiteral("O1"), QStringLiteral("中国史"), 1, 0, QStringLiteral("K"));
        addOrder(
            k, QStringLiteral("O2"), QStringLiteral("世界史"), 1, 0, QStringLiteral("K1"), QStringLiteral("7-111"));
        addOrder(k, QStringLiteral("O3"), QStringLiteral("呐喊"), 1, 0, QStringLiteral("IK2"), QStringLiteral("7-1111"),
            QStringLiteral("鲁迅"));
        addOrder(k, QStringLiteral("O4"), QStringLiteral("算法"), 1, 0, QStringLiteral("TP3"));
        std::unique_ptr<TFrmOrderData> window(k.isMagazine
                ? static_cast<TFrmOrderData *>(TMDIBaseData::Create<TFrmMagzOrderData>())
                : TMDIBaseData::Create<TFrmBookShortData>());
        window->show();
        // The prompter is given this handler before BtFind is clicked, so the search dialog the
        // window opens is filled and confirmed here. Its result is passed back as if the dialog
        // had run modally.
        prompter().onNextDialog([&](QDialog &shown) {
            auto &dialog = dynamic_cast<TFrmOrderCond &>(shown);
            dialog.show();
            dialog.EditSort->setText(classCode);
            dialog.EditName->setText(name);
            dialog.EditISBN->setText(isbn);
            dialog.EditWriter->setText(writer);
            dialog.BtConfirm->click();
            return dialog.result();
        });
        window->BtFind->click();
        QCOMPARE(shownCodes(window->ADOqData), found);
    }

    // The quick search matches the number regardless of case ("o2" finds O2) and matches the title
    // by contained text. Only books also search the original title, so "history" finds nothing
    // among magazines. Empty text lists every order.
    void quickSearchMatchesNumberAndTitles_data()
    {
        AddKinds();
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("book, number") << "book"
                                      << "o2" << QStringList{"O2"};
        QTest::newRow("book, original title") << "book"
                                              << "history" << QStringList{"O1"};
        QTest::newRow("book, empty lists all") << "book"
                                               << "" << QStringList{"O1", "O2"};
        QTest::newRow("magazine, title") << "magazine"
                                         << "世界" << QStringList{"O2"};
        QTest::newRow("magazine, no original title") << "magazine"
                                                     << "history" << QStringList{};
    }
    void quickSearchMatchesNumberAndTitles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const ItemKind &k = KindNamed(kind);
        addOrder(k, QStringLiteral("O1"), QStringLiteral("中国史"), 1, 0);
        addOrder(k, QStringLiteral("O2"), QStringLiteral("世界史"), 1, 0);
        // addOrder sets no YName, so the book's original title is written afterwards; the magazine
        // table gets none.
        if (!k.isMagazine)
            db().exec(QStringLiteral("UPDATE BookShort SET YName = 'History of China' WHERE Code = 'O1'"));
        std::unique_ptr<TFrmOrderData> window(k.isMagazine
                ? static_cast<TFrmOrderData *>(TMDIBaseData::Create<TFrmMagzOrderData>())
                : TMDIBaseData::Create<TFrmBookShortData>());
        window->show();
        window->Editcode->setText(text);
        window->SbtFind->click();
        QCOMPARE(shownCodes(window->ADOqData), found);
    }
};

// QTEST_MAIN rather than the GUI-less form, because these tests create and show widgets.
QTEST_MAIN(TestOrders)
#include "test_orders.moc"
