/*
 * A modal calendar for choosing a due date. DateText starts as the date given and only Choose
 * overwrites it; Choose runs on a calendar activation or on Enter or Return, so closing any other
 * way hands back the original date.
 */
#include "DueDateDialog.h"

#include "frame/Globals.h"
#include "prompt/Prompter.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

TFrmFindHuanDate::TFrmFindHuanDate(const QDate &date, QWidget *parent)
    : TFrmBaseD(parent)
    , DateText(date)
{
    setObjectName(QStringLiteral("FrmFindHuanDate"));
    setWindowTitle(QStringLiteral("选择应还日期"));
    MonthCalendar = MakeNamed<QCalendarWidget>(QStringLiteral("MonthCalendar"));
    MonthCalendar->setSelectedDate(date.isValid() ? date : BusinessDate());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar);
    RouteKeysToForm(MonthCalendar);
    connect(MonthCalendar, &QCalendarWidget::activated, this, &TFrmFindHuanDate::Choose);
}

void TFrmFindHuanDate::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Choose();
}

void TFrmFindHuanDate::Choose()
{
    DateText = MonthCalendar->selectedDate();
    accept();
}

QDate PickDueDate(const QDate &date, QWidget *parent)
{
    TFrmFindHuanDate dialog(date, parent);
    Prompter::current().runModal(dialog);
    // Read after the modal run ends: the chosen date, or the date passed in, which may be invalid.
    return dialog.DateText;
}
