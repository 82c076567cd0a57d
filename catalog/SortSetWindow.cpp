/*
 * Shows the class tree on the left and the children of the current node in a read-only grid on the
 * right. An operator with the right can add, rename and delete classes, and any operator can pick
 * one. Each tree node stores its class key under kKeyRole and a read-once flag under kLoadedRole.
 * loadChildren reads a node's children from ClassTree once, and expanding a node reads its
 * children's children, so arrows show only where there are classes below. Enter, OK, or a double
 * click on a node or grid row sets the picked code and key and accepts. PickClass runs the window
 * as a modal picker.
 */
#include "SortSetWindow.h"

#include "SortSetEditDialog.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/GridCommands.h"
#include "frame/HelpPages.h"
#include "frame/LayoutStore.h"
#include "frame/Messages.h"
#include "frame/RoomyRows.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using catalog::ClassRow;

namespace {

const QColor kPanelColor(204, 236, 255);
const QColor kFixedColor(255, 227, 170);
// Custom item roles: the class key of a node, and whether its children have been read into the
// tree.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

// Restores the override cursor on every way out of the scope, so an early return or exception
// cannot leave the wait cursor showing.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Collects a node's direct children into a list; FindClassNode walks the tree through it.
QList<QTreeWidgetItem *> childrenOf(QTreeWidgetItem *node)
{
    QList<QTreeWidgetItem *> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.append(node->child(i));
    return children;
}

} // namespace

TFrmSortSet::TFrmSortSet(QWidget *parent)
    : TFrmBaseD(parent)
    , ADOqSortList(DMData->ADOConnection1())
    , m_tree(CurrentSession())
{
    setObjectName(QStringLiteral("FrmSortSet"));
    setWindowTitle(catalog::kRootClassCaption);
    resize(720, 500);
    buildToolBar();
    buildPanel();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1, 1);
}

void TFrmSortSet::buildToolBar()
{
    ToolBar1 = MakeNamed<QToolBar>(QStringLiteral("ToolBar1"), this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtAdd = AddToolButton(ToolBar1, QStringLiteral("BtAdd"), QStringLiteral("新增(&A)"), QString());
    BtEdit = AddToolButton(ToolBar1, QStringLiteral("BtEdit"), QStringLiteral("修改(&E)"), QString());
    BtDelete = AddToolButton(ToolBar1, QStringLiteral("BtDelete"), QStringLiteral("删除(&D)"), QString());
    BtOk = AddToolButton(ToolBar1, QStringLiteral("BtOk"), QStringLiteral("确定(&O)"), QString());
    BtCancel = AddToolButton(ToolBar1, QStringLiteral("BtCancel"), QStringLiteral("取消(&C)"), QString());
    BtHelp = AddToolButton(ToolBar1, QStringLiteral("BtHelp"), QStringLiteral("帮助(&H)"), QString());
    connect(BtAdd, &QToolButton::clicked, this, &TFrmSortSet::BtAddClick);
    connect(BtEdit, &QToolButton::clicked, this, &TFrmSortSet::BtEditClick);
    connect(BtDelete, &QToolButton::clicked, this, &TFrmSortSet::BtDeleteClick);
    // OK picks whatever node is current, which may be the root.
    connect(BtOk, &QToolButton::clicked, this, [this] { pickNode(Tvtemp->currentItem()); });
    connect(BtCancel, &QToolButton::clicked, this, &QWidget::close);
    connect(BtHelp, &QToolButton::clicked, this, [] { OpenHelpTopic(QStringLiteral("lbxz.htm")); });
}

void TFrmSortSet::buildPanel()
{
    Panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    Tvtemp = MakeNamed<QTreeWidget>(QStringLiteral("Tvtemp"), Panel1);
    Tvtemp->setHeaderHidden(true);
    Tvtemp->setItemDelegate(new RoomyRows(Tvtemp));
    Tvtemp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click picks the node, so it must not also expand or collapse it.
    Tvtemp->setExpandsOnDoubleClick(false);
    // Lets eventFilter turn Enter into a pick and Escape into a close.
    Tvtemp->installEventFilter(this);

    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), Panel1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setFixedColor(kFixedColor);
    DBGrid1->setDataSource(&ADOqSortList);
    ApplyLayout(*DBGrid1,
        {LayoutColumn{0, QStringLiteral("SortCode"), QStringLiteral("类目分类号"), 1, 100, true, true},
            LayoutColumn{0, QStringLiteral("SortName"), QStringLiteral("类目名称"), 2, 260, false, true}});
    Label1
        = MakeNamed<QLabel>(QStringLiteral("Label1"), QStringLiteral("说明：双击所选类别或按确定选定退出！"), Panel1);

    auto *splitter = new QSplitter(Panel1);
    splitter->addWidget(Tvtemp);
    splitter->addWidget(DBGrid1);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(Panel1);
    layout->addWidget(splitter, 1);
    layout->addWidget(Label1);

    connect(Tvtemp, &QTreeWidget::itemExpanded, this, &TFrmSortSet::TvtempExpanded);
    // currentItemChanged also passes the previous item; the slot takes only the new one.
    connect(Tvtemp, &QTreeWidget::currentItemChanged, this, &TFrmSortSet::showChildrenInGrid);
    connect(Tvtemp, &QTreeWidget::itemDoubleClicked, this, &TFrmSortSet::pickNode);
    connect(DBGrid1, &TZKDBGrid::DblClick, this, &TFrmSortSet::DBGrid1DblClick);
}

