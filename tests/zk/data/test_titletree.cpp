/*
 * Tests how underscore-split column captions become a tree of title nodes. BuildTitleTree groups
 * adjacent captions that share a leading part under band nodes and returns the leaf nodes.
 * MeasureTitleTree then sets each node's height, so it can only run on a tree that BuildTitleTree
 * has filled. Union, AddChild and Add change the circular sibling ring directly, and they throw
 * THeadTreeError for nodes that are not in the tree.
 */
#include "zk/data/ZKTitleTree.h"

#include <QFont>
#include <QFontMetrics>
#include <QTest>

namespace {

// The tree as text: a band is "text(children)", a leaf its text.
QString Shape(const THeadTreeNode &node)
{
    // Recurses only into nodes whose Child is set, so a three-level tree prints as "A(B(x y) z)"
    // and a childless node prints as its bare text.
    QStringList parts;
    for (const THeadTreeNode *child : node.children())
        parts << (child->Child ? child->Text + QLatin1Char('(') + Shape(*child) + QLatin1Char(')') : child->Text);
    return parts.join(QLatin1Char(' '));
}

// Every column gets width 80, because these tests check only the grouping, not the widths.
QList<TTitleColumn> Columns(const QStringList &captions)
{
    QList<TTitleColumn> columns;
    for (const QString &caption : captions)
        columns << TTitleColumn{caption, 80};
    return columns;
}

// The height from a leaf's top to the title's top: the bands above it.
int BandsAbove(const THeadTreeNode *leaf)
{
    int height = 0;
    // Stops at the node that has no Host, which is the root, so the root's own height is never
    // counted. For x under B under A, the result is B.Height + A.Height.
    for (const THeadTreeNode *band = leaf->Host; band && band->Host; band = band->Host)
        height += band->Height;
    return height;
}

} // namespace

