/*
 * Builds and measures the multi-level title tree of a data grid. A node's children form a ring
 * through Next, and Child points at the ring's first node. AddChild, Add and Union each keep that
 * ring closed. BuildTitleTree puts one leaf per column under the root and then, again and again,
 * groups runs of sibling leaves whose captions share a first part. MeasureTitleTree sets each
 * node's height from its wrapped text, using text heights that TTitleTextHeights caches per font.
 */
#include "ZKTitleTree.h"

#include <QFontMetrics>

THeadTreeNode::THeadTreeNode(const QString &text, int width, int height)
    : Text(text)
    , Height(height)
    , Width(width)
{
}

THeadTreeNode::~THeadTreeNode()
{
    // Freeing the children frees the whole subtree, because each child's destructor frees its own
    // children.
    FreeAllChild();
}

QList<THeadTreeNode *> THeadTreeNode::children() const
{
    QList<THeadTreeNode *> result;
    if (!Child)
        return result;
    THeadTreeNode *node = Child;
    // The ring has no end marker, so the walk stops when it comes back to Child.
    do {
        result << node;
        node = node->Next;
    } while (node != Child);
    return result;
}

QList<const THeadTreeNode *> THeadTreeNode::leaves() const
{
    // A leaf yields itself, so leaves() is never empty.
    if (!Child)
        return {this};
    QList<const THeadTreeNode *> result;
    for (const THeadTreeNode *child : children())
        result << child->leaves();
    return result;
}

bool THeadTreeNode::Find(const THeadTreeNode *node) const
{
    if (node == this)
        return true;
    for (const THeadTreeNode *child : children()) {
        if (child->Find(node))
            return true;
    }
    return false;
}

void THeadTreeNode::FreeAllChild()
{
    const QList<THeadTreeNode *> nodes = children();
    // Child is cleared before the nodes are deleted, so nothing walks the ring while its nodes are
    // being freed.
    Child = nullptr;
    qDeleteAll(nodes);
}

THeadTreeNode *THeadTreeNode::AddChild(THeadTreeNode *parent, const QString &text, int width, int height)
{
    // The search starts from this node, so parent must lie in this node's subtree. BuildTitleTree
    // calls it on the root.
    if (!parent || !Find(parent))
        throw THeadTreeError(QStringLiteral("Node not in Tree"));
    auto *node = new THeadTreeNode(text, width, height);
    node->Host = parent;
    if (!parent->Child) {
        parent->Child = node;
        return node;
    }
    // This finds the node whose Next is the first child, so the new node closes the ring at its
    // end.
    THeadTreeNode *last = parent->Child;
    while (last->Next != parent->Child)
        last = last->Next;
    last->Next = node;
    node->Next = parent->Child;
    return node;
}

THeadTreeNode *THeadTreeNode::Add(THeadTreeNode *after, const QString &text, int width, int height)
{
    if (!after || !Find(after))
        throw THeadTreeError((after ? after->Text : QString()) + QStringLiteral("结点不存在"));
    auto *node = new THeadTreeNode(text, width, height);
    // The host's Child is left unchanged, so a node added after the last sibling becomes the new
    // end of the ring.
    node->Host = after->Host;
    node->Next = after->Next;
    after->Next = node;
    return node;
}

THeadTreeNode *THeadTreeNode::Union(THeadTreeNode *first, THeadTreeNode *last, int height, const QString &text)
{
    if (!first || !Find(first))
        throw THeadTreeError(QStringLiteral("Node not in Tree"));
    // The run follows Next from first. Coming back round to first means last is not in that ring.
    QList<THeadTreeNode *> run{first};
    for (THeadTreeNode *node = first; node != last;) {
        node = node->Next;
        if (node == first)
            throw THeadTreeError((last ? last->Text : QString()) + QStringLiteral("结点没找到"));
        run << node;
    }

    // The band is first added after last and then spliced in place of the run. For example, with
    // the ring A B C D and a union of B..C, the band X goes after C; A, whose Next was B, now
    // points to X, giving A X D; and C->Next = B closes B C as X's own ring.
    THeadTreeNode *band = Add(last, text, 0, height);
    THeadTreeNode *before = band;
    while (before->Next != first)
        before = before->Next;
    before->Next = band;
    band->Child = first;
    if (THeadTreeNode *host = first->Host; host && host->Child == first)
        host->Child = band;

    int width = 0;
    for (THeadTreeNode *node : run) {
        node->Host = band;
        // Each member gives up the band's height, so a member and its band keep the old total. For
        // example, a title height of 40 and a band of 20 leave the leaf 20.
        node->Height -= height;
        // One pixel is added per member for its dividing line, and the trailing one is removed
        // after the loop. For example, widths 60 and 80 give 141.
        width += node->Width + 1;
    }
    last->Next = first;
    band->Width = width - 1;
    return band;
}