void TFrmSortSet::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kPanelColor);
    ColourBackground(Panel1, kPanelColor);
    ColourBackground(ToolBar1, kPanelColor);
    // Cleared on every show, so a window closed without a pick leaves both empty.
    PickedSortCode.clear();
    PickedSortKey.clear();
    // Picking is open to everyone; changing the tree takes the right of
    // 图书分类, by the operator the window shows to.
    const bool mayChange = m_tree.mayChange();
    for (QToolButton *button : {BtAdd, BtEdit, BtDelete})
        button->setEnabled(mayChange);

    Tvtemp->clear();
    // The root is not a class row. It carries the root key, under which the first level of classes
    // is read.
    auto *root = new QTreeWidgetItem(Tvtemp, {catalog::kRootClassCaption});
    root->setData(0, kKeyRole, catalog::kRootClassKey);
    loadChildren(root);
    Tvtemp->setCurrentItem(root);
    showChildrenInGrid(root);
    // Expanding the root reads the level below the first one.
    root->setExpanded(true);
}

QString TFrmSortSet::KeyOf(const QTreeWidgetItem *node)
{
    return node->data(0, kKeyRole).toString();
}

QTreeWidgetItem *TFrmSortSet::NodeOfKey(const QString &key) const
{
    // Before InitForm builds the root, the tree is empty and no key can be found.
    if (Tvtemp->topLevelItemCount() == 0)
        return nullptr;
    return catalog::FindClassNode(
        Tvtemp->topLevelItem(0), key, childrenOf, [](const QTreeWidgetItem *node) { return KeyOf(node); });
}

QTreeWidgetItem *TFrmSortSet::AddClassNode(const ClassRow &row)
{
    auto *node = new QTreeWidgetItem({row.caption()});
    node->setData(0, kKeyRole, row.key);
    // A row whose parent node is not in the tree is placed at the top level rather than dropped.
    if (QTreeWidgetItem *parent = NodeOfKey(row.parentKey))
        parent->addChild(node);
    else
        Tvtemp->addTopLevelItem(node);
    return node;
}

void TFrmSortSet::loadChildren(QTreeWidgetItem *node)
{
    // The flag is set before reading, and it stays set even when the class has no children, so a
    // childless node is queried only once.
    if (node->data(0, kLoadedRole).toBool())
        return;
    node->setData(0, kLoadedRole, true);
    for (const ClassRow &row : m_tree.children(KeyOf(node)))
        AddClassNode(row);
}

void TFrmSortSet::TvtempExpanded(QTreeWidgetItem *node)
{
    WaitCursor wait;
    // Reads the grandchildren of the expanded node, so each child gets an arrow only if it has
    // classes below. Children read before return at once.
    for (QTreeWidgetItem *child : childrenOf(node))
        loadChildren(child);
}

void TFrmSortSet::showChildrenInGrid(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Lists the node's children from the Type table by their ParentKey, in sKey order. For the
    // root this is the first level.
    ADOqSortList.setSql(QStringLiteral("SELECT * FROM Type WHERE ParentKey = ? ORDER BY sKey"), {KeyOf(node)});
    ADOqSortList.open();
}

