#pragma once
#include "frame/FormBase.h"

#include <QList>

class TZKDBGrid;
class tZKDBLabelEdit;

// The quantity dialog ("请输入数量"), opened on a bill's data grid after an
// item was added: label edits on the grid's current row for the item and the
// figures the grid shows, captioned and read-only like the grid's columns.
// F2, or Enter in the last edit, posts the row and closes; closing
// otherwise cancels a row not posted.
class TFrmAddItemRct : public TFrmDlgBase {
    Q_OBJECT
public:
    explicit TFrmAddItemRct(TZKDBGrid &grid, QWidget *parent = nullptr);

    // The edits in order, the item code first.
    const QList<tZKDBLabelEdit *> &Edits() const { return m_edits; }
    // Writes what was typed, posts the row and closes.
    void PostAndClose();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void AfterShowHook() override;

private:
    tZKDBLabelEdit *addEdit(const QString &field, int top);

    TZKDBGrid &m_grid;
    QList<tZKDBLabelEdit *> m_edits;
    tZKDBLabelEdit *m_qty = nullptr;
};

// Opens the quantity dialog on the grid; nothing unless the grid's selected
// field is "ItemCode".
void ShowAddItemRct(TZKDBGrid &grid);