QStringList TitleParts(const QString &caption)
{
    // Empty parts are dropped, so "__a__b_" gives a and b.
    return caption.split(QLatin1Char('_'), Qt::SkipEmptyParts);
}

namespace {

// Where the caption's second part starts (its end when there is none).
int SecondPartStart(const QString &caption)
{
    // The scan skips the leading underscores, then the first part, then the underscores after it.
    // For example, "ab__cd" gives 4.
    int at = 0;
    while (at < caption.size() && caption.at(at) == QLatin1Char('_'))
        ++at;
    while (at < caption.size() && caption.at(at) != QLatin1Char('_'))
        ++at;
    while (at < caption.size() && caption.at(at) == QLatin1Char('_'))
        ++at;
    return at;
}

// Groups one run of neighbouring leaves; false when no caption has two parts left.
bool GroupOneRun(THeadTreeNode &root, const QList<THeadTreeNode *> &leaves)
{
    for (int i = 0; i < leaves.size(); ++i) {
        const QStringList parts = TitleParts(leaves.at(i)->Text);
        if (parts.size() < 2)
            continue;
        const QString group = parts.first();
        // A run stays among siblings: a leaf already under another band ends it.
        int last = i;
        // The run grows while the next leaf has the same Host and the same first part.
        while (last + 1 < leaves.size() && leaves.at(last + 1)->Host == leaves.at(i)->Host
            && TitleParts(leaves.at(last + 1)->Text).value(0) == group)
            ++last;
        // The cut point is measured on the first leaf's caption and applied to every leaf in the
        // run.
        const int cut = SecondPartStart(leaves.at(i)->Text);
        for (int k = i; k <= last; ++k)
            leaves.at(k)->Text = leaves.at(k)->Text.mid(cut);
        // Bands are given a fixed height of 20 here. MeasureTitleTree sets the final heights
        // later.
        root.Union(leaves.at(i), leaves.at(last), 20, group);
        // Only one run is grouped per call, because Union changes the leaves' hosts. On the next
        // call, shortened captions can group again inside the new band: "a_b_x" and "a_b_y" become
        // band b under band a.
        return true;
    }
    return false;
}

} // namespace

TTitleTextHeights::TTitleTextHeights(const QFont &font)
    : m_metrics(font)
    , m_heights([&]() -> Heights & {
        // There is one height table per font key, and it is kept for the rest of the run.
        static QHash<QString, Heights> byFont;
        return byFont[font.key()];
    }())
{
}

int TTitleTextHeights::height(const QString &text, int width) const
{
    if (text.isEmpty())
        return 0;
    // Widths below 1 are measured as 1, so all such widths share one cache entry.
    width = std::max(1, width);
    const auto key = std::pair{text, width};
    const auto found = m_heights.constFind(key);
    if (found != m_heights.cend())
        return *found;
    // The rectangle is made very tall so the wrapped text is never clipped; only its height is
    // used.
    const int measured = m_metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    // Dragging a column's edge measures its caption at every width passed.
    if (m_heights.size() >= 4096)
        m_heights.clear();
    m_heights.insert(key, measured);
    return measured;
}

QList<THeadTreeNode *> BuildTitleTree(THeadTreeNode &root, const QList<TTitleColumn> &columns, int titleHeight)
{
    root.FreeAllChild();
    QList<THeadTreeNode *> leaves;
    for (const TTitleColumn &column : columns)
        leaves << root.AddChild(&root, column.caption, column.width, titleHeight);
    // The grouping repeats until no caption has two parts left within a run.
    while (GroupOneRun(root, leaves)) { }
    return leaves;
}

int MeasureTitleTree(THeadTreeNode &node, const TTitleTextHeights &heights)
{
    const QList<THeadTreeNode *> children = node.children();
    if (children.isEmpty())
        return 0;
    QList<int> below;
    int result = 0;
    for (THeadTreeNode *child : children) {
        const int childrenHeight = MeasureTitleTree(*child, heights);
        below << childrenHeight;
        // The text is measured in the node's width less Inset and 4 pixels. A non-empty text gets
        // 5 pixels of padding, and an empty text adds nothing.
        const int text = heights.height(child->Text, child->Width - child->Inset - 4);
        result = std::max(result, childrenHeight + (text > 0 ? text + 5 : 0));
    }
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->Height = children.at(i)->Child ? result - below.at(i) : result;
    node.Height = result;
    return result;
}
