/*
 * The grid's in-place editor and the delegate that manages it. The delegate gets the editor from
 * the grid's CreateEditor and records it in the grid's m_editor. It loads the editor through
 * UpdateContents, writes its text back with SetEditText, and places it over the cell. Its event
 * filter also writes the text when the focus goes to a control outside the grid. The editor sorts
 * each key: keys the grid owns go through SendToParent to the grid's KeyDown, and the rest are
 * first offered to the grid's OnKeyDown handler in EditKey before the line edit sees them.
 */
#include "ZKInplaceEdit.h"

#include "ZKCustomGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

TZKInplaceEdit::TZKInplaceEdit(TZKCustomGrid &grid, QWidget *parent)
    : QLineEdit(parent)
    , m_grid(grid)
{
    setFrame(false);
}

void TZKInplaceEdit::UpdateContents()
{
    // Text and limit come from the grid's current cell. Selecting all then makes the first typed
    // key replace the text.
    setText(m_grid.GetEditText(m_grid.currentIndex()));
    setMaxLength(m_grid.GetEditLimit(m_grid.currentIndex()));
    selectAll();
}

void TZKInplaceEdit::SendToParent(QKeyEvent *event)
{
    // The key is accepted before KeyDown, so a key still unaccepted afterwards is one the grid
    // ignored. The final accept keeps the key from propagating past the editor.
    event->accept();
    m_grid.KeyDown(*event);
    // A key the grid leaves alone (Esc) is the window's, as it would be
    // had the grid itself received it.
    if (!event->isAccepted()) {
        if (QWidget *outer = m_grid.parentWidget())
            QCoreApplication::sendEvent(outer, event);
    }
    event->accept();
}

bool TZKInplaceEdit::ParentEvent(QKeyEvent *event)
{
    return m_grid.DoOnKeyDown(*event);
}

void TZKInplaceEdit::EditKey(QKeyEvent *event)
{
    if (ParentEvent(event))
        return;
    // The grid swallows "+" before any cell could take it.
    if (event->text() == QLatin1String("+")) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TZKInplaceEdit::selectionAtLeft() const
{
    // Example: with text "abc", a caret at 0 or a selection of all three characters counts as at
    // the left edge; a selection of 0 to 2 does not.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    return start == 0 && (end == 0 || end == text().size());
}

bool TZKInplaceEdit::selectionAtRight() const
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    // Example: with text "abc", a caret at 3 or a selection of 0 to 3 counts as at the right edge;
    // a selection of 1 to 3 does not.
    return end == text().size() && (start == 0 || start == end);
}

void TZKInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that keys on the numeric pad compare equal to the plain keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool forward = m_grid.GridOptions().testFlag(TSWGridOption::goAlwaysShowEditor);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        SendToParent(event);
        return;
    case Qt::Key_Insert:
        // A plain Insert goes to the grid. A Shift+Insert paste is swallowed when the grid forbids
        // changing the cell. Other combinations stay with the edit.
        if (modifiers == Qt::NoModifier) {
            SendToParent(event);
            return;
        }
        if (modifiers == Qt::ShiftModifier && !m_grid.CanEditModify()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Home:
        // Example: with goAlwaysShowEditor set, Left with the caret at 0 leaves the cell, while
        // Left with the caret at 2 only moves the caret.
        if (forward && (ctrl || selectionAtLeft())) {
            SendToParent(event);
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        if (forward && (ctrl || selectionAtRight())) {
            SendToParent(event);
            return;
        }
        break;
    case Qt::Key_F2:
        // F2 never reaches the line edit. When the grid's handler does not take it, F2 only drops
        // the selection and leaves the caret.
        if (!ParentEvent(event))
            deselect();
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Alt+Tab and Alt+Backtab are left to the edit.
        if (!modifiers.testFlag(Qt::AltModifier)) {
            SendToParent(event);
            return;
        }
        break;
    case Qt::Key_Delete:
        // Ctrl+Delete stays in the cell: deleting records is the grid's own key.
        if (!ctrl && !m_grid.CanEditModify()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    EditKey(event);
}

TZKEditorDelegate::TZKEditorDelegate(TZKCustomGrid &grid)
    : TZKGridDelegate(grid)
    , m_grid(grid)
{
}

QWidget *TZKEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    TZKInplaceEdit *editor = m_grid.CreateEditor(parent);
    // The grid keeps a pointer to the editor it created, and the delegate records it here.
    m_grid.m_editor = editor;
    return editor;
}

void TZKEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    if (auto *edit = qobject_cast<TZKInplaceEdit *>(editor))
        edit->UpdateContents();
}

void TZKEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<TZKInplaceEdit *>(editor))
        m_grid.SetEditText(index, edit->text());
}

void TZKEditorDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor covers the cell inside its grid lines.
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
    // BoundsChanged runs after the geometry is set, so an override sees the final size.
    if (auto *edit = qobject_cast<TZKInplaceEdit *>(editor))
        edit->BoundsChanged();
}

bool TZKEditorDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The focus leaving the grid for another control of the window takes the
    // typed text into the cell, so that a button acting on the record sees it;
    // the editor stays as it is.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        const QWidget *to = QApplication::focusWidget();
        auto *editor = qobject_cast<TZKInplaceEdit *>(watched);
        // Focus moving to the grid itself or to one of its child widgets writes nothing.
        if (editor && to && to != &m_grid && !m_grid.isAncestorOf(to))
            m_grid.SetEditText(m_grid.currentIndex(), editor->text());
    }
    // Returning false lets the focus event still reach the editor.
    return false;
}
