#pragma once
#include "FormBase.h"
#include "dataset/PagedDataSet.h"
#include "db/Condition.h"

class GridFooter;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TZKColumn;
class TZKDBGrid;

// The base of the query windows: a modal window with a read-only grid over
// one query, a footer row of sums, the record count, and the column layout
// of the window's form name as in the list windows. Without a layout row it
// keeps the columns it was built with (or shows every field). The opener
// hands it the condition and the date line; the derived window sets its SQL.
class TMDIBaseQuery : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TMDIBaseQuery(QWidget *parent = nullptr);
    ~TMDIBaseQuery() override;

    QString LayoutCode;
    db::Condition QueryCondition;
    QString PrintDateLine;
    // The second line of the print header: the window's own, empty unless
    // the window sets one, so it never carries over to another window.
    QString PrintSubtitle;
    QString HelpTopic;

    QFrame *Panel1 = nullptr;
    QLabel *LbCaption = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *BtFind = nullptr;
    QToolButton *BtPrint = nullptr;
    QToolButton *BtInterface = nullptr;
    QToolButton *BtExit = nullptr;
    QToolButton *BtHelp = nullptr;
    TZKDBGrid *DBGridEh1 = nullptr;
    GridFooter *DBSumList1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *LbQty = nullptr;
    QMenu *PopupMenu1 = nullptr; // 界面保存, 界面控制
    QMenu *PopupMenu2 = nullptr; // 打印报表, 打印预览, 导出Excel
    data::PagedDataSet ADOQueryBill;

protected:
    void InitForm() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool HasHelpPage() const override { return true; }
    // Closes the query; the window then deletes itself.
    void closeEvent(QCloseEvent *event) override;
    // Empties QueryCondition; derived windows then rebuild their query.
    virtual void BtFindClick();

    void DBGridEh1TitleClick(TZKColumn *column);
    // 打印报表 and 打印预览: the grid's rows and footer sums under the
    // library's name, the subtitle and the date line.
    void PrintReport(bool preview);
    void N2Click();
    void N3Click();

private:
    void BuildGridAndCount();
    void ADOQueryBillAfterOpen();
    void ShowCount();
};
