/*
 * Gives the pick list its keyboard search and its click choice. Printable keys build a search text
 * that selects the first row beginning with it, and other keys go to the list's own handling. A
 * left click on an item emits ItemChosen.
 */
#include "ZKPopupListbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr qint64 kSearchPauseMs = 2000;
constexpr int kSearchLength = 32;
} // namespace

TPopupListbox::TPopupListbox(QWidget *parent)
    : QListWidget(parent)
{
    // A frameless tool window that neither accepts focus nor activates when shown, so the keyboard
    // focus stays with the editor.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TPopupListbox::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // These keys only clear the search. They are consumed and never reach the list.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Escape) {
        m_searchText.clear();
        event->accept();
        return;
    }
    if (typed.isEmpty() || !typed.at(0).isPrint() || event->modifiers().testFlag(Qt::ControlModifier)) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // An invalid timer means nothing has been typed yet. After more than 2000 ms without typing,
    // the next key starts a new search: "ab", a three-second pause, then "c" searches for "c".
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > kSearchPauseMs)
        m_searchText.clear();
    m_sinceTyped.start();
    // Past 32 characters further keys are dropped, but the search still runs. With no match the
    // current row stays as it was.
    if (m_searchText.size() < kSearchLength)
        m_searchText += typed;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().startsWith(m_searchText, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            break;
        }
    }
    event->accept();
}

void TPopupListbox::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    // The base handler runs first so the clicked item is current before ItemChosen.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        Q_EMIT ItemChosen();
}
