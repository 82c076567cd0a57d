/*
 * Tests for the publisher list window, its edit dialog and the publisher and supplier pickers.
 * Each test opens its own library with OpenLibrary and creates a ScriptedPrompter that records
 * message texts, answers queued questions and runs scripts for dialogs opened by the code under
 * test. The helpers insert publishers straight into BookPub and count its rows, so a test can
 * compare the table before and after a click. The scripts handed to onNextDialog fill the dialog's
 * boxes, click its buttons and return its result code as the dialog's outcome.
 */
#include "FormInput.h"
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "catalog/BookPubDataEditDialog.h"
#include "catalog/BookPubDataWindow.h"
#include "catalog/FindPublishPicker.h"
#include "catalog/FindSupplierPicker.h"
#include "catalog/Publishers.h"
#include "frame/InputCodes.h"
#include "zk/data/ZKDBGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace {

// Writes the row directly, not through the edit dialog, so it appears as a row another desk added.
// PY, WB and WBH come from GetPyWbCode on the name, so searches by input code can find it. An
// empty prefix is stored as given, which emptyPrefixesAreNoDuplicates relies on.
void AddPublisher(const db::Connection &db, const QString &name, const QString &prefix)
{
    const PyWbCode codes = GetPyWbCode(name);
    db.exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn, PY, WB, WBH) VALUES (?, ?, ?, ?, ?)"),
        {name, prefix, codes.PY, codes.WB, codes.WBH});
}

// Counts the whole table in the database, not the rows of any window's data set, so it also sees
// rows a window has not read.
int Publishers(const db::Connection &db)
{
    return Count(db, QStringLiteral("SELECT COUNT(*) FROM BookPub"));
}

} // namespace

