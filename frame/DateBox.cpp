#include "DateBox.h"

#include "Globals.h"
#include "Messages.h"
#include "text/DateText.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace {

const QDate kNoDate(1900, 1, 1);

// The text being typed into one date box, with its own cursor: the box's
// line edit is only where it is shown, since the box would otherwise parse
// every key into its sections.
class DateTyping : public QObject {
public:
    explicit DateTyping(QDateEdit *box)
        : QObject(box)
        , m_box(box)
        // The box's own line edit (QAbstractSpinBox keeps its accessor to itself).
        , m_line(box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
    {
        box->installEventFilter(this);
        if (QCalendarWidget *calendar = box->calendarWidget())
            calendar->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box) {
            if (event->type() == QEvent::Show && m_box->date() == m_box->minimumDate()) {
                const QDate today = BusinessDate();
                m_box->calendarWidget()->setCurrentPage(today.year(), today.month());
            }
            return false;
        }
        if (event->type() == QEvent::FocusOut && m_typing)
            finish();
        if (event->type() == QEvent::KeyPress)
            return key(*static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    bool key(const QKeyEvent &event)
    {
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int key = event.key();
        const QString typed = event.text();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            if (!start() && !m_text.isEmpty()) {
                if (key == Qt::Key_Backspace && m_cursor > 0)
                    m_text.remove(--m_cursor, 1);
                else if (key == Qt::Key_Delete && m_cursor < m_text.size())
                    m_text.remove(m_cursor, 1);
            }
            changed();
            return true;
        }
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            start();
            m_text.insert(m_cursor, typed);
            m_cursor += int(typed.size());
            changed();
            return true;
        }
        if (!m_typing)
            return false;
        switch (key) {
        case Qt::Key_Left:
            m_cursor = std::max(0, m_cursor - 1);
            break;
        case Qt::Key_Right:
            m_cursor = std::min(int(m_text.size()), m_cursor + 1);
            break;
        case Qt::Key_Home:
            m_cursor = 0;
            break;
        case Qt::Key_End:
            m_cursor = int(m_text.size());
            break;
        default:
            // Enter, the arrows up and down and the rest act on the date typed.
            finish();
            return false;
        }
        showText();
        return true;
    }

    // Takes the box's text (an empty box's is empty). A selection, which the
    // box makes of its year on entry or the user of the whole text, is
    // typed over by a new date: answers whether the text was dropped so.
    bool start()
    {
        if (m_typing)
            return false;
        m_typing = true;
        m_before = m_box->date();
        m_text = m_before == m_box->minimumDate() ? QString() : m_line->text();
        m_cursor = std::min(int(m_text.size()), m_line->cursorPosition());
        if (!m_line->hasSelectedText() || m_text.isEmpty())
            return false;
        m_text.clear();
        m_cursor = 0;
        return true;
    }

    void changed()
    {
        // A whole date goes into the box (and the row) as soon as it is typed.
        const QDate date = text::ReadTypedDate(m_text);
        if (date.isValid() && date > m_box->minimumDate() && date <= m_box->maximumDate())
            m_box->setDate(date);
        showText();
    }

    void showText()
    {
        show(m_text);
        const QSignalBlocker quiet(m_line);
        m_line->setCursorPosition(m_cursor);
    }

    void finish()
    {
        m_typing = false;
        if (m_text.trimmed().isEmpty()) {
            m_box->setDate(m_box->minimumDate());
            return;
        }
        const QDate date = text::ReadTypedDate(m_text);
        if (date.isValid() && date > m_box->minimumDate() && date <= m_box->maximumDate()) {
            m_box->setDate(date);
            return;
        }
        m_box->setDate(m_before);
        // The box shows its date again, also when the typing never changed it.
        show(m_before == m_box->minimumDate() ? m_box->specialValueText() : m_before.toString(m_box->displayFormat()));
        ShowInfo(text::InvalidDateText());
    }

    // Puts a text into the line edit as it is: neither the box, which would
    // parse it into its sections, nor the box's validator, which would
    // rewrite a date it can read ("2025-3-4" as "2025-03-04"), sees it.
    void show(const QString &text)
    {
        const QSignalBlocker quiet(m_line);
        const QValidator *validator = m_line->validator();
        m_line->setValidator(nullptr);
        m_line->setText(text);
        m_line->setValidator(validator);
    }

    QDateEdit *m_box;
    QLineEdit *m_line;
    bool m_typing = false;
    QDate m_before;
    QString m_text;
    int m_cursor = 0;
};

} // namespace

void SetUpDateBox(QDateEdit *box)
{
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setMinimumDate(kNoDate);
    box->setSpecialValueText(QStringLiteral(" "));
    new DateTyping(box);
}
