#pragma once
#include "ClassTree.h"
#include "dataset/QueryDataSet.h"
#include "frame/FormBase.h"
#include "frame/PickerOpeners.h"

class QFrame;
class QLabel;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TZKDBGrid;

// The class tree: its editor and the modal class picker. The tree loads a
// node's children once, keeping the level below the shown one loaded so that
// expansion arrows appear exactly where a class has children; the grid lists
// the children of the selected node. A pick sets both PickedSortCode and
// PickedSortKey (codes are not unique; the key is).
class TFrmSortSet : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmSortSet(QWidget *parent = nullptr);

    QString PickedSortCode;
    QString PickedSortKey;

    QFrame *Panel1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *BtAdd = nullptr;
    QToolButton *BtEdit = nullptr;
    QToolButton *BtDelete = nullptr;
    QToolButton *BtOk = nullptr;
    QToolButton *BtCancel = nullptr;
    QToolButton *BtHelp = nullptr;
    QTreeWidget *Tvtemp = nullptr;
    TZKDBGrid *DBGrid1 = nullptr;
    QLabel *Label1 = nullptr;
    data::QueryDataSet ADOqSortList;

    // The node of a class key; nullptr when the tree does not hold it.
    QTreeWidgetItem *NodeOfKey(const QString &key) const;
    // Puts a class under the node of its parent key, or at the top level of
    // the tree when that node is not there.
    QTreeWidgetItem *AddClassNode(const catalog::ClassRow &row);
    static QString KeyOf(const QTreeWidgetItem *node);

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildPanel();
    // Reads a node's children unless it was read before.
    void loadChildren(QTreeWidgetItem *node);
    void TvtempExpanded(QTreeWidgetItem *node);
    void showChildrenInGrid(QTreeWidgetItem *node);
    QTreeWidgetItem *selectedClass() const;
    void pickNode(QTreeWidgetItem *node);
    void DBGrid1DblClick();
    void BtAddClick();
    void BtEditClick();
    void BtDeleteClick();

    catalog::ClassTree m_tree;
};

// Runs the class picker modally: the picked class's code and tree key.
PickedItem PickClass(QWidget *parent, const QString &preset);
