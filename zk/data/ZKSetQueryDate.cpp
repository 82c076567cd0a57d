/*
 * A date-picking dialog that writes the chosen day into one field of a data set. setField must
 * name the data set and field before the dialog is shown. Double-clicking a day in the calendar,
 * or pressing Enter, converts the day to the field's type and writes it; ShowSetQueryDate runs the
 * whole exchange modally.
 */
#include "ZKSetQueryDate.h"

#include "dataset/DataSet.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

TFrmSetQueryDate::TFrmSetQueryDate(QWidget *parent)
    : QDialog(parent)
    , m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("FrmSetQueryDate"));
    setWindowTitle(QStringLiteral("选择日期"));
    m_calendar->setObjectName(QStringLiteral("MonthCalendar"));
    QFont calendarFont(QStringLiteral("宋体"));
    calendarFont.setPixelSize(16);
    m_calendar->setFont(calendarFont);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    resize(351, 183);
    // Activating a day in the calendar chooses it, just as Enter does.
    connect(m_calendar, &QCalendarWidget::activated, this, &TFrmSetQueryDate::choose);
}

void TFrmSetQueryDate::setField(data::DataSet *dataSet, int field)
{
    m_dataSet = dataSet;
    m_field = field;
}

void TFrmSetQueryDate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for resets the calendar to today; a spontaneous one from the
    // window system keeps the last selection.
    if (!event->spontaneous())
        m_calendar->setSelectedDate(QDate::currentDate());
}

void TFrmSetQueryDate::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter choose the day instead of reaching the dialog's default button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmSetQueryDate::choose()
{
    // A missing data set or an out-of-range field closes the dialog as rejected.
    if (!m_dataSet || m_field < 0 || m_field >= m_dataSet->fields().size()) {
        reject();
        return;
    }
    const QDate day = m_calendar->selectedDate();
    QVariant value;
    switch (m_dataSet->fields().at(m_field).type) {
    case data::FieldType::Date:
        value = day;
        break;
    case data::FieldType::DateTime:
        value = QDateTime(day, QTime(0, 0));
        break;
    default:
        // Any other field type takes the day as text, for example "2024-03-05".
        value = day.toString(u"yyyy-MM-dd");
        break;
    }
    try {
        // A data set not yet in edit or insert state is put into edit first.
        if (m_dataSet->state() != data::DataSet::State::Edit && m_dataSet->state() != data::DataSet::State::Insert)
            m_dataSet->edit();
        m_dataSet->setValue(m_field, value);
    } catch (const std::exception &error) {
        // A failed edit or write is shown, and the dialog stays open.
        prompt::error(QString::fromStdString(error.what()));
        return;
    }
    accept();
}

int ShowSetQueryDate(data::DataSet *dataSet, int field)
{
    TFrmSetQueryDate dialog(QApplication::activeWindow());
    dialog.setField(dataSet, field);
    // Returns whatever the prompter's modal run returns for the dialog.
    return Prompter::current().runModal(dialog);
}
