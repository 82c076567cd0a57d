/*
 * Shows a small fixed-size dialog with a date editor, which InitForm presets to today, and a 确认
 * button that accepts. An event filter catches Enter in the date editor and moves focus to 确认
 * instead of closing, so a second Enter confirms. ConfirmBusinessDate runs the dialog modally and
 * stores the editor's date in the session.
 */
#include "BusinessDateDialog.h"

#include "Globals.h"
#include "prompt/Prompter.h"

#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSysDate::TFrmSysDate(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmSysDate"));
    m_panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    m_panel1->setFrameShape(QFrame::StyledPanel);
    m_dtpDate = MakeNamed<QDateEdit>(QStringLiteral("DTPDate"), m_panel1);
    m_dtpDate->setCalendarPopup(true);
    m_dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dtpDate->installEventFilter(this);
    auto *panelLayout = new QVBoxLayout(m_panel1);
    panelLayout->addWidget(m_dtpDate);

    m_bitBtn1 = MakeNamed<QPushButton>(QStringLiteral("BitBtn1"), QStringLiteral("确认"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel1);
    layout->addWidget(m_bitBtn1, 0, Qt::AlignHCenter);
    setFixedSize(240, 120);

    connect(m_bitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

QDate TFrmSysDate::pickedDate() const
{
    return m_dtpDate->date();
}

void TFrmSysDate::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
    ColourBackground(m_panel1, kDialogColour);
    setWindowTitle(QStringLiteral("业务日期"));
    m_dtpDate->setDate(QDate::currentDate());
    m_dtpDate->setFocus();
}

bool TFrmSysDate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dtpDate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the key, so neither the date editor nor the dialog's
        // default-button handling sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_bitBtn1->setFocus();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

void ConfirmBusinessDate()
{
    TFrmSysDate dialog;
    Prompter::current().runModal(dialog);
    // runModal's result is not checked, so the editor's date is stored after Esc or the close box
    // too.
    CurrentSession().setBusinessDate(dialog.pickedDate());
}
