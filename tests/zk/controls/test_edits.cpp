/*
 * Tests the line edits, their pop-up pads and the data-aware edit by driving shown windows with
 * key clicks. init fixes today's date before each test and cleanup clears it, so date steps do not
 * depend on the clock. EditForm lays an edit between two plain edits so that focus moves on Enter,
 * Up and Down can be checked. The number, date and input-code pads are shared widgets reached
 * through zk::Shared*Pad, whose position, live display, commit and cancel are checked. The
 * data-aware tests bind MemoryDataSet fields, and ScriptedPrompter collects the message texts
 * raised on refused input.
 */
#include "MemoryDataSet.h"
#include "ScriptedPrompter.h"
#include "zk/controls/ZKDBEdit.h"
#include "zk/controls/ZKDatePad.h"
#include "zk/controls/ZKEdits.h"
#include "zk/controls/ZKIMEPad.h"
#include "zk/controls/ZKNumPad.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using data::Field;
using data::FieldType;

namespace {

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

// A window with an edit between two plain edits.
template <typename Edit> struct EditForm {
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    Edit *edit = new Edit(&window);
    QLineEdit *after = new QLineEdit(&window);

    EditForm()
    {
        // The layout sets the geometry. The window is shown at once, but ready() must still wait
        // for it to become active before the edit is focused.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return true;
    }
};

void PadKey(QWidget *widget)
{
    // Keypad plus is the key that opens an edit's pad or fires its button.
    QTest::keyClick(widget, Qt::Key_Plus, Qt::KeypadModifier);
}

} // namespace

