#include "ZKFrozenColumns.h"

#include "ZKDBGrid.h"
#include "ZKTitleHeader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

TZKFrozenColumns::TZKFrozenColumns(TZKDBGrid &grid)
    : QTableView(&grid)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("FrozenColumns"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalHeader(new TZKTitleHeader(grid, true, this));
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(grid.itemDelegate());
    hide();

    // The rows scroll with the grid's and never on their own (the wheel goes
    // to the grid): left to itself, a view whose rows are not laid out again
    // while it is hidden would hold a range of rows long gone and, through a
    // scroll of its own, pull the grid back into that range.
    setAutoScroll(false);
    connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followRows(); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, &grid, [&grid](int logical) {
        if (TZKColumn *column = grid.columnAtView(logical))
            Q_EMIT grid.TitleClick(column);
    });
}

void TZKFrozenColumns::follow()
{
    // Without frozen columns it stays hidden, and takes no new model.
    const int frozen = m_grid.frozenViewColumns();
    if (!m_grid.model() || frozen <= 0) {
        hide();
        return;
    }
    if (model() != m_grid.model()) {
        setModel(m_grid.model());
        if (m_grid.selectionModel())
            setSelectionModel(m_grid.selectionModel());
    }
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        setColumnHidden(column, column >= frozen);
        if (column < frozen)
            setColumnWidth(column, m_grid.columnWidth(column));
    }
    verticalHeader()->setDefaultSectionSize(m_grid.verticalHeader()->defaultSectionSize());
    followTitle();
    followRows();
    show();
    raise();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void TZKFrozenColumns::followRows()
{
    const QScrollBar *rows = m_grid.verticalScrollBar();
    verticalScrollBar()->setRange(rows->minimum(), rows->maximum());
    verticalScrollBar()->setValue(rows->value());
}

void TZKFrozenColumns::followTitle()
{
    // isHidden, not isVisible: before the grid is shown its title is not
    // visible, yet it will be.
    const QHeaderView *title = m_grid.horizontalHeader();
    horizontalHeader()->setVisible(!title->isHidden());
    horizontalHeader()->setFixedHeight(title->height());
}

void TZKFrozenColumns::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) {
        if (!m_grid.hasFocus())
            m_grid.setFocus(Qt::MouseFocusReason);
        m_grid.moveToRowKeepingColumn(at.row());
    }
    event->accept();
}

void TZKFrozenColumns::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid())
        Q_EMIT m_grid.CellClick(m_grid.columnAtView(at.column()));
    event->accept();
}

void TZKFrozenColumns::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void TZKFrozenColumns::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT m_grid.DblClick();
}

void TZKFrozenColumns::wheelEvent(QWheelEvent *event)
{
    QApplication::sendEvent(m_grid.viewport(), event);
}
