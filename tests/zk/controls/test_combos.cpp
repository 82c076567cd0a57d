/*
 * Drives the combo boxes and the labelled edit with real key events on shown windows, then reads
 * back focus, palette, text and dataset state. BoxForm places a combo between two plain line edits
 * so focus moves can be checked. Its ready() must run after construction: it waits for the window
 * to become active before focusing the box. The data-aware tests bind a MemoryDataSet field and
 * check when key presses move the dataset between Browse and Edit. The last test builds a whole
 * form from labelled controls and saves a screenshot of it.
 */
#include "MemoryDataSet.h"
#include "Screenshots.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKLabelEdit.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using data::FieldType;

namespace {

// Gives a solid 12 x 12 pixmap, so an image-list test can read one known colour back from any
// pixel.
QPixmap Square(const QColor &colour)
{
    QPixmap square(12, 12);
    square.fill(colour);
    return square;
}

// A window with a combo box between two plain edits.
template <typename Box> struct BoxForm {
    // Declared before the three edits because their initialisers pass &window, and members are
    // built in declaration order; the window then owns and deletes the edits.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    Box *box = new Box(&window);
    QLineEdit *after = new QLineEdit(&window);

    BoxForm()
    {
        window.resize(300, 120);
        before->setGeometry(100, 5, 150, 22);
        box->setGeometry(100, 35, 150, 22);
        after->setGeometry(100, 65, 150, 22);
        // These three items are the baseline the tests rely on: index 0 current and a count of 3
        // that typing must leave unchanged.
        box->addItems({u"借阅"_qs, u"阅览"_qs, u"+"_qs});
        window.show();
        window.activateWindow();
    }
    // Returns false if the window never becomes active, so callers wrap it in QVERIFY. The box is
    // focused only after activation, so the key clicks that follow reach it.
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        box->setFocus();
        return true;
    }
};

// Counts the Enter keys a form is given.
class EnterCounter final : public QObject {
public:
    int enters = 0;

protected:
    // Only counts the Enter presses and always returns false, so every event still reaches the
    // window as if no filter were installed.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // The bool adds 0 or 1, so Return and keypad Enter are each counted once per press.
            enters += key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        return false;
    }
};

} // namespace