QTreeWidgetItem *TFrmSortSet::selectedClass() const
{
    QTreeWidgetItem *node = Tvtemp->currentItem();
    // The root stands for no class, so edit and delete get nullptr there and do nothing.
    return node && KeyOf(node) != catalog::kRootClassKey ? node : nullptr;
}

bool TFrmSortSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tvtemp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true keeps the tree from also handling these keys.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickNode(Tvtemp->currentItem());
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

void TFrmSortSet::pickNode(QTreeWidgetItem *node)
{
    // Cleared first, so a node with no class row yields empty picks. The dialog is accepted either
    // way.
    PickedSortCode.clear();
    PickedSortKey.clear();
    if (node) {
        if (const auto row = m_tree.find(KeyOf(node))) {
            PickedSortCode = row->code;
            PickedSortKey = row->key;
        }
    }
    accept();
}

void TFrmSortSet::DBGrid1DblClick()
{
    // An empty or closed grid still accepts, with both picks empty. Otherwise the values come from
    // the grid's current row.
    const bool any = ADOqSortList.isActive() && !ADOqSortList.isEmpty();
    PickedSortCode = any ? ADOqSortList.value(QStringLiteral("SortCode")).toString() : QString();
    PickedSortKey = any ? ADOqSortList.value(QStringLiteral("sKey")).toString() : QString();
    accept();
}

void TFrmSortSet::BtAddClick()
{
    QTreeWidgetItem *parent = Tvtemp->currentItem();
    if (!parent) {
        ShowInfo(QStringLiteral("请选择左边父类别名称!"));
        return;
    }
    TFrmSortSetEdit dialog(this);
    // An empty code ends the addition without a message.
    if (Prompter::current().runModal(dialog) != QDialog::Accepted || dialog.Code.isEmpty())
        return;
    ClassRow added;
    if (!Allowed(m_tree.add(KeyOf(parent), dialog.Code, dialog.Name, &added)))
        return;
    // If the parent's children are already in the tree, the new node is added directly and marked
    // read, since it has nothing below it. Otherwise reading the parent brings in the new class
    // with its siblings, so it is not added twice.
    if (parent->data(0, kLoadedRole).toBool()) {
        QTreeWidgetItem *node = AddClassNode(added);
        node->setData(0, kLoadedRole, true); // a new class has no children to read
    } else {
        loadChildren(parent);
    }
    showChildrenInGrid(parent);
}

void TFrmSortSet::BtEditClick()
{
    QTreeWidgetItem *node = selectedClass();
    if (!node)
        return;
    const auto row = m_tree.find(KeyOf(node));
    if (!row)
        return;
    TFrmSortSetEdit dialog(this);
    dialog.Code = row->code;
    dialog.Name = row->name;
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return;
    if (!Allowed(m_tree.update(row->key, dialog.Code, dialog.Name)))
        return;
    // The caption is rebuilt through ClassRow::caption, so the renamed node reads like one freshly
    // loaded.
    node->setText(0, ClassRow{row->key, dialog.Code, dialog.Name, row->parentKey}.caption());
    // The grid then lists the parent's children, which include the renamed class.
    if (node->parent())
        showChildrenInGrid(node->parent());
}

void TFrmSortSet::BtDeleteClick()
{
    QTreeWidgetItem *node = selectedClass();
    if (!node)
        return;
    const auto answer = Prompter::current().message(
        {QStringLiteral("提示！"), QStringLiteral("请不要随意删除,否则会影响正常运行,是否确定删除此类及其所有子类？"),
            QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel});
    // Cancel is the default answer, and nothing changes in the tree unless the store's removal is
    // allowed.
    if (answer != QMessageBox::Ok || !Allowed(m_tree.remove(KeyOf(node))))
        return;
    QTreeWidgetItem *parent = node->parent();
    // Deleting the item also removes its children from the tree.
    delete node;
    if (parent) {
        // Selecting the parent keeps the current node and the grid on something that still exists.
        Tvtemp->setCurrentItem(parent);
        showChildrenInGrid(parent);
    }
}

PickedItem PickClass(QWidget *parent, const QString &preset)
{
    Q_UNUSED(preset)
    TFrmSortSet picker(parent);
    Prompter::current().runModal(picker);
    // The dialog's result is not checked. pickNode and DBGrid1DblClick each set both picks or
    // neither, so empty values mean nothing was picked.
    return {picker.PickedSortCode, QString(), picker.PickedSortKey};
}
