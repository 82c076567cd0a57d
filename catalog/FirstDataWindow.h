#pragma once
#include "Vocabularies.h"
#include "dataset/QueryDataSet.h"
#include "frame/FormBase.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TZKDBGrid;

// The seven catalogue vocabularies, edited in place in one grid whose columns
// come from the chosen vocabulary's layout. F2 adds a row, F3 posts it (only
// with a value), F4 deletes at once; Del and the menu ask first. Enter walks
// the columns and then the rows, adding a row after the last one.
class TFrmFirstData : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmFirstData(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QList<QToolButton *> VocabularyButtons;
    QToolButton *SBtExit = nullptr;
    TZKDBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *BtAdd = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtDelete = nullptr;
    data::QueryDataSet AdoqData;

    // The table of the vocabulary shown.
    const QString &CurrentTable() const { return m_table; }
    void SelectVocabulary(const catalog::Vocabulary &vocabulary);

    void BtAddClick();
    void BtSaveClick();
    void BtDeleteClick();
    // 删除记录 and Del: asks before deleting.
    void AskDelete();

protected:
    void InitForm() override;
    void FormKeyDown(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildVocabularyPanel();
    void buildGrid();
    bool DBGrid1KeyDown(QKeyEvent &event);
    // F2, F3 and F4, wherever they are pressed; false for other keys.
    bool runFunctionKey(int key);
    void enterInGrid();
    // Takes the text of an open cell editor into the row.
    void takeCellText();
    bool rowBeingChanged() const;
    // Writes the row; the database's refusal is shown and the row stays in edit.
    bool postRow();

    catalog::VocabularyStore m_store;
    QString m_table;
};
