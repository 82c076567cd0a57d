/*
 * Drives the catalogue's book, magazine and pre-catalogue copy-editing dialogs through Qt Test
 * against a fixture database, and checks what they number, refuse, copy and write. Each slot seeds
 * rows with addRecord and builds a dialog with MakeDialog. It sets EditMode (1 for a new record, 2
 * for an edited one) and either RecordId or KeyField/KeyValue before show(), then types into boxes
 * and clicks buttons. Any modal dialog the form opens is answered by a callback queued on the
 * fixture's ScriptedPrompter with onNextDialog, and every message shown is read back through
 * texts(). Data-driven slots pair a _data method, which declares the rows, with a slot that
 * fetches them; init and cleanup wrap every row.
 */
#include "FailureInjection.h"
#include "FormInput.h"
#include "PerTestLibrary.h"
#include "Screenshots.h"
#include "catalog/BookDataEditDialog.h"
#include "catalog/BookPreDataEditDialog.h"
#include "catalog/CopyMemoDialogs.h"
#include "catalog/CopyRules.h"
#include "catalog/FindBookSetDialog.h"
#include "catalog/MagzDataEditDialog.h"
#include "catalog/SortSetWindow.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The fixture runs on this business day. Tests expect it as the RegDate of a record saved without
// copying, and its year, 2024, as a new issue's order year.
const QDate kBusinessDay(2024, 3, 15);
// The one message every duplicate-barcode row expects, whether the barcode box is left or the form
// saved.
const QString kDuplicate = QStringLiteral("该图书已有重码！请重新录入");

// Maps a form name from the test data to its dialog; any name other than "magazine" or "pre" gets
// the book dialog. The caller owns the result and reaches all three dialogs through their common
// base.
std::unique_ptr<TFrmCopyDataEdit> MakeDialog(const QString &form)
{
    if (form == u"magazine")
        return std::make_unique<TFrmMagzDataEdit>();
    if (form == u"pre")
        return std::make_unique<TFrmBookPreDataEdit>();
    return std::make_unique<TFrmBookDataEdit>();
}

// "pre" falls through to BookKind, so the pre-catalogue form uses the book's copied columns, loan,
// write-off and order tables.
const ItemKind &KindOf(const QString &form)
{
    return form == u"magazine" ? MagazineKind() : BookKind();
}

// A pre-catalogue record lives in BookinfoPre, not in the book's copy table. Slots that write or
// read the dialog's own table use this function rather than KindOf(form).copyTable.
QString TableOf(const QString &form)
{
    return form == u"pre" ? QStringLiteral("BookinfoPre") : KindOf(form).copyTable;
}

// The focus enters or leaves a box (the offscreen window is never active,
// so its boxes get no focus events of their own).
void Visit(QWidget *box)
{
    // Only the entering event is sent here; a box is later left with Leave. A visit is therefore
    // Visit followed by Leave, with the Tab reason a keyboard move would give.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
}

// The operator comes into a box, types and moves on.
void Fill(QLineEdit *box, const QString &text)
{
    // The order matters. The dialogs act when a box is left (numbering, duplicate barcodes, ISSN
    // copying), and some act only if the text changed during this visit. Entering first marks the
    // start of that visit.
    Visit(box);
    Type(box, text);
    Leave(box);
}

} // namespace

// m_fixture is begun in init and ended in cleanup, so the database and prompter the helpers reach
// are those of the current row.
class TestCopyDialogs : public QObject {
    Q_OBJECT

    PerTestLibrary m_fixture;

    const db::Connection &db() const { return m_fixture.db(); }
    ScriptedPrompter &prompter() const { return m_fixture.prompter(); }
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }
    // Joins every message the prompter showed with '|'. An empty string means no message was
    // shown; a single expected text means exactly that one message.
    QString texts() const { return prompter().texts().join(u'|'); }

    // Builds one INSERT with a "?" per map key and binds the values in the same order; QVariantMap
    // iterates its keys sorted. For example, {{"Code","B001"},{"Name","甲"}} gives "INSERT INTO t
    // (Code,Name) VALUES (?,?)". Table and column names are spliced into the SQL text; only values
    // are bound. Slots use the returned value as the row's Id.
    qint64 addRecord(const QString &table, const QVariantMap &values) const
    {
        QStringList columns;
        QStringList marks;
        QVariantList binds;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return db().insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), binds);
    }
    // Reads one column of the row with this Id. The column and table names are spliced in, the Id
    // is bound.
    QVariant stored(const QString &table, qint64 id, const QString &column) const
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(column, table), {id});
    }
    // Every copied column filled with a value of its own.
    QVariantMap fullRecord(const QString &form, const QString &name) const
    {
        QVariantMap values;
        for (const QString &column : catalog::CopiedColumns(KindOf(form))) {
            if (column == u"BookPrice" || column == u"AvePrice")
                values.insert(column, 12.5);
            else if (column == u"RegDate" || (form == u"magazine" && column == u"PubDate"))
                values.insert(column, QDate(2023, 9, 1));
            else if (column == u"Orderyear")
                values.insert(column, QStringLiteral("2023"));
            else if (column == u"SortCode")
                values.insert(column, QStringLiteral("TP9"));
            else
                values.insert(column, QStringLiteral("%1-%2").arg(name, column).left(10));
        }
        // Name is set after the loop so it holds the whole title rather than a cut "title-Name"
        // string. The dialog's title box and the order row are compared against this title.
        values.insert(QStringLiteral("Name"), name);
        return values;
    }

