#pragma once
#include "frame/FormBase.h"
#include "zk/data/ZKRctStr.h"

#include <QPointer>
#include <memory>

class QAction;
class QStackedWidget;
class TZKBitBtn;
class TZKDBGrid;
class TZKEdit;
class TZKLabel;
class TZKPanel;
class TZKPopupMenu;
class TZkButton;
class TZKADOQuery;

// "请选择资料": the lookup of a kind described by its bill structure. The
// condition page offers the structure's search items; the search runs the
// structure's row SQL with the filled conditions, and the result page finds
// a row by keyboard (in the field chosen from the menu) or by double click.
// OK writes the row's values into the calling control's field, or hands one
// field's value back to the caller.
class TFrmSelect : public TFrmBase {
    Q_OBJECT
public:
    enum class PageState {
        Conditions = 1,
        Results = 2
    };

    explicit TFrmSelect(const QString &kind, QWidget *parent = nullptr);
    ~TFrmSelect() override;

    // The control whose field the chosen row fills, with its structure.
    void setCaller(QWidget *control, TZKRctStr *structure);
    // The field whose value the chosen row hands back instead.
    void setReturnField(const QString &field) { m_returnField = field; }
    const QString &ReturnedValue() const { return m_returned; }
    const QString &Kind() const { return m_kind; }
    PageState State() const { return m_state; }
    const QString &SearchField() const { return m_searchField; }

    // The window's place from ConnectSQL.ini, and back into it.
    void RestorePosition();
    void SavePosition();

    TZKPanel *PnlTool = nullptr;
    TZkButton *BtnAdd = nullptr;
    TZkButton *BtnEdit = nullptr;
    TZkButton *BtnSave = nullptr;
    TZkButton *BtnClose = nullptr;
    QStackedWidget *Notebook = nullptr;
    QWidget *FindPage = nullptr;
    QWidget *ConditionPage = nullptr;
    TZKLabel *LblTip = nullptr;
    TZKEdit *EdtFind = nullptr;
    TZkButton *BtnFind = nullptr;
    TZKDBGrid *DBGrid = nullptr;
    TZKPanel *PnlHot = nullptr;
    TZKBitBtn *BtnAddRct = nullptr;
    TZKBitBtn *BtnOk = nullptr;
    TZKBitBtn *BtnPre = nullptr;
    TZKDBGrid *dbgCondition = nullptr;
    TZKBitBtn *BtnNext = nullptr;
    TZKPopupMenu *Menu = nullptr;
    // The search-field menu's items, in order.
    QList<QAction *> MenuItems;

    // The structure of the kind and the condition rows.
    TZKRctStr MMTCondition;
    // The rows found; nullptr before the first search.
    TZKADOQuery *TblSelect() const { return m_tblSelect.get(); }

    // Runs the structure's query with the filled conditions and shows the result.
    void RunSearch();
    // Back to the conditions.
    void ShowConditions();
    // The field of the column titled caption becomes the search field.
    void ChooseSearchField(const QString &caption);
    // Locates the typed text as a prefix of the search field.
    void EdtFindChange();
    // Takes the current row.
    void Ok();
    // Appends the current row's item to the calling grid's bill.
    void AddToBill();

protected:
    void AfterShowHook() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildToolBar();
    QWidget *buildFindPage();
    QWidget *buildConditionPage();
    void createConditionTable();
    // The condition grid shows the caption, the operator and the value.
    void setupConditionColumns();
    void loadConditions();
    void rebuildMenu();
    // F2, F3, F6, F10, F12, Enter and keypad "+"; true when the key was taken.
    bool formKey(QKeyEvent *event, QObject *watched);
    void cycleInputMode();
    // The tip before the search box, as wide as it needs.
    void showTip(const QString &tip);
    void conditionValueButton();
    // The calling control's data set and field; -1 without one.
    int callerField() const;
    // Copies a field of the found row into a field of the calling control's
    // data set, through its set-text handler.
    bool copyIntoCaller(const QString &from, int to);

    QString m_kind;
    QPointer<QWidget> m_caller;
    QPointer<TZKRctStr> m_structure;
    QString m_returnField;
    QString m_returned;
    QString m_searchField;
    PageState m_state = PageState::Conditions;
    std::unique_ptr<TZKADOQuery> m_tblSelect;
};
