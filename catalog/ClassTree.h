#pragma once
#include "frame/RuleResult.h"

#include <QList>
#include <QString>
#include <optional>

class Session;

namespace db {
class Connection;
}

namespace catalog {

// The root of the class tree: a constant key without a row of its own.
inline const QString kRootClassKey = QStringLiteral("00");
inline const QString kRootClassCaption = QStringLiteral("中图分类简表");

// One class of the tree (a row of Type).
struct ClassRow {
    QString key; // sKey
    QString code; // SortCode
    QString name; // SortName
    QString parentKey; // ParentKey

    // The tree's caption of the class: its code and name.
    QString caption() const { return code + QLatin1Char(' ') + name; }
};

// The key of the next child of a parent, given the largest key among its
// children (empty when it has none): the parent's key followed by four
// digits, 0000 first. None when the parent has used 9999 already.
std::optional<QString> NextChildKey(const QString &parentKey, const QString &largestChildKey);

// The refusal of a change to the tree by an operator without the right
// 图书类别, whose 图书分类 menu item is grey.
inline const QString kClassesRefused = QStringLiteral("没有图书类别权限，不能修改分类！");

// The class tree in Type. A child's key is its parent's key followed by four
// digits; the root is "00", so top-level keys have six characters and every
// key begins with the keys of all its ancestors. Anyone may read it; only
// the operator logged in with the right 图书类别 may change it, since the
// class picker of every window edits the same tree as 图书分类 does.
class ClassTree {
public:
    explicit ClassTree(const Session &session);

    // Whether the operator logged in holds the right 图书类别.
    bool mayChange() const;

    // The children of a class in key order.
    QList<ClassRow> children(const QString &parentKey) const;
    // The class of a key; none when there is no such row.
    std::optional<ClassRow> find(const QString &key) const;

    // Adds a class under a parent in one transaction. Refuses with
    // "该分类已用完,请重建分类!" when the parent's numbers are used up and
    // with "保存失败！" when the database refuses; nothing is written then.
    // Each change refuses with kClassesRefused without the right.
    RuleResult add(const QString &parentKey, const QString &code, const QString &name, ClassRow *added = nullptr) const;
    // Changes a class's code and name; "保存失败！" when the database refuses.
    RuleResult update(const QString &key, const QString &code, const QString &name) const;
    // Removes a class with its whole subtree. The root is refused silently:
    // its prefix would take every class with it.
    RuleResult remove(const QString &key) const;

private:
    // The right, read in the transaction of the change it guards.
    RuleResult rightToChange() const;

    const Session &m_session;
    const db::Connection &m_connection;
};

// Finds the node of a key in a tree whose nodes carry class keys: the root
// for the root key, otherwise the walk down from the root through the
// children whose keys begin with the same ancestor key, one level per four
// digits. nullptr when no node has the key.
template <class Node, class ChildrenOf, class KeyOf>
Node *FindClassNode(Node *root, const QString &key, ChildrenOf childrenOf, KeyOf keyOf)
{
    if (key.size() <= kRootClassKey.size())
        return root;
    Node *current = root;
    const int levels = int(key.size() - kRootClassKey.size()) / 4;
    for (int level = 1; level <= levels; ++level) {
        const int prefix = 4 * level + int(kRootClassKey.size());
        Node *deeper = nullptr;
        for (Node *child : childrenOf(current)) {
            const QString childKey = keyOf(child);
            if (childKey == key)
                return child;
            if (!deeper && childKey.left(prefix) == key.left(prefix))
                deeper = child;
        }
        if (!deeper)
            return nullptr;
        current = deeper;
    }
    return nullptr;
}

} // namespace catalog
