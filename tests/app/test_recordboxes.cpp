/*
 * Tests how the number and date boxes of each record dialog take typed text, with a fresh library
 * per test. A map of dialog cases gives, for each name, the table a row goes into, a function that
 * adds that row and a function that builds the dialog in edit mode on it. Every test looks up a
 * case by name, adds the row and opens the dialog. It then types with QTest key events, leaves the
 * box or clicks save, and reads the stored value back by Id. init starts the fixture at a fixed
 * business day before each data row and cleanup ends it afterwards, so no row sees another's
 * records. Messages go to the scripted prompter, which is cleared before typing, so each check
 * sees only its own messages.
 */
#include "FormInput.h"
#include "PerTestLibrary.h"
#include "catalog/BookDataEditDialog.h"
#include "catalog/BookPreDataEditDialog.h"
#include "catalog/MagzDataEditDialog.h"
#include "catalog/OrderDataEditDialog.h"
#include "catalog/WriteOffDataEditDialog.h"
#include "circulation/ReaderDataEditDialog.h"
#include "frame/ItemKind.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// The boxes of every record dialog. Every number box is typed into key by
// key as a librarian does: what is typed stays in the box while it is typed,
// is saved as the number it reads as, and a text that is no number is
// refused with a message, never saved as something else. A date box of a
// row without that date shows empty.

