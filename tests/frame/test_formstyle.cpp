/*
 * Checks the style pass on forms built in code: caption conversion and green text recolouring.
 * StyledDialog places labels, a check box, a panel and a vertical data grid over a one-row
 * MemoryDataSet; showing it is enough for the pass to run, while other cases call ApplyFormStyle
 * directly on a bare QWidget. Two global switches drive the pass: zk::SetLanguageMode, which with
 * mode 3 turns captions into traditional characters, and zk::SetSharedStyleSettings, whose colours
 * replace green text and grid lines. StyleReset sets both back at the end of every case, and
 * zk::CycleInputMode steps the input mode held in the shared settings.
 */
#include "MemoryDataSet.h"
#include "frame/FormBase.h"
#include "frame/FormStyle.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKLabelEdit.h"
#include "zk/controls/ZKOutBar.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZKWizardTree.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKRctStr.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The colour the pass looks for: only text in exactly this colour is recoloured, so blue text is
// left alone.
const QColor kGreen(0, 128, 0);

// A dialog holding one control of each kind the pass looks at.
class StyledDialog final : public TFrmBase {
public:
    StyledDialog()
    {
        setWindowTitle(QStringLiteral("图书资料"));
        auto *layout = new QVBoxLayout(this);
        green = new QLabel(QStringLiteral("书名"), this);
        QPalette colours = green->palette();
        colours.setColor(QPalette::WindowText, kGreen);
        green->setPalette(colours);
        plain = new QLabel(QStringLiteral("条码"), this);
        // The same palette is reused with blue, so plain differs from green only in its text
        // colour.
        colours.setColor(QPalette::WindowText, Qt::blue);
        plain->setPalette(colours);
        check = new QCheckBox(QStringLiteral("开关"), this);
        panel = new TZKPanel(this);
        panel->setCaption(QStringLiteral("说明"));
        vgrid = new TZKDBVGrid(this);
        // set is a member with a default initialiser, so it is built before this body runs and its
        // address is valid here.
        vgrid->setDataSource(&set);
        for (QWidget *widget : {static_cast<QWidget *>(green), static_cast<QWidget *>(plain),
                 static_cast<QWidget *>(check), static_cast<QWidget *>(panel), static_cast<QWidget *>(vgrid)})
            layout->addWidget(widget);
    }
    // Holds one String column and one row holding x; the vertical grid takes its title from this
    // field's name, as the caption checks below show.
    MemoryDataSet set{{{QStringLiteral("书名"), data::FieldType::String, 20, false}}, {{QStringLiteral("x")}}};
    QLabel *green;
    QLabel *plain;
    QCheckBox *check;
    TZKPanel *panel;
    TZKDBVGrid *vgrid;
};

// Resets the caption language and the shared settings after each case.
struct StyleReset {
    // The destructor also runs when a failed QCOMPARE returns early, so the next case starts with
    // mode 0 and no shared settings.
    ~StyleReset()
    {
        zk::SetLanguageMode(0);
        zk::SetSharedStyleSettings(nullptr);
    }
};

} // namespace

class TestFormStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutConversionNothingChanges()
    {
        StyleReset reset;
        StyledDialog dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("图书资料"));
        QCOMPARE(dialog.green->text(), QStringLiteral("书名"));
        QCOMPARE(dialog.check->text(), QStringLiteral("开关"));
        QCOMPARE(dialog.vgrid->Columns().Items(0)->Title.Caption, QStringLiteral("书名"));
        // Without shared settings green stays green.
        QCOMPARE(dialog.green->palette().color(QPalette::WindowText), kGreen);
    }

    void traditionalCaptionsWhenTheLanguageAsks()
    {
        StyleReset reset;
        // The mode is set before the dialog is built and shown, so the conversion applies when it
        // is shown.
        zk::SetLanguageMode(3);
        StyledDialog dialog;
        dialog.show();
        // The pass covers the window title, both labels, the check box, the panel caption and the
        // grid title.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("圖書資料"));
        QCOMPARE(dialog.green->text(), QStringLiteral("書名"));
        QCOMPARE(dialog.plain->text(), QStringLiteral("條碼"));
        QCOMPARE(dialog.check->text(), QStringLiteral("開關"));
        QCOMPARE(dialog.panel->Caption(), QStringLiteral("說明"));
        QCOMPARE(dialog.vgrid->Columns().Items(0)->Title.Caption, QStringLiteral("書名"));
    }

    void greenTakesTheSettingsTextColour()
    {
        StyleReset reset;
        // The checks below show how the colours land: darkCyan becomes the grid line colour, and
        // magenta replaces green text.
        zk::TStyleSettings settings{0, QColor(Qt::darkCyan), QColor(Qt::magenta), {}, 0};
        zk::SetSharedStyleSettings(&settings);
        StyledDialog dialog;
        dialog.show();
        QCOMPARE(dialog.green->palette().color(QPalette::WindowText), QColor(Qt::magenta));
        // Blue is not the green the pass looks for, so plain keeps its own colour.
        QCOMPARE(dialog.plain->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(dialog.vgrid->LineColor(), QColor(Qt::darkCyan));
    }

    void dataGridTitlesAreConverted()
    {
        StyleReset reset;
        zk::SetLanguageMode(3);
        QWidget form;
        auto *grid = new TZKDBGrid(&form);
        grid->Columns().Add()->Title.Caption = QStringLiteral("出版_日期");
        ApplyFormStyle(form);
        // A title containing an underscore is left as it is.
        QCOMPARE(grid->Columns().Items(0)->Title.Caption, QStringLiteral("出版_日期"));
        grid->Columns().Items(0)->Title.Caption = QStringLiteral("图书");
        ApplyFormStyle(form);
        // A second pass over the same form converts a caption replaced in between, so the pass can
        // be run more than once.
        QCOMPARE(grid->Columns().Items(0)->Title.Caption, QStringLiteral("圖書"));
    }

    // The wizard's steps, the side bar's panels and buttons and the label
    // controls' captions are converted as well.
    void moreControlsAreConverted()
    {
        StyleReset reset;
        zk::SetLanguageMode(3);
        QWidget form;
        auto *tree = new TZKWizardTree(&form);
        tree->setItems({QStringLiteral("选择文件"), QStringLiteral("导入")});
        auto *bar = new TZKOutBar(&form);
        TSWOutPanels panels;
        panels.add().Text = QStringLiteral("图书");
        panels[0].Buttons.add().Text = QStringLiteral("借书");
        bar->setPanels(panels);
        auto *edit = new tZKDBLabelEdit(&form);
        edit->setLabelCaption(QStringLiteral("书名"));
        auto *box = new TZKDBLabelComboBox(&form);
        box->setLabelCaption(QStringLiteral("类别"));
        // One pass reaches the wizard items, the side bar's panels and their buttons, and both
        // label captions.
        ApplyFormStyle(form);
        QCOMPARE(tree->Items(), (QStringList{QStringLiteral("選擇文件"), QStringLiteral("導入")}));
        QCOMPARE(bar->Panels()[0].Text, QStringLiteral("圖書"));
        QCOMPARE(bar->Panels()[0].Buttons[0].Text, QStringLiteral("借書"));
        QCOMPARE(edit->LabelCaption(), QStringLiteral("書名"));
        QCOMPARE(box->LabelCaption(), QStringLiteral("類別"));
    }

    // Grid titles and label captions designed in green take the settings'
    // text colour; label edits and label combo boxes the line colour.
    void greenTitlesAndCaptionsTakeTheTextColour()
    {
        StyleReset reset;
        zk::TStyleSettings settings{0, QColor(Qt::darkCyan), QColor(Qt::magenta), {}, 0};
        zk::SetSharedStyleSettings(&settings);
        QWidget form;
        auto *grid = new TZKDBGrid(&form);
        grid->setTitleFontColor(kGreen);
        auto *vgrid = new TZKDBVGrid(&form);
        vgrid->setTitleFontColor(kGreen);
        auto *edit = new tZKDBLabelEdit(&form);
        edit->setLabelColor(kGreen);
        auto *box = new TZKDBLabelComboBox(&form);
        box->setLabelColor(Qt::blue);
        ApplyFormStyle(form);
        QCOMPARE(grid->TitleFontColor(), QColor(Qt::magenta));
        QCOMPARE(vgrid->TitleFontColor(), QColor(Qt::magenta));
        QCOMPARE(edit->LabelColor(), QColor(Qt::magenta));
        // Only green label colours are replaced, so blue stays blue; both label controls take the
        // line colour, whatever their label colour is.
        QCOMPARE(box->LabelColor(), QColor(Qt::blue));
        QCOMPARE(edit->LineColor(), QColor(Qt::darkCyan));
        QCOMPARE(box->LineColor(), QColor(Qt::darkCyan));
    }

    // Bound to a bill structure, a label edit (by its lookup's code field)
    // and a label combo box (by its field) take the item's caption, hide for
    // a hidden item and turn navy for a required one.
    void labelControlsFollowTheBillStructure()
    {
        StyleReset reset;
        TZKRctStr structure;
        TMstSection code;
        code.FieldName = QStringLiteral("ItemCode");
        code.CFieldName = QStringLiteral("物料编号");
        // The required and visible item; its caption should appear in navy.
        code.CanNull = false;
        code.Visible = true;
        TMstSection name;
        name.FieldName = QStringLiteral("ItemName");
        name.CFieldName = QStringLiteral("物料名称");
        // Hidden item; the combo box bound to it must end up hidden.
        name.Visible = false;
        structure.MstSections = {code, name};
        QWidget form;
        auto *edit = new tZKDBLabelEdit(&form);
        edit->setLabelCaption(QStringLiteral("编号"));
        edit->setDataSource(&structure);
        // The label edit is matched through its lookup's CodeField, not through a data field.
        edit->LookupField().CodeField = QStringLiteral("ItemCode");
        auto *box = new TZKDBLabelComboBox(&form);
        box->setLabelCaption(QStringLiteral("名称"));
        box->setDataSource(&structure);
        box->setDataField(QStringLiteral("ItemName"));
        // The form is shown before the pass so that isVisible reflects each control's own state;
        // under an unshown form every child would report false.
        form.show();
        ApplyFormStyle(form);
        QCOMPARE(edit->LabelCaption(), QStringLiteral("物料编号"));
        // Navy because the matched item has CanNull set to false.
        QCOMPARE(edit->LabelColor(), QColor(0, 0, 128));
        QVERIFY(edit->isVisible());
        QCOMPARE(box->LabelCaption(), QStringLiteral("物料名称"));
        QVERIFY(box->LabelColor() != QColor(0, 0, 128));
        QVERIFY(!box->isVisible());
    }

    // The program's own settings: F6 steps the input mode; green stays green.
    void theProgramsSettings()
    {
        StyleReset reset;
        zk::SupplyProgramStyleSettings();
        const zk::TStyleSettings *settings = zk::SharedStyleSettings();
        QVERIFY(settings);
        QCOMPARE(settings->InputMode, 0);
        // The program's settings start at input mode 0 with invalid colours and RowLimit 0.
        QVERIFY(!settings->LineColor.isValid() && !settings->TextColor.isValid());
        QCOMPARE(settings->RowLimit, 0);
        StyledDialog dialog;
        dialog.show();
        // With an invalid text colour there is nothing to put in place of green, so it stays
        // green.
        QCOMPARE(dialog.green->palette().color(QPalette::WindowText), kGreen);
        // A null window still steps the mode.
        zk::CycleInputMode(nullptr);
        QCOMPARE(settings->InputMode, 1);
    }

    void cycleInputMode_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("caption");
        // The rows walk the modes 0, 1, 2, 3 and wrap back to 0, each giving the caption the
        // BtnIme button must show.
        QTest::newRow("pinyin to wubi") << 0 << 1 << "五笔";
        QTest::newRow("wubi to strokes") << 1 << 2 << "五笔划";
        QTest::newRow("strokes to plain") << 2 << 3 << "标准";
        QTest::newRow("plain back to pinyin") << 3 << 0 << "拼音";
    }
    void cycleInputMode()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, caption);
        StyleReset reset;
        zk::TStyleSettings settings;
        settings.InputMode = from;
        zk::SetSharedStyleSettings(&settings);
        QMainWindow main;
        auto *button = new TZkButton(&main);
        // CycleInputMode finds the button by this object name under the window it is given.
        button->setObjectName(QStringLiteral("BtnIme"));
        zk::CycleInputMode(&main);
        QCOMPARE(settings.InputMode, to);
        QCOMPARE(button->text(), caption);
    }

    void cycleInputModeWithoutTheButtonOnlySteps()
    {
        StyleReset reset;
        QMainWindow main;
        zk::CycleInputMode(&main); // no settings: nothing to step
        zk::TStyleSettings settings;
        zk::SetSharedStyleSettings(&settings);
        zk::CycleInputMode(&main);
        zk::CycleInputMode(nullptr);
        // The first call, made with no shared settings, steps nothing; the next two steps count
        // even with no BtnIme button and with a null window.
        QCOMPARE(settings.InputMode, 2);
    }
};

QTEST_MAIN(TestFormStyle)
#include "test_formstyle.moc"
