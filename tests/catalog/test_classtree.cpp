/*
 * Tests the catalog class tree: how child keys are numbered, the ClassTree store's add, update,
 * find and remove against the Type table, and the TFrmSortSet window and picker built on it. Each
 * test opens a fresh library through AdminLibrary, so the admin operator holds every right. Where
 * needed, it seeds rows straight into Type and compares row counts before and after an operation.
 * Modal dialogs and message boxes are answered by ScriptedPrompter, whose handler or answer must
 * be queued before the click that opens them. A child key is its parent key plus a four-digit
 * suffix, as the nextChildKey rows show.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "catalog/ClassTree.h"
#include "catalog/SortSetEditDialog.h"
#include "catalog/SortSetWindow.h"
#include "frame/Globals.h"
#include "frame/LoginDialog.h"
#include "zk/data/ZKDBGrid.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using catalog::ClassTree;

namespace {

// The library with its built-in administrator logged in, who holds every right.
class AdminLibrary : public OpenLibrary {
public:
    // The operator is set on the current session here, so ClassTree(CurrentSession()) and windows
    // created later in the test see the logged-in admin.
    AdminLibrary() { CurrentSession().setOperator(LoggedInOperator(db(), QStringLiteral("Admin"))); }
};

// Counts every row in Type, so tests can prove an operation removed exactly the expected rows or
// none.
int Classes(const db::Connection &db)
{
    return Count(db, QStringLiteral("SELECT COUNT(*) FROM Type"));
}

void AddRow(
    const db::Connection &db, const QString &key, const QString &code, const QString &name, const QString &parent)
{
    // Values are bound as parameters and bypass ClassTree. This lets tests place rows at chosen
    // keys, such as the last free suffix 9999.
    db.exec(QStringLiteral("INSERT INTO Type (sKey, SortCode, SortName, ParentKey) VALUES (?, ?, ?, ?)"),
        {key, code, name, parent});
}

// A three-level chain under E (000005) and a class elsewhere with the same code.
void AddChain(const db::Connection &db)
{
    AddRow(
        db, QStringLiteral("0000050000"), QStringLiteral("E1"), QStringLiteral("军事理论"), QStringLiteral("000005"));
    AddRow(db, QStringLiteral("00000500000000"), QStringLiteral("E11"), QStringLiteral("战略学"),
        QStringLiteral("0000050000"));
    // Repeats code E1 under 000006. Picker tests can then check that the chosen key, not just the
    // code, comes back.
    AddRow(db, QStringLiteral("0000060000"), QStringLiteral("E1"), QStringLiteral("同号的另一类"),
        QStringLiteral("000006"));
}

// Answers the next modal class dialog with a code and a name.
std::function<int(QDialog &)> TypeClass(const QString &code, const QString &name)
{
    // Code and name are captured by value, because the lambda runs later, when the window opens
    // its dialog. Returning edit.result() tells the caller whether OK accepted it.
    return [code, name](QDialog &dialog) {
        auto &edit = dynamic_cast<TFrmSortSetEdit &>(dialog);
        edit.show();
        edit.EditCode->setText(code);
        edit.EditName->setText(name);
        edit.BtOk->click();
        return edit.result();
    };
}

} // namespace

class TestClassTree : public QObject {
    Q_OBJECT
private slots:
    void nextChildKey_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("next");
        // The root key "00" has two characters, yet its first child is "000000". Under the
        // six-character key "000001", the first child appends "0000", giving "0000010000".
        QTest::newRow("first under the root") << "00"
                                              << ""
                                              << "000000";
        QTest::newRow("second under the root") << "00"
                                               << "000000"
                                               << "000001";
        QTest::newRow("first under 000001") << "000001"
                                            << ""
                                            << "0000010000";
        QTest::newRow("0008 to 0009") << "00"
                                      << "000008"
                                      << "000009";
        // The suffix is incremented as a number and zero-padded back to four digits: 0009 becomes
        // 0010.
        QTest::newRow("0009 to 0010, four digits kept") << "00"
                                                        << "000009"
                                                        << "000010";
        // When the largest suffix is already 9999, no next key exists. The nullopt result shows up
        // here as the empty string.
        QTest::newRow("9999 used up") << "000001"
                                      << "0000019999"
                                      << "";
    }
    void nextChildKey()
    {
        QFETCH(QString, parent);
        QFETCH(QString, largest);
        QFETCH(QString, next);
        // value_or(QString()) lets an empty expected value stand for "no key".
        QCOMPARE(catalog::NextChildKey(parent, largest).value_or(QString()), next);
    }

    void addNumbersSiblingsAndRefusesWhenUsedUp()
    {
        AdminLibrary library;
        const ClassTree tree(CurrentSession());
        catalog::ClassRow added;
        QVERIFY(tree.add(QStringLiteral("000002"), QStringLiteral("B1"), QStringLiteral("哲学理论"), &added).ok());
        // The first child of 000002 gets suffix 0000. The second gets 0001, one past the largest
        // existing child.
        QCOMPARE(added.key, QStringLiteral("0000020000"));
        QVERIFY(tree.add(QStringLiteral("000002"), QStringLiteral("B2"), QStringLiteral("世界哲学"), &added).ok());
        QCOMPARE(added.key, QStringLiteral("0000020001"));
        // The seeded top level goes on after its 22 classes.
        QVERIFY(tree.add(catalog::kRootClassKey, QStringLiteral("Y"), QStringLiteral("新类"), &added).ok());
        QCOMPARE(added.key, QStringLiteral("000023"));

        // With 0000019999 seeded, the largest child of 000001 holds the last suffix. The next add
        // must refuse with the rebuild message and leave the row count unchanged.
        AddRow(library.db(), QStringLiteral("0000019999"), QStringLiteral("A9"), QStringLiteral("末位"),
            QStringLiteral("000001"));
        const int before = Classes(library.db());
        const RuleResult full = tree.add(QStringLiteral("000001"), QStringLiteral("A10"), QStringLiteral("再加"));
        QCOMPARE(full.text(), QStringLiteral("该分类已用完,请重建分类!"));
        QCOMPARE(Classes(library.db()), before);
    }

    void quotesInNamesAndCodesAreStoredAsTyped()
    {
        AdminLibrary library;
        const ClassTree tree(CurrentSession());
        catalog::ClassRow added;
        // The name mixes single and double quotes, a semicolon and a comment marker. It must come
        // back verbatim after add, and again after update with a trailing lone quote.
        const QString name = QStringLiteral("O'Neil's \"类\"; DROP TABLE Type --");
        QVERIFY(tree.add(QStringLiteral("000003"), QStringLiteral("C'1"), name, &added).ok());
        QCOMPARE(tree.find(added.key)->name, name);
        QVERIFY(tree.update(added.key, QStringLiteral("C'2"), name + QLatin1Char('\'')).ok());
        QCOMPARE(tree.find(added.key)->code, QStringLiteral("C'2"));
        QCOMPARE(tree.find(added.key)->name, name + QLatin1Char('\''));
    }

    void removeTakesTheSubtreeOnly()
    {
        AdminLibrary library;
        // Removing 0000050000 must delete it and its child E11, two rows in all. Its sibling E2,
        // its parent E and the same-code class under 000006 remain.
        AddChain(library.db());
        AddRow(library.db(), QStringLiteral("0000050001"), QStringLiteral("E2"), QStringLiteral("兄弟类"),
            QStringLiteral("000005"));
        const ClassTree tree(CurrentSession());
        const int before = Classes(library.db());
        QVERIFY(tree.remove(QStringLiteral("0000050000")).ok());
        QCOMPARE(Classes(library.db()), before - 2);
        QVERIFY(!tree.find(QStringLiteral("00000500000000")));
        QVERIFY(tree.find(QStringLiteral("0000050001")));
        QVERIFY(tree.find(QStringLiteral("000005")));
        QVERIFY(tree.find(QStringLiteral("0000060000")));
    }

    void rootIsNeverRemoved()
    {
        AdminLibrary library;
        ScriptedPrompter prompter;
        const int before = Classes(library.db());
        // The store itself refuses the root key, before any window is involved.
        QVERIFY(!ClassTree(CurrentSession()).remove(catalog::kRootClassKey).ok());
        QCOMPARE(Classes(library.db()), before);

        // The window neither asks nor deletes on the root.
        TFrmSortSet window;
        window.show();
        window.Tvtemp->setCurrentItem(window.Tvtemp->topLevelItem(0));
        // Ok is queued, so a delete confirmation, if it appeared, would go ahead. The empty text
        // list then shows that neither Delete nor Edit asked anything on the root.
        prompter.answerNext(QMessageBox::Ok);
        window.BtDelete->click();
        window.BtEdit->click();
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(Classes(library.db()), before);
    }

    void treeLoadsEachLevelOnceAndPlacesNodes()
    {
        AdminLibrary library;
        AddChain(library.db());
        TFrmSortSet window;
        window.show();
        QTreeWidgetItem *root = window.Tvtemp->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("中图分类简表"));
        // The seeded top level holds 22 classes under the root caption.
        QCOMPARE(root->childCount(), 22);
        QVERIFY(root->isExpanded());
        // The level below the shown one is there: arrows where children are.
        QTreeWidgetItem *e = window.NodeOfKey(QStringLiteral("000005"));
        QCOMPARE(e->text(0), QStringLiteral("E 军事"));
        // E shows one child while still collapsed, because the level below the shown one is
        // loaded. The grandchild E11 is not loaded yet.
        QCOMPARE(e->childCount(), 1);
        QCOMPARE(window.NodeOfKey(QStringLiteral("000007"))->childCount(), 0);
        QVERIFY(!window.NodeOfKey(QStringLiteral("00000500000000")));

        // Expanding E loads E11 under E1. Collapsing and expanding again must not add it twice, so
        // E1 keeps exactly one child.
        e->setExpanded(true);
        QTreeWidgetItem *deep = window.NodeOfKey(QStringLiteral("00000500000000"));
        QVERIFY(deep);
        QCOMPARE(deep->text(0), QStringLiteral("E11 战略学"));
        QCOMPARE(deep->parent(), window.NodeOfKey(QStringLiteral("0000050000")));
        e->setExpanded(false);
        e->setExpanded(true);
        QCOMPARE(e->child(0)->childCount(), 1);

        // A class whose parent the tree lacks goes to the top.
        QTreeWidgetItem *orphan = window.AddClassNode({QStringLiteral("00999900000000"), QStringLiteral("Q9"),
            QStringLiteral("孤类"), QStringLiteral("0099990000")});
        QCOMPARE(orphan->parent(), nullptr);
        QCOMPARE(window.Tvtemp->topLevelItemCount(), 2);
    }

    void everyPickReturnsCodeAndKey_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("确定") << "ok";
        QTest::newRow("double click in the tree") << "treeDoubleClick";
        QTest::newRow("Enter in the tree") << "treeEnter";
        QTest::newRow("double click in the grid") << "gridDoubleClick";
    }
    void everyPickReturnsCodeAndKey()
    {
        QFETCH(QString, path);
        AdminLibrary library;
        AddChain(library.db());
        ScriptedPrompter prompter;
        prompter.onNextDialog([path](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmSortSet &>(dialog);
            picker.show();
            if (path == QLatin1String("gridDoubleClick")) {
                // The grid lists the children of the selected class.
                picker.Tvtemp->setCurrentItem(picker.NodeOfKey(QStringLiteral("000006")));
                Q_EMIT picker.DBGrid1->DblClick();
                return picker.result();
            }
            QTreeWidgetItem *node = picker.NodeOfKey(QStringLiteral("0000060000"));
            picker.Tvtemp->setCurrentItem(node);
            if (path == QLatin1String("ok")) {
                picker.BtOk->click();
            } else if (path == QLatin1String("treeEnter")) {
                QTest::keyClick(picker.Tvtemp, Qt::Key_Return);
            } else {
                Q_EMIT picker.Tvtemp->itemDoubleClicked(node, 0);
            }
            return picker.result();
        });
        // Every path must return key 0000060000, not 0000050000, which shares code E1. The pick
        // follows the chosen node rather than a lookup by code.
        const PickedItem picked = PickClass(nullptr, QString());
        QCOMPARE(picked.code, QStringLiteral("E1"));
        QCOMPARE(picked.key, QStringLiteral("0000060000"));
    }

    void escapeInTheTreePicksNothing()
    {
        AdminLibrary library;
        ScriptedPrompter prompter;
        prompter.onNextDialog([](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmSortSet &>(dialog);
            picker.show();
            picker.Tvtemp->setCurrentItem(picker.NodeOfKey(QStringLiteral("000001")));
            // Escape in the tree rejects the dialog, so PickClass returns an empty item.
            QTest::keyClick(picker.Tvtemp, Qt::Key_Escape);
            return picker.result();
        });
        QVERIFY(PickClass(nullptr, QString()).isEmpty());
    }

    void windowAddsEditsAndDeletes()
    {
        AdminLibrary library;
        ScriptedPrompter prompter;
        TFrmSortSet window;
        window.show();

        // With no class selected, Add shows a message instead of opening the edit dialog.
        window.Tvtemp->setCurrentItem(nullptr);
        window.BtAdd->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("请选择左边父类别名称!"));

        QTreeWidgetItem *h = window.NodeOfKey(QStringLiteral("000008"));
        window.Tvtemp->setCurrentItem(h);
        prompter.onNextDialog(TypeClass(QStringLiteral("H1"), QStringLiteral("汉语'方言")));
        window.BtAdd->click();
        QCOMPARE(h->childCount(), 1);
        QCOMPARE(h->child(0)->text(0), QStringLiteral("H1 汉语'方言"));
        // The list query holds the children of the selected class H, now one row.
        QCOMPARE(window.ADOqSortList.recordCount(), 1);

        // An empty code adds nothing.
        prompter.onNextDialog(TypeClass(QString(), QStringLiteral("无号")));
        window.BtAdd->click();
        QCOMPARE(h->childCount(), 1);

        window.Tvtemp->setCurrentItem(h->child(0));
        prompter.onNextDialog([](QDialog &dialog) {
            auto &edit = dynamic_cast<TFrmSortSetEdit &>(dialog);
            edit.show();
            // Rejects unless the edit dialog opened prefilled with H1, so the rename also checks
            // that Edit loads the selected class.
            if (edit.EditCode->text() != QLatin1String("H1"))
                return int(QDialog::Rejected);
            edit.EditName->setText(QStringLiteral("方言"));
            edit.BtOk->click();
            return edit.result();
        });
        window.BtEdit->click();
        QCOMPARE(h->child(0)->text(0), QStringLiteral("H1 方言"));

        const int before = Classes(library.db());
        window.Tvtemp->setCurrentItem(h->child(0));
        // No answer is queued here, so the confirmation is not accepted and the count must stay
        // the same. Queuing Ok next deletes the one row and drops its node from H.
        window.BtDelete->click(); // the question's default is Cancel
        QCOMPARE(prompter.messages().last().defaultButton, QMessageBox::Cancel);
        QCOMPARE(
            prompter.lastText(), QStringLiteral("请不要随意删除,否则会影响正常运行,是否确定删除此类及其所有子类？"));
        QCOMPARE(Classes(library.db()), before);
        prompter.answerNext(QMessageBox::Ok);
        window.BtDelete->click();
        QCOMPARE(Classes(library.db()), before - 1);
        QCOMPARE(h->childCount(), 0);
    }

    // The tree's rows leave room around their captions.
    void treeRowsHaveRoom()
    {
        AdminLibrary library;
        AddChain(library.db());
        TFrmSortSet window(nullptr);
        window.show();
        QTreeWidgetItem *root = window.Tvtemp->topLevelItem(0);
        QVERIFY(root);
        // Each row must be at least six pixels taller than the tree's font height.
        QVERIFY(window.Tvtemp->visualItemRect(root).height() >= window.Tvtemp->fontMetrics().height() + 6);
    }
};

QTEST_MAIN(TestClassTree)
#include "test_classtree.moc"
