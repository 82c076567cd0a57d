#pragma once
#include "FormBase.h"
#include "dataset/PagedDataSet.h"

class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class TZKDBGrid;

// The base of the pickers that return a chosen code and name. The derived
// picker sets its query, its search modes (PopupMenu1 items setting
// SearchMode and TbCaption) and the search run from Edit1. The opener reads
// ResultCode (empty: nothing picked) and ResultName.
class TFrmFindCode : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmFindCode(QWidget *parent = nullptr);

    int SearchMode = 0;
    QString ResultCode;
    QString ResultName;

    QFrame *Panel2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *TbCaption = nullptr;
    QMenu *PopupMenu1 = nullptr;
    TZKDBGrid *DBGrid1 = nullptr;
    QPushButton *BtConfirm = nullptr;
    QPushButton *BtCancel = nullptr;
    QPushButton *BtAdd = nullptr;
    data::PagedDataSet ADOQuery1;

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Takes the current row's code (and its name when the grid shows more
    // than one column) and closes; nothing happens on an empty list.
    void BtConfirmClick();
    void BtCancelClick();

    // 增加 opens the editor of the window that holds this right: from the
    // next show on, only an operator who holds it may use the button.
    void setAddRight(int right) { m_addRight = right; }

private:
    int m_addRight = -1; // none: 增加 is open to every operator
};
