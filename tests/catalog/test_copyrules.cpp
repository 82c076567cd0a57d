/*
 * Tests the catalogue copy rules and pre-catalogue transfer against a fresh OpenLibrary database
 * for every test function and data row. Each test seeds rows through small SQL helpers (addCopy,
 * addOrder, direct exec), calls one CopyRules or PreCatalogue method, and compares either its
 * return value or the table contents afterwards. init builds the library, pins the business date
 * and adds class TP9, and cleanup destroys it, so rows never carry over between cases. Data-driven
 * tests pair each *_data function with the same-named test, which reads its columns with QFETCH.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "KindRows.h"
#include "catalog/CopyRules.h"
#include "catalog/PreCatalogue.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"

#include <QTest>

class TestCopyRules : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }
    // Runs the fixture's Count on this test's connection; callers pass COUNT(*) queries, and
    // bought also passes a single-column select of one order's BeBuy.
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }

    // Builds one INSERT with Code always first, then one column and one placeholder per key of
    // values, and returns what db().insert returns, which tests then pass as the copy's Id.
    // Example: addCopy(book, "A", {{"BookIsbn", "9787111075752"}}) inserts (Code,BookIsbn) VALUES
    // (?,?) with binds A and the ISBN. Keys are spliced into the SQL unquoted, so they must be
    // real column names of kind.copyTable.
    qint64 addCopy(const ItemKind &kind, const QString &code, const QVariantMap &values = {}) const
    {
        QStringList columns{QStringLiteral("Code")};
        QStringList marks{QStringLiteral("?")};
        QVariantList binds{code};
        // Column, placeholder and bind are appended in the same pass, so they stay aligned
        // whatever key order the map iterates in.
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return db().insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.copyTable, columns.join(u','), marks.join(u',')),
            binds);
    }
    // BeBuy is left to the table default; newCopyCountsAgainstOrders expects an untouched order to
    // read 0.
    void addOrder(const ItemKind &kind, const QString &code, const QString &name, const QString &isbn) const
    {
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Name, BookIsbn) VALUES (?, ?, ?)").arg(kind.orderTable),
            {code, name, isbn});
    }
    int bought(const ItemKind &kind, const QString &order) const
    {
        return count(QStringLiteral("SELECT BeBuy FROM %1 WHERE Code = ?").arg(kind.orderTable), {order});
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so each case starts from an empty
    // library; the fixed business date keeps date-dependent rules repeatable, and TP9 is the one
    // known class the tests treat as valid (ZZ is never added).
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        db().exec(QStringLiteral("INSERT INTO Type (sKey, SortCode, SortName) VALUES ('T9', 'TP9', '测试类')"));
    }
    void cleanup() { m_library.reset(); }

    // Expected spellings are ordered: the typed text first, then each derived form not equal to
    // it, with generated hyphens in fixed 3-1-4-4-1 (ISBN-13) and 1-4-4-1 (ISBN-10) groups.
    void isbnSpellings_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("spellings");
        // The ISBN-10 drops 978 and recomputes the check digit:
        // 7×10+1×9+1×8+1×7+0×6+7×5+5×4+7×3+5×2 = 180, 180 mod 11 = 4, 11−4 = 7, giving 7111075757.
        QTest::newRow("plain 13") << "9787111075752"
                                  << QStringList{"9787111075752", "978-7-1110-7575-2", "7111075757", "7-1110-7575-7"};
        QTest::newRow("hyphenated 13") << "978-7-111-07575-2"
                                       << QStringList{"978-7-111-07575-2", "9787111075752", "978-7-1110-7575-2",
                                              "7111075757", "7-1110-7575-7"};
        QTest::newRow("plain 10") << "7111075757"
                                  << QStringList{"7111075757", "9787111075752", "978-7-1110-7575-2", "7-1110-7575-7"};
        QTest::newRow("hyphenated 10") << "7-111-07575-7"
                                       << QStringList{"7-111-07575-7", "9787111075752", "978-7-1110-7575-2",
                                              "7111075757", "7-1110-7575-7"};
        // The 13-digit form recomputes its check digit: weighted sum of 978711107503 with weights
        // 1,3 is 95, so (10−5) mod 10 = 5. The generated hyphenated ISBN-10 ends in lowercase x
        // although the typed text keeps X.
        QTest::newRow("10 ending X") << "711107503X"
                                     << QStringList{
                                            "711107503X", "9787111075035", "978-7-1110-7503-5", "7-1110-7503-x"};
        // A 979 prefix has no ISBN-10 equivalent, so only the typed text and its hyphenated
        // 13-digit form are expected.
        QTest::newRow("979 has no ISBN-10") << "9791032305690" << QStringList{"9791032305690", "979-1-0323-0569-0"};
        QTest::newRow("other length") << "12345" << QStringList{"12345"};
        QTest::newRow("ten letters") << "abcdefghij" << QStringList{"abcdefghij"};
        QTest::newRow("thirteen letters") << "abcdefghijklm" << QStringList{"abcdefghijklm"};
        // An X anywhere but the last place means the text is not taken as an ISBN-10.
        QTest::newRow("X not last") << "71110X5757" << QStringList{"71110X5757"};
        // Empty input gives an empty list, not a list holding one empty string.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void isbnSpellings()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, spellings);
        // Only the spellings member is compared, order included.
        QCOMPARE(SpellingsOf(typed).spellings, spellings);
    }

    // Copies stored under every spelling publishers and librarians use; each
    // search lists the barcodes it must find, no more.
    void isbnSearchFindsEverySpelling_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // A to D store the same ISBN in four different spellings, so every spelling of it must
        // find all four.
        const QStringList same{"A", "B", "C", "D"};
        QTest::newRow("plain 13") << "9787111075752" << same;
        QTest::newRow("hyphenated 13, real groups") << "978-7-111-07575-2" << same;
        QTest::newRow("plain 10") << "7111075757" << same;
        // B is stored as 7-111-07575-7, which is none of the strings isbnSpellings lists for a
        // hyphenated 10-digit input, yet B is expected, so the condition must match more than
        // those exact strings.
        QTest::newRow("hyphenated 10, fixed groups") << "7-1110-7575-7" << same;
        QTest::newRow("stored X found by its 13") << "9787111075035" << QStringList{"X"};
        // Finds X, stored as 7-111-07503-X, although both case and hyphens differ from the typed
        // text.
        QTest::newRow("stored X found by lower x") << "711107503x" << QStringList{"X"};
        QTest::newRow("979") << "979-10-323-0569-0" << QStringList{"N"};
        // Text that is not an ISBN matches only its exact stored text, so only L is found.
        QTest::newRow("not an ISBN: exact text only") << "abcdefghij" << QStringList{"L"};
        QTest::newRow("nothing") << "12345" << QStringList{};
    }
    void isbnSearchFindsEverySpelling()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        const ItemKind &book = BookKind();
        addCopy(book, "A", {{"BookIsbn", "9787111075752"}});
        addCopy(book, "B", {{"BookIsbn", "7-111-07575-7"}});
        addCopy(book, "C", {{"BookIsbn", "978-7-1110-7575-2"}});
        addCopy(book, "D", {{"BookIsbn", "7111075757"}});
        addCopy(book, "X", {{"BookIsbn", "7-111-07503-X"}});
        addCopy(book, "N", {{"BookIsbn", "9791032305690"}});
        addCopy(book, "L", {{"BookIsbn", "abcdefghij"}});
        // The condition carries its own SQL fragment and binds; ORDER BY Code makes the compared
        // list deterministic.
        const db::Condition condition = IsbnCondition(typed);
        QSqlQuery rows = db().query(
            QStringLiteral("SELECT Code FROM Bookinfo WHERE %1 ORDER BY Code").arg(condition.sql), condition.binds);
        QStringList codes;
        while (rows.next())
            codes << rows.value(0).toString();
        QCOMPARE(codes, found);
    }

    // The expected number is one past the largest numeric value in the class, so gaps are never
    // reused and non-numeric values are skipped; when editing (adding false) no number is
    // produced.
    void callNumbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("existing"); // SortNum of books, Scode of magazines, all in class TP9
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("sortNum"); // empty: no number given
        QTest::newRow("book, first of class") << "book" << QStringList{} << true << "1";
        // Largest existing is 7, so the next is 8, not the gap at 3.
        QTest::newRow("book, gaps not reused") << "book" << QStringList{"1", "2", "7"} << true << "8";
        QTest::newRow("book, non-numeric passed over") << "book" << QStringList{"1", "x2", "", "3"} << true << "4";
        // abc is skipped, leaving 5 as the largest, so 6.
        QTest::newRow("book, non-numeric first") << "book" << QStringList{"abc", "5"} << true << "6";
        QTest::newRow("book, editing") << "book" << QStringList{"1"} << false << "";
        QTest::newRow("magazine, first of class") << "magazine" << QStringList{} << true << "1";
        QTest::newRow("magazine, gaps not reused")
            << "magazine" << QStringList{"TP9/1", "TP9/2", "TP9/7"} << true << "8";
        // TP98/3 is stored on a copy whose SortCode is TP9 and is still not counted, so a magazine
        // number counts only when its Scode begins with TP9/.
        QTest::newRow("magazine, other class not counted")
            << "magazine" << QStringList{"TP9/1", "TP98/3"} << true << "2";
        // The tail a is not a number and is passed over; 2 is the largest, so 3.
        QTest::newRow("magazine, non-numeric tail passed over")
            << "magazine" << QStringList{"TP9/a", "TP9/2"} << true << "3";
        QTest::newRow("magazine, editing") << "magazine" << QStringList{"TP9/1"} << false << "";
    }
    void callNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, existing);
        QFETCH(bool, adding);
        QFETCH(QString, sortNum);
        const ItemKind &itemKind = KindNamed(kind);
        int serial = 0;
        for (const QString &value : existing) {
            // Books keep the bare number in SortNum; magazines keep the class-prefixed text in
            // Scode.
            const QString column = itemKind.isMagazine ? QStringLiteral("Scode") : QStringLiteral("SortNum");
            // Codes C1, C2 and so on keep every seeded barcode distinct.
            addCopy(itemKind, QStringLiteral("C%1").arg(++serial), {{"SortCode", "TP9"}, {column, value}});
        }
        // A copy of another class with a larger number changes nothing.
        addCopy(itemKind, "OTHER", {{"SortCode", "TP8"}, {"SortNum", "50"}, {"Scode", "TP8/50"}});
        const std::optional<catalog::CallNumber> next
            = catalog::CopyRules(CurrentSession(), itemKind).nextCallNumber(QStringLiteral("TP9"), adding);
        // An empty sortNum in the data row means no number is expected at all.
        QCOMPARE(next.has_value(), !sortNum.isEmpty());
        if (next) {
            QCOMPARE(next->sortNum, sortNum);
            // Both kinds expect scode as the class, a slash and the number, for example TP9/8.
            QCOMPARE(next->scode, QStringLiteral("TP9/") + sortNum);
        }
    }

    // A prefix decides only when exactly one publisher holds it: 7-5053-1234-5 matches 7-50 (held
    // by two) and 7-505 (held by one, 电子); 7-5099 matches only the shared 7-50, so the answer is
    // empty.
    void publisherByIsbnPrefix_data()
    {
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<QString>("publisher");
        QTest::newRow("two at 7-50, one at 7-505") << "7-5053-1234-5"
                                                   << "电子";
        QTest::newRow("one at four characters") << "7-11-1234"
                                                << "机械";
        QTest::newRow("only ambiguous prefixes") << "7-5099-1234-5"
                                                 << "";
        QTest::newRow("no prefix") << "9-9999-9999-9"
                                   << "";
        // 7-1 is shorter than every stored prefix, so nothing matches.
        QTest::newRow("shorter than the prefix") << "7-1"
                                                 << "";
        // Expected empty even though 无 is stored with an empty prefix, which every string starts
        // with.
        QTest::newRow("empty") << ""
                               << "";
    }
    void publisherByIsbnPrefix()
    {
        QFETCH(QString, isbn);
        QFETCH(QString, publisher);
        const QList<std::pair<QString, QString>> publishers{
            {"甲", "7-50"}, {"乙", "7-50"}, {"电子", "7-505"}, {"机械", "7-11"}};
        for (const auto &[code, prefix] : publishers)
            db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES (?, ?)"), {code, prefix});
        db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES ('无', '')"));
        QCOMPARE(catalog::CopyRules(CurrentSession(), BookKind()).publisherByIsbn(isbn), publisher);
    }

    // Both lists have a fixed size and order, and neither may contain any of the excluded columns
    // in any letter case.
    void copiedColumnsInOrder()
    {
        const QStringList &book = catalog::CopiedColumns(BookKind());
        QCOMPARE(book.size(), 26);
        QCOMPARE(book.first(), QStringLiteral("Name"));
        QCOMPARE(book.last(), QStringLiteral("Remarks1"));
        const QStringList &magazine = catalog::CopiedColumns(MagazineKind());
        QCOMPARE(magazine.size(), 27);
        QCOMPARE(magazine.at(20), QStringLiteral("Pubfreq"));
        QCOMPARE(magazine.last(), QStringLiteral("SortNum"));
        for (const char *column : {"Code", "IsOut", "Borrowman", "Times", "Py", "Wb", "Wbh"}) {
            QVERIFY(!book.contains(column, Qt::CaseInsensitive));
            QVERIFY(!magazine.contains(column, Qt::CaseInsensitive));
        }
    }

    // The source is stored as an int and cast back to catalog::CopySource in the test.
    void copyCataloguingTakesTheRecordsColumns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("source");
        QTest::newRow("book from the pre-catalogue") << "book" << int(catalog::CopySource::PreCatalogue);
        QTest::newRow("book from the catalogue") << "book" << int(catalog::CopySource::Catalogue);
        QTest::newRow("magazine from the catalogue") << "magazine" << int(catalog::CopySource::Catalogue);
    }
    void copyCataloguingTakesTheRecordsColumns()
    {
        QFETCH(QString, kind);
        QFETCH(int, source);
        const ItemKind &itemKind = KindNamed(kind);
        // Shared by both seeded records; only Name is replaced per record.
        const QVariantMap values{{"Name", "数据库原理"}, {"BookIsbn", "7-111-07575-7"}, {"SortCode", "TP9"},
            {"Scode", "TP9/4"}, {"SortNum", "4"}, {"BookPrice", 39.5}};
        // Only the pre-catalogue source reads BookinfoPre; the catalogue source reads the kind's
        // own copy table.
        const QString table = catalog::CopySource(source) == catalog::CopySource::PreCatalogue
            ? QStringLiteral("BookinfoPre")
            : itemKind.copyTable;
        // Two records carry the same ISBN text, and the test expects the first one seeded to come
        // back first.
        for (const QString &name : {QStringLiteral("数据库原理"), QStringLiteral("第二本")}) {
            QVariantMap row = values;
            row.insert("Name", name);
            if (table == QStringLiteral("BookinfoPre"))
                db().exec(
                    QStringLiteral("INSERT INTO BookinfoPre (Name, BookIsbn, SortCode, Scode, SortNum, BookPrice) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {row["Name"], row["BookIsbn"], row["SortCode"], row["Scode"], row["SortNum"], row["BookPrice"]});
            else
                addCopy(itemKind, name == QStringLiteral("第二本") ? "S2" : "S1", row);
        }
        // In the catalogue cases OTHER sits in the searched table under the plain 10-digit
        // spelling of the same ISBN, yet only two records are expected, so recordsByIsbn does not
        // widen to other spellings as IsbnCondition does.
        addCopy(itemKind, "OTHER", {{"Name", "别的"}, {"BookIsbn", "7111075757"}});

        const catalog::CopyRules rules(CurrentSession(), itemKind);
        const QList<Row> records = rules.recordsByIsbn(catalog::CopySource(source), QStringLiteral("7-111-07575-7"));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.first().text("Name"), QStringLiteral("数据库原理"));
        // The copied row must carry every CopiedColumns entry, must not carry Code or Id, and must
        // keep values such as Scode, SortNum and price as stored.
        const Row copied = rules.copiedValues(records.first());
        for (const QString &column : catalog::CopiedColumns(itemKind))
            QVERIFY2(copied.contains(column), qPrintable(column));
        QVERIFY(!copied.contains("Code"));
        QVERIFY(!copied.contains("Id"));
        QCOMPARE(copied.text("Scode"), QStringLiteral("TP9/4"));
        QCOMPARE(copied.text("SortNum"), QStringLiteral("4"));
        QCOMPARE(copied.value("BookPrice").toDouble(), 39.5);
        // An ISBN stored nowhere gives an empty list.
        QVERIFY(rules.recordsByIsbn(catalog::CopySource(source), QStringLiteral("0000000000")).isEmpty());
    }

    // An empty refusal means the save is accepted. Each kind has its own text for missing fields
    // and for an unknown class, while the duplicate text is shared.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("editingExisting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("refusal");
        const QString bookRequired = QStringLiteral("图书编号、中文名称和类别必须填写！");
        const QString magazineRequired = QStringLiteral("期刊编号、名称和分类号必须填写！");
        const QString duplicate = QStringLiteral("该图书已有重码！请重新录入");
        QTest::newRow("book, new code") << "book"
                                        << "B2" << false << "书"
                                        << "TP9"
                                        << "";
        // B1 is already stored, so b1 is refused: duplicate codes are compared without regard to
        // case.
        QTest::newRow("book, duplicate in other case") << "book"
                                                       << "b1" << false << "书"
                                                       << "TP9" << duplicate;
        // With the Id of B1 given, its own code is not counted as a duplicate.
        QTest::newRow("book, own code when editing") << "book"
                                                     << "b1" << true << "书"
                                                     << "TP9"
                                                     << "";
        // A title of one space counts as missing.
        QTest::newRow("book, no title") << "book"
                                        << "B2" << false << " "
                                        << "TP9" << bookRequired;
        QTest::newRow("book, no class") << "book"
                                        << "B2" << false << "书"
                                        << "" << bookRequired;
        QTest::newRow("book, unknown class") << "book"
                                             << "B2" << false << "书"
                                             << "ZZ"
                                             << "无此分类号!";
        QTest::newRow("magazine, duplicate in other case") << "magazine"
                                                           << "b1" << false << "刊"
                                                           << "TP9" << duplicate;
        QTest::newRow("magazine, no code") << "magazine"
                                           << "" << false << "刊"
                                           << "TP9" << magazineRequired;
        QTest::newRow("magazine, unknown class") << "magazine"
                                                 << "M2" << false << "刊"
                                                 << "ZZ"
                                                 << "无此类别!";
        // The magazine class lookup ignores case, so tp9 finds TP9.
        QTest::newRow("magazine, class in other case") << "magazine"
                                                       << "M2" << false << "刊"
                                                       << "tp9"
                                                       << "";
    }
    void saveChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(bool, editingExisting);
        QFETCH(QString, name);
        QFETCH(QString, classCode);
        QFETCH(QString, refusal);
        const ItemKind &itemKind = KindNamed(kind);
        // Seeds B1 in class TP9; the checked row has a null Id unless it stands for editing B1.
        const qint64 id = addCopy(itemKind, "B1", {{"Name", "旧"}, {"SortCode", "TP9"}});
        const Row row{{"Id", editingExisting ? QVariant(id) : QVariant()}, {"Code", code}, {"Name", name},
            {"SortCode", classCode}};
        QCOMPARE(catalog::CopyRules(CurrentSession(), itemKind).checkSave(row).text(), refusal);
    }

    void deleteRefusedWhileOnLoan_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("book") << "book";
        QTest::newRow("magazine") << "magazine";
    }
    // Only the on-loan IsOut value refuses deletion; the in-library value and a copy never given
    // IsOut are both allowed.
    void deleteRefusedWhileOnLoan()
    {
        QFETCH(QString, kind);
        const ItemKind &itemKind = KindNamed(kind);
        const qint64 out = addCopy(itemKind, "OUT", {{"IsOut", "外借"}});
        const qint64 in = addCopy(itemKind, "IN", {{"IsOut", "在馆"}});
        const qint64 never = addCopy(itemKind, "NEW");
        const catalog::CopyRules rules(CurrentSession(), itemKind);
        QCOMPARE(rules.checkDelete(out).text(), QStringLiteral("该书籍正在外借,不能删除!"));
        QVERIFY(rules.checkDelete(in).ok());
        QVERIFY(rules.checkDelete(never).ok());
    }

    // When adding, beforeSave raises BeBuy on orders whose Name equals the title or whose BookIsbn
    // equals the ISBN. An empty title or ISBN matches nothing, so EMPTY never changes and TITLE is
    // matched only by name. Example: 数据库 plus 7111075757 raises TITLE and ISBN, giving {1,1,0,0}.
    void newCopyCountsAgainstOrders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QList<int>>("expected"); // BeBuy of the orders TITLE, ISBN, EMPTY, OTHER
        QTest::newRow("book, title and ISBN") << "book"
                                              << "数据库"
                                              << "7111075757" << true << QList<int>{1, 1, 0, 0};
        QTest::newRow("book, empty ISBN matches no empty order") << "book"
                                                                 << "数据库"
                                                                 << "" << true << QList<int>{1, 0, 0, 0};
        QTest::newRow("book, empty title matches no empty order") << "book"
                                                                  << ""
                                                                  << "7111075757" << true << QList<int>{0, 1, 0, 0};
        QTest::newRow("book, neither") << "book"
                                       << ""
                                       << "" << true << QList<int>{0, 0, 0, 0};
        QTest::newRow("book, editing counts nothing") << "book"
                                                      << "数据库"
                                                      << "7111075757" << false << QList<int>{0, 0, 0, 0};
        // Magazines use their own order table with the same rule.
        QTest::newRow("magazine, empty ISBN") << "magazine"
                                              << "数据库"
                                              << "" << true << QList<int>{1, 0, 0, 0};
    }
    void newCopyCountsAgainstOrders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, isbn);
        QFETCH(bool, adding);
        QFETCH(QList<int>, expected);
        const ItemKind &itemKind = KindNamed(kind);
        addOrder(itemKind, "TITLE", "数据库", "");
        addOrder(itemKind, "ISBN", "", "7111075757");
        addOrder(itemKind, "EMPTY", "", "");
        addOrder(itemKind, "OTHER", "别的", "123");
        // The copy is stored so the editing row has a real Id; when adding, the Row passed carries
        // a null Id instead.
        const qint64 id = addCopy(itemKind, "C1", {{"Name", name}, {"BookIsbn", isbn}});
        const Row copy{{"Id", adding ? QVariant() : QVariant(id)}, {"Code", "C1"}, {"Name", name}, {"BookIsbn", isbn}};
        // With adding false no order changes, as the editing row expects.
        catalog::CopyRules(CurrentSession(), itemKind).beforeSave(copy, adding);
        QCOMPARE((QList<int>{bought(itemKind, "TITLE"), bought(itemKind, "ISBN"), bought(itemKind, "EMPTY"),
                     bought(itemKind, "OTHER")}),
            expected);
    }

    void barcodeChangeMovesLoansAndWriteOffs_data()
    {
        QTest::addColumn<QString>("kind");
        // When true, updates of the copy table are refused, so the barcode UPDATE throws
        // db::DbError inside the transaction.
        QTest::addColumn<bool>("failWrite");
        QTest::newRow("book") << "book" << false;
        QTest::newRow("book, save fails") << "book" << true;
        QTest::newRow("magazine") << "magazine" << false;
        QTest::newRow("magazine, save fails") << "magazine" << true;
    }
    // Editing a copy's barcode from A1 to B2 must move it in the kind's loan and write-off tables;
    // if the copy update then fails, every change must be undone together.
    void barcodeChangeMovesLoansAndWriteOffs()
    {
        QFETCH(QString, kind);
        QFETCH(bool, failWrite);
        const ItemKind &itemKind = KindNamed(kind);
        const ItemKind &otherKind = itemKind.isMagazine ? BookKind() : MagazineKind();
        const qint64 id = addCopy(itemKind, "A1", {{"Name", "书"}});
        // One loan in each state; both are expected to move, hence the count of 2.
        for (const char *state : {"未还", "已还"})
            db().exec(
                QStringLiteral("INSERT INTO %1 (Code, Rcode, State) VALUES ('A1', 'R1', ?)").arg(itemKind.loanTable),
                {state});
        // Same barcode in the other kind's loan table; it must never be touched.
        db().exec(
            QStringLiteral("INSERT INTO %1 (Code, Rcode, State) VALUES ('A1', 'R1', '未还')").arg(otherKind.loanTable));
        db().exec(QStringLiteral("INSERT INTO %1 (Code, RCode) VALUES ('A1', 'R1')").arg(itemKind.writeOffTable));
        if (failWrite)
            RefuseWrites(db(), itemKind.copyTable, QStringLiteral("UPDATE"));

        const catalog::CopyRules rules(CurrentSession(), itemKind);
        const Row copy{{"Id", id}, {"Code", "B2"}, {"Name", "书"}};
        bool saved = false;
        // beforeSave runs inside this transaction; when the UPDATE throws, commit is skipped and
        // the test expects loans and write-offs back at A1, so those writes must join the same
        // transaction.
        try {
            db::Transaction transaction(db());
            rules.beforeSave(copy, false);
            db().exec(QStringLiteral("UPDATE %1 SET Code = ? WHERE Id = ?").arg(itemKind.copyTable), {"B2", id});
            transaction.commit();
            saved = true;
        } catch (const db::DbError &) {
        }
        QCOMPARE(saved, !failWrite);
        const QString now = failWrite ? QStringLiteral("A1") : QStringLiteral("B2");
        // Reads the copy's barcode back by Id, A1 after a refused save and B2 otherwise.
        QCOMPARE(rules.storedCode(id), now);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(itemKind.loanTable), {now}), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(itemKind.writeOffTable), {now}), 1);
        // The other kind's loans of the same barcode are another copy's.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'A1'").arg(otherKind.loanTable)), 1);
    }

    // A1 to a1 differs only in case and is still written to the loan row, so the old and new codes
    // are compared with case counted.
    void letterCaseChangeIsWrittenThrough()
    {
        const qint64 id = addCopy(BookKind(), "A1");
        db().exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State) VALUES ('A1', 'R1', '未还')"));
        const catalog::CopyRules rules(CurrentSession(), BookKind());
        rules.beforeSave(Row{{"Id", id}, {"Code", "a1"}}, false);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Code FROM Borrowinfo")).toString(), QStringLiteral("a1"));
    }

    // A title longer than the input-code columns is transferred with its
    // codes cut to them.
    void transferOfALongTitle()
    {
        const QString title = QStringLiteral("中华人民共和国国家图书馆藏古籍善本书目丛刊第一辑经部史部子部集部丛部总目"
                                             "索引附录补遗卷一至卷五以及续编目录共十卷本");
        // Pins the length to 57 so an edit to the literal cannot quietly remove the over-long
        // case.
        QCOMPARE(title.size(), 57);
        const qint64 id
            = db().insert(QStringLiteral("INSERT INTO BookinfoPre (Name, SortCode) VALUES (?, 'TP9')"), {title});
        // Moves the pre-catalogue record into the catalogue as L001; the returned result is
        // printed if it is not ok, and copyId locates the new row.
        const catalog::TransferResult done = catalog::PreCatalogue(CurrentSession()).transfer(id, u"L001"_qs, false);
        QVERIFY2(done.result.ok(), qPrintable(done.result.text()));
        QSqlQuery copy
            = db().query(QStringLiteral("SELECT Name, Py, Wb, Wbh FROM Bookinfo WHERE Id = ?"), {done.copyId});
        QVERIFY(copy.next());
        QCOMPARE(copy.value(0).toString(), title);
        // The expected Py comes from the shared dictionary applied to just the first
        // kInputCodeLength characters of the title, and all three code columns must come out
        // exactly that long.
        const PyWbCode whole = InputCodeDictionary::shared().codesOf(title.left(kInputCodeLength));
        QCOMPARE(copy.value(1).toString(), whole.PY);
        QCOMPARE(copy.value(1).toString().size(), kInputCodeLength);
        QCOMPARE(copy.value(2).toString().size(), kInputCodeLength);
        QCOMPARE(copy.value(3).toString().size(), kInputCodeLength);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCopyRules)
#include "test_copyrules.moc"
