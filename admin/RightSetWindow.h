#pragma once
#include "frame/FormBase.h"
#include "frame/Rights.h"

#include <QList>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// Operators and their rights: the list of operators, the add, edit and
// delete commands, and the rights of the current operator on five tabs.
class TFrmRightSet : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmRightSet(QWidget *parent = nullptr);

    QTableWidget *DBGrid1() const { return m_grid; }
    QTabWidget *PageControl1() const { return m_pages; }
    // The check box of a right number; nullptr for 8 and 11, which have none.
    QCheckBox *RightBox(int right) const;
    QPushButton *Btall() const { return m_btAll; }
    QPushButton *Btclear() const { return m_btClear; }
    QToolButton *ToolButton(int number) const { return m_tools.value(number - 1); }

    // The code of the operator whose rights are shown.
    QString CurrentCode() const;
    void SelectOperator(const QString &code);

protected:
    void InitForm() override;

private:
    // One page of rights boxes per menu.
    void BuildRightPages();
    void ReloadOperators(const QString &locate = {});
    void LoadRights();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void SaveRightsClick();
    void CheckAll(bool checked);

    QTableWidget *m_grid;
    QTabWidget *m_pages;
    QList<QCheckBox *> m_boxes; // indexed by right number; nullptr for 8 and 11
    QPushButton *m_btAll;
    QPushButton *m_btClear;
    QList<QToolButton *> m_tools;
    // The states carried between loading and saving; rebuilt from scratch
    // on every load, so nothing of another operator leaks in.
    OperatorRights m_rightFlags;
};

// The menu command: runs the window modally.
void ShowRightSet(QWidget *parent);
