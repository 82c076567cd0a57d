#pragma once
#include "frame/FormBase.h"

#include <QPointer>

class QCalendarWidget;
namespace data {
class DataSet;
}

// "选择日期": a month calendar that starts on the computer's date, on the
// in-house dialog base without its top panel. Month and weekday names are
// the program's language (QLocale()), with no week numbers. A double click
// on a day, or Enter, writes the day into the field (putting its data set
// into edit state first) and closes; Esc closes without writing.
class TFrmSetQueryDate : public TFrmDlgBase {
    Q_OBJECT
public:
    explicit TFrmSetQueryDate(QWidget *parent = nullptr);

    // The field the day goes into; without one the dialog only closes.
    void setField(data::DataSet *dataSet, int field);
    QCalendarWidget *MonthCalendar() const { return m_calendar; }

protected:
    void AfterShowHook() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Writes the calendar's day into the field and closes; a field that
    // refuses it keeps its value and the dialog stays open.
    void choose();

    QCalendarWidget *m_calendar;
    QPointer<data::DataSet> m_dataSet;
    int m_field = -1;
};

// Opens the date dialog for a field of a data set, modally (through the
// prompter); returns the dialog's result.
int ShowSetQueryDate(data::DataSet *dataSet, int field);