class TestCombos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keypadPlusOpensAndClosesTheList()
    {
        BoxForm<TZKComboBox> form;
        QVERIFY(form.ready());
        QTest::keyClick(form.box, Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(form.box->view()->isVisible());
        // Once the list is open, the popup view has the keys, so the second plus goes to the view.
        // The index stays 0, so closing with plus does not pick an item.
        QTest::keyClick(form.box->view(), Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(!form.box->view()->isVisible());
        QCOMPARE(form.box->currentIndex(), 0);
    }

    void plusNeverReachesTheText()
    {
        BoxForm<TZKComboBox> form;
        form.box->setEditable(true);
        QVERIFY(form.ready());
        // Selecting all makes the typed text replace what is shown. "a+b" ends as "ab" and the
        // count stays 3, so plus neither reaches the text nor adds an item.
        form.box->lineEdit()->selectAll();
        QTest::keyClicks(form.box, u"a+b"_qs);
        QCOMPARE(form.box->currentText(), u"ab"_qs);
        QCOMPARE(form.box->count(), 3);
    }

    void enterMovesOnAndFocusColours()
    {
        BoxForm<TZKComboBox> form;
        QVERIFY(form.ready());
        // While focused, the box uses the InfoBk system colour as its base; once Enter moves the
        // focus on, it returns to its own Color().
        QCOMPARE(form.box->palette().color(QPalette::Base), zk::SystemColor(zk::SysColor::InfoBk));
        QTest::keyClick(form.box, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.after);
        QCOMPARE(form.box->palette().color(QPalette::Base), form.box->Color());
    }

    // Enter moves on and is not used up: the form is given it as well.
    void enterGoesOnToTheForm()
    {
        BoxForm<TZKComboBox> form;
        QVERIFY(form.ready());
        EnterCounter counter;
        form.window.installEventFilter(&counter);
        // The focus widget here is the box, which ready() focused. The filter sits on the window,
        // so a count of 1 shows the box passed Enter on as well as moving the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(counter.enters, 1);
        QCOMPARE(QApplication::focusWidget(), form.after);
        QCOMPARE(form.box->count(), 3);
        QCOMPARE(form.box->currentIndex(), 0);
    }

    void imagesPerItem()
    {
        TZKComboBox box;
        box.addItems({u"a"_qs, u"b"_qs});
        QVERIFY(box.ItemImage(0).isNull()); // no image list
        box.setImageList({Square(Qt::red), Square(Qt::blue)});
        // Once an image list is set, an item whose index was never set reads index 0.
        QCOMPARE(box.ImageIndex(1), 0);
        box.setImageIndex(1, 1);
        QCOMPARE(box.ImageIndex(1), 1);
        QCOMPARE(box.ItemImage(1).toImage().pixelColor(0, 0), QColor(Qt::blue));
        // Index 5 is past the end of the two-image list, so ItemImage gives a null pixmap rather
        // than some other image.
        box.setImageIndex(0, 5);
        QVERIFY(box.ItemImage(0).isNull());
    }

    void flatBoxDrawsItsFrame()
    {
        TZKComboBox box;
        box.resize(120, 22);
        // With Ctl3D off and only the bottom side framed, the line colour appears on the bottom
        // row (y 21 of a 22-high box) but not on the top row.
        box.setCtl3D(false);
        box.setFrameStyle(TFrameSide::fsBottom);
        box.setLineColor(Qt::red);
        const QImage image = box.grab().toImage();
        QCOMPARE(image.pixelColor(50, 21), QColor(Qt::red));
        QVERIFY(image.pixelColor(50, 0) != QColor(Qt::red));
        box.setEnabled(false);
        const QImage disabled = box.grab().toImage();
        // Point (60, 11) is mid-box; a disabled flat box leaves it at Color().
        QCOMPARE(disabled.pixelColor(60, 11), box.Color()); // background only
    }

    void dataAwareBox()
    {
        // The first row holds the box's second item, so binding selects index 1; the second row
        // holds the first item, which is why index 0 is expected after next().
        MemoryDataSet rows({{u"Kind"_qs, FieldType::String, 10}}, {{u"阅览"_qs}, {u"借阅"_qs}});
        BoxForm<TZKDBComboBox> form;
        form.box->setDataSource(&rows);
        form.box->setDataField(u"Kind"_qs);
        QVERIFY(form.ready());
        QCOMPARE(form.box->currentIndex(), 1);

        // Up moves to index 0 and puts the dataset into Edit. Escape brings the row's value back.
        // A second Up followed by moving the focus away writes the new item into the field.
        QTest::keyClick(form.box, Qt::Key_Up);
        QCOMPARE(rows.state(), data::DataSet::State::Edit);
        QCOMPARE(form.box->currentText(), u"借阅"_qs);
        QTest::keyClick(form.box, Qt::Key_Escape);
        QCOMPARE(form.box->currentText(), u"阅览"_qs);
        QTest::keyClick(form.box, Qt::Key_Up);
        form.after->setFocus();
        QCOMPARE(rows.value(u"Kind"_qs).toString(), u"借阅"_qs);

        // post() ends the edit so that next() can move to the second row, which the box follows.
        rows.post();
        rows.next();
        QCOMPARE(form.box->currentIndex(), 0);
        // With the data read-only, Down neither changes the index nor starts an edit, so the
        // dataset stays in Browse.
        form.box->setDataReadOnly(true);
        form.box->setFocus();
        QTest::keyClick(form.box, Qt::Key_Down); // no editing: the arrows do nothing
        QCOMPARE(form.box->currentIndex(), 0);
        QCOMPARE(rows.state(), data::DataSet::State::Browse);
    }

    void editableDataAwareBoxShowsAnUnlistedValue()
    {
        // The row's value is not among the items. The editable box still shows it as its text, and
        // its line edit starts read-only.
        MemoryDataSet rows({{u"Kind"_qs, FieldType::String, 10}}, {{u"其他"_qs}});
        TZKDBComboBox box;
        box.setEditable(true);
        box.addItems({u"借阅"_qs});
        box.setDataSource(&rows);
        box.setDataField(u"Kind"_qs);
        QCOMPARE(box.currentText(), u"其他"_qs);
        QVERIFY(box.lineEdit()->isReadOnly());
    }

    void captionStaysLeftOfItsControl()
    {
        QWidget window;
        auto *edit = new tZKDBLabelEdit(&window);
        edit->setGeometry(100, 20, 120, 22);
        window.show(); // moves reach a hidden control only once it shows
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The label is a sibling of the edit, parented to the window rather than to the edit, so
        // it can sit outside the edit's rectangle.
        QLabel *label = edit->EditLabel();
        QCOMPARE(label->parentWidget(), &window);
        QCOMPARE(edit->LabelColor(), QColor(0, 128, 0));
        edit->setLabelCaption(u"书名"_qs);
        // The label ends one pixel before the edit's left edge and sits 2 pixels lower than the
        // edit; the move below checks the same (150 and 60 + 2 = 62).
        QCOMPARE(label->geometry().right() + 1, edit->x());
        QCOMPARE(label->y(), edit->y() + 2);
        const int narrow = label->width();
        edit->setLabelCaption(u"正题名与责任者"_qs);
        QVERIFY(label->width() > narrow);
        QCOMPARE(label->geometry().right() + 1, edit->x()); // grown to the left
        edit->move(150, 60);
        QCOMPARE(label->geometry().right() + 1, 150);
        QCOMPARE(label->y(), 62);
        QVERIFY(label->isVisible());
        // Hiding and disabling the edit carry over to its label.
        edit->hide();
        QVERIFY(!label->isVisible());
        edit->setEnabled(false);
        QVERIFY(!label->isEnabled());

        QWidget other;
        // Reparenting the edit takes the label along and keeps it visible within the new parent.
        edit->setParent(&other);
        QCOMPARE(label->parentWidget(), &other);
        QVERIFY(label->isVisibleTo(&other));
        // `other` is declared later and so is destroyed first; moving the edit back leaves window
        // to delete it together with its label.
        edit->setParent(&window); // back before the windows go
    }

    void screenshotOfAForm()
    {
        // One row with a string, currency and date field, each bound below to a labelled control.
        MemoryDataSet rows({{u"Title"_qs, FieldType::String, 40}, {u"Kind"_qs, FieldType::String, 10},
                               {u"Price"_qs, FieldType::Currency}, {u"Date"_qs, FieldType::Date}},
            {{u"红楼梦"_qs, u"借阅"_qs, 25.5, QDate(2017, 5, 3)}});
        QWidget window;
        window.resize(330, 170);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, QColor(255, 242, 222));
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        auto *title = new tZKDBLabelEdit(&window);
        title->setGeometry(90, 10, 220, 22);
        title->setLabelCaption(u"题名"_qs);
        auto *kind = new TZKDBLabelComboBox(&window);
        kind->addItems({u"借阅"_qs, u"阅览"_qs});
        kind->setImageList({Square(Qt::darkGreen), Square(Qt::darkRed)});
        // Only the second item gets the second image; the first keeps index 0 and so the first
        // image.
        kind->setImageIndex(1, 1);
        kind->setGeometry(90, 45, 220, 22);
        kind->setLabelCaption(u"类别"_qs);
        auto *price = new tZKDBLabelEdit(&window);
        price->setGeometry(90, 80, 220, 22);
        price->setLabelCaption(u"价格"_qs);
        price->setDataType(TEditDataType::edtNumber);
        price->setBorderStyle(TZKCustomEdit::TBorderStyle::bsNone);
        price->setFrameStyle(TFrameSide::fsBottom);
        auto *date = new tZKDBLabelEdit(&window);
        date->setGeometry(90, 115, 220, 22);
        date->setLabelCaption(u"入藏日期"_qs);
        date->setDataType(TEditDataType::edtDate);
        // Each control gets its data source before its data field, the same order the other tests
        // use.
        for (auto *edit : {title, price, date})
            edit->setDataSource(&rows);
        kind->setDataSource(&rows);
        title->setDataField(u"Title"_qs);
        kind->setDataField(u"Kind"_qs);
        price->setDataField(u"Price"_qs);
        date->setDataField(u"Date"_qs);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        title->setFocus();
        QCOMPARE(kind->currentText(), u"借阅"_qs);
        // The currency value 25.5 is shown as "25.5", with no padding to two decimals.
        QCOMPARE(price->text(), u"25.5"_qs);
        SaveScreenshot(window, u"edits-and-combos"_qs);
    }
};

QTEST_MAIN(TestCombos)
#include "test_combos.moc"