namespace {

// The fixture starts at this date, and the calendar test compares its year and month.
const QDate kBusinessDay(2024, 3, 15);
// The value every number box holds before the typing.
constexpr int kBefore = 7;

// A record dialog opened in edit mode on one row of its table.
struct DialogCase {
    // Table the row is added to; the tests update and select its fields by Id through it.
    QString table;
    // Adds the row the dialog edits and answers its Id.
    std::function<qint64(const db::Connection &)> addRow;
    // The dialog on that row, built but not shown.
    std::function<std::unique_ptr<TFrmBaseDataEdit>(qint64 id)> open;
};

// Inserts a minimal row and answers the new Id from db.insert; only BookinfoPre is written without
// Code.
qint64 AddCopy(const db::Connection &db, const QString &table)
{
    // The pre-catalogue has no barcodes.
    if (table == u"BookinfoPre")
        return db.insert(QStringLiteral("INSERT INTO BookinfoPre (Name, SortCode) VALUES ('数字框', 'TP9')"));
    // A table name can't be bound as a parameter, so it is formatted into the SQL text.
    return db.insert(
        QStringLiteral("INSERT INTO %1 (Code, Name, SortCode) VALUES ('N001', '数字框', 'TP9')").arg(table));
}

// Copy dialogs find their row by RecordId. Handing the dialog back as the base type lets one
// DialogCase signature fit every dialog.
std::unique_ptr<TFrmBaseDataEdit> OnCopy(std::unique_ptr<TFrmCopyDataEdit> dialog, qint64 id)
{
    dialog->EditMode = 2;
    dialog->RecordId = id;
    return dialog;
}

// These dialogs find their row by a key field and its value as text, not by RecordId.
std::unique_ptr<TFrmBaseDataEdit> OnKey(
    std::unique_ptr<TFrmBaseDataEdit> dialog, const QString &field, const QString &key)
{
    dialog->EditMode = 2;
    dialog->KeyField = field;
    dialog->KeyValue = key;
    return dialog;
}

QMap<QString, DialogCase> Dialogs()
{
    QMap<QString, DialogCase> dialogs;
    // Each case pairs a table with the dialog that edits it; the copy table comes from the item
    // kind, so the row and the dialog use the same table.
    dialogs.insert(QStringLiteral("book copy"),
        {BookKind().copyTable, [](const db::Connection &db) { return AddCopy(db, BookKind().copyTable); },
            [](qint64 id) { return OnCopy(std::make_unique<TFrmBookDataEdit>(), id); }});
    dialogs.insert(QStringLiteral("magazine copy"),
        {MagazineKind().copyTable, [](const db::Connection &db) { return AddCopy(db, MagazineKind().copyTable); },
            [](qint64 id) { return OnCopy(std::make_unique<TFrmMagzDataEdit>(), id); }});
    dialogs.insert(QStringLiteral("pre-catalogue record"),
        {QStringLiteral("BookinfoPre"), [](const db::Connection &db) { return AddCopy(db, u"BookinfoPre"_qs); },
            [](qint64 id) { return OnCopy(std::make_unique<TFrmBookPreDataEdit>(), id); }});
    // One order case and one write-off case per item kind. The name comes only from isMagazine, so
    // two kinds with the same flag would overwrite each other's entries, because QMap::insert
    // replaces.
    for (const ItemKind *kind : ItemKinds()) {
        const QString word = kind->isMagazine ? QStringLiteral("magazine") : QStringLiteral("book");
        dialogs.insert(word + QStringLiteral(" order"),
            {kind->orderTable,
                [kind](const db::Connection &db) {
                    return db.insert(QStringLiteral("INSERT INTO %1 (Code, Name, RegQty, BeBuy) "
                                                    "VALUES ('D001', '数字框', 1, 0)")
                                         .arg(kind->orderTable));
                },
                [kind](qint64) {
                    // The Id goes unused: the dialog finds its row by Code "D001", so this string
                    // must match the code inserted above.
                    return OnKey(std::make_unique<TFrmOrderDataEdit>(*kind, nullptr), u"Code"_qs, u"D001"_qs);
                }});
        dialogs.insert(word + QStringLiteral(" write-off"),
            {kind->writeOffTable,
                [kind](const db::Connection &db) {
                    // RejectDate is filled and RCode empty, so this row starts with one date set.
                    return db.insert(
                        QStringLiteral("INSERT INTO %1 (RCode, Code, RejectDate) VALUES ('', 'C1', '2024-01-02')")
                            .arg(kind->writeOffTable));
                },
                [kind](qint64 id) {
                    // Keyed by Id as decimal text; an Id of 5 gives KeyValue "5".
                    return OnKey(std::make_unique<TFrmRejectDataEdit>(*kind, nullptr), u"Id"_qs, QString::number(id));
                }});
    }
    dialogs.insert(QStringLiteral("reader"),
        {QStringLiteral("Readerinfo"),
            [](const db::Connection &db) {
                return db.insert(
                    QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) VALUES ('R001', '张三', '学生')"));
            },
            [](qint64) { return OnKey(std::make_unique<TFrmReaderDataEdit>(), u"Code"_qs, u"R001"_qs); }});
    // QMap keeps its keys sorted, so keys() lists the dialogs alphabetically, and the data rows
    // follow that order.
    return dialogs;
}

// Finds the field's type in the dialog's data set by name. Only Integer and SmallInt count as
// whole numbers; every other type takes the fraction column.
bool IsWholeNumber(const data::DataSet &row, const QString &field)
{
    const data::FieldType type = row.fields().at(row.fieldIndex(field)).type;
    return type == data::FieldType::Integer || type == data::FieldType::SmallInt;
}

} // namespace

class TestRecordBoxes : public QObject {
    Q_OBJECT

    PerTestLibrary m_fixture;

    const db::Connection &db() const { return m_fixture.db(); }
    // The prompter records message texts instead of showing them, so a test can compare them.
    ScriptedPrompter &prompter() const { return m_fixture.prompter(); }

private Q_SLOTS:
    void init()
    {
        // AddTestClass runs after begin, so it writes into this test's fresh library.
        m_fixture.begin(kBusinessDay);
        AddTestClass(db());
    }
    // Runs after every data row, whether it passed or failed.
    void cleanup() { m_fixture.end(); }

