#pragma once
#include "frame/FormBase.h"

class QCalendarWidget;

// "选择应还日期": a month calendar on the date given; a double-click or Enter
// takes the date shown, any other way out keeps the date given.
class TFrmFindHuanDate : public TFrmBaseD {
    Q_OBJECT
public:
    // An invalid date opens the calendar on the business date.
    explicit TFrmFindHuanDate(const QDate &date, QWidget *parent = nullptr);

    QCalendarWidget *MonthCalendar = nullptr;
    QDate DateText;

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void Choose();
};

// Runs the calendar on the date; the date chosen, or the date given.
QDate PickDueDate(const QDate &date, QWidget *parent = nullptr);
