/*
 * A QTableView that turns off Qt's own grid lines and paints each cell itself. paintCell fills the
 * background by the cell's fixed, selected and focused state, hands the content to the subclass's
 * DrawCell, and then draws only the line kinds the options switch on. The corner button is
 * painted, and its right clicks caught, through an event filter. A key passes through
 * keyPressEvent, then KeyDown, then the handler set with setOnKeyDown. Printable characters are
 * left for the cell rather than for grid navigation.
 */
#include "ZKCustomGrid.h"

#include "ZKGridPainting.h"
#include "ZKInplaceEdit.h"
#include "zk/controls/SystemColors.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

TZKCustomGrid::TZKCustomGrid(QWidget *parent)
    : QTableView(parent)
    , m_fixedColor(SystemColor(SysColor::BtnFace))
    , m_color(SystemColor(SysColor::Window))
    , m_gridOptions(TSWGridOption::goFixedVertLine | TSWGridOption::goFixedHorzLine | TSWGridOption::goVertLine
          | TSWGridOption::goHorzLine | TSWGridOption::goRangeSelect)
    , m_delegate(new TZKEditorDelegate(*this))
{
    // The grid draws its own lines, so that each kind can be on or off.
    setShowGrid(false);
    setItemDelegate(m_delegate);
    // The one-pixel minimum lets applyRowHeight's lower bound take effect; Fixed mode holds every
    // row at the default height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Uses applyRowHeight, not setDefaultRowHeight, so DefaultRowHeightChanged is not called for
    // the starting height of 30.
    applyRowHeight(30);
    // The first QAbstractButton child found is taken as the corner cell; when there is none, no
    // filter is installed and the corner keeps its own look.
    m_corner = findChild<QAbstractButton *>();
    if (m_corner)
        m_corner->installEventFilter(this);
}

TZKCustomGrid::~TZKCustomGrid() = default;