private Q_SLOTS:
    // Runs before every data row. Each row therefore starts from the state begin() builds for the
    // fixed business day, plus the rows AddTestClass adds.
    void init()
    {
        m_fixture.begin(kBusinessDay);
        AddTestClass(db());
    }
    void cleanup() { m_fixture.end(); }

    // Leaving the class box: the class is tested (not in the pre-catalogue)
    // and only a new record is numbered, within its own table.
    void classBoxNumbersOnlyNewRecords_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("scode"); // after leaving the box
        // The catalogue holds numbers 1, 2 and 7 of TP9, and the pre-catalogue holds 3. A new book
        // or magazine takes 8, one past its own table's highest, without looking at the
        // pre-catalogue's 3. An edited record keeps its own 2.
        QTest::newRow("book, new") << "book" << 1 << "TP9"
                                   << ""
                                   << "TP9/8";
        QTest::newRow("book, edited keeps its number") << "book" << 2 << "TP9"
                                                       << ""
                                                       << "TP9/2";
        // An unknown class is refused with a message, and the box is emptied (checked in the
        // slot), so no call number is formed.
        QTest::newRow("book, unknown class") << "book" << 1 << "ZZ"
                                             << "无此分类号!"
                                             << "";
        QTest::newRow("magazine, new") << "magazine" << 1 << "TP9"
                                       << ""
                                       << "TP9/8";
        QTest::newRow("magazine, edited keeps its number") << "magazine" << 2 << "TP9"
                                                           << ""
                                                           << "TP9/2";
        QTest::newRow("magazine, unknown class") << "magazine" << 1 << "ZZ"
                                                 << "无此类别!"
                                                 << "";
        // The pre-catalogue sees only its own row, number 3, so it takes 4. It accepts a class the
        // catalogue refuses, and that class's first number is 1.
        QTest::newRow("pre-catalogue, numbered within itself") << "pre" << 1 << "TP9"
                                                               << ""
                                                               << "TP9/4";
        QTest::newRow("pre-catalogue, any class") << "pre" << 1 << "ZZ"
                                                  << ""
                                                  << "ZZ/1";
    }
    void classBoxNumbersOnlyNewRecords()
    {
        QFETCH(QString, form);
        QFETCH(int, mode);
        QFETCH(QString, classCode);
        QFETCH(QString, refusal);
        QFETCH(QString, scode);
        // Copies 1, 2 and 7 of the class in the catalogue, 3 in the pre-catalogue.
        qint64 second = 0;
        // For "pre", KindOf gives the book kind, so these three rows go to Bookinfo and not to the
        // table the pre-catalogue dialog numbers from. The Id of number 2 is kept as the record to
        // edit; in add mode it is set too and has no effect on the expected number.
        for (const char *number : {"1", "2", "7"}) {
            const QString table = KindOf(form).copyTable;
            const qint64 id = addRecord(table,
                {{"Code", QStringLiteral("C%1").arg(number)}, {"Name", "书"}, {"SortCode", "TP9"}, {"SortNum", number},
                    {"Scode", QStringLiteral("TP9/%1").arg(number)}});
            if (QLatin1String(number) == "2")
                second = id;
        }
        addRecord(QStringLiteral("BookinfoPre"), {{"Name", "书"}, {"SortCode", "TP9"}, {"SortNum", "3"}});

        auto dialog = MakeDialog(form);
        // Every slot sets mode and record before show(). editOpensTheRowOfTheListsKey shows that
        // RecordId is already resolved from KeyValue once show() returns.
        dialog->EditMode = mode;
        dialog->RecordId = second;
        dialog->show();
        Fill(dialog->EditSort, classCode);
        QCOMPARE(texts(), refusal);
        // After a refusal the class box is empty; otherwise it keeps the typed class.
        QCOMPARE(dialog->EditSort->text(), refusal.isEmpty() ? classCode : QString());
        QCOMPARE(dialog->EditSCode->text(), scode);
    }

    // The call number follows the class the row had before the change,
    // whether the new class is typed or picked with the button (which puts
    // the focus back into the class box before it is left).
    void callNumberFollowsAPickedClassAsATypedOne_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::newRow("typed") << false;
        QTest::newRow("picked with the button") << true;
    }
    void callNumberFollowsAPickedClassAsATypedOne()
    {
        QFETCH(bool, picked);
        // Adds TP to the Type table under a parent key. This makes TP a known class, and gives the
        // picker a node whose key the callback can look up.
        db().exec(QStringLiteral("INSERT INTO Type (sKey, SortCode, SortName, ParentKey) "
                                 "VALUES ('0000180001', 'TP', '自动化技术、计算机技术', '000018')"));
        // Two T rows numbered 1 and 2, so typing T first gives T/3. Switching to TP, which has no
        // rows, must then restart at TP/1.
        for (const char *number : {"1", "2"})
            addRecord(QStringLiteral("Bookinfo"),
                {{"Code", QStringLiteral("T%1").arg(number)}, {"Name", "书"}, {"SortCode", "T"}, {"SortNum", number}});
        TFrmBookDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        Fill(dialog.EditSort, QStringLiteral("T"));
        QCOMPARE(dialog.EditSCode->text(), QStringLiteral("T/3"));
        if (picked) {
            // Queued before the click so it answers the picker that SpeedButton1 opens. If the
            // node is missing it rejects; the class then stays T and the compares below fail.
            prompter().onNextDialog([](QDialog &box) {
                // A reference dynamic_cast throws std::bad_cast if the dialog that opened is not
                // the class picker.
                auto &picker = dynamic_cast<TFrmSortSet &>(box);
                picker.show();
                QTreeWidgetItem *node = picker.NodeOfKey(QStringLiteral("0000180001"));
                if (!node)
                    return int(QDialog::Rejected);
                picker.Tvtemp->setCurrentItem(node);
                picker.BtOk->click();
                return picker.result();
            });
            dialog.SpeedButton1->click();
            // The picker gives the focus back to the class box.
            Visit(dialog.EditSort);
            Leave(dialog.EditSort);
        } else {
            Fill(dialog.EditSort, QStringLiteral("TP"));
        }
        QCOMPARE(texts(), QString());
        QCOMPARE(dialog.EditSort->text(), QStringLiteral("TP"));
        QCOMPARE(dialog.EditSCode->text(), QStringLiteral("TP/1"));
        // AdoqEdit is the record's edit buffer; its SortNum holds the number alone, without the
        // class prefix.
        QCOMPARE(dialog.AdoqEdit.value(QStringLiteral("SortNum")).toString(), QStringLiteral("1"));
    }

    // Barcodes differing only in letter case are the same barcode, whether
    // the box is left or the form saved straight away.
    void duplicateBarcodeRefused_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("leaveTheBox");
        // Four rows per form: add or edit, each checked both by leaving the barcode box and by
        // saving without leaving it.
        for (const char *form : {"book", "magazine"}) {
            QTest::addRow("%s, add, leaving the box", form) << form << 1 << true;
            QTest::addRow("%s, add, saving at once", form) << form << 1 << false;
            QTest::addRow("%s, edit, leaving the box", form) << form << 2 << true;
            QTest::addRow("%s, edit, saving at once", form) << form << 2 << false;
        }
    }
    void duplicateBarcodeRefused()
    {
        QFETCH(QString, form);
        QFETCH(int, mode);
        QFETCH(bool, leaveTheBox);
        const QString table = TableOf(form);
        // B001 is the barcode the typed "b001" must collide with, despite its lower case. B002 is
        // the record edited in mode 2.
        addRecord(table, {{"Code", "B001"}, {"Name", "甲"}, {"SortCode", "TP9"}});
        const qint64 edited = addRecord(table, {{"Code", "B002"}, {"Name", "乙"}, {"SortCode", "TP9"}});

        auto dialog = MakeDialog(form);
        dialog->EditMode = mode;
        dialog->RecordId = edited;
        dialog->show();
        Visit(dialog->EditCode);
        Type(dialog->EditCode, QStringLiteral("b001"));
        // A new record also gets a title and class, so the barcode is the only thing a save could
        // object to.
        if (mode == 1) {
            Type(dialog->EditName, QStringLiteral("丙"));
            Type(dialog->EditSort, QStringLiteral("TP9"));
        }
        if (leaveTheBox) {
            Leave(dialog->EditCode);
            QCOMPARE(texts(), kDuplicate);
            // A new record's barcode box is emptied; an edited record's box goes back to its
            // stored B002.
            QCOMPARE(dialog->EditCode->text(), mode == 1 ? QString() : QStringLiteral("B002"));
        } else {
            dialog->BtSaveExit->click();
            QCOMPARE(texts(), kDuplicate);
            // A refused save leaves the dialog open.
            QVERIFY(dialog->isVisible());
        }
        // Still exactly the two seeded rows, and the edited one's barcode is unchanged.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 2);
        QCOMPARE(stored(table, edited, QStringLiteral("Code")).toString(), QStringLiteral("B002"));
    }

    // A changed barcode takes the copy's loans and write-offs along in the
    // save's transaction; when any write fails nothing changes and the
    // dialog stays open with what was typed.
    void barcodeChangeMovesLoansInOneTransaction_data()
    {
        QTest::addColumn<QString>("form");
        // Names a table whose UPDATEs are made to fail. The row names say which part of the save
        // each table stands for.
        QTest::addColumn<QString>("failingTable"); // empty: nothing fails
        QTest::newRow("book") << "book"
                              << "";
        QTest::newRow("book, write-offs refused") << "book"
                                                  << "BookReject";
        QTest::newRow("book, copy refused") << "book"
                                            << "Bookinfo";
        QTest::newRow("magazine") << "magazine"
                                  << "";
        QTest::newRow("magazine, loans refused") << "magazine"
                                                 << "Borrowinfo1";
    }
    void barcodeChangeMovesLoansInOneTransaction()
    {
        QFETCH(QString, form);
        QFETCH(QString, failingTable);
        const ItemKind &kind = KindOf(form);
        // One copy A1 with two loans, one in each state, and one write-off. Both loans must move,
        // not only the open one, since 2 rows are expected under the new code.
        const qint64 id = addRecord(kind.copyTable, {{"Code", "A1"}, {"Name", "书"}, {"SortCode", "TP9"}});
        for (const char *state : {"未还", "已还"})
            addRecord(kind.loanTable, {{"Code", "A1"}, {"Rcode", "R1"}, {"State", state}});
        addRecord(kind.writeOffTable, {{"Code", "A1"}, {"RCode", "R1"}});
        // From here on, an UPDATE on that table fails.
        if (!failingTable.isEmpty())
            RefuseWrites(db(), failingTable, QStringLiteral("UPDATE"));

        auto dialog = MakeDialog(form);
        dialog->EditMode = 2;
        dialog->RecordId = id;
        dialog->show();
        Fill(dialog->EditCode, QStringLiteral("B2"));
        dialog->BtSaveExit->click();
        // On failure every table still shows A1, including tables written before the failing one,
        // so the writes were undone together. The failure message is shown, the dialog stays open
        // with B2 still typed, and LastSavedId stays 0.
        const bool fails = !failingTable.isEmpty();
        QCOMPARE(texts(), fails ? QStringLiteral("存盘失败！") : QString());
        QCOMPARE(dialog->isVisible(), fails);
        const QString now = fails ? QStringLiteral("A1") : QStringLiteral("B2");
        QCOMPARE(stored(kind.copyTable, id, QStringLiteral("Code")).toString(), now);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(kind.loanTable), {now}), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(kind.writeOffTable), {now}), 1);
        if (fails) {
            QCOMPARE(dialog->EditCode->text(), QStringLiteral("B2"));
            QCOMPARE(dialog->LastSavedId, qint64(0));
        } else {
            // After a good save, LastSavedId and LastSavedCode report the saved row and its new
            // barcode.
            QCOMPARE(dialog->LastSavedId, id);
            QCOMPARE(dialog->LastSavedCode, QStringLiteral("B2"));
        }
    }

    // 保存增加 with ChkCopy: the next row takes the saved record's copied
    // columns (its registration date too) and no barcode; without it only
    // the business date.
    void saveAndAddCopiesThePreviousRecord_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("copy");
        // Each form is checked both with ChkCopy ticked and without it.
        for (const char *form : {"book", "magazine", "pre"}) {
            QTest::addRow("%s, copying", form) << form << true;
            QTest::addRow("%s, not copying", form) << form << false;
        }
    }
    void saveAndAddCopiesThePreviousRecord()
    {
        QFETCH(QString, form);
        QFETCH(bool, copy);
        const QString table = TableOf(form);
        // The pre-catalogue record gets no Code, since its dialog has no barcode box.
        QVariantMap first = fullRecord(form, QStringLiteral("数据库原理"));
        if (form != u"pre")
            first.insert(QStringLiteral("Code"), QStringLiteral("A1"));
        const qint64 firstId = addRecord(table, first);
        // An order row whose Name matches the first record's title; its BeBuy shows later whether
        // the new copy was counted against it.
        addRecord(KindOf(form).orderTable, {{"Code", "O1"}, {"Name", "数据库原理"}, {"BookIsbn", "x"}});

        auto dialog = MakeDialog(form);
        dialog->EditMode = 2;
        dialog->RecordId = firstId;
        dialog->show();
        dialog->ChkCopy->setChecked(copy);
        // Saves the edited record and switches the dialog to add mode. The barcode is cleared, and
        // the title is carried over only when ChkCopy is ticked.
        dialog->BtSaveAdd->click();
        QCOMPARE(texts(), QString());
        QCOMPARE(dialog->EditMode, 1);
        // EditCode is null in the pre-catalogue dialog, so the barcode steps are skipped there.
        if (dialog->EditCode)
            QCOMPARE(dialog->EditCode->text(), QString());
        QCOMPARE(dialog->EditName->text(), copy ? QStringLiteral("数据库原理") : QString());

        if (dialog->EditCode)
            Fill(dialog->EditCode, QStringLiteral("A2"));
        // Without copying, the new record needs its own title and class before it can be saved.
        if (!copy) {
            Type(dialog->EditName, QStringLiteral("别的书"));
            Fill(dialog->EditSort, QStringLiteral("TP9"));
        }
        dialog->BtSaveExit->click();
        QCOMPARE(texts(), QString());
        const qint64 secondId = dialog->LastSavedId;
        QVERIFY(secondId > firstId);
        // SavedIds lists both saves in order: the first record, re-saved as an edit, then the new
        // one.
        QCOMPARE(dialog->SavedIds, (QList<qint64>{firstId, secondId}));
        if (copy) {
            for (const QString &column : catalog::CopiedColumns(KindOf(form)))
                QVERIFY2(stored(table, secondId, column) == stored(table, firstId, column), qPrintable(column));
        } else {
            // Without copying, only the business date is filled in and the other columns are left
            // null, such as Remarks.
            QCOMPARE(stored(table, secondId, QStringLiteral("RegDate")).toDate(), kBusinessDay);
            QVERIFY(stored(table, secondId, QStringLiteral("Remarks")).isNull());
        }
        // The new copy counts against the order of its title; a
        // pre-catalogue record is no copy.
        const int bought = count(QStringLiteral("SELECT BeBuy FROM %1").arg(KindOf(form).orderTable));
        QCOMPARE(bought, copy && form != u"pre" ? 1 : 0);
    }

    // Enter in the book's ISBN box: the publisher from the prefix always;
    // a record of the same ISBN copied when adding, and when editing only
    // after the ISBN was changed in this visit to the box.
    void isbnEnterCopiesOnlyWhatWasAskedFor_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed"); // empty: the box is passed through unchanged
        QTest::addColumn<bool>("fromCatalogue");
        QTest::addColumn<bool>("withCopying");
        QTest::addColumn<int>("choose"); // row picked in the chooser; -1 cancels
        QTest::addColumn<QString>("name"); // the title afterwards
        QTest::addColumn<QString>("publisher"); // by the prefix, or the copied record's
        const QString typed = QStringLiteral("7-5053-1234-5");
        // For 7-5053-… the prefix 7-50 matches two publishers and so settles nothing; 7-505
        // matches one, which is the publisher expected from the prefix.
        const QString byPrefix = QStringLiteral("电子社"); // 7-50 is held by two publishers, 7-505 by one
        // Rows of the same ISBN come from the pre-catalogue unless fromCatalogue ticks Rb1, in
        // which case the catalogue's K1 is copied instead.
        QTest::newRow("add, from the pre-catalogue") << 1 << typed << false << true << 0 << "预编书"
                                                     << "预编社";
        QTest::newRow("add, from the catalogue") << 1 << typed << true << true << 0 << "馆藏书"
                                                 << "馆藏社";
        QTest::newRow("add, copying off") << 1 << typed << false << false << 0 << "" << byPrefix;
        // 7-5053-2222-2 has two pre-catalogue records, so a chooser opens. Row 1 picks the second
        // record; cancelling copies nothing and leaves only the prefix publisher.
        QTest::newRow("add, two records, second chosen") << 1 << "7-5053-2222-2" << false << true << 1 << "第二本"
                                                         << "二社";
        QTest::newRow("add, two records, chooser cancelled")
            << 1 << "7-5053-2222-2" << false << true << -1 << "" << byPrefix;
        // An edited record passed through unchanged keeps its title, but still gets the prefix
        // publisher in place of its stored one.
        QTest::newRow("edit, ISBN unchanged") << 2 << "" << false << true << 0 << "正在改的书" << byPrefix;
        QTest::newRow("edit, ISBN changed") << 2 << typed << false << true << 0 << "预编书"
                                            << "预编社";
    }
    void isbnEnterCopiesOnlyWhatWasAskedFor()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(bool, fromCatalogue);
        QFETCH(bool, withCopying);
        QFETCH(int, choose);
        QFETCH(QString, name);
        QFETCH(QString, publisher);
        // Empties BookPub so only the three prefixes added below can match.
        db().exec(QStringLiteral("DELETE FROM BookPub"));
        addRecord(QStringLiteral("BookPub"), {{"Code", "甲社"}, {"Isbn", "7-50"}});
        addRecord(QStringLiteral("BookPub"), {{"Code", "乙社"}, {"Isbn", "7-50"}});
        addRecord(QStringLiteral("BookPub"), {{"Code", "电子社"}, {"Isbn", "7-505"}});
        addRecord(QStringLiteral("BookinfoPre"),
            {{"Name", "预编书"}, {"BookIsbn", "7-5053-1234-5"}, {"Publisher", "预编社"}, {"Scode", "TP9/5"}});
        addRecord(
            QStringLiteral("BookinfoPre"), {{"Name", "第一本"}, {"BookIsbn", "7-5053-2222-2"}, {"Publisher", "一社"}});
        addRecord(
            QStringLiteral("BookinfoPre"), {{"Name", "第二本"}, {"BookIsbn", "7-5053-2222-2"}, {"Publisher", "二社"}});
        addRecord(QStringLiteral("Bookinfo"),
            {{"Code", "K1"}, {"Name", "馆藏书"}, {"BookIsbn", "7-5053-1234-5"}, {"Publisher", "馆藏社"}});
        const qint64 edited = addRecord(QStringLiteral("Bookinfo"),
            {{"Code", "E1"}, {"Name", "正在改的书"}, {"BookIsbn", "7-5053-9999-9"}, {"Publisher", "旧社"}});
        // titleWidth stays -1 unless a chooser actually opened; this gates the column-width check
        // at the end.
        int titleWidth = -1;
        int longTitle = 0;
        if (choose >= 0)
            prompter().onNextDialog([choose, &titleWidth, &longTitle](QDialog &dialog) {
                auto &chooser = dynamic_cast<TFrmFindBookSet &>(dialog);
                chooser.show();
                titleWidth = chooser.DBGrid1->Columns().Items(1)->Width;
                longTitle = chooser.DBGrid1->fontMetrics().horizontalAdvance(
                    QStringLiteral("计算机网络：自顶向下方法（原书第7版）"));
                // Moves the grid's current row to the chosen index, counted from 0, and Enter
                // copies that row.
                chooser.DBGrid1->DataSource()->moveTo(choose);
                QTest::keyClick(chooser.DBGrid1, Qt::Key_Return);
                return chooser.result();
            });
        else
            prompter().onNextDialog([](QDialog &dialog) {
                dialog.show();
                dynamic_cast<TFrmFindBookSet &>(dialog).BtCancel->click();
                return dialog.result();
            });

        TFrmBookDataEdit dialog;
        dialog.EditMode = mode;
        dialog.RecordId = edited;
        dialog.show();
        // ChkSet turns copying on or off, and Rb1 selects the catalogue instead of the
        // pre-catalogue as the source of records.
        dialog.ChkSet->setChecked(withCopying);
        dialog.Rb1->setChecked(fromCatalogue);
        Visit(dialog.EditISBN);
        if (!typed.isEmpty())
            Type(dialog.EditISBN, typed);
        // Enter, not leaving the box, triggers the lookup in this dialog.
        QTest::keyClick(dialog.EditISBN, Qt::Key_Return);
        QCOMPARE(texts(), QString());
        QCOMPARE(dialog.EditName->text(), name);
        QCOMPARE(dialog.EditPublisher->text(), publisher);
        // The box keeps what was typed, or the edited record's own ISBN when nothing was typed.
        QCOMPARE(dialog.EditISBN->text(), typed.isEmpty() ? QStringLiteral("7-5053-9999-9") : typed);
        // The chooser's title column shows a long title whole.
        if (titleWidth >= 0)
            QVERIFY2(titleWidth >= longTitle, qPrintable(QStringLiteral("%1 < %2").arg(titleWidth).arg(longTitle)));
    }

    // 图书套录 opens with the focus in its grid: Up and Down choose the
    // record, Enter copies it.
    void bookSetChooserIsWorkedFromItsGrid_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("name"); // the title copied
        QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << "第一本";
        QTest::newRow("Down, Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return} << "第二本";
        // Down, Down, Up ends on the second of three rows. Down then Up returns to the first;
        // Enter alone takes the first.
        QTest::newRow("Down, Down, Up, Enter")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << "第二本";
        QTest::newRow("Down, Up, Enter") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << "第一本";
    }
    void bookSetChooserIsWorkedFromItsGrid()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, name);
        // Three pre-catalogue records share one ISBN, so Enter in the ISBN box must open the
        // chooser.
        for (const char *title : {"第一本", "第二本", "第三本"})
            addRecord(QStringLiteral("BookinfoPre"),
                {{"Name", QString::fromUtf8(title)}, {"BookIsbn", "7-5053-2222-2"}, {"Publisher", "一社"}});
        bool active = false;
        // The keys go to whatever widget holds the focus once the chooser is active. The expected
        // titles therefore show that the grid has the focus as the chooser opens.
        prompter().onNextDialog([&](QDialog &chooser) {
            chooser.show();
            // qWaitFor repeats the lambda until it returns true or times out, activating the
            // chooser on each try.
            active = QTest::qWaitFor([&chooser] {
                chooser.activateWindow();
                return QApplication::activeWindow() == &chooser;
            });
            for (int key : keys)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            return chooser.result();
        });
        TFrmBookDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Visit(dialog.EditISBN);
        Type(dialog.EditISBN, QStringLiteral("7-5053-2222-2"));
        QTest::keyClick(dialog.EditISBN, Qt::Key_Return);
        QVERIFY(active);
        QCOMPARE(texts(), QString());
        QCOMPARE(dialog.EditName->text(), name);
    }

    // Leaving the ISSN box copies the first other issue of that ISSN, only
    // after the ISSN was changed in this visit: passing through an edited
    // issue keeps what was typed.
    void issnCopiesOnlyAfterAChange_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed"); // empty: passed through unchanged
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("periodNo");
        // The first issue found under the ISSN is copied, not the newest.
        QTest::newRow("add") << 1 << "1000-0001"
                             << "读者"
                             << "11";
        // No issue has this ISSN, so nothing is copied and both boxes stay empty.
        QTest::newRow("add, unknown ISSN") << 1 << "9999-9999"
                                           << ""
                                           << "";
        QTest::newRow("edit, passed through") << 2 << ""
                                              << "改过的名称"
                                              << "3";
        QTest::newRow("edit, changed") << 2 << "1000-0001"
                                       << "读者"
                                       << "11";
        // The second visit types the same ISSN the first visit left in the box. That is no change,
        // so the typed title is kept.
        QTest::newRow("edit, changed to its own ISSN only") << 2 << "2000-0002"
                                                            << "改过的名称"
                                                            << "3";
    }
    void issnCopiesOnlyAfterAChange()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, periodNo);
        addRecord(QStringLiteral("Magzinfo"),
            {{"Code", "M1"}, {"Name", "读者"}, {"BookIsbn", "1000-0001"}, {"PeriodNo", "11"}});
        addRecord(QStringLiteral("Magzinfo"),
            {{"Code", "M2"}, {"Name", "读者"}, {"BookIsbn", "1000-0001"}, {"PeriodNo", "12"}});
        const qint64 edited = addRecord(QStringLiteral("Magzinfo"),
            {{"Code", "M3"}, {"Name", "知音"}, {"BookIsbn", "2000-0001"}, {"PeriodNo", "3"}});

        TFrmMagzDataEdit dialog;
        dialog.EditMode = mode;
        dialog.RecordId = edited;
        dialog.show();
        // A first visit changes the ISSN to one no other issue has, so nothing is copied. The
        // title is then changed, and the second visit shows whether it survives.
        if (mode == 2) {
            // The edited issue's ISSN is changed to one no other issue has.
            Visit(dialog.EditISBN);
            Type(dialog.EditISBN, QStringLiteral("2000-0002"));
            Leave(dialog.EditISBN);
            Type(dialog.EditName, QStringLiteral("改过的名称"));
        }
        Visit(dialog.EditISBN);
        if (!typed.isEmpty())
            Type(dialog.EditISBN, typed);
        Leave(dialog.EditISBN);
        QCOMPARE(texts(), QString());
        QCOMPARE(dialog.EditName->text(), name);
        // DBEdit10 is the box compared with the copied issue's PeriodNo.
        QCOMPARE(qobject_cast<QLineEdit *>(dialog.control(QStringLiteral("DBEdit10")))->text(), periodNo);
    }

    // The kind of issue: a new one is a back issue of the business year; an
    // edited one shows and keeps the kind it has unless the operator
    // changes it.
    void issueKindFollowsTheRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("wasCurrent");
        QTest::addColumn<QString>("click"); // "", "Rbx" or "Rbg"
        QTest::addColumn<bool>("saved");
        // Rbx marks a current issue and Rbg a back issue; "saved" is the IsNew value expected in
        // the database.
        QTest::newRow("current issue edited") << 2 << true << "" << true;
        QTest::newRow("back issue edited") << 2 << false << "" << false;
        QTest::newRow("current issue made a back issue") << 2 << true << "Rbg" << false;
        QTest::newRow("new issue") << 1 << false << "" << false;
        QTest::newRow("new current issue") << 1 << false << "Rbx" << true;
    }
    void issueKindFollowsTheRow()
    {
        QFETCH(int, mode);
        QFETCH(bool, wasCurrent);
        QFETCH(QString, click);
        QFETCH(bool, saved);
        // Order year 2020 differs from the business year, so the test can tell a kept year from a
        // new one.
        const qint64 edited = addRecord(QStringLiteral("Magzinfo"),
            {{"Code", "M1"}, {"Name", "读者"}, {"SortCode", "TP9"}, {"IsNew", wasCurrent}, {"Orderyear", "2020"}});

        TFrmMagzDataEdit dialog;
        dialog.EditMode = mode;
        dialog.RecordId = edited;
        dialog.show();
        // A new issue starts as a back issue, with the business year. An edited issue shows its
        // stored kind and year.
        QCOMPARE(dialog.Rbx->isChecked(), mode == 2 && wasCurrent);
        QCOMPARE(qobject_cast<QLineEdit *>(dialog.control(QStringLiteral("Edityear")))->text(),
            mode == 1 ? QStringLiteral("2024") : QStringLiteral("2020"));
        // For a current issue DBEdit9 is hidden and DBEdit11 shown.
        if (mode == 2 && wasCurrent) {
            QVERIFY(dialog.control(QStringLiteral("DBEdit9"))->isHidden());
            QVERIFY(!dialog.control(QStringLiteral("DBEdit11"))->isHidden());
        }
        if (!click.isEmpty())
            QTest::mouseClick(click == u"Rbx" ? dialog.Rbx : dialog.Rbg, Qt::LeftButton);
        if (mode == 1) {
            // A new issue needs a barcode, title and class to be saved.
            Fill(dialog.EditCode, QStringLiteral("M2"));
            Type(dialog.EditName, QStringLiteral("读者"));
            Fill(dialog.EditSort, QStringLiteral("TP9"));
        }
        dialog.BtSaveExit->click();
        QCOMPARE(texts(), QString());
        QCOMPARE(stored(QStringLiteral("Magzinfo"), dialog.LastSavedId, QStringLiteral("IsNew")).toBool(), saved);
        if (mode == 1)
            QCOMPARE(stored(QStringLiteral("Magzinfo"), dialog.LastSavedId, QStringLiteral("Orderyear")).toString(),
                QStringLiteral("2024"));
    }

    // A pre-catalogue record has no barcode: title and class are required,
    // with the book's text; the publisher comes when the ISBN box is left;
    // the title's input codes are written.
    void preCatalogueRecordNeedsTitleAndClassOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("refusal");
        // ZZ is not a known class, yet the pre-catalogue saves it. Leaving out the title or the
        // class brings the refusal worded for the book form, barcode included.
        QTest::newRow("title and class") << "计算机网络"
                                         << "ZZ"
                                         << "";
        QTest::newRow("no title") << ""
                                  << "TP9"
                                  << "图书编号、中文名称和类别必须填写！";
        QTest::newRow("no class") << "计算机网络"
                                  << ""
                                  << "图书编号、中文名称和类别必须填写！";
    }
    void preCatalogueRecordNeedsTitleAndClassOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, classCode);
        QFETCH(QString, refusal);
        // Leaves only the 7-111 prefix, so the publisher can come from nowhere else.
        db().exec(QStringLiteral("DELETE FROM BookPub"));
        addRecord(QStringLiteral("BookPub"), {{"Code", "机工社"}, {"Isbn", "7-111"}});

        TFrmBookPreDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        // The pre-catalogue dialog has no barcode box, and no DBEdit4 control.
        QCOMPARE(dialog.EditCode, nullptr);
        QCOMPARE(dialog.control(QStringLiteral("DBEdit4")), nullptr);
        Fill(dialog.EditISBN, QStringLiteral("7-111-07575-7"));
        QCOMPARE(dialog.EditPublisher->text(), QStringLiteral("机工社"));
        Type(dialog.EditName, name);
        Fill(dialog.EditSort, classCode);
        dialog.BtSaveExit->click();
        QCOMPARE(texts(), refusal);
        // A refused save writes nothing; an accepted one writes exactly one row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            // With no barcode, the saved code reported is the new Id as text.
            QCOMPARE(dialog.LastSavedCode, QString::number(dialog.LastSavedId));
            // Py holds the initials of the title's pinyin: five characters give "jsjwl".
            QCOMPARE(stored(QStringLiteral("BookinfoPre"), dialog.LastSavedId, QStringLiteral("Py")).toString(),
                QStringLiteral("jsjwl"));
            QCOMPARE(stored(QStringLiteral("BookinfoPre"), dialog.LastSavedId, QStringLiteral("Publisher")).toString(),
                QStringLiteral("机工社"));
        }
    }

    // The list opens a dialog on its key column: the barcode of a copy, the
    // Id of a pre-catalogue record.
    void editOpensTheRowOfTheListsKey_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("keyField");
        QTest::newRow("book by barcode") << "book"
                                         << "Code";
        QTest::newRow("magazine by barcode") << "magazine"
                                             << "Code";
        QTest::newRow("pre-catalogue by Id") << "pre"
                                             << "Id";
    }
    void editOpensTheRowOfTheListsKey()
    {
        QFETCH(QString, form);
        QFETCH(QString, keyField);
        const QString table = TableOf(form);
        // Book and magazine get another row X1 first, so the target is not the only row. Its
        // barcode is stored as "a1" while the key asked for is "A1", so the lookup must ignore
        // case.
        QVariantMap values{{"Name", "要改的书"}, {"SortCode", "TP9"}};
        if (form != u"pre") {
            addRecord(table, {{"Code", "X1"}, {"Name", "别的书"}});
            values.insert(QStringLiteral("Code"), QStringLiteral("a1"));
        }
        const qint64 id = addRecord(table, values);
        auto dialog = MakeDialog(form);
        dialog->EditMode = 2;
        dialog->KeyField = keyField;
        // The pre-catalogue is opened by its Id as text; the others by barcode.
        dialog->KeyValue = keyField == u"Id" ? QString::number(id) : QStringLiteral("A1");
        dialog->show();
        QCOMPARE(dialog->RecordId, id);
        QCOMPARE(dialog->EditName->text(), QStringLiteral("要改的书"));
        Type(dialog->EditName, QStringLiteral("改好的书"));
        dialog->BtSaveExit->click();
        QCOMPARE(texts(), QString());
        QCOMPARE(stored(table, id, QStringLiteral("Name")).toString(), QStringLiteral("改好的书"));
        // The saved code is the stored "a1", not the key the list passed in; for the pre-catalogue
        // it is the Id.
        QCOMPARE(dialog->LastSavedCode, form == u"pre" ? QString::number(id) : QStringLiteral("a1"));
    }

    // F5 in a box with a picker opens that picker; the magazine's publisher
    // box has none.
    void f5OpensTheBoxPicker_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        // Compared with the class name of whatever dialog opens; empty means none may open.
        QTest::addColumn<QString>("picker"); // class name; empty: none opens
        QTest::newRow("class") << "book"
                               << "EditSort"
                               << "TFrmSortSet";
        QTest::newRow("publisher") << "book"
                                   << "EditPublisher"
                                   << "TFrmFindPublish";
        QTest::newRow("supplier") << "magazine"
                                  << "EditSupplier"
                                  << "TFrmFindSupplier";
        QTest::newRow("magazine publisher") << "magazine"
                                            << "EditPublisher"
                                            << "";
        QTest::newRow("pre-catalogue class") << "pre"
                                             << "EditSort"
                                             << "TFrmSortSet";
    }
    void f5OpensTheBoxPicker()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(QString, picker);
        QString opened;
        // Records which dialog opened and rejects it. If no dialog opens, opened stays empty.
        prompter().onNextDialog([&opened](QDialog &dialog) {
            opened = QString::fromLatin1(dialog.metaObject()->className());
            return int(QDialog::Rejected);
        });
        auto dialog = MakeDialog(form);
        dialog->EditMode = 1;
        dialog->show();
        QTest::keyClick(dialog->control(box), Qt::Key_F5);
        QCOMPARE(opened, picker);
    }

    // "+" in a box with a picker is typed like any other character.
    void plusIsTypedInTheBoxesWithAPicker_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::newRow("class") << "book"
                               << "EditSort";
        QTest::newRow("publisher") << "book"
                                   << "EditPublisher";
        QTest::newRow("supplier") << "magazine"
                                  << "EditSupplier";
    }
    void plusIsTypedInTheBoxesWithAPicker()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        bool opened = false;
        prompter().onNextDialog([&opened](QDialog &) {
            opened = true;
            return int(QDialog::Rejected);
        });
        auto dialog = MakeDialog(form);
        dialog->EditMode = 1;
        dialog->show();
        // control() is looked up by object name and must resolve to a line edit, otherwise the
        // QVERIFY stops the row.
        auto *edit = qobject_cast<QLineEdit *>(dialog->control(box));
        QVERIFY(edit);
        edit->clear();
        // Both "+" keys must reach the box as text without opening a picker.
        QTest::keyClicks(edit, QStringLiteral("C++"));
        QVERIFY(!opened);
        QCOMPARE(edit->text(), QStringLiteral("C++"));
    }

    // A double-click in the remarks box opens the memo dialog. What is confirmed there is written
    // back to both the box and the record buffer, line break included.
    void memoBoxEditsTheMemo()
    {
        TFrmBookDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        prompter().onNextDialog([](QDialog &box) {
            auto &memo = dynamic_cast<TFrmBookMemo1 &>(box);
            memo.show();
            memo.Memo1->setPlainText(QStringLiteral("第一行\n第二行"));
            memo.BtOk->click();
            return memo.result();
        });
        // The double-click goes to the viewport, the widget inside QPlainTextEdit that receives
        // mouse events.
        QTest::mouseDClick(dialog.EditRemarks1->viewport(), Qt::LeftButton);
        QCOMPARE(dialog.EditRemarks1->toPlainText(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(dialog.AdoqEdit.value(QStringLiteral("Remarks1")).toString(), QStringLiteral("第一行\n第二行"));
    }

    void screenshots()
    {
        // The location must exist in Bookposi before a copy can show it.
        addRecord(QStringLiteral("Bookposi"), {{"Code", "A区3架"}});
        QVariantMap values = fullRecord(QStringLiteral("book"), "计算机网络");
        values.insert(QStringLiteral("Code"), QStringLiteral("T0001234"));
        const qint64 book = addRecord(QStringLiteral("Bookinfo"), values);
        // Fills the columns fullRecord left as cut placeholder strings, so the picture shows
        // realistic values.
        db().exec(QStringLiteral("UPDATE Bookinfo SET BookPosi = 'A区3架', IsOut = '外借', Borrowman = '张三', "
                                 "Times = 4, BookIsbn = '978-7-121-30295-4', Publisher = '电子工业出版社', "
                                 "Writer = '谢希仁', YName = 'Computer Networks', Scode = 'TP9/12', SortNum = '12', "
                                 "Remarks = '计算机网络的原理与协议。' WHERE Id = ?"),
            {book});
        TFrmBookDataEdit bookDialog;
        bookDialog.EditMode = 2;
        bookDialog.RecordId = book;
        bookDialog.show();
        // What the pictures are looked at for: the record shown whole, its
        // price with its decimals, and a price typed key by key kept as typed.
        QCOMPARE(bookDialog.EditName->text(), QStringLiteral("计算机网络"));
        QCOMPARE(bookDialog.EditSCode->text(), QStringLiteral("TP9/12"));
        auto *price = qobject_cast<QLineEdit *>(bookDialog.control(QStringLiteral("EditPrice")));
        QVERIFY(price);
        // fullRecord stored 12.5, which must show with its decimal and no rounding.
        QCOMPARE(price->text(), QStringLiteral("12.5"));
        Visit(price);
        // Typed key by key after entering the box; the box must keep "39.5" unchanged.
        Type(price, QStringLiteral("39.5"));
        QCOMPARE(price->text(), QStringLiteral("39.5"));
        SaveScreenshot(bookDialog, QStringLiteral("book-data-edit"));

        values = fullRecord(QStringLiteral("magazine"), QStringLiteral("读者"));
        values.insert(QStringLiteral("Code"), QStringLiteral("M0000042"));
        values.insert(QStringLiteral("IsNew"), true);
        // Per-column text for the issue. Both the column names and the values are read as UTF-8.
        const std::pair<const char *, const char *> issue[]
            = {{"BookIsbn", "1000-0001"}, {"PeriodNo", "12"}, {"ZPeriodNo", "356"}, {"Pubfreq", "半月刊"},
                {"Writer", "读者杂志社"}, {"Publisher", "读者出版集团"}, {"PubNo", "CN62-1118/Z"}, {"PostNo", "54-17"},
                {"Scode", "TP9/3"}, {"SortNum", "3"}, {"Remarks", "卷首语；文苑；人物；社会之窗"}};
        for (const auto &[column, value] : issue)
            values.insert(QString::fromUtf8(column), QString::fromUtf8(value));
        const qint64 magazine = addRecord(QStringLiteral("Magzinfo"), values);
        TFrmMagzDataEdit magazineDialog;
        magazineDialog.EditMode = 2;
        magazineDialog.RecordId = magazine;
        magazineDialog.show();
        // The rows hidden for a current issue leave the layout once it runs again.
        QCoreApplication::processEvents();
        QCOMPARE(magazineDialog.EditName->text(), QStringLiteral("读者"));
        QCOMPARE(magazineDialog.EditISBN->text(), QStringLiteral("1000-0001"));
        SaveScreenshot(magazineDialog, QStringLiteral("magazine-data-edit"));

        TFrmBookPreDataEdit preDialog;
        preDialog.EditMode = 1;
        preDialog.show();
        // A new pre-catalogue record opens with an empty title.
        QCOMPARE(preDialog.EditName->text(), QString());
        SaveScreenshot(preDialog, QStringLiteral("pre-data-edit"));
    }
};

// Expands to a main() that creates the QApplication and runs every slot. The moc include after it
// is needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCopyDialogs)
#include "test_copydialogs.moc"