class TestTitleTree : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsGroupIntoBands_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("shape");
        QTest::newRow("two levels") << QStringList{u"出版_社"_qs, u"出版_日期"_qs, u"书名"_qs}
                                    << u"出版(社 日期) 书名"_qs;
        QTest::newRow("three levels") << QStringList{u"A_B_x"_qs, u"A_B_y"_qs, u"A_z"_qs} << u"A(B(x y) z)"_qs;
        // Only adjacent captions share a band, so the B between the two A captions splits them
        // into two A bands.
        QTest::newRow("separated runs make two bands")
            << QStringList{u"A_x"_qs, u"B"_qs, u"A_y"_qs} << u"A(x) B A(y)"_qs;
        // An empty second part forms no band, so the caption stays a leaf with its full text.
        QTest::newRow("trailing underscore forms no band") << QStringList{u"A_"_qs, u"B"_qs} << u"A_ B"_qs;
        // "A" has no second part, so it joins A's run as a leaf with empty text, which the join
        // prints as "x ".
        QTest::newRow("a caption without a second part joins a run") << QStringList{u"A_x"_qs, u"A"_qs} << u"A(x )"_qs;
        // The nested A inside X does not take "A_q", so a second top-level A band is made.
        QTest::newRow("a run stays under one band") << QStringList{u"X_A_p"_qs, u"A_q"_qs} << u"X(A(p)) A(q)"_qs;
        // Every caption of a run is cut where the second part of the run's
        // first caption starts.
        QTest::newRow("doubled underscores first") << QStringList{u"A__x"_qs, u"A_yz"_qs} << u"A(x z)"_qs;
        // The first caption "A_x" puts the cut at index 2, so "A__y" keeps "_y".
        QTest::newRow("doubled underscores later") << QStringList{u"A_x"_qs, u"A__y"_qs} << u"A(x _y)"_qs;
    }
    void captionsGroupIntoBands()
    {
        QFETCH(QStringList, captions);
        QFETCH(QString, shape);
        THeadTreeNode root(u"根接点"_qs, 0, 10);
        const QList<THeadTreeNode *> leaves = BuildTitleTree(root, Columns(captions), 20);
        QCOMPARE(Shape(root), shape);
        // There is exactly one leaf per caption, and every leaf is childless and reachable from
        // the root.
        QCOMPARE(leaves.size(), captions.size());
        for (THeadTreeNode *leaf : leaves)
            QVERIFY(!leaf->Child && root.Find(leaf));
    }

    void measuredBandsFillTheTitleHeight()
    {
        THeadTreeNode root(u"根接点"_qs, 0, 10);
        const QList<THeadTreeNode *> leaves
            = BuildTitleTree(root, Columns({u"A_B_x"_qs, u"A_B_y"_qs, u"A_z"_qs, u"Title"_qs}), 20);
        const TTitleTextHeights heights{QFont()};
        const int total = MeasureTitleTree(root, heights);
        const int line = heights.metrics().height() + 5;
        // "A_B_x" has three levels, so the title is three lines, each the font height plus 5.
        QCOMPARE(total, 3 * line);
        QCOMPARE(root.Height, total);
        // Every column reaches from the bottom to the top of the title.
        for (const THeadTreeNode *leaf : leaves)
            QCOMPARE(leaf->Height + BandsAbove(leaf), total);
        QCOMPARE(leaves.at(3)->Height, total);
        // Title stands alone, so one leaf spans all three lines.
        QCOMPARE(leaves.at(2)->Height, 2 * line); // z fills the space beside band B
    }

    void unionMovesTheRunUnderANewNode()
    {
        THeadTreeNode root(u"root"_qs, 0, 10);
        THeadTreeNode *a = root.AddChild(&root, u"a"_qs, 30, 40);
        THeadTreeNode *b = root.AddChild(&root, u"b"_qs, 50, 40);
        THeadTreeNode *c = root.AddChild(&root, u"c"_qs, 10, 40);
        // The run a..b is replaced by band ab of height 15. The top ring becomes band then c, and
        // because the ring is circular, c->Next points back to band.
        THeadTreeNode *band = root.Union(a, b, 15, u"ab"_qs);
        QCOMPARE(root.Child, band);
        QCOMPARE(band->Next, c);
        QCOMPARE(c->Next, band);
        QCOMPARE(band->Child, a);
        QCOMPARE(b->Next, a);
        QCOMPARE(a->Host, band);
        // a hangs under a band of height 15, so its height drops from 40 to 25.
        QCOMPARE(a->Height, 25);
        // The band width is the sum of the child widths plus one per child, minus one: 30+1+50+1-1
        // = 81.
        QCOMPARE(band->Width, 30 + 1 + 50 + 1 - 1);
        QVERIFY(root.Find(a));
        band->FreeAllChild();
        QVERIFY(!band->Child);
    }

    void operationsRefuseNodesOutsideTheTree()
    {
        THeadTreeNode root(u"root"_qs, 0, 10);
        THeadTreeNode *a = root.AddChild(&root, u"a"_qs, 10, 10);
        THeadTreeNode *b = root.AddChild(&root, u"b"_qs, 10, 10);
        THeadTreeNode stranger(u"外"_qs, 10, 10);
        // Returns the message of a thrown THeadTreeError, or an empty string when nothing is
        // thrown.
        auto textOf = [](auto &&operation) {
            try {
                operation();
            } catch (const THeadTreeError &error) {
                return error.text();
            }
            return QString();
        };
        // AddChild and Union report a foreign first node with one message, while Add and Union's
        // second argument each use messages of their own.
        QCOMPARE(textOf([&] { root.AddChild(&stranger, u"x"_qs, 1, 1); }), u"Node not in Tree"_qs);
        QCOMPARE(textOf([&] { root.Add(&stranger, u"x"_qs, 1, 1); }), u"外结点不存在"_qs);
        QCOMPARE(textOf([&] { root.Union(&stranger, a, 5, u"x"_qs); }), u"Node not in Tree"_qs);
        QCOMPARE(textOf([&] { root.Union(a, &stranger, 5, u"x"_qs); }), u"外结点没找到"_qs);
        // A failed union leaves the ring as it was.
        QCOMPARE(Shape(root), u"a b"_qs);
        QCOMPARE(a->Next, b);
    }
};

// QTEST_MAIN builds the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTitleTree)
#include "test_titletree.moc"
