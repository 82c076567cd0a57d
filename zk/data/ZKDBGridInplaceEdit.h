#pragma once
#include "ZKFieldInplaceEdit.h"

class TZKDBGrid;

// The data grid's cell editor, on the tooltip colour: Space, Ctrl, keypad
// "+" or a click turns a Yes/No cell over, keypad "+" runs an ellipsis
// column's edit button, Left in an empty cell goes to the previous column,
// and Ctrl+F goes to the grid's locate box. Enter goes to the grid, which
// moves to the next tab-stop column.
class TZKDBGridInplaceEdit : public TZKFieldInplaceEdit {
    Q_OBJECT
public:
    TZKDBGridInplaceEdit(TZKDBGrid &grid, QWidget *parent);

protected:
    const TZKColumnBase *CellColumn() const override;
    data::DataSet *CellDataSet() const override;
    TZkIMEPad *CellPad() const override;
    QString CellImeCode(int itemIndex) override;
    void CellTextChanged(const QString &cellText) override;
    void EditButtonClick() override;
    void HotKeyHint(const QString &hint) override;
    bool CellKey(QKeyEvent *event) override;
    // The button face with the column's glyph.
    void PaintEllipsis(QPainter &painter, const QRect &button) const override;

private:
    TZKDBGrid &dbGrid() const;
};
