/*
 * Builds the window in which the operator empties library data. Three radio buttons choose the
 * scope, a date panel bounds the third, and a progress bar shows while admin::ClearData runs.
 * FormShow refills the range each time the window appears. The OK button maps the checked radio
 * button to a ClearScope, asks for confirmation only for Everything, runs the clearing with a
 * progress callback and reports the outcome.
 */
#include "ClearDataWindow.h"

#include "DataClearing.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shows dates as year-month-day and offers a calendar popup.
QDateEdit *MakeDateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

TFrmClearData::TFrmClearData(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmClearData"));
    setWindowTitle(QStringLiteral("清理数据"));

    m_radio1 = MakeNamed<QRadioButton>(
        QStringLiteral("Radio1"), QStringLiteral("清理全部数据资料(包括基础资料和借还数据)"), this);
    m_radio2 = MakeNamed<QRadioButton>(QStringLiteral("Radio2"), QStringLiteral("清理全部业务数据(仅借还数据)"), this);
    m_radio3 = MakeNamed<QRadioButton>(QStringLiteral("Radio3"), QStringLiteral("清理指定日期段的还书数据"), this);
    // The narrowest scope is preselected, so pressing OK at once removes only the returned loans
    // of the range.
    m_radio3->setChecked(true);

    m_panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_dateFrom = MakeDateEdit(QStringLiteral("DateFrom"), m_panel1);
    m_dateTo = MakeDateEdit(QStringLiteral("DateTo"), m_panel1);
    auto *range = new QHBoxLayout(m_panel1);
    range->addWidget(new QLabel(QStringLiteral("还书日期 从："), m_panel1));
    range->addWidget(m_dateFrom);
    range->addWidget(new QLabel(QStringLiteral("到："), m_panel1));
    range->addWidget(m_dateTo);

    m_progressBar1 = MakeNamed<QProgressBar>(QStringLiteral("ProgressBar1"), this);
    m_progressBar1->setRange(0, 100);
    // Hidden until a clearing starts, and hidden again when one fails.
    m_progressBar1->hide();
    m_bitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("确定"));
    m_bitBtn2 = MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("取消"));
    auto *buttons = ButtonRow({m_bitBtn1, m_bitBtn2});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("注意：  清理数据前请先备份数据。"), this));
    layout->addWidget(m_radio1);
    layout->addWidget(m_radio2);
    layout->addWidget(m_radio3);
    layout->addWidget(m_panel1);
    layout->addWidget(m_progressBar1);
    layout->addLayout(buttons);

    connect(m_bitBtn1, &QPushButton::clicked, this, &TFrmClearData::BitBtn1Click);
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmClearData::FormShow()
{
    TFrmBaseD::FormShow();
    ColourBackground(this, kDialogColour);
    ColourBackground(m_panel1, kDialogColour);
    // Both ends come from one DefaultClearRange call, so the pair always comes from the same
    // business date.
    const admin::ClearRange range = admin::DefaultClearRange(BusinessDate());
    m_dateTo->setDate(range.to);
    m_dateFrom->setDate(range.from);
}

void TFrmClearData::BitBtn1Click()
{
    // When neither of the first two buttons is checked, the default ReturnedLoans stays.
    admin::ClearScope scope = admin::ClearScope::ReturnedLoans;
    if (m_radio1->isChecked())
        scope = admin::ClearScope::Everything;
    else if (m_radio2->isChecked())
        scope = admin::ClearScope::Circulation;
    // Only Everything asks first. Any answer other than Yes leaves the window open with nothing
    // changed.
    if (scope == admin::ClearScope::Everything
        && TZKMsgdlg::AskQuestion(admin::EverythingClearedText(), QStringLiteral("提示！"), 2) != QMessageBox::Yes)
        return;

    // The cursor is restored after the try, before either message, on both the success path and
    // the failure path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progressBar1->setValue(0);
    m_progressBar1->show();
    bool cleared = true;
    try {
        // The callback repaints at once. ClearData runs synchronously on the GUI thread, so the
        // event loop would not paint the bar until it returned.
        admin::ClearData(DMData->ADOConnection1(), scope, {m_dateFrom->date(), m_dateTo->date()}, [this](int percent) {
            m_progressBar1->setValue(percent);
            m_progressBar1->repaint();
        });
    } catch (const db::DbError &) {
        // ClearData works in one transaction, so after a DbError the data is as it was.
        cleared = false;
    }
    QApplication::restoreOverrideCursor();
    if (!cleared) {
        m_progressBar1->hide();
        ShowInfo(QStringLiteral("清理不成功!"));
        return;
    }
    ShowInfo(QStringLiteral("清理成功!"));
    // The window closes only after the success message.
    accept();
}

// The window lives on the stack and is destroyed when runModal returns.
void ShowClearData(QWidget *parent)
{
    TFrmClearData window(parent);
    Prompter::current().runModal(window);
}
