#pragma once
#include "dataset/QueryDataSet.h"
#include "frame/FormBase.h"

class QLabel;
class QPushButton;
class QToolButton;
class TZKDBGrid;

// 读者词库: the value lists of the reader register (departments, addresses,
// remarks), one at a time, edited in place in the grid.
class TFrmReaderFirstData : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmReaderFirstData(QWidget *parent = nullptr);

    QToolButton *SBtDepartment = nullptr;
    QToolButton *SBtAddr = nullptr;
    QToolButton *SBtRemark = nullptr;
    QToolButton *SBtExit = nullptr;
    QLabel *Panel3 = nullptr; // title of the list shown
    TZKDBGrid *DBGrid1 = nullptr;
    QPushButton *BtAdd = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtDelete = nullptr;
    data::QueryDataSet AdoqData;

    // Shows the list of the table under the title.
    void ShowVocabulary(const QString &table, const QString &title);
    const QString &Table() const { return m_table; }

    void BtAddClick(); // F2: a new empty row
    void BtSaveClick(); // F3: posts a row with a value
    void DeleteNow(); // F4: deletes without asking
    void DeleteAsking(); // Del: asks first

protected:
    void InitForm() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Enter in the grid: the next column, or in the last one the row saved
    // and the next row (a new one after the last).
    void GridEnter();
    bool handleKey(int key);

    QString m_table;
};
