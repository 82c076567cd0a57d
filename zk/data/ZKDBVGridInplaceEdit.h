#pragma once
#include "ZKFieldInplaceEdit.h"

class TZKDBVGrid;

// The vertical grid's cell editor, on the grid's own colour: in a Yes/No
// row Space or a click turns the value over and other keys type nothing;
// an ellipsis row runs the grid's edit button on Down or keypad "+" too.
// Enter moves to the next field row.
class TDBVGridInplaceEdit : public TZKFieldInplaceEdit {
    Q_OBJECT
public:
    TDBVGridInplaceEdit(TZKDBVGrid &grid, QWidget *parent);

protected:
    const TZKColumnBase *CellColumn() const override;
    data::DataSet *CellDataSet() const override;
    TZkIMEPad *CellPad() const override;
    QString CellImeCode(int itemIndex) override;
    void CellTextChanged(const QString &cellText) override;
    void EditButtonClick() override;
    void HotKeyHint(const QString &hint) override;
    bool CellKey(QKeyEvent *event) override;
    bool EnterTakesPadCandidate() const override { return true; }
    // Three small squares across the middle of the button.
    void PaintEllipsis(QPainter &painter, const QRect &button) const override;

    void mousePressEvent(QMouseEvent *event) override;

private:
    TZKDBVGrid &vGrid() const;
};
