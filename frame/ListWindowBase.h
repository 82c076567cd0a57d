#pragma once
#include "FormBase.h"
#include "RowValues.h"
#include "RuleResult.h"
#include "dataset/PagedDataSet.h"
#include "prompt/Prompter.h"

#include <memory>

class QFrame;
class QMenu;
class QToolBar;
class QToolButton;
class TZKColumn;
class TZKDBGrid;

// The base of the list windows: a child window with a data grid over one
// list query, its columns from the window's layout (ModuleTable and
// TableStructure by form name), and a tool bar for add, edit, delete, find,
// print, layout and close. A derived window sets objectName to its form
// name, supplies its query in InitForm (after the inherited one), its delete
// rule and its add, edit and find commands.
class TMDIBaseData : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TMDIBaseData(QWidget *parent = nullptr);
    ~TMDIBaseData() override;

    // Creates a list window, or nothing when its form has no layout: the
    // opener then sees nothing happen and nothing is left behind.
    template <class Window> static Window *Create()
    {
        auto window = std::make_unique<Window>();
        return window->LoadLayout() ? window.release() : nullptr;
    }
    // Finds the window's layout code and key column; false when ModuleTable
    // has no row for the form name.
    bool LoadLayout();

    QString LayoutCode;
    QString KeyColumn;
    QString ReportFileName;
    QString HelpTopic;
    QString RelocateCode;
    QString SortColumn;
    // The column a record dialog finds its row by; empty: the key column,
    // or "Code" when the layout names none.
    QString RecordKeyField;

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *BtHelp = nullptr;
    QToolButton *BtAdd = nullptr;
    QToolButton *BtEdit = nullptr;
    QToolButton *BtDelete = nullptr;
    QToolButton *BtFind = nullptr;
    QToolButton *BtPrint = nullptr;
    QToolButton *BtInterface = nullptr;
    QToolButton *BtExit = nullptr;
    TZKDBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // layout: 保存界面, 显示控制
    QMenu *PopupMenu2 = nullptr; // print: 报表预览, 报表打印, 报表设计, 导出Excel
    data::PagedDataSet ADOqData;

    // Requeries the list and goes to the row whose key column holds the value.
    void Relocate(const QString &keyValue);

    // Runs the window's record dialog in add (1) or edit (2) mode on the
    // current row's RecordKeyField, then shows the rows it saved
    // (ShowSavedRecords); when it saved none the list stays as it is.
    template <class Dialog> void OpenRecordDialog(int mode)
    {
        QString keyField = RecordKeyField;
        if (keyField.isEmpty())
            keyField = KeyColumn.isEmpty() ? QStringLiteral("Code") : KeyColumn;
        Dialog dialog(this);
        dialog.EditMode = mode;
        if (mode != 1) {
            dialog.KeyField = keyField;
            dialog.KeyValue = CurrentRow(ADOqData).text(keyField);
        }
        Prompter::current().runModal(dialog);
        ShowSavedRecords(dialog.SavedIds);
    }
    // After a record dialog saved rows (its SavedIds): reads only those rows
    // again, each placed where the list's order puts it, and goes to the last.
    void ShowSavedRecords(const QList<qint64> &ids);

protected:
    void InitForm() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool HasHelpPage() const override { return true; }
    void closeEvent(QCloseEvent *event) override;

    // The delete hooks hold no rules of their own: each is one call into the
    // window's area rules (a plain class over the session and the row,
    // CurrentRow(ADOqData)). CanDelete answers Allowed(rules' check), which
    // shows a refusal's text; false cancels the delete.
    virtual bool CanDelete() = 0;
    // Runs inside the delete transaction, after the question, before the row
    // goes: the rules hold the row, ask their check again (another
    // workstation may have changed the row while the question was up) and
    // write to other tables. A refusal rolls back, deletes nothing and shows
    // its own text; an exception rolls everything back.
    virtual RuleResult BeforeDelete() { return RuleResult::Ok(); }
    // Add and edit requery the list; derived windows open their record
    // dialog first, then call these, then relocate.
    virtual void BtAddClick();
    virtual void BtEditClick();
    virtual void BtDeleteClick();
    // After a delete: reads the list again in its sort, so that a row the
    // deleted one kept out of a limited list comes in, and keeps current
    // the row that took the deleted one's place.
    void RequeryAfterDelete();
    virtual void BtFindClick() { }

    void BtHelpClick();
    void DBGrid1TitleClick(TZKColumn *column);
    // 保存界面 and 显示控制.
    void N1Click();
    void N2Click();
    // 报表预览, 报表打印 and 报表设计: the rows the grid shows, as a report
    // titled with the window's caption, laid out as report/<form name>.ini says.
    void N4Click();
    void N3Click();
    void N5Click();

private:
    void BuildGrid();
};