class TestEdits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { zk::SetToday(D(2017, 5, 10)); }
    void cleanup() { zk::SetToday({}); }

    void validCharsAndMoves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // With digits as the valid characters, letters, minus and plus are dropped as typed. Enter
        // then moves the focus to the next edit and Up to the previous one.
        QTest::newRow("letters and minus dropped") << u"1a-2B3"_qs << u"123"_qs;
        QTest::newRow("plus dropped") << u"4+5"_qs << u"45"_qs;
    }
    void validCharsAndMoves()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        form.edit->setValidChars(u"1234567890"_qs);
        QTest::keyClicks(form.edit, typed);
        QCOMPARE(form.edit->text(), text);
        QTest::keyClick(form.edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.after);
        form.edit->setFocus();
        QTest::keyClick(form.edit, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.before);
    }

    void buttonTakesTheKeypadPlus_data()
    {
        QTest::addColumn<bool>("glyph");
        QTest::newRow("with a glyph") << true;
        QTest::newRow("without a glyph: no button area") << false;
    }
    void buttonTakesTheKeypadPlus()
    {
        QFETCH(bool, glyph);
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        // A find type gives the button a glyph. A button made visible without a glyph still fires
        // on keypad plus, but it stays hidden and takes no right margin.
        if (glyph)
            form.edit->setDataType(TEditDataType::edtFind);
        else
            form.edit->Button()->SetVisible(true);
        QSignalSpy clicks(form.edit, &TZKEdit::OnButtonClick);
        connect(form.edit, &TZKEdit::OnButtonClick, this, [] {});
        QTest::keyClicks(form.edit, u"a+b"_qs);
        QCOMPARE(form.edit->text(), u"ab"_qs);
        PadKey(form.edit);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(form.edit->Button()->isVisible(), glyph);
        QCOMPARE(form.edit->textMargins().right() > 0, glyph);
        // In both rows a plain plus is dropped from the text. Once the edit is read-only, a second
        // keypad plus adds no click.
        form.edit->setReadOnly(true);
        PadKey(form.edit);
        QCOMPARE(clicks.count(), 1); // a read-only edit ignores its button
    }

    void hotKeyHint()
    {
        EditForm<TZKEdit> form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.edit->setDataType(TEditDataType::edtNumber);
        // Gaining the focus emits the number type's hint text; losing it emits an empty string, so
        // exactly two signals arrive.
        QSignalSpy hints(form.edit, &TZKCustomLinkEdit::OnHotKeyHint);
        form.edit->setFocus();
        form.after->setFocus();
        QCOMPARE(hints.count(), 2);
        QCOMPARE(hints.at(0).at(0).toString(), u" [+键]: 弹出对话框选择 "_qs);
        QCOMPARE(hints.at(1).at(0).toString(), QString());
    }

    void imeCodeOnEnter_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no code keeps the text") << QString() << u"zgts"_qs;
        QTest::newRow("a code replaces it") << u"中国图书"_qs << u"中国图书"_qs;
    }
    void imeCodeOnEnter()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        form.edit->setImePadVisible(true);
        QString asked;
        // On Enter, OnImeCode gets the typed text. An empty return keeps that text and a non-empty
        // one replaces it; the focus moves on in both cases.
        form.edit->OnImeCode = [&asked, code](const QString &typed) {
            asked = typed;
            return code;
        };
        QTest::keyClicks(form.edit, u"zgts"_qs);
        QTest::keyClick(form.edit, Qt::Key_Return);
        QCOMPARE(asked, u"zgts"_qs);
        QCOMPARE(form.edit->text(), text);
        QCOMPARE(QApplication::focusWidget(), form.after);
    }

    // Typing with ImePadVisible offers each text to OnImeTextChange; the
    // shared pad shows its candidates just under the text, and goes when
    // the edit loses the focus.
    void theInputCodePadFollowsTheTyping()
    {
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        form.edit->setImePadVisible(true);
        QStringList offered;
        form.edit->OnImeTextChange = [&offered](const QString &text, TZkIMEPad &pad) {
            offered << text;
            if (text == u"zg"_qs)
                pad.Items << u"中国"_qs << u"中国人"_qs;
        };
        // After one letter the shared pad exists but stays hidden because no items were added. The
        // second letter adds two items, which shows the pad at the edit's bottom-left corner.
        QTest::keyClicks(form.edit, u"z"_qs);
        QVERIFY(zk::SharedImePad());
        QVERIFY(!zk::SharedImePad()->isVisible());
        QTest::keyClicks(form.edit, u"g"_qs);
        TZkIMEPad *pad = zk::SharedImePad();
        QVERIFY(pad && pad->isVisible());
        QCOMPARE(pad->Items, (QStringList{u"中国"_qs, u"中国人"_qs}));
        QCOMPARE(pad->EditControl(), form.edit);
        QCOMPARE(pad->geometry().topLeft(), form.edit->mapToGlobal(QPoint(0, form.edit->height())));
        // Keys that change nothing are offered too; an empty text is not.
        QTest::keyClick(form.edit, Qt::Key_Left);
        QTest::keyClick(form.edit, Qt::Key_End);
        form.edit->selectAll();
        QTest::keyClick(form.edit, Qt::Key_Delete);
        QCOMPARE(offered, (QStringList{u"z"_qs, u"zg"_qs, u"zg"_qs, u"zg"_qs}));
        // Down moves the focus on, and the shared pad is destroyed rather than only hidden.
        QTest::keyClick(form.edit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.after);
        QVERIFY(!zk::SharedImePad());
    }

    void withoutImePadVisibleNoPad()
    {
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        int offers = 0;
        // ImePadVisible is left off, so the callback is never offered text and no pad is created.
        form.edit->OnImeTextChange = [&offers](const QString &, TZkIMEPad &) { ++offers; };
        QTest::keyClicks(form.edit, u"zg"_qs);
        QCOMPARE(offers, 0);
        QVERIFY(!zk::SharedImePad());
    }

    void numberPadUnderTheEdit()
    {
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        form.edit->setDataType(TEditDataType::edtNumber);
        form.edit->setText(u"12"_qs);
        // The pad opens showing the edit's text. Its top-right corner sits one pixel below the
        // edit's bottom-right, less 3 pixels in x.
        PadKey(form.edit);
        TZKNumPad *pad = zk::SharedNumPad();
        QVERIFY(pad && pad->isVisible());
        QCOMPARE(pad->Display(), u"12"_qs);
        const QPoint corner = form.edit->mapToGlobal(QPoint(form.edit->width() - 3, form.edit->height()));
        QCOMPARE(pad->geometry().topRight(), QPoint(corner.x(), corner.y() + 1));
        // The edit shows each entry live. Return works out 12 * 3 = 36, writes it and closes the
        // pad.
        QTest::keyClicks(pad, u"*3"_qs);
        QCOMPARE(form.edit->text(), u"3"_qs); // shown live
        QTest::keyClick(pad, Qt::Key_Return);
        QVERIFY(!pad->isVisible());
        QCOMPARE(form.edit->text(), u"36"_qs);
        QVERIFY(!form.edit->PadOpen());

        PadKey(form.edit);
        QTest::keyClicks(pad, u"5"_qs);
        QCOMPARE(form.edit->text(), u"5"_qs);
        // Each exit without Return leaves the last committed 36: two Escapes here, and closing the
        // pad below.
        QTest::keyClick(pad, Qt::Key_Escape); // clears
        QTest::keyClick(pad, Qt::Key_Escape); // cancels
        QVERIFY(!pad->isVisible());
        QCOMPARE(form.edit->text(), u"36"_qs);

        PadKey(form.edit);
        QTest::keyClicks(pad, u"7"_qs);
        pad->close(); // a click outside the pad
        QCOMPARE(form.edit->text(), u"36"_qs);
    }

    void editsOfTwoWindowsShareOnePad()
    {
        // Heap-allocated so it can be deleted mid-test. ButtonClick opens the pad without waiting
        // for the window to be active.
        auto *first = new EditForm<TZKEdit>;
        EditForm<TZKEdit> second;
        first->edit->setDataType(TEditDataType::edtNumber);
        second.edit->setDataType(TEditDataType::edtNumber);
        first->edit->ButtonClick();
        TZKNumPad *pad = zk::SharedNumPad();
        QVERIFY(pad);
        pad->Cancel();
        second.edit->ButtonClick();
        QCOMPARE(zk::SharedNumPad(), pad); // the same pad, now under the second edit
        pad->Cancel();
        first->edit->ButtonClick();
        // Once it is gone, the next ButtonClick creates a fresh pad, which starts from the second
        // edit's text.
        delete first; // the window holding the pad goes, and the pad with it
        QVERIFY(!zk::SharedNumPad());
        second.edit->setText(u"8"_qs);
        second.edit->ButtonClick();
        QVERIFY(zk::SharedNumPad() && zk::SharedNumPad()->isVisible());
        QCOMPARE(zk::SharedNumPad()->Display(), u"8"_qs);
        zk::SharedNumPad()->Cancel();
    }

    void datePadUnderTheEdit()
    {
        EditForm<TZKEdit> form;
        QVERIFY(form.ready());
        form.edit->setDataType(TEditDataType::edtDate);
        form.edit->setText(u"old"_qs);
        PadKey(form.edit);
        TZKDatePad *pad = zk::SharedDatePad();
        QVERIFY(pad && pad->isVisible());
        QCOMPARE(pad->Caller(), form.edit);
        // The pad's top-left is the edit's bottom-left moved 3 pixels left, plus one pixel in each
        // direction.
        QCOMPARE(pad->pos(), form.edit->mapToGlobal(QPoint(-3, form.edit->height())) + QPoint(1, 1));
        // A date set on the pad is shown live without leading zeros. Right adds a day (3 to 4),
        // and Return writes the zero-padded form and hands the focus back to the edit.
        pad->Date().SetAsDate(D(2017, 5, 3));
        QCOMPARE(form.edit->text(), u"2017-5-3"_qs); // live, without leading zeros
        QTest::keyClick(pad, Qt::Key_Right);
        QTest::keyClick(pad, Qt::Key_Return);
        QVERIFY(!pad->isVisible());
        QCOMPARE(form.edit->text(), u"2017-05-04"_qs);
        QCOMPARE(QApplication::focusWidget(), form.edit);

        PadKey(form.edit);
        // Down adds a week (4 to 11), shown live. Closing without Return restores the committed
        // date, and so does Escape.
        QCOMPARE(pad->AsDate(), D(2017, 5, 4)); // the pad keeps its date
        QTest::keyClick(pad, Qt::Key_Down);
        QCOMPARE(form.edit->text(), u"2017-5-11"_qs);
        pad->close(); // a click outside the pad
        QCOMPARE(form.edit->text(), u"2017-05-04"_qs);
        PadKey(form.edit);
        QTest::keyClick(pad, Qt::Key_Escape);
        QCOMPARE(form.edit->text(), u"2017-05-04"_qs);
    }

    void dataAwareEdit()
    {
        ScriptedPrompter prompter;
        MemoryDataSet rows(
            {{u"Name"_qs, FieldType::String, 6}, {u"Born"_qs, FieldType::Date}, {u"Count"_qs, FieldType::Integer}},
            {{u"张三"_qs, D(1990, 1, 2), 3}, {u"李四"_qs, D(1985, 7, 8), 0}});
        // Two bound edits share the dataset: form.edit on Born and count on Count. Each starts
        // read-only until typing begins an edit.
        EditForm<TZKDBEDIT> form;
        auto *count = new TZKDBEDIT(&form.window);
        form.window.layout()->addWidget(count);
        form.edit->setDataSource(&rows);
        form.edit->setDataField(u"Born"_qs);
        count->setDataSource(&rows);
        count->setDataField(u"Count"_qs);
        QVERIFY(form.ready());
        // A date field is shown zero-padded.
        QCOMPARE(form.edit->text(), u"1990-01-02"_qs);
        QVERIFY(form.edit->isReadOnly());

        // Typing starts editing; leaving writes the value.
        form.edit->selectAll();
        QTest::keyClicks(form.edit, u"1991-3-4"_qs);
        QCOMPARE(rows.state(), data::DataSet::State::Edit);
        QVERIFY(!form.edit->isReadOnly());
        count->setFocus();
        QCOMPARE(rows.value(u"Born"_qs).toDate(), D(1991, 3, 4));

        // A character the field does not take is dropped; Esc brings the value back.
        QTest::keyClick(count, Qt::Key_End);
        // The integer field drops 'x', so only the 7 is appended; Escape restores the stored 3.
        QTest::keyClicks(count, u"7x"_qs);
        QCOMPARE(count->text(), u"37"_qs);
        QTest::keyClick(count, Qt::Key_Escape);
        QCOMPARE(count->text(), u"3"_qs);

        // A text the field refuses keeps the focus.
        form.edit->setFocus();
        form.edit->selectAll();
        // Month 13 is refused on leaving. The focus returns with the text selected, one message is
        // raised, and the field keeps its earlier date.
        QTest::keyClicks(form.edit, u"1991-13-40"_qs);
        form.after->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.edit);
        QCOMPARE(form.edit->selectedText(), u"1991-13-40"_qs);
        QCOMPARE(prompter.texts().size(), 1);
        QCOMPARE(prompter.texts().constFirst(), u"您输入的日期不合法"_qs);
        QCOMPARE(rows.value(u"Born"_qs).toDate(), D(1991, 3, 4));

        // Escape drops the bad text so the row can be posted; next() then shows the second row,
        // and the edit is read-only again.
        QTest::keyClick(form.edit, Qt::Key_Escape);
        rows.post();
        rows.next();
        QCOMPARE(form.edit->text(), u"1985-07-08"_qs);
        QCOMPARE(count->text(), u"0"_qs);
        QVERIFY(form.edit->isReadOnly());
    }

    void dataAwareEditTakesTheFieldLength()
    {
        MemoryDataSet rows(
            {{u"Name"_qs, FieldType::String, 6}, {u"Code"_qs, FieldType::String, 0}}, {{u"张三"_qs, u"zs"_qs}});
        TZKDBEDIT edit;
        edit.setDataSource(&rows);
        edit.setDataField(u"Name"_qs);
        // The field size gives maxLength 6, while a size of 0 gives 32767. A limit set on the edit
        // itself survives a later change of field.
        QCOMPARE(edit.maxLength(), 6);
        edit.setDataField(u"Code"_qs);
        QCOMPARE(edit.maxLength(), 32767);
        edit.setMaxLength(4);
        edit.setDataField(u"Name"_qs);
        QCOMPARE(edit.maxLength(), 4); // a limit of its own stays
    }

    void codeWhileFocusedNameOtherwise()
    {
        MemoryDataSet rows(
            {{u"Code"_qs, FieldType::String, 6}, {u"Name"_qs, FieldType::String, 20}}, {{u"A01"_qs, u"文学"_qs}});
        EditForm<TZKDBEDIT> form;
        form.edit->setDataSource(&rows);
        form.edit->setDataField(u"Code"_qs);
        // With this lookup the edit shows Name while unfocused and Code while focused, and typing
        // writes to Code.
        form.edit->setLookupField({u"Code"_qs, u"Name"_qs, true});
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(form.edit->text(), u"文学"_qs);
        form.edit->setFocus();
        QCOMPARE(form.edit->text(), u"A01"_qs);
        form.edit->selectAll();
        QTest::keyClicks(form.edit, u"B02"_qs);
        form.after->setFocus();
        QCOMPARE(rows.value(u"Code"_qs).toString(), u"B02"_qs);
        QCOMPARE(form.edit->text(), u"文学"_qs);
    }

    void dataAwareDateEditWritesThePadsDay()
    {
        MemoryDataSet rows({{u"Born"_qs, FieldType::Date}}, {{D(1990, 1, 2)}});
        EditForm<TZKDBEDIT> form;
        form.edit->setDataSource(&rows);
        form.edit->setDataField(u"Born"_qs);
        form.edit->setDataType(TEditDataType::edtDate);
        QVERIFY(form.ready());
        // On a bound date edit, keypad plus starts Edit. The day picked with Return is written to
        // the field once the focus leaves.
        PadKey(form.edit);
        QCOMPARE(rows.state(), data::DataSet::State::Edit);
        zk::SharedDatePad()->Date().SetAsDate(D(2017, 5, 3));
        QTest::keyClick(zk::SharedDatePad(), Qt::Key_Return);
        form.after->setFocus();
        QCOMPARE(rows.value(u"Born"_qs).toDate(), D(2017, 5, 3));
    }
};

QTEST_MAIN(TestEdits)
#include "test_edits.moc"
