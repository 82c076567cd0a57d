/*
 * Implements the data grid's locate box. Open places it over the current column's title and keeps
 * a bookmark of the current record. Each edit of its text searches the data set, through the
 * column's lookup if it has one. Keys are split three ways: editing keys stay in the box,
 * non-character keys also reach the grid, and characters are filtered by the field type. leave is
 * the single exit for Enter, Esc and focus loss; it restores the kept record only on Esc.
 */
#include "ZKFindEdit.h"

#include "ZKDBGrid.h"
#include "ZKGridLookup.h"
#include "dataset/DataSet.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKFocus.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

TFindEdit::TFindEdit(TZKDBGrid &grid, QWidget *parent)
    : QLineEdit(parent)
    , m_grid(grid)
{
    // Styled like a tooltip, with the grid's title font and the info background colour, and hidden
    // until Open.
    setObjectName(QStringLiteral("FindEdit"));
    setFont(grid.TitleFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Base, zk::SystemColor(zk::SysColor::InfoBk));
    setPalette(colours);
    hide();
    // textEdited fires only for user edits, so the clear() in Open does not start a search.
    connect(this, &QLineEdit::textEdited, this, &TFindEdit::locate);
}

void TFindEdit::Open()
{
    // Over the current column's title cell, its bottom on the cell's bottom.
    const int column = m_grid.currentIndex().column();
    // The box is placed in the header's viewport coordinates and mapped to the parent, so a
    // scrolled column still lines up with its title.
    QHeaderView *header = m_grid.horizontalHeader();
    const int left = header->sectionViewportPosition(column);
    const QPoint bottomLeft = header->viewport()->mapTo(parentWidget(), QPoint(left, header->viewport()->height()));
    const int boxHeight = sizeHint().height();
    setGeometry(bottomLeft.x(), bottomLeft.y() - boxHeight, header->sectionSize(column), boxHeight);
    // The bookmark kept here is what Esc returns to in leave.
    m_kept = m_grid.DataSource()->bookmark();
    m_mark = Mark::None;
    clear();
    show();
    raise();
    setFocus();
}

bool TFindEdit::event(QEvent *event)
{
    // Esc and Enter belong to the box while it is open, not to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the shortcut override makes these keys arrive as key presses instead of
        // triggering the window's default buttons or shortcuts.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TFindEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Backspace:
        // These editing keys move or delete within the box's own text and never reach the grid.
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // The mark is set before leave, which acts on the result it finds there.
        m_mark = Mark::Accepted;
        leave();
        return;
    case Qt::Key_Escape:
        event->accept();
        m_mark = Mark::Cancelled;
        leave();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint()
        && !event->modifiers().testFlag(Qt::ControlModifier) && !event->modifiers().testFlag(Qt::AltModifier);
    // Control or Alt combinations, non-printing keys and keys without text count as
    // non-characters.
    if (!character) {
        // Moving keys go to the grid, and stay there.
        event->accept();
        // The grid handles the key first, for example moving rows on PgUp or Delete.
        m_grid.KeyDown(*event);
        // The box also handles the key, except Up and Down, so that Delete also removes text in
        // the box.
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    // The grid has every key first: the keypad's "+" marks the current row.
    if (zk::IsPadKey(*event))
        m_grid.KeyDown(*event);
    // A character the field cannot take beeps and is dropped, so the text never changes and no
    // search runs.
    if (!fieldAccepts(typed.at(0))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TFindEdit::fieldAccepts(QChar character) const
{
    const data::Field *field = m_grid.SelectedField();
    // Without a selected field every character is accepted.
    if (!field)
        return true;
    switch (field->type) {
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::AutoInc:
        // Integer fields accept digits and signs only, so typing "1a" leaves "1".
        return character.isDigit() || character == u'+' || character == u'-';
    case data::FieldType::Float:
    case data::FieldType::Currency:
        // Floating-point and currency fields also accept a decimal point and an exponent letter,
        // as in "1.5e3".
        return character.isDigit() || character == u'+' || character == u'-' || character == u'.' || character == u'e'
            || character == u'E';
    default:
        return true;
    }
}

void TFindEdit::locate(const QString &text)
{
    // An empty text, for example after Backspace removes everything, leaves the current record
    // unchanged.
    if (!text.isEmpty()) {
        try {
            const TZKColumn *column = m_grid.SelectedColumn();
            data::DataSet *dataSet = m_grid.DataSource();
            // Without a selected column the field index is -1.
            const int field = column ? dataSet->fieldIndex(column->FieldName) : -1;
            // A lookup column is searched by the value it shows.
            if (const auto lookup = GridLookupOf(dataSet, field))
                GridLookupLocate(*lookup, text);
            else if (column)
                dataSet->locate(column->FieldName, text, data::DataSet::CaseInsensitive | data::DataSet::PartialKey);
        } catch (const std::exception &) {
            // A value the field cannot hold finds nothing; the beep says so.
        }
    }
    QApplication::beep();
}

void TFindEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    leave();
}

void TFindEdit::leave()
{
    // Hiding the box and focusing the grid send it a focus-out, which would call leave again; the
    // flag makes that second call return at once.
    if (m_leaving)
        return;
    m_leaving = true;
    data::DataSet *dataSet = m_grid.DataSource();
    // The kept record is restored only on Esc and only while it is still in the data set; on Enter
    // or focus loss the found record stays current.
    if (m_kept && dataSet && dataSet->rowOfBookmark(*m_kept) >= 0 && m_mark == Mark::Cancelled)
        dataSet->gotoBookmark(*m_kept);
    m_kept.reset();
    hide();
    // The whole text is selected for the next Open, although Open clears it as well.
    selectAll();
    m_grid.viewport()->update();
    m_grid.setFocus();
    // The mark goes back to None at the end, so ResultMark reads None once leave has finished.
    m_mark = Mark::None;
    m_leaving = false;
}
