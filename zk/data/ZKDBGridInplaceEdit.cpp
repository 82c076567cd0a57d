/*
 * Adapts the field in-place editor to the data grid: each cell hook (column, data set, IME pad,
 * IME code, text change, edit button, hot-key hint) forwards to the owning TZKDBGrid. The
 * constructor sets the editor's base colour to the info-tip background. CellKey returns true only
 * for keys it consumes: the pad key either runs an ellipsis column's button or, like Space and
 * Ctrl, toggles a changeable boolean, and Ctrl+F is sent to the parent. PaintEllipsis draws the
 * button face with the selected column's glyph centred on it.
 */
#include "ZKDBGridInplaceEdit.h"

#include "ZKDBGrid.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKFocus.h"

#include <QKeyEvent>
#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

TZKDBGridInplaceEdit::TZKDBGridInplaceEdit(TZKDBGrid &grid, QWidget *parent)
    : TZKFieldInplaceEdit(grid, parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, SystemColor(SysColor::InfoBk));
    setPalette(colours);
}

TZKDBGrid &TZKDBGridInplaceEdit::dbGrid() const
{
    // The cast holds because the constructor only accepts a TZKDBGrid and hands it to the base as
    // its grid.
    return static_cast<TZKDBGrid &>(Grid());
}

const TZKColumnBase *TZKDBGridInplaceEdit::CellColumn() const
{
    return dbGrid().SelectedColumn();
}

data::DataSet *TZKDBGridInplaceEdit::CellDataSet() const
{
    return dbGrid().DataSource();
}

TZkIMEPad *TZKDBGridInplaceEdit::CellPad() const
{
    return dbGrid().ImePad();
}

QString TZKDBGridInplaceEdit::CellImeCode(int itemIndex)
{
    QString code;
    dbGrid().DoCellImeCode(itemIndex, code);
    return code;
}

void TZKDBGridInplaceEdit::CellTextChanged(const QString &cellText)
{
    dbGrid().DoCellTextChange(cellText);
}

void TZKDBGridInplaceEdit::EditButtonClick()
{
    dbGrid().EditButtonClick();
}

void TZKDBGridInplaceEdit::HotKeyHint(const QString &hint)
{
    dbGrid().DoHotKeyHint(hint);
}

bool TZKDBGridInplaceEdit::CellKey(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is dropped so that Ctrl+F compares equal to Qt::ControlModifier whichever
    // keyboard sends it.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // This test comes first, so on an ellipsis column the pad key opens the button and never
    // toggles a boolean.
    if (zk::IsPadKey(*event) && EditStyle() == TEditStyle::esEllipsis) {
        event->accept();
        EditButtonClick();
        return true;
    }
    if ((key == Qt::Key_Space || key == Qt::Key_Control || zk::IsPadKey(*event)) && BooleanCanChange()) {
        // The key turns the value over and types nothing.
        ToggleBoolean();
        event->accept();
        return true;
    }
    // Left is not reported as consumed, so it still reaches the base editor after any column move.
    if (key == Qt::Key_Left) {
        TZKDBGrid &grid = dbGrid();
        const int column = grid.currentIndex().column();
        // An empty cell is left to the previous column.
        if (grid.GetEditText(grid.currentIndex()).isEmpty() && column > grid.frozenViewColumns())
            grid.MoveCol(column - 1, -1);
    }
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        SendToParent(event);
        return true;
    }
    return false;
}

void TZKDBGridInplaceEdit::PaintEllipsis(QPainter &painter, const QRect &button) const
{
    painter.fillRect(button, SystemColor(SysColor::BtnFace));
    zk::DrawButtonFace(painter, button, ButtonPressed());
    const TZKColumn *column = dbGrid().SelectedColumn();
    if (column && !column->Glyph.isNull()) {
        const QSize glyph = column->Glyph.deviceIndependentSize().toSize();
        // The glyph's top-left is the button centre less half the glyph size; when pressed it is
        // drawn one pixel right and down.
        const QPoint at = button.center() - QPoint(glyph.width() / 2, glyph.height() / 2);
        painter.drawPixmap(at + (ButtonPressed() ? QPoint(1, 1) : QPoint()), column->Glyph);
    }
}