class TestPublishers : public QObject {
    Q_OBJECT
private slots:
    // A publisher named by a Bookinfo row is refused with a message and the count stays. A
    // publisher with no such row is deleted once the confirmation is answered with Ok.
    void deleteGuardNamesCopies()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // Ties a book to this publisher so the delete guard has a copy to find.
        library.db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Publisher) VALUES ('B0001', '科学出版社')"));
        TFrmBookPubData *window = TMDIBaseData::Create<TFrmBookPubData>();
        QVERIFY(window);
        window->show();
        const int before = Publishers(library.db());
        // locate makes the row current, and BtDelete acts on the current row.
        QVERIFY(window->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("科学出版社")));
        window->BtDelete->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("该出版社还有图书数据,不能删除!"));
        QCOMPARE(Publishers(library.db()), before);

        QVERIFY(window->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("中华书局")));
        // The answer is queued before the click because the question is asked inside click().
        prompter.answerNext(QMessageBox::Ok);
        window->BtDelete->click();
        QCOMPARE(Publishers(library.db()), before - 1);
        window->close();
    }

    // A saved publisher is read again alone and put where the list's sort
    // puts it; rows other desks added meanwhile come with the next search.
    void aSavedPublisherIsReadAgainInItsPlace()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmBookPubData *window = TMDIBaseData::Create<TFrmBookPubData>();
        QVERIFY(window);
        window->show();
        data::PagedDataSet &list = window->ADOqData;
        // The list is sorted descending on Isbn first, so the checks can tell a row placed by that
        // sort from a row simply appended.
        list.sort(QStringLiteral("Isbn"), Qt::DescendingOrder);
        const int before = list.recordCount();
        // This row is added after the list was read. The checks expect it to stay hidden, because
        // a save reads back only the saved row.
        AddPublisher(library.db(), QStringLiteral("另一台的出版社"), QStringLiteral("7-99990"));
        // Queues a script for the next edit dialog. An empty name leaves the name box alone, which
        // suits edit mode where that box is read-only. The prefix is typed, Save and Exit is
        // clicked and the dialog's own result is returned.
        auto enter = [&prompter](const QString &name, const QString &prefix) {
            prompter.onNextDialog([name, prefix](QDialog &dialog) {
                auto &edit = dynamic_cast<TFrmBookPubDataEdit &>(dialog);
                edit.show();
                if (!name.isEmpty())
                    Type(edit.EditCode, name);
                Type(edit.EditIsbn, prefix);
                edit.BtSaveExit->click();
                return edit.result();
            });
        };
        // The Isbn column in displayed row order.
        auto prefixes = [&list] {
            QStringList shown;
            for (int row = 0; row < list.recordCount(); ++row)
                shown << list.valueAt(row, list.fieldIndex(QStringLiteral("Isbn"))).toString();
            return shown;
        };
        // True when the order matches a case-insensitive descending sort. For example ["9-9999",
        // "7-04", "0-0001"] passes and ["0-0001", "9-9999"] fails.
        auto sortedDescending = [](QStringList shown) {
            QStringList sorted = shown;
            std::sort(sorted.begin(), sorted.end(),
                [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
            return sorted == shown;
        };

        // The script is queued first because BtAdd opens the dialog inside click(). The new row
        // adds one to the count and becomes current.
        enter(QStringLiteral("新增出版社"), QStringLiteral("0-0001"));
        window->BtAdd->click();
        QCOMPARE(list.recordCount(), before + 1);
        QCOMPARE(CurrentRow(list).text(QStringLiteral("Code")), QStringLiteral("新增出版社"));
        QVERIFY(!prefixes().contains(QStringLiteral("7-99990")));
        QVERIFY(sortedDescending(prefixes()));

        // An edit with an empty name changes only the prefix. After it the row is expected at row
        // 0, the top of the descending order, and the count is unchanged.
        enter(QString(), QStringLiteral("9-9999"));
        window->BtEdit->click();
        QCOMPARE(list.recordCount(), before + 1);
        QCOMPARE(CurrentRow(list).text(QStringLiteral("Code")), QStringLiteral("新增出版社"));
        QCOMPARE(list.recNo(), 0);
        QVERIFY(sortedDescending(prefixes()));

        // Cancelling leaves the list as it is.
        prompter.onNextDialog([](QDialog &) { return int(QDialog::Rejected); });
        // The dialog is rejected, so nothing is saved and nothing is read back.
        window->BtAdd->click();
        QCOMPARE(list.recordCount(), before + 1);
        QVERIFY(!prefixes().contains(QStringLiteral("7-99990")));
        window->close();
    }

    // Each row gives the typed text and the set of Code values expected. The cases are part of a
    // name, a whole prefix, capital pinyin initials, a quote, a typed % that works as a wildcard,
    // and a backslash that matches nothing.
    void quickSearchBindsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("part of a name") << "大学" << QStringList{"北京大学出版社", "清华大学出版社"};
        QTest::newRow("the whole prefix") << "7-04" << QStringList{"高等教育出版社"};
        QTest::newRow("start of the pinyin, capitals") << "QHDX" << QStringList{"清华大学出版社"};
        QTest::newRow("a quote") << "O'Reilly" << QStringList{"O'Reilly 出版"};
        QTest::newRow("a typed wildcard")
            << "人民%社" << QStringList{"人民出版社", "人民文学出版社", "人民教育出版社", "人民邮电出版社"};
        QTest::newRow("a backslash") << "\\" << QStringList{};
        // found is not used for an empty search. The check compares the count with the whole table
        // instead.
        QTest::newRow("empty lists all") << "" << QStringList{};
    }
    void quickSearchBindsWhatIsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        OpenLibrary library;
        ScriptedPrompter prompter;
        // A name with a quote, so the quoted search has a row to find.
        AddPublisher(library.db(), QStringLiteral("O'Reilly 出版"), QStringLiteral("7-5083"));
        // Gives the row a lower-case PY, so the capitals "QHDX" can match only if case is ignored.
        library.db().exec(QStringLiteral("UPDATE BookPub SET PY = 'qhdxcbs' WHERE Code = '清华大学出版社'"));
        TFrmBookPubData *window = TMDIBaseData::Create<TFrmBookPubData>();
        window->show();
        Type(window->Editcode, text);
        // Return in the search box runs the search.
        QTest::keyClick(window->Editcode, Qt::Key_Return);
        QStringList names;
        for (int row = 0; row < window->ADOqData.recordCount(); ++row)
            names << window->ADOqData.valueAt(row, window->ADOqData.fieldIndex(QStringLiteral("Code"))).toString();
        // The names are compared as sets because the order of the rows is not under test.
        if (text.isEmpty())
            QCOMPARE(names.size(), Publishers(library.db()));
        else
            QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(found.begin(), found.end()));
        // No case may show a message box, including the quote and the backslash.
        QVERIFY(prompter.texts().isEmpty());
        window->close();
    }

    void saveWritesInputCodesAndRefusesDuplicatePrefixes()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // GetPyWbCode needs this dictionary. Without it the codes checked below would carry no
        // information, so the test skips.
        if (InputCodeDictionary::shared().isEmpty())
            QSKIP("Ime.DCT is not in the program folder");
        const int before = Publishers(library.db());
        TFrmBookPubDataEdit dialog;
        // EditMode 1 opens the dialog for a new record. Mode 2 with KeyField and KeyValue loads an
        // existing one.
        dialog.EditMode = 1;
        dialog.show();

        // Saving at once, without leaving the prefix box, is refused too.
        Type(dialog.EditCode, QStringLiteral("测试出版社"));
        // "7-03" is a prefix already in use, as the expected refusal shows. insert() puts the text
        // in without leaving the box.
        dialog.EditIsbn->insert(QStringLiteral("7-03"));
        dialog.BtSaveExit->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("该出版社Isbn已有重复！请重新录入"));
        QCOMPARE(Publishers(library.db()), before);

        // Leaving the box empties the taken prefix.
        prompter.clear();
        Type(dialog.EditIsbn, QStringLiteral("7-03"));
        Leave(dialog.EditIsbn);
        QCOMPARE(prompter.lastText(), QStringLiteral("该出版社Isbn已有重复！请重新录入"));
        // After the refusal on leaving, the prefix box is emptied so the taken value cannot be
        // saved by mistake.
        QCOMPARE(dialog.EditIsbn->text(), QString());

        Type(dialog.EditIsbn, QStringLiteral("7-9999"));
        // Save and Add stores the row. The name saved is then expected in LastSavedCode.
        dialog.BtSaveAdd->click();
        QCOMPARE(Publishers(library.db()), before + 1);
        QCOMPARE(dialog.LastSavedCode, QStringLiteral("测试出版社"));
        const PyWbCode codes = GetPyWbCode(QStringLiteral("测试出版社"));
        QVERIFY(!codes.PY.isEmpty());
        // The stored PY, WB and WBH must equal what GetPyWbCode gives for the same name.
        QSqlQuery saved = library.db().query(
            QStringLiteral("SELECT PY, WB, WBH FROM BookPub WHERE Code = ?"), {QStringLiteral("测试出版社")});
        QVERIFY(saved.next());
        QCOMPARE(saved.value(0).toString(), codes.PY);
        QCOMPARE(saved.value(1).toString(), codes.WB);
        QCOMPARE(saved.value(2).toString(), codes.WBH);
        dialog.reject();
    }

    // An empty prefix never counts as taken. Leaving the empty box and saving shows no message and
    // stores exactly one row.
    void emptyPrefixesAreNoDuplicates()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // A stored row with an empty Isbn, so a plain equality check would find a match for the
        // new empty prefix.
        AddPublisher(library.db(), QStringLiteral("无前缀社"), QString());
        TFrmBookPubDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditCode, QStringLiteral("另一无前缀社"));
        Leave(dialog.EditIsbn);
        dialog.BtSaveExit->click();
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM BookPub WHERE Code = ?"),
                     {QStringLiteral("另一无前缀社")}),
            1);
    }

    // In edit mode the name comes from KeyValue and cannot be changed. A prefix another publisher
    // uses is kept without a question. After Save and Add the dialog clears the name and makes it
    // editable for the next new record.
    void nameIsFixedInEditAndFreeAfterSaveAndAdd()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmBookPubDataEdit dialog;
        // Mode 2 with KeyField "Code" and KeyValue "中华书局" loads that publisher's row.
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("中华书局");
        dialog.show();
        QVERIFY(dialog.EditCode->isReadOnly());
        QCOMPARE(dialog.EditCode->text(), QStringLiteral("中华书局"));
        // An edit keeps the prefix it has, taken or not.
        Type(dialog.EditIsbn, QStringLiteral("7-03"));
        dialog.BtSaveAdd->click();
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(library.db()
                     .scalar(QStringLiteral("SELECT Isbn FROM BookPub WHERE Code = ?"), {QStringLiteral("中华书局")})
                     .toString(),
            QStringLiteral("7-03"));
        QVERIFY(!dialog.EditCode->isReadOnly());
        QCOMPARE(dialog.EditCode->text(), QString());
        dialog.reject();
    }

    // rows is the expected row count in the picker. A name part shared by many publishers is
    // capped at 30. "WUBI" matches one row only through the WB code set below. Text that matches
    // nothing gives 0.
    void publisherPickerFollowsTyping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("part of a name, at most 30") << "出版" << 30;
        QTest::newRow("wubi code anywhere") << "WUBI" << 1;
        QTest::newRow("nothing matches") << "没有这个" << 0;
    }
    void publisherPickerFollowsTyping()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        OpenLibrary library;
        ScriptedPrompter prompter;
        // Forty extra names containing "出版" push the matches above the cap of 30.
        for (int i = 0; i < 40; ++i)
            AddPublisher(library.db(), QStringLiteral("测试出版%1").arg(i), QStringLiteral("9-%1").arg(i));
        // Puts "wubi" in the middle of one WB code, so the match must search anywhere in the code
        // and ignore case.
        library.db().exec(QStringLiteral("UPDATE BookPub SET WB = 'xxwubiyy' WHERE Code = '中华书局'"));
        prompter.onNextDialog([text, rows](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindPublish &>(dialog);
            picker.show();
            picker.Edit1->insert(text);
            // The list follows the typing after a short pause.
            if (!QTest::qWaitFor([&] { return picker.ADOQuery1.recordCount() == rows; }, 3000))
                return int(QDialog::Rejected);
            QTest::keyClick(picker.Edit1, Qt::Key_Down);
            picker.BtConfirm->click();
            // With no rows, Confirm may leave the picker open. Cancel then closes it so
            // PickPublisher returns.
            if (rows == 0 && picker.isVisible())
                picker.BtCancel->click();
            return picker.result();
        });
        // Opens the picker, which the queued script handles. The name in the result is expected
        // empty, and its code is checked only in the WUBI case.
        const PickedItem picked = PickPublisher(nullptr, QString());
        QCOMPARE(picked.isEmpty(), rows == 0);
        QVERIFY(picked.name.isEmpty());
        if (text == QLatin1String("WUBI"))
            QCOMPARE(picked.code, QStringLiteral("中华书局"));
    }

    // The delivered publishers carry the input codes of their names, so
    // their initials find them in the picker.
    void deliveredPublishersAreFoundByTheirInitials()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        // Every delivered row must carry the codes GetPyWbCode computes for its name. The count of
        // 14 pins the delivered set.
        QSqlQuery rows = library.db().query(QStringLiteral("SELECT Code, PY, WB, WBH FROM BookPub"));
        int delivered = 0;
        while (rows.next()) {
            const PyWbCode codes = GetPyWbCode(rows.value(0).toString());
            QCOMPARE(rows.value(1).toString(), codes.PY);
            QCOMPARE(rows.value(2).toString(), codes.WB);
            QCOMPARE(rows.value(3).toString(), codes.WBH);
            ++delivered;
        }
        QCOMPARE(delivered, 14);
        QStringList found;
        prompter.onNextDialog([&found](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindPublish &>(dialog);
            picker.show();
            // "rm" is typed key by key as initials, and exactly four delivered names are expected
            // to match.
            TypeKeys(picker.Edit1, QStringLiteral("rm"));
            if (!QTest::qWaitFor([&] { return picker.ADOQuery1.recordCount() == 4; }, 3000))
                return int(QDialog::Rejected);
            for (int row = 0; row < picker.ADOQuery1.recordCount(); ++row)
                found << picker.ADOQuery1.valueAt(row, picker.ADOQuery1.fieldIndex(u"Code"_qs)).toString();
            picker.BtCancel->click();
            return picker.result();
        });
        PickPublisher(nullptr, QString());
        // Sorted because the picker's row order is not asserted.
        found.sort();
        QCOMPARE(
            found, (QStringList{u"人民出版社"_qs, u"人民教育出版社"_qs, u"人民文学出版社"_qs, u"人民邮电出版社"_qs}));
    }

    // The picker's own Add button opens the edit dialog. After a save the picker's list holds one
    // more row.
    void publisherPickerAddsAPublisher()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmFindPublish picker;
        picker.show();
        prompter.onNextDialog([](QDialog &dialog) {
            auto &edit = dynamic_cast<TFrmBookPubDataEdit &>(dialog);
            edit.show();
            Type(edit.EditCode, QStringLiteral("新增出版社"));
            Type(edit.EditIsbn, QStringLiteral("7-8888"));
            edit.BtSaveExit->click();
            return edit.result();
        });
        const int before = picker.ADOQuery1.recordCount();
        picker.BtAdd->click();
        QCOMPARE(picker.ADOQuery1.recordCount(), before + 1);
    }

    // After "京东" is typed the supplier picker still shows 5 rows. Confirming on the first row
    // returns the code that sorts first in Booksupplier.
    void supplierPickerListsEveryValue()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        prompter.onNextDialog([](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindSupplier &>(dialog);
            picker.show();
            picker.Edit1->insert(QStringLiteral("京东"));
            // A fixed pause of 400 ms, after which the count is checked once rather than polled.
            QTest::qWait(400);
            if (picker.ADOQuery1.recordCount() != 5)
                return int(QDialog::Rejected);
            picker.ADOQuery1.first();
            picker.BtConfirm->click();
            return picker.result();
        });
        const QString first
            = library.db().scalar(QStringLiteral("SELECT Code FROM Booksupplier ORDER BY Code LIMIT 1")).toString();
        QCOMPARE(PickSupplier(nullptr, QString()).code, first);
    }
};

QTEST_MAIN(TestPublishers)
#include "test_publishers.moc"
