#pragma once
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QString>
#include <stdexcept>
#include <utility>

// Raised by a title-tree operation whose node is not where it should be.
class THeadTreeError : public std::runtime_error {
public:
    explicit THeadTreeError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
    QString text() const { return QString::fromStdString(what()); }
};

// One band of a grid's multi-level title. Siblings form a ring: the last one
// points back to the first, and a node without siblings points to itself.
// A node owns its children; the grid owns the root for its life time.
class THeadTreeNode {
public:
    THeadTreeNode(const QString &text, int width, int height);
    ~THeadTreeNode();
    THeadTreeNode(const THeadTreeNode &) = delete;
    THeadTreeNode &operator=(const THeadTreeNode &) = delete;

    THeadTreeNode *Host = nullptr;
    THeadTreeNode *Child = nullptr;
    THeadTreeNode *Next = this;
    QString Text;
    int Height = 0;
    int Width = 0;
    // Taken off the width when the text is measured.
    int Inset = 0;

    // Whether the node lies in this subtree (this node included).
    bool Find(const THeadTreeNode *node) const;
    // A new node at the end of the parent's ring.
    THeadTreeNode *AddChild(THeadTreeNode *parent, const QString &text, int width, int height);
    // A new node in the ring right after a node, with the same host.
    THeadTreeNode *Add(THeadTreeNode *after, const QString &text, int width, int height);
    // Puts the siblings from first to last (in ring order) under a new node
    // with the text; each of them loses the height from its own.
    THeadTreeNode *Union(THeadTreeNode *first, THeadTreeNode *last, int height, const QString &text);
    void FreeAllChild();

    // The children in ring order; empty for a leaf.
    QList<THeadTreeNode *> children() const;
    // The leaves of this subtree, left to right; the node itself when it is one.
    QList<const THeadTreeNode *> leaves() const;
};

// What the tree is built from: the caption and width of each visible column.
struct TTitleColumn {
    QString caption;
    int width = 0;
    bool operator==(const TTitleColumn &) const = default;
};

// Rebuilds the tree below the root from the visible columns' captions and
// returns the leaf of each column. "出版_社", "出版_日期" become 社 and 日期
// under one band 出版; the grouping repeats on what is left of the captions.
QList<THeadTreeNode *> BuildTitleTree(THeadTreeNode &root, const QList<TTitleColumn> &columns, int titleHeight);

// The heights of title texts wrapped into a width in one font, each text and
// width measured once: a grid lays out its titles on every sort, and shaping
// every caption again was most of that work.
class TTitleTextHeights {
public:
    explicit TTitleTextHeights(const QFont &font);
    int height(const QString &text, int width) const;
    const QFontMetrics &metrics() const { return m_metrics; }

private:
    using Heights = QHash<std::pair<QString, int>, int>;
    QFontMetrics m_metrics;
    // Shared by the titles of every grid in the same font (GUI thread only):
    // a list opened again measures none of its captions.
    Heights &m_heights;
};

// Sets every node's height from its text wrapped into its width and returns
// the height of the whole title (the root's result).
int MeasureTitleTree(THeadTreeNode &root, const TTitleTextHeights &heights);

// The parts of a caption: the runs of characters other than "_".
QStringList TitleParts(const QString &caption);
