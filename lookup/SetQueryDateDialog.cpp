/*
 * Builds the date dialog and writes the picked day into one field of a data set. setField must
 * come before the dialog runs. AfterShowHook selects today each time it is shown. A double click
 * (activated) and Enter both end in choose, which converts the day to the field's type, puts the
 * set into editing if needed, writes the value and accepts.
 */
#include "SetQueryDateDialog.h"

#include "dataset/DataSet.h"
#include "prompt/Prompter.h"
#include "zk/controls/ZKPanel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

TFrmSetQueryDate::TFrmSetQueryDate(QWidget *parent)
    : TFrmDlgBase(parent)
    , m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FrmSetQueryDate"));
    setWindowTitle(QStringLiteral("选择日期"));
    PnlTop()->hide();
    m_calendar->setObjectName(QStringLiteral("MonthCalendar"));
    QFont calendarFont(QStringLiteral("宋体"));
    calendarFont.setPixelSize(16);
    m_calendar->setFont(calendarFont);
    // The program's language names the months and days; no week numbers.
    m_calendar->setLocale(QLocale());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The calendar takes the room the base keeps below its top panel.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // takeAt only detaches the base layout's last item, and deleting it frees that item. The
    // calendar then goes in its place with stretch 1.
    delete outer->takeAt(outer->count() - 1);
    outer->addWidget(m_calendar, 1);
    resize(351, 183);
    connect(m_calendar, &QCalendarWidget::activated, this, &TFrmSetQueryDate::choose);
}

void TFrmSetQueryDate::setField(data::DataSet *dataSet, int field)
{
    m_dataSet = dataSet;
    m_field = field;
}

void TFrmSetQueryDate::AfterShowHook()
{
    m_calendar->setSelectedDate(QDate::currentDate());
}

void TFrmSetQueryDate::keyPressEvent(QKeyEvent *event)
{
    // Both the main Enter key and the keypad one act like a double click. Every other key, Esc
    // included, goes to the base dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        choose();
        return;
    }
    TFrmDlgBase::keyPressEvent(event);
}

void TFrmSetQueryDate::choose()
{
    // With no data set (the QPointer also clears itself if the set is destroyed) or a field index
    // out of range, such as the default -1, nothing is written and the dialog is rejected.
    if (!m_dataSet || m_field < 0 || m_field >= m_dataSet->fields().size()) {
        reject();
        return;
    }
    const QDate day = m_calendar->selectedDate();
    QVariant value;
    // A Date field gets the QDate and a DateTime field gets that day at midnight. Any other type
    // gets the text form, four-digit year first.
    switch (m_dataSet->fields().at(m_field).type) {
    case data::FieldType::Date:
        value = day;
        break;
    case data::FieldType::DateTime:
        value = QDateTime(day, QTime(0, 0));
        break;
    default:
        value = day.toString(u"yyyy-MM-dd");
        break;
    }
    try {
        // A row already being edited or inserted keeps its state, so an inserted row is not passed
        // to edit().
        if (m_dataSet->state() != data::DataSet::State::Edit && m_dataSet->state() != data::DataSet::State::Insert)
            m_dataSet->edit();
        m_dataSet->setValue(m_field, value);
    } catch (const std::exception &error) {
        // accept is skipped, so the user can pick another day or leave with Esc.
        prompt::error(QString::fromStdString(error.what()));
        return;
    }
    accept();
}

int ShowSetQueryDate(data::DataSet *dataSet, int field)
{
    // The guard tells whether the dialog still exists once runModal returns.
    auto *dialog = new TFrmSetQueryDate(QApplication::activeWindow());
    const QPointer<TFrmSetQueryDate> guard(dialog);
    dialog->setField(dataSet, field);
    const int result = Prompter::current().runModal(*dialog);
    // The real dialog deletes itself when it closes; a scripted one is left.
    if (guard)
        guard->deleteLater();
    return result;
}
