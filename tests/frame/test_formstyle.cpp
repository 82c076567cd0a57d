#include "MemoryDataSet.h"
#include "frame/FormBase.h"
#include "frame/FormStyle.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>

namespace {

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
        colours.setColor(QPalette::WindowText, Qt::blue);
        plain->setPalette(colours);
        check = new QCheckBox(QStringLiteral("开关"), this);
        panel = new TZKPanel(this);
        panel->setCaption(QStringLiteral("说明"));
        vgrid = new TZKDBVGrid(this);
        vgrid->setDataSource(&set);
        for (QWidget *widget : {static_cast<QWidget *>(green), static_cast<QWidget *>(plain),
                 static_cast<QWidget *>(check), static_cast<QWidget *>(panel), static_cast<QWidget *>(vgrid)})
            layout->addWidget(widget);
    }
    MemoryDataSet set{{{QStringLiteral("书名"), data::FieldType::String, 20, false}}, {{QStringLiteral("x")}}};
    QLabel *green;
    QLabel *plain;
    QCheckBox *check;
    TZKPanel *panel;
    TZKDBVGrid *vgrid;
};

// Resets the caption language and the shared settings after each case.
struct StyleReset {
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
        zk::SetLanguageMode(3);
        StyledDialog dialog;
        dialog.show();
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
        zk::TStyleSettings settings{0, QColor(Qt::darkCyan), QColor(Qt::magenta)};
        zk::SetSharedStyleSettings(&settings);
        StyledDialog dialog;
        dialog.show();
        QCOMPARE(dialog.green->palette().color(QPalette::WindowText), QColor(Qt::magenta));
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
        QCOMPARE(grid->Columns().Items(0)->Title.Caption, QStringLiteral("出版_日期"));
        grid->Columns().Items(0)->Title.Caption = QStringLiteral("图书");
        ApplyFormStyle(form);
        QCOMPARE(grid->Columns().Items(0)->Title.Caption, QStringLiteral("圖書"));
    }

    void cycleInputMode_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("caption");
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
        QCOMPARE(settings.InputMode, 2);
    }
};

QTEST_MAIN(TestFormStyle)
#include "test_formstyle.moc"
