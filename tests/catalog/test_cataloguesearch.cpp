/*
 * Tests how the catalogue builds SQL search conditions for books, magazines and the pre-catalogue,
 * and how pre-catalogue records are transferred into the copies table or deleted. Each test starts
 * with an empty OpenLibrary whose business date is kToday. The add helper inserts rows, and the
 * matching helper runs a built db::Condition against a table and returns one column, sorted.
 * Data-driven tests supply a FillSearch lambda that fills a CopySearch, or a ready QuickSearch.
 * The result of CopySearchCondition or QuickSearchCondition is then compared with the expected
 * sorted barcodes. The transfer tests check the refusal texts, the columns copied, the keep flag,
 * and that a failed write leaves both tables unchanged.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "catalog/CatalogueSearch.h"
#include "catalog/CopyRules.h"
#include "catalog/PreCatalogue.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "frame/ItemKind.h"

#include <QTest>
#include <functional>
#include <tuple>

using catalog::CatalogueTable;
using catalog::CopyPiece;
using catalog::CopySearch;
using catalog::CopyState;
using catalog::QuickSearch;

using FillSearch = std::function<void(CopySearch &)>;
// Registering FillSearch and QuickSearch as metatypes lets QTest::addColumn and QFETCH carry them
// as column values.
Q_DECLARE_METATYPE(FillSearch)
Q_DECLARE_METATYPE(catalog::QuickSearch)

namespace {

// The business date is fixed so that RegDate offsets give the same result on every run. For
// example, A100 is registered 30 days earlier, on 2024-02-14.
const QDate kToday(2024, 3, 15);
// This new-book window is passed to CopySearchCondition. A copy exactly this many days old still
// counts as new, and one day older does not.
constexpr int kNewBookDays = 30;

} // namespace

// Each test function, and each data row, gets its own library through init and cleanup, so rows
// added by one case never reach another.
class TestCatalogueSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }
    // Counts with an optional list of bound values. Every table-size check after a transfer or
    // delete goes through it.
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }

    // Builds the INSERT from the map's keys, one "?" per column, with the values bound in the same
    // loop so the three lists stay aligned. For example, {Name, Py} gives "INSERT INTO T (Name,Py)
    // VALUES (?,?)". The transfer tests use the returned value as the row's Id.
    qint64 add(const QString &table, const QVariantMap &values) const
    {
        QStringList columns;
        QStringList marks;
        QVariantList binds;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        return db().insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), binds);
    }
    // Builds a Bookinfo row whose RegDate is kToday minus daysAgo. isOut is a QVariant so that a
    // null value can be stored as well as a string.
    QVariantMap book(const QString &code, const QString &name, const QString &py, const QString &sortCode,
        const QVariant &isOut, int daysAgo) const
    {
        return {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name}, {QStringLiteral("Py"), py},
            {QStringLiteral("SortCode"), sortCode}, {QStringLiteral("IsOut"), isOut},
            {QStringLiteral("RegDate"), kToday.addDays(-daysAgo)}};
    }
    // The barcodes (or titles, for the pre-catalogue) of the table's rows
    // matching the condition, sorted.
    QStringList matching(const QString &table, const db::Condition &condition, const QString &column) const
    {
        // The condition's SQL and binds are used unchanged. sqlOrTrue lets an empty condition, as
        // deleteShown passes, still form a valid WHERE clause. Ordering by the returned column
        // makes the list comparable with the sorted expectations.
        QSqlQuery rows = db().query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(column, table, condition.sqlOrTrue()),
            condition.binds);
        QStringList found;
        while (rows.next())
            found << rows.value(0).toString();
        return found;
    }

    // Five copies that between them cover every state (IsOut NULL, empty, 外借, 报废) and ages of 30,
    // 31, 0, 100 and 200 days. Only A100 has an ISBN, a call number and a shelf, so searches on
    // those fields can only find A100.
    void addBooks() const
    {
        const QVariant never; // IsOut NULL: never lent
        auto a100 = book(QStringLiteral("A100"), QStringLiteral("数据结构"), QStringLiteral("sjjg"),
            QStringLiteral("TP3"), never, kNewBookDays);
        a100.insert(QStringLiteral("BookIsbn"), QStringLiteral("7-111-07575-7"));
        a100.insert(QStringLiteral("Scode"), QStringLiteral("TP3/1"));
        a100.insert(QStringLiteral("BookPosi"), QStringLiteral("一楼"));
        add(QStringLiteral("Bookinfo"), a100);
        // A150 has an empty IsOut, which the InLibrary case treats like NULL. It is 31 days old,
        // one day past the new-book window.
        add(QStringLiteral("Bookinfo"),
            book(QStringLiteral("A150"), QStringLiteral("操作系统"), QStringLiteral("czxt"), QStringLiteral("TP3"),
                QStringLiteral(""), kNewBookDays + 1));
        add(QStringLiteral("Bookinfo"),
            book(QStringLiteral("A199"), QStringLiteral("数据库原理"), QStringLiteral("sjkyl"), QStringLiteral("TP31"),
                QStringLiteral("外借"), 0));
        add(QStringLiteral("Bookinfo"),
            book(QStringLiteral("A300"), QStringLiteral("数据挖掘"), QStringLiteral("sjwj"), QStringLiteral("O1"),
                QStringLiteral("报废"), 100));
        // B100's title contains an apostrophe, so the quote cases check that the text is matched
        // as data and does not break the SQL.
        add(QStringLiteral("Bookinfo"),
            book(QStringLiteral("B100"), QStringLiteral("O'Reilly手册"), QStringLiteral("osc"), QStringLiteral("K8"),
                never, 200));
    }

private Q_SLOTS:
    // The business date is set to the same kToday that the tests pass to the condition builders,
    // so the session and the tests agree on what "today" is.
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        CurrentSession().setBusinessDate(kToday);
    }
    // Releasing the library here means the next case starts with empty tables.
    void cleanup() { m_library.reset(); }

    void bookCondition_data()
    {
        QTest::addColumn<FillSearch>("fill");
        QTest::addColumn<QStringList>("expected");
        // "SJ" matches the pinyin codes sjjg, sjkyl and sjwj without regard to case. czxt and osc
        // do not match.
        QTest::newRow("name alone, by title or pinyin")
            << FillSearch([](CopySearch &s) { s.boxes[CopyPiece::Name] = QStringLiteral("SJ"); })
            << QStringList{"A100", "A199", "A300"};
        // The name's alternatives are one piece: the range narrows all of them.
        QTest::newRow("name with code range") << FillSearch([](CopySearch &s) {
            // The range is inclusive at both ends. It keeps A100 and A199 of the "sj" matches and
            // drops A300.
            s.boxes[CopyPiece::Name] = QStringLiteral("sj");
            s.codeRange = true;
            s.codeFrom = QStringLiteral("A100");
            s.codeTo = QStringLiteral("A199");
        }) << QStringList{"A100", "A199"};
        // With no name box, the inclusive range A100..A199 gives every barcode between them,
        // including A150.
        QTest::newRow("code range alone") << FillSearch([](CopySearch &s) {
            s.codeRange = true;
            s.codeFrom = QStringLiteral("A100");
            s.codeTo = QStringLiteral("A199");
        }) << QStringList{"A100", "A150", "A199"};
        QTest::newRow("in the library: never lent or returned")
            << FillSearch([](CopySearch &s) { s.state = CopyState::InLibrary; }) << QStringList{"A100", "A150", "B100"};
        QTest::newRow("out on loan") << FillSearch([](CopySearch &s) { s.state = CopyState::OnLoan; })
                                     << QStringList{"A199"};
        QTest::newRow("written off") << FillSearch([](CopySearch &s) { s.state = CopyState::WrittenOff; })
                                     << QStringList{"A300"};
        // A100 (30 days) and A199 (0 days) are new. A150 (31 days), A300 and B100 are too old.
        QTest::newRow("new books: exactly NewBookDays old is new")
            << FillSearch([](CopySearch &s) { s.newBooks = true; }) << QStringList{"A100", "A199"};
        QTest::newRow("a quote is a plain character")
            << FillSearch([](CopySearch &s) { s.boxes[CopyPiece::Name] = QStringLiteral("O'Reilly"); })
            << QStringList{"B100"};
        // Boxes and the state are combined. "tp3" matches TP3 in any case, and the InLibrary state
        // removes A199, which is on loan.
        QTest::newRow("class and state together") << FillSearch([](CopySearch &s) {
            s.boxes[CopyPiece::Sort] = QStringLiteral("tp3");
            s.state = CopyState::InLibrary;
        }) << QStringList{"A100", "A150"};
        QTest::newRow("shelf exactly") << FillSearch([](CopySearch &s) {
            s.boxes[CopyPiece::Posi] = QStringLiteral("一楼");
        }) << QStringList{"A100"};
        // A box holding only blanks adds no restriction.
        QTest::newRow("blank boxes: every copy")
            << FillSearch([](CopySearch &s) { s.boxes[CopyPiece::Writer] = QStringLiteral("  "); })
            << QStringList{"A100", "A150", "A199", "A300", "B100"};
    }
    void bookCondition()
    {
        QFETCH(FillSearch, fill);
        QFETCH(QStringList, expected);
        addBooks();
        CopySearch search;
        fill(search);
        // The book copies search offers 15 pieces. Only the boxes named in this list take part in
        // the condition.
        const auto &pieces = catalog::CopySearchPieces(BookKind(), CatalogueTable::Copies);
        QCOMPARE(pieces.size(), 15);
        const db::Condition condition
            = catalog::CopySearchCondition(db(), QStringLiteral("Bookinfo"), pieces, search, kToday, kNewBookDays);
        QCOMPARE(matching(QStringLiteral("Bookinfo"), condition, QStringLiteral("Code")), expected);
    }

    // The pre-catalogue has no barcode and no state: those boxes are not
    // offered, and the others search it without an error.
    void preCatalogueCondition()
    {
        // Only the first record has pinyin and a RegDate of today. The second lacks both, so the
        // name and new-book filters must cope with NULLs.
        add(QStringLiteral("BookinfoPre"),
            {{QStringLiteral("Name"), QStringLiteral("数据结构")}, {QStringLiteral("Py"), QStringLiteral("sjjg")},
                {QStringLiteral("RegDate"), kToday}});
        add(QStringLiteral("BookinfoPre"), {{QStringLiteral("Name"), QStringLiteral("操作系统")}});
        const auto &pieces = catalog::CopySearchPieces(BookKind(), CatalogueTable::PreCatalogue);
        // The pre-catalogue has no barcode and no lending state, so none of these pieces may be
        // offered.
        for (CopyPiece missing : {CopyPiece::Code, CopyPiece::State, CopyPiece::CodeRange})
            QVERIFY(!pieces.contains(missing));
        CopySearch search;
        search.boxes[CopyPiece::Name] = QStringLiteral("sj");
        search.newBooks = true;
        search.state = CopyState::OnLoan; // no such box: ignored
        const db::Condition condition
            = catalog::CopySearchCondition(db(), QStringLiteral("BookinfoPre"), pieces, search, kToday, kNewBookDays);
        QCOMPARE(matching(QStringLiteral("BookinfoPre"), condition, QStringLiteral("Name")),
            QStringList{QStringLiteral("数据结构")});
    }

    void magazineCondition_data()
    {
        QTest::addColumn<FillSearch>("fill");
        QTest::addColumn<QStringList>("expected");
        // currentIssues is left as CopySearch sets it. The year box then yields only this year's
        // current issues: M1 and M4, but not M2 (not current) or M3 (last year).
        QTest::newRow("plain OK: current issues of the business year")
            << FillSearch([](CopySearch &s) { s.boxes[CopyPiece::Year] = QString::number(kToday.year()); })
            << QStringList{"M1", "M4"};
        // The issue number alone still keeps only current issues, so M2 is left out even though it
        // is issue 3.
        QTest::newRow("year cleared, issue number only")
            << FillSearch([](CopySearch &s) { s.boxes[CopyPiece::IssueNo] = QStringLiteral("3"); })
            << QStringList{"M1", "M3"};
        // With currentIssues false, only issues marked not current match, so just M2 remains and
        // M1 does not.
        QTest::newRow("back issues of the year with the number") << FillSearch([](CopySearch &s) {
            s.boxes[CopyPiece::Year] = QString::number(kToday.year());
            s.boxes[CopyPiece::IssueNo] = QStringLiteral("3");
            s.currentIssues = false;
        }) << QStringList{"M2"};
    }
    void magazineCondition()
    {
        QFETCH(FillSearch, fill);
        QFETCH(QStringList, expected);
        const QString year = QString::number(kToday.year());
        const QString lastYear = QString::number(kToday.year() - 1);
        // Four issues, each differing from M1 in one field. M2 differs in IsNew, M3 in the year
        // and M4 in the issue number.
        for (const auto &[code, orderYear, issue, current] :
            {std::tuple{"M1", year, "3", true}, std::tuple{"M2", year, "3", false},
                std::tuple{"M3", lastYear, "3", true}, std::tuple{"M4", year, "4", true}})
            add(QStringLiteral("Magzinfo"),
                {{QStringLiteral("Code"), QString::fromLatin1(code)}, {QStringLiteral("Orderyear"), orderYear},
                    {QStringLiteral("PeriodNo"), QString::fromLatin1(issue)}, {QStringLiteral("IsNew"), current}});
        CopySearch search;
        fill(search);
        const auto &pieces = catalog::CopySearchPieces(MagazineKind(), CatalogueTable::Copies);
        // The magazine list ends with IssueKind and offers neither the new-book nor the code-range
        // piece.
        QCOMPARE(pieces.last(), CopyPiece::IssueKind);
        QVERIFY(!pieces.contains(CopyPiece::NewBooks) && !pieces.contains(CopyPiece::CodeRange));
        const db::Condition condition
            = catalog::CopySearchCondition(db(), QStringLiteral("Magzinfo"), pieces, search, kToday, kNewBookDays);
        QCOMPARE(matching(QStringLiteral("Magzinfo"), condition, QStringLiteral("Code")), expected);
    }

    void quickSearch_data()
    {
        QTest::addColumn<QuickSearch>("boxes");
        QTest::addColumn<QStringList>("expected");
        // The code box is the first field of QuickSearch, the ISBN box the second and the class
        // box the third.
        auto code = [](const char *text) { return QuickSearch{QString::fromUtf8(text), {}, {}}; };
        auto isbn = [](const char *text) { return QuickSearch{{}, QString::fromUtf8(text), {}}; };
        QTest::newRow("barcode anywhere") << code("A1") << QStringList{"A100", "A150", "A199"};
        // 据 appears in the titles of A100, A199 and A300 but in no barcode.
        QTest::newRow("title anywhere") << code("据") << QStringList{"A100", "A199", "A300"};
        // The input code must start with the text. sjkyl does, while sjjg and sjwj only share
        // "sj".
        QTest::newRow("input code start, any case") << code("SJK") << QStringList{"A199"};
        QTest::newRow("call number exactly") << code("TP3/1") << QStringList{"A100"};
        QTest::newRow("call number in other case") << code("tp3/1") << QStringList{"A100"};
        // The call number is compared whole, ignoring case, so the prefix "tp3/" finds nothing,
        // although "TP3/1" does.
        QTest::newRow("call number in part: no match") << code("tp3/") << QStringList{};
        QTest::newRow("title and barcode together") << code("A3") << QStringList{"A300"};
        QTest::newRow("a quote finds its title") << code("'") << QStringList{"B100"};
        // A % typed by the user is kept as a LIKE wildcard, so 数%构 matches 数据结构 only.
        QTest::newRow("typed % stays a wildcard") << code("数%构") << QStringList{"A100"};
        // The stored value is the hyphenated ISBN-10 7-111-07575-7, and the ISBN-13, plain ISBN-10
        // and hyphenated ISBN-13 forms all find it.
        QTest::newRow("ISBN-13 finds a hyphenated ISBN-10") << isbn("9787111075752") << QStringList{"A100"};
        QTest::newRow("plain ISBN-10") << isbn("7111075757") << QStringList{"A100"};
        QTest::newRow("hyphenated ISBN-13") << isbn("978-7-111-07575-2") << QStringList{"A100"};
        // Text that is not an ISBN is searched as written, quote included, and here matches
        // nothing.
        QTest::newRow("no ISBN: the text itself") << isbn("12'3") << QStringList{};
        // The class box matches part of the value, so TP31 (A199) is found along with TP3.
        QTest::newRow("class anywhere") << QuickSearch{{}, {}, QStringLiteral("tp3")}
                                        << QStringList{"A100", "A150", "A199"};
        // The code box is filled, so the class box is ignored and only A300 is returned, not the
        // TP3 copies.
        QTest::newRow("the first filled box wins")
            << QuickSearch{QStringLiteral("A300"), {}, QStringLiteral("TP3")} << QStringList{"A300"};
        // With no filled box the condition restricts nothing, and every copy is returned.
        QTest::newRow("every box empty: every copy")
            << QuickSearch{} << QStringList{"A100", "A150", "A199", "A300", "B100"};
    }
    void quickSearch()
    {
        QFETCH(QuickSearch, boxes);
        QFETCH(QStringList, expected);
        addBooks();
        const db::Condition condition
            = catalog::QuickSearchCondition(db(), QStringLiteral("Bookinfo"), boxes, CatalogueTable::Copies);
        QCOMPARE(matching(QStringLiteral("Bookinfo"), condition, QStringLiteral("Code")), expected);
    }

    // The barcode and the title are looked up together: a row holding part
    // of the text in its barcode and the rest in its title is no match, and
    // a whole barcode still finds the longer barcodes and the titles that
    // hold it.
    void quickSearchMatchesEachColumnWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // K10's barcode and title joined read "K100K说明", which contains "10K". It is not returned,
        // because each column must hold the text whole. A10K matches by barcode and C200 by title.
        QTest::newRow("split between barcode and title") << "10K" << QStringList{"A10K", "C200"};
        // A whole barcode finds itself, the longer K100, and D1, whose title contains K10.
        QTest::newRow("a whole barcode") << "K10" << QStringList{"D1", "K10", "K100"};
        QTest::newRow("a barcode in small letters") << "k10" << QStringList{"D1", "K10", "K100"};
    }
    void quickSearchMatchesEachColumnWhole()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // Each pair is a barcode and a title chosen so that "10K" or "K10" falls in a barcode, in
        // a title, or across the two.
        for (const auto &[code, name] : {std::pair{"K10", "0K说明"}, {"A10K", "图书"}, {"C200", "型号10K手册"},
                 {"K100", "地理"}, {"D1", "K10型"}}) {
            add(QStringLiteral("Bookinfo"),
                {{QStringLiteral("Code"), QString::fromUtf8(code)}, {QStringLiteral("Name"), QString::fromUtf8(name)}});
        }
        const db::Condition condition
            = catalog::QuickSearchCondition(db(), QStringLiteral("Bookinfo"), {text, {}, {}}, CatalogueTable::Copies);
        QCOMPARE(matching(QStringLiteral("Bookinfo"), condition, QStringLiteral("Code")), expected);
    }

    // Every barcode starting alike (the library's letter and first digit):
    // a whole barcode still finds the longer barcodes and the titles holding
    // it, and that start alone still finds every copy.
    void quickSearchWhereEveryBarcodeStartsAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // B0110 finds itself, the longer B01100, and B0200 through its title. B0100 shares only
        // the start and is left out.
        QTest::newRow("a whole barcode") << "B0110" << QStringList{"B0110", "B01100", "B0200"};
        // The start common to every barcode, in lower case, still finds all four copies.
        QTest::newRow("the shared start alone") << "b0" << QStringList{"B0100", "B0110", "B01100", "B0200"};
    }
    void quickSearchWhereEveryBarcodeStartsAlike()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        for (const auto &[code, name] :
            {std::pair{"B0100", "地理"}, {"B0110", "图书"}, {"B01100", "手册"}, {"B0200", "型号B0110说明"}}) {
            add(QStringLiteral("Bookinfo"),
                {{QStringLiteral("Code"), QString::fromUtf8(code)}, {QStringLiteral("Name"), QString::fromUtf8(name)}});
        }
        const db::Condition condition
            = catalog::QuickSearchCondition(db(), QStringLiteral("Bookinfo"), {text, {}, {}}, CatalogueTable::Copies);
        QCOMPARE(matching(QStringLiteral("Bookinfo"), condition, QStringLiteral("Code")), expected);
    }

    // The pre-catalogue's box searches titles and codes, not barcodes it has not.
    void quickSearchOfThePreCatalogue()
    {
        // "a1" must match the title "A1 手册" regardless of case. The second record matches nothing.
        add(QStringLiteral("BookinfoPre"),
            {{QStringLiteral("Name"), QStringLiteral("A1 手册")}, {QStringLiteral("Py"), QStringLiteral("sc")}});
        add(QStringLiteral("BookinfoPre"), {{QStringLiteral("Name"), QStringLiteral("数据结构")}});
        const db::Condition condition = catalog::QuickSearchCondition(
            db(), QStringLiteral("BookinfoPre"), {QStringLiteral("a1"), {}, {}}, CatalogueTable::PreCatalogue);
        // No Code column may appear in the SQL, because BookinfoPre has no barcode to search.
        QVERIFY(!condition.sql.contains(QStringLiteral("Code")));
        QCOMPARE(matching(QStringLiteral("BookinfoPre"), condition, QStringLiteral("Name")),
            QStringList{QStringLiteral("A1 手册")});
    }

    void transferRefusals_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("refusal");
        // An empty barcode and one of only blanks get the same refusal.
        QTest::newRow("empty") << QString() << QStringLiteral("图书编号(条码号)不能为空!");
        QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("图书编号(条码号)不能为空!");
        QTest::newRow("catalogued") << QStringLiteral("A100") << QStringLiteral("图书编号有重复,请重新录入!");
        // The barcode is trimmed and compared without case before the duplicate check, so " a100 "
        // clashes with A100.
        QTest::newRow("catalogued, other case")
            << QStringLiteral(" a100 ") << QStringLiteral("图书编号有重复,请重新录入!");
    }
    void transferRefusals()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, refusal);
        addBooks();
        const qint64 id = add(QStringLiteral("BookinfoPre"), {{QStringLiteral("Name"), QStringLiteral("新书")}});
        const catalog::TransferResult done = catalog::PreCatalogue(CurrentSession()).transfer(id, barcode, false);
        QCOMPARE(done.result.text(), refusal);
        // A refusal writes nothing: the five copies and the one pre-catalogue record are all still
        // there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 5);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 1);
    }

    void transferCataloguesTheRecord_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("保留副本 ticked") << true;
        QTest::newRow("保留副本 not ticked") << false;
    }
    void transferCataloguesTheRecord()
    {
        QFETCH(bool, keep);
        const QStringList columns = catalog::CopiedColumns(BookKind());
        // The book kind copies 26 columns from the pre-catalogue record to the new copy.
        QCOMPARE(columns.size(), 26);
        QVariantMap record;
        // Every column gets a value of its own. Price columns get 12.5 if they start with B and
        // 3.25 otherwise, RegDate gets a date, and all others get "v" plus the first eight
        // characters of the column name.
        for (const QString &column : columns) {
            if (column.endsWith(QStringLiteral("Price")))
                record.insert(column, column.startsWith(u'B') ? 12.5 : 3.25);
            else if (column == QStringLiteral("RegDate"))
                record.insert(column, QDate(2024, 1, 2));
            else
                record.insert(column, QStringLiteral("v") + column.left(8));
        }
        // A real title replaces the filler so the copy's Py can be checked against the input code
        // of 图书.
        record.insert(QStringLiteral("Name"), QStringLiteral("图书"));
        const qint64 id = add(QStringLiteral("BookinfoPre"), record);
        // The expected values are read back from the database, so the comparison uses the values
        // as stored rather than the inserted QVariants.
        QSqlQuery source = db().query(QStringLiteral("SELECT * FROM BookinfoPre WHERE Id = ?"), {id});
        QVERIFY(source.next());
        QVariantMap stored;
        for (const QString &column : columns)
            stored.insert(column, source.value(column));

        // The barcode is given with blanks around it. The copy must store "N001" trimmed.
        const catalog::TransferResult done
            = catalog::PreCatalogue(CurrentSession()).transfer(id, QStringLiteral("  N001 "), keep);
        QVERIFY(done.result.ok());
        QSqlQuery copy = db().query(QStringLiteral("SELECT * FROM Bookinfo WHERE Id = ?"), {done.copyId});
        QVERIFY(copy.next());
        // With keep ticked the pre-catalogue record stays. Otherwise it is removed.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre WHERE Id = ?"), {id}), keep ? 1 : 0);
        for (const QString &column : columns)
            QCOMPARE(copy.value(column), stored.value(column));
        QCOMPARE(copy.value(QStringLiteral("Code")).toString(), QStringLiteral("N001"));
        // A freshly catalogued copy has an empty IsOut, which counts as in the library.
        QVERIFY(copy.value(QStringLiteral("IsOut")).toString().isEmpty());
        // The copy can be found by the input codes of its title.
        QCOMPARE(copy.value(QStringLiteral("Py")).toString(), GetPyWbCode(QStringLiteral("图书")).PY);
        QVERIFY(!copy.value(QStringLiteral("Py")).toString().isEmpty());

        // A kept record can be transferred again under another barcode, giving a second copy with
        // the same title.
        if (keep) {
            // A further copy of the same record under another barcode.
            QVERIFY(catalog::PreCatalogue(CurrentSession()).transfer(id, QStringLiteral("N002"), true).result.ok());
            QCOMPARE(
                count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Name = ?"), {QStringLiteral("图书")}), 2);
        }
    }

    void transferFailureChangesNothing()
    {
        const qint64 id = add(QStringLiteral("BookinfoPre"), {{QStringLiteral("Name"), QStringLiteral("新书")}});
        // Deleting from BookinfoPre is made to fail, so the transfer fails after the copy would
        // have been added. The counts below show that the added copy is not kept.
        RefuseWrites(db(), QStringLiteral("BookinfoPre"), QStringLiteral("DELETE"));
        const catalog::TransferResult done
            = catalog::PreCatalogue(CurrentSession()).transfer(id, QStringLiteral("N001"), false);
        QCOMPARE(done.result.text(), QStringLiteral("存盘失败！"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 1);
    }

    // Exactly the rows a list shows by its condition go.
    void deleteShown()
    {
        // Two records are in classes starting with K (K, K81) and two are in TP3.
        for (const char *sortCode : {"K", "K81", "TP3", "TP3"})
            add(QStringLiteral("BookinfoPre"),
                {{QStringLiteral("Name"), QStringLiteral("书")},
                    {QStringLiteral("SortCode"), QString::fromLatin1(sortCode)}});
        const catalog::PreCatalogue records(CurrentSession());
        // The class quick search for "K" matches K and K81, so deleteShown removes exactly those
        // two rows and returns 2.
        const db::Condition byClass = catalog::QuickSearchCondition(
            db(), QStringLiteral("BookinfoPre"), {{}, {}, QStringLiteral("K")}, CatalogueTable::PreCatalogue);
        QCOMPARE(records.deleteShown(byClass), 2);
        QCOMPARE(matching(QStringLiteral("BookinfoPre"), {}, QStringLiteral("SortCode")),
            (QStringList{QStringLiteral("TP3"), QStringLiteral("TP3")}));
        // An empty condition selects every remaining record, so both TP3 rows go and the table is
        // left empty.
        QCOMPARE(records.deleteShown({}), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 0);
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCatalogueSearch)
#include "test_cataloguesearch.moc"