    void typedNumbersAreSavedAsTyped_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        // The value saved in a box of money or a fraction, and in a box of a
        // count; an invalid one is refused.
        QTest::addColumn<QVariant>("fraction");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<bool>("leaveTheBox");
        // A default QVariant is invalid; it marks a text that must be refused.
        const QVariant refused;
        // For example, "25." saves as 25.0 and as 25, while "39.5" is refused in a count box
        // because a count can't hold a fraction part. "1e3" reads as 1000 in both kinds of box,
        // and "-" alone is no number in either.
        const struct {
            const char *typed;
            QVariant fraction;
            QVariant count;
        } cases[] = {{"39.5", 39.5, refused}, {"12.75", 12.75, refused}, {"0.5", 0.5, refused}, {"25.", 25.0, 25},
            {"1e3", 1000.0, 1000}, {"abc", refused, refused}, {"-", refused, refused}};
        const QStringList dialogs = Dialogs().keys();
        for (const QString &dialog : dialogs) {
            for (const auto &c : cases) {
                // Each case runs twice. With leave true the refusal comes when the box is left;
                // with leave false it comes on the save.
                for (const bool leave : {true, false}) {
                    // Gives each dialog × seven texts × two ways, with names such as reader,
                    // "abc", saving.
                    QTest::addRow("%s, \"%s\", %s", qPrintable(dialog), c.typed, leave ? "leaving the box" : "saving")
                        << dialog << QString::fromLatin1(c.typed) << c.fraction << c.count << leave;
                }
            }
        }
    }
    void typedNumbersAreSavedAsTyped()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(QVariant, fraction);
        QFETCH(QVariant, count);
        QFETCH(bool, leaveTheBox);
        // Dialogs() is rebuilt for each data row. A name not in the map would give an empty case,
        // and calling its empty std::function throws.
        const DialogCase opened = Dialogs().value(dialog);
        const qint64 id = opened.addRow(db());

        // The boxes are the dialog's own: one added later is typed into too.
        const auto boxes = opened.open(id)->Binder.numberBoxes();
        // A dialog with no number boxes fails instead of passing with nothing checked.
        QVERIFY(!boxes.empty());
        for (size_t b = 0; b < boxes.size(); ++b) {
            const QString field = boxes[b].field;
            // Sets the field to kBefore before a fresh dialog opens, so the box must show 7 and a
            // refused text must leave 7 stored.
            db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(opened.table, field), {kBefore, id});
            // A new dialog per box, so a save or refusal in one box can't carry over to the next.
            auto form = opened.open(id);
            form->show();
            // The box is found by position, which needs numberBoxes to give the same order for
            // every dialog built.
            QLineEdit *box = form->Binder.numberBoxes()[b].edit;
            // Read-only boxes can't be typed into, so they are skipped.
            if (box->isReadOnly())
                continue;
            const QByteArray boxName = (dialog + u' ' + box->objectName()).toUtf8();
            QCOMPARE(box->text(), QString::number(kBefore));
            // The field's type in the dialog's own data set decides whether the count or the
            // fraction column applies.
            const bool whole = IsWholeNumber(form->AdoqEdit, field);
            const QVariant expected = whole ? count : fraction;

            // Cleared so the message checks see only what this box raises.
            prompter().clear();
            Type(box, typed);
            // The box is never rewritten under the typing.
            QVERIFY2(box->text() == typed, boxName.constData());
            if (leaveTheBox) {
                Leave(box);
                // Leaving the box with an invalid text brings the not-a-number message, and the
                // box goes back to 7.
                if (!expected.isValid()) {
                    QCOMPARE(prompter().lastText(), FieldBinder::NotANumberText(typed, whole));
                    QVERIFY2(box->text() == QString::number(kBefore), boxName.constData());
                }
            }
            // The save runs in both flows; with leaveTheBox it also checks that the restored 7
            // saves without a message.
            form->BtSaveExit->click();
            const QVariant stored
                = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(field, opened.table), {id});
            if (expected.isValid()) {
                // A valid text saves with no message at all and closes the dialog.
                QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
                QVERIFY2(!form->isVisible(), boxName.constData());
                // None of the expected values is zero, where qFuzzyCompare would not match.
                QVERIFY2(qFuzzyCompare(stored.toDouble(), expected.toDouble()),
                    qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(boxName), stored.toString())));
            } else {
                // With leaveTheBox the refusal already came and the box was restored, so the save
                // went through and closed the dialog.
                if (!leaveTheBox) {
                    // Saved at once: the save is refused and the dialog stays.
                    QCOMPARE(prompter().lastText(), FieldBinder::NotANumberText(typed, whole));
                    QVERIFY2(form->isVisible(), boxName.constData());
                    // Cancel closes the dialog that the refused save left open.
                    form->BtCancelExit->click();
                }
                // Both flows leave kBefore stored when the text is refused.
                QVERIFY2(stored.toDouble() == kBefore,
                    qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(boxName), stored.toString())));
            }
        }
    }

    void nullDatesShowEmpty_data()
    {
        QTest::addColumn<QString>("dialog");
        // One data row per dialog, named after it.
        for (const QString &dialog : Dialogs().keys())
            QTest::newRow(qPrintable(dialog)) << dialog;
    }
    void nullDatesShowEmpty()
    {
        QFETCH(QString, dialog);
        const DialogCase opened = Dialogs().value(dialog);
        // The rows from addRow set no date except the write-off's RejectDate, so most date boxes
        // here stand for a missing date.
        const qint64 id = opened.addRow(db());
        auto form = opened.open(id);
        form->show();
        const QList<QDateEdit *> dates = form->findChildren<QDateEdit *>();
        QVERIFY(!dates.isEmpty());
        for (QDateEdit *date : dates) {
            const QByteArray boxName = (dialog + u' ' + date->objectName()).toUtf8();
            // No box shows the first date it can hold for a date the row lacks.
            QVERIFY2(date->text() != date->minimumDate().toString(date->displayFormat()), boxName.constData());
            // A box at its minimum date stands for a null date, and it may show only spaces.
            if (date->date() == date->minimumDate())
                QVERIFY2(date->text().trimmed().isEmpty(), boxName.constData());
        }
    }

    // A date typed key by key into a date box, empty or filled (selected
    // with Ctrl+A first), is saved as typed; a text that is no date is
    // refused when the box is left and the date from before stays; select
    // all and Delete leaves no date.
    void typedDatesAreSavedAsTyped_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("saved");
        QTest::addColumn<bool>("refused");
        // The same box name maps to different fields in different dialogs, such as PubDate and
        // RegDate for DBDateTimeEditEh1.
        const struct {
            const char *dialog;
            const char *box;
            const char *field;
        } boxes[] = {{"book copy", "DTPRegDate", "RegDate"}, {"magazine copy", "DTPRegDate", "RegDate"},
            {"magazine copy", "DBDateTimeEditEh1", "PubDate"}, {"reader", "DBDateTimeEditEh1", "RegDate"}};
        const QDate filled(2024, 1, 2);
        const QDate typed(2025, 3, 4);
        // For example, "2025-3-4" and "2025/3/4" both save as 2025-03-04. "2025-02-30" is refused,
        // and the empty box stays empty. "2025-3" is refused, and the filled box keeps 2024-01-02.
        const struct {
            const char *name;
            QDate before;
            const char *typed;
            QDate saved;
            bool refused;
        } cases[] = {{"empty box, a date", {}, "2025-03-04", typed, false},
            {"empty box, no leading zeros", {}, "2025-3-4", typed, false},
            {"filled box, a date", filled, "2025-03-04", typed, false},
            {"filled box, slashes", filled, "2025/3/4", typed, false}, {"filled box, Delete", filled, "", {}, false},
            {"empty box, no such day", {}, "2025-02-30", {}, true},
            {"filled box, no date", filled, "2025-3", filled, true},
            {"filled box, words", filled, "abc", filled, true}};
        for (const auto &b : boxes) {
            for (const auto &c : cases) {
                QTest::addRow("%s %s, %s", b.dialog, b.box, c.name)
                    << QString::fromLatin1(b.dialog) << QString::fromLatin1(b.box) << QString::fromLatin1(b.field)
                    << c.before << QString::fromLatin1(c.typed) << c.saved << c.refused;
            }
        }
    }
    void typedDatesAreSavedAsTyped()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QDate, before);
        QFETCH(QString, typed);
        QFETCH(QDate, saved);
        QFETCH(bool, refused);
        const DialogCase opened = Dialogs().value(dialog);
        const qint64 id = opened.addRow(db());
        // A missing date is bound as a null QVariant of QDate type, so the column gets NULL.
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(opened.table, field),
            {before.isValid() ? QVariant(before) : QVariant(QMetaType(QMetaType::QDate)), id});
        auto form = opened.open(id);
        form->show();
        auto *date = form->findChild<QDateEdit *>(box);
        QVERIFY(date);
        // The box shows its minimum date when, and only when, the field is null.
        QCOMPARE(date->date() == date->minimumDate(), !before.isValid());

        prompter().clear();
        // Ctrl+A selects the whole text, so the typing or the Delete replaces it.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            QTest::keyClick(date, Qt::Key_Delete);
        else
            QTest::keyClicks(date, typed);
        // The box shows what is typed while it is typed.
        QCOMPARE(date->text(), typed);
        // The date is checked only when the box loses focus, not while it is typed.
        Leave(date);
        if (refused) {
            // Exactly one message, the date refusal, and nothing else.
            QCOMPARE(prompter().texts(), QStringList{QStringLiteral("您输入的日期不合法")});
            QCOMPARE(date->date() == date->minimumDate(), !before.isValid());
            if (before.isValid())
                QCOMPARE(date->date(), before);
        } else {
            QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
        }
        form->BtSaveExit->click();
        // The save adds no message, so the count stays at the single refusal or at none.
        QVERIFY2(prompter().texts().size() == int(refused), qPrintable(prompter().texts().join(u'|')));
        const QVariant stored
            = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(field, opened.table), {id});
        // A Delete saves no date, and the column may read back as NULL or as empty text.
        if (saved.isValid())
            QCOMPARE(stored.toDate(), saved);
        else
            QVERIFY2(stored.isNull() || stored.toString().isEmpty(), qPrintable(stored.toString()));
    }

    // The calendar of a box without a date opens at the business date's
    // month, never at the box's lowest date.
    void theCalendarOfAnEmptyBoxOpensAtTheBusinessDate_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::newRow("book copy") << QStringLiteral("book copy") << QStringLiteral("DTPRegDate");
        QTest::newRow("magazine copy") << QStringLiteral("magazine copy") << QStringLiteral("DBDateTimeEditEh1");
        QTest::newRow("reader") << QStringLiteral("reader") << QStringLiteral("DBDateTimeEditEh1");
    }
    void theCalendarOfAnEmptyBoxOpensAtTheBusinessDate()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        const DialogCase opened = Dialogs().value(dialog);
        const qint64 id = opened.addRow(db());
        auto form = opened.open(id);
        form->show();
        auto *date = form->findChild<QDateEdit *>(box);
        QVERIFY(date);
        // Select all and Delete empty the box, so its date falls to the minimum.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(date, Qt::Key_Delete);
        Leave(date);
        QCOMPARE(date->date(), date->minimumDate());
        // The arrow at the box's right end opens the calendar.
        QTest::mousePress(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        QCalendarWidget *calendar = date->calendarWidget();
        // QTRY_VERIFY spins the event loop until the popup shows or the wait times out.
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), kBusinessDay.year());
        QCOMPARE(calendar->monthShown(), kBusinessDay.month());
        // Opening it chose no date.
        QCOMPARE(date->date(), date->minimumDate());
        // Hides the popup's window so it doesn't stay open past this data row.
        calendar->window()->hide();
    }
};

// QTEST_MAIN creates the QApplication and runs each slot, with init and cleanup around every data
// row.
QTEST_MAIN(TestRecordBoxes)
#include "test_recordboxes.moc"
