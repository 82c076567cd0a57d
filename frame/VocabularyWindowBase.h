#pragma once
#include "FormBase.h"
#include "dataset/QueryDataSet.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class TZKDBGrid;

// A value list edited in place in one grid, one table at a time. F2 adds a
// row, F3 posts it (only when it has a code), F4 deletes at once; Del and the
// menu ask first. Enter walks the columns and then the rows, adding a row
// after the last one. The book and reader vocabularies differ only in how the
// tables are chosen and laid out.
class TFrmVocabularyBase : public TFrmBaseD {
    Q_OBJECT
public:
    QLabel *Panel3 = nullptr; // title of the list shown
    TZKDBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *BtAdd = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtDelete = nullptr;
    data::QueryDataSet AdoqData;

    // The table of the list shown.
    const QString &CurrentTable() const { return m_table; }

    void BtAddClick(); // F2: a new empty row
    void BtSaveClick(); // F3: posts a row with a code
    void BtDeleteClick(); // F4: deletes without asking
    void AskDelete(); // Del and 删除记录: asks first

protected:
    explicit TFrmVocabularyBase(QWidget *parent);

    // Lists the table by the query under the title; the grid's columns are
    // the caller's.
    void showTable(const QString &table, const QString &title, const QString &sql);
    // The row of the three buttons, for the subclass's layout.
    QHBoxLayout *buttonRow();

    void FormKeyDown(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool gridKeyDown(QKeyEvent &event);
    // F2, F3 and F4, wherever they are pressed; false for other keys.
    bool runFunctionKey(int key);
    void enterInGrid();
    // Takes the text of an open cell editor into the row.
    void takeCellText();
    bool rowBeingChanged() const;
    bool rowHasCode() const;
    // Writes the row; the database's refusal is shown and the row stays in edit.
    bool postRow();

    QString m_table;
};
