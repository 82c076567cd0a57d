/*
 * Lets the operator pick an older database file of the program, copies its data into the current
 * database and then ends the program. ChooseOlderDatabase opens the chosen file into the window's
 * m_older connection. RunUpgradeCommand asks first, checks that a connection was opened and drives
 * the progress bar from admin::UpgradeFrom's callback. BitBtn1Click runs the copy with the
 * window's own bar and, on success, closes the older file, tells the operator to start again and
 * quits. The older connection lives until the next choice, a successful upgrade or the window's
 * end.
 */
#include "UpDataWindow.h"

#include "DataUpgrade.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/Messages.h"
#include "frame/ProgramQuit.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

void ChooseOlderDatabase(QWidget *parent, QLineEdit *pathEdit, std::unique_ptr<db::Connection> &older)
{
    // The filter offers .dat and .XRB files first, with all files as the second choice.
    const QString path = Prompter::current().openFileName(
        parent, QStringLiteral("选择旧数据库"), QString(), QStringLiteral("数据库文件 (*.dat *.XRB);;所有文件 (*)"));
    // An empty path means the dialog was cancelled, so the path box and the open connection stay
    // as they were.
    if (path.isEmpty())
        return;
    pathEdit->setText(path);
    // The previous file is closed before the new one is tried, so a failed open leaves older empty
    // instead of keeping the earlier file under the new path.
    older.reset();
    try {
        older = admin::OpenOlderDatabase(path);
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
    }
}

bool RunUpgradeCommand(const db::Connection *older, bool copyPublishers, QProgressBar *bar)
{
    // The question comes before the check for a database, so with nothing chosen the operator
    // still answers it before being told to choose one.
    if (!ConfirmBox(QStringLiteral("询问"), QStringLiteral("是否要升级。"), 1))
        return false;
    if (!older) {
        PlainMessage(QStringLiteral("请设置右边的原账套数据库"));
        return false;
    }
    // A bar hidden until now shows only while the upgrade runs, after the question.
    const bool wasHidden = bar->isHidden();
    // Starts from zero so a bar left over from an earlier run does not show old progress.
    bar->setValue(0);
    bar->show();
    // The guard puts the bar back on every way out of this function, including the failure return.
    const auto restore = qScopeGuard([bar, wasHidden] { bar->setHidden(wasHidden); });
    try {
        // The callback sets the maximum each time because only UpgradeFrom knows the total; for
        // example, done 3 of total 12 shows a quarter. repaint draws at once, since the copy runs
        // inside this click handler.
        admin::UpgradeFrom(DMData->ADOConnection1(), *older, copyPublishers, [bar](int done, int total) {
            bar->setMaximum(total);
            bar->setValue(done);
            bar->repaint();
        });
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return false;
    }
    return true;
}

TFrmUpData::TFrmUpData(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmUpData"));
    setWindowTitle(QStringLiteral("升级数据"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("Panel1"));
    m_edtPath = MakeNamed<QLineEdit>(QStringLiteral("EdtPath"), group);
    // The path can only be set through the chooser, so it always matches the file last picked.
    m_edtPath->setReadOnly(true);
    m_speedButton2 = MakeNamed<QToolButton>(QStringLiteral("SpeedButton2"), group);
    m_speedButton2->setText(QStringLiteral("..."));
    m_speedButton2->setToolTip(QStringLiteral("点击按钮或按+/F5键选择设定数据"));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_edtPath, 1);
    pathRow->addWidget(m_speedButton2);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(pathRow);
    groupLayout->addWidget(new QLabel(QStringLiteral("注意:请先选择要升级的旧数据,然后点击数据升级!"), group));

    m_pb1 = MakeNamed<QProgressBar>(QStringLiteral("Pb1"), this);
    // Shown only while RunUpgradeCommand runs.
    m_pb1->hide();
    m_bitBtn1 = MakeNamed<QPushButton>(QStringLiteral("BitBtn1"), QStringLiteral("数据升级"), this);
    m_bitBtn2 = MakeNamed<QPushButton>(QStringLiteral("BitBtn2"), QStringLiteral("退出"), this);
    auto *buttons = ButtonRow({m_bitBtn1, m_bitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入要升级的原数据库路径:"), this));
    layout->addWidget(group);
    layout->addWidget(m_pb1);
    layout->addLayout(buttons);

    connect(m_speedButton2, &QToolButton::clicked, this, &TFrmUpData::SpeedButton2Click);
    ChoiceOnPlusOrF5(m_edtPath, m_speedButton2);
    connect(m_bitBtn1, &QPushButton::clicked, this, &TFrmUpData::BitBtn1Click);
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::close);
    SetCancelButton(m_bitBtn2);
}

TFrmUpData::~TFrmUpData() = default;

void TFrmUpData::FormShow()
{
    TFrmBaseD::FormShow();
    ColourBackground(this, kDialogColour);
}

void TFrmUpData::SpeedButton2Click()
{
    ChooseOlderDatabase(this, m_edtPath, m_older);
}

void TFrmUpData::BitBtn1Click()
{
    // false is passed for copyPublishers.
    if (!RunUpgradeCommand(m_older.get(), false, m_pb1))
        return;
    // Closes the older file before the program ends.
    m_older.reset();
    PlainMessage(QStringLiteral("升级成功,请重新进入系统！"));
    QuitProgram();
    close();
}

void ShowUpData(QWidget *parent)
{
    // The window lives on the stack and runModal returns only after it closes.
    TFrmUpData window(parent);
    Prompter::current().runModal(window);
}