void TZKCustomGrid::setLineColor(const QColor &color)
{
    m_lineColor = color;
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void TZKCustomGrid::setFixedColor(const QColor &color)
{
    m_fixedColor = color;
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void TZKCustomGrid::setColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

int TZKCustomGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TZKCustomGrid::setDefaultRowHeight(int height)
{
    applyRowHeight(height);
    DefaultRowHeightChanged();
}

void TZKCustomGrid::applyRowHeight(int height)
{
    // Heights below 1 become 1: 0 or -5 gives one-pixel rows.
    verticalHeader()->setDefaultSectionSize(std::max(1, height));
}

void TZKCustomGrid::setGridOptions(TSWGridOptions options)
{
    m_gridOptions = options;
    // Tab moves between cells only while goTabs is set. The other options act only where the grid
    // reads them, hence the repaint.
    setTabKeyNavigation(options.testFlag(TSWGridOption::goTabs));
    viewport()->update();
}

bool TZKCustomGrid::IsFixedColumn(int) const
{
    // No column is fixed in the base grid, so every cell gets the data colour and the non-fixed
    // line options.
    return false;
}

bool TZKCustomGrid::IsCellSelected(const QModelIndex &index) const
{
    const QModelIndex current = currentIndex();
    // With goRowSelect every cell of the current row counts, otherwise only the current cell;
    // without a current index no cell does.
    return current.isValid() && index.row() == current.row()
        && (m_gridOptions.testFlag(TSWGridOption::goRowSelect) || index.column() == current.column());
}

void TZKCustomGrid::paintCell(QPainter &painter, const QRect &rect, const QModelIndex &index)
{
    const bool fixed = IsFixedColumn(index.column());
    const bool vertLine = m_gridOptions.testFlag(fixed ? TSWGridOption::goFixedVertLine : TSWGridOption::goVertLine);
    const bool horzLine = m_gridOptions.testFlag(fixed ? TSWGridOption::goFixedHorzLine : TSWGridOption::goHorzLine);
    // E.g. a 100×30 rect with both line kinds on gives a 99×29 cell, keeping the last pixel column
    // and row for DrawCellLines.
    const QRect cell = rect.adjusted(0, 0, vertLine ? -1 : 0, horzLine ? -1 : 0);

    TSWGridDrawState state;
    if (fixed)
        state |= TSWGridDrawStateFlag::gdFixed;
    if (IsCellSelected(index))
        state |= TSWGridDrawStateFlag::gdSelected;
    const bool focusedCell = index == currentIndex() && hasFocus();
    if (focusedCell)
        state |= TSWGridDrawStateFlag::gdFocused;

    painter.save();
    painter.setFont(font());
    // A focused cell takes the selection colours only with goDrawFocusSelected or goRowSelect;
    // otherwise it keeps the normal background and gets the dotted frame below.
    if (state.testFlag(TSWGridDrawStateFlag::gdSelected)
        && (!focusedCell || m_gridOptions.testFlag(TSWGridOption::goDrawFocusSelected)
            || m_gridOptions.testFlag(TSWGridOption::goRowSelect))) {
        painter.setBrush(SystemColor(SysColor::InfoBk));
        painter.setPen(SystemColor(SysColor::HighlightText));
    } else {
        painter.setBrush(fixed ? m_fixedColor : m_color);
        painter.setPen(SystemColor(SysColor::WindowText));
    }
    painter.fillRect(cell, painter.brush());
    DrawCell(painter, cell, index, state);
    // Restoring here keeps DrawCell's pen and brush changes away from the lines and the frame.
    painter.restore();

    // The lines go on the full rect, outside the shrunk cell.
    DrawCellLines(painter, rect, m_lineColor, vertLine, horzLine);
    // There is no dotted frame in row selection, where the whole row already shows the selection.
    if (focusedCell && !m_gridOptions.testFlag(TSWGridOption::goRowSelect)) {
        painter.save();
        painter.setPen(QPen(SystemColor(SysColor::WindowText), 1, Qt::DotLine));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void TZKCustomGrid::paintCorner(QWidget *corner)
{
    QPainter painter(corner);
    const QRect rect = corner->rect();
    painter.fillRect(rect, m_fixedColor);
    DrawCellLines(painter, rect, m_lineColor, m_gridOptions.testFlag(TSWGridOption::goFixedVertLine),
        m_gridOptions.testFlag(TSWGridOption::goFixedHorzLine));
}

bool TZKCustomGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The corner cell is a fixed cell like the others: flat, in the fixed colour.
    if (event->type() == QEvent::Paint && watched == m_corner) {
        paintCorner(m_corner);
        // Returning true stops the button from painting itself.
        return true;
    }
    if (watched == m_corner
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            const bool press = event->type() == QEvent::MouseButtonPress;
            // A right click counts only when the release follows a right press on the corner. Both
            // are swallowed, so the corner button never acts on the right button.
            if (!press && m_cornerRightPressed)
                CornerRightClicked(mouse->globalPosition().toPoint());
            m_cornerRightPressed = press;
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

bool TZKCustomGrid::DoOnKeyDown(QKeyEvent &event)
{
    // Without a handler the key goes on to the grid.
    return m_onKeyDown && m_onKeyDown(event);
}

bool TZKCustomGrid::KeyDown(QKeyEvent &event)
{
    if (DoOnKeyDown(event))
        return true;
    // A printable character returns false without reaching QTableView. A key with no text or with
    // a control character is handled by QTableView and reported as taken.
    if (!event.text().isEmpty() && event.text().at(0).isPrint())
        return false;
    QTableView::keyPressEvent(&event);
    return true;
}

void TZKCustomGrid::keyPressEvent(QKeyEvent *event)
{
    // Accepting first keeps a key stopped by KeyDown, or the "+" below, from passing to the parent
    // widget.
    event->accept();
    if (KeyDown(*event))
        return;
    // "+" is swallowed before the grid sees it: it never starts an edit.
    if (event->text() == QLatin1String("+")) {
        event->accept();
        return;
    }
    // Printable characters other than "+" reach QTableView here, which may open the editor under
    // its edit triggers; keyboardSearch does nothing, so they never move the current row.
    QTableView::keyPressEvent(event);
}

TZKInplaceEdit *TZKCustomGrid::CreateEditor(QWidget *parent)
{
    return new TZKInplaceEdit(*this, parent);
}

bool TZKCustomGrid::CanEditModify() const
{
    const QModelIndex index = currentIndex();
    // It needs all three: a current cell, some edit trigger, and the model's editable flag for
    // that cell.
    return index.isValid() && editTriggers() != NoEditTriggers && (model()->flags(index) & Qt::ItemIsEditable);
}

QString TZKCustomGrid::GetEditText(const QModelIndex &index) const
{
    return index.isValid() ? model()->data(index, Qt::EditRole).toString() : QString();
}

int TZKCustomGrid::GetEditLimit(const QModelIndex &) const
{
    // The base grid limits each cell's text to 32767 characters; a subclass may give each cell its
    // own limit.
    return 32767;
}

void TZKCustomGrid::SetEditText(const QModelIndex &index, const QString &text)
{
    // Text goes into the model as EditRole; an invalid index is ignored.
    if (index.isValid())
        model()->setData(index, text, Qt::EditRole);
}

TZKInplaceEdit *TZKCustomGrid::InplaceEditor() const
{
    return m_editor;
}
