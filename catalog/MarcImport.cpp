#include "MarcImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"

#include <algorithm>
#include <map>
#include <span>

namespace catalog {

namespace {

// The widths BookinfoPre's CHECK length(...) gives the columns the reader
// fills; a column missing here (Remarks1) is unbounded.
int ColumnWidth(const QString &column)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("BookIsbn"), 20},
        {QStringLiteral("Grade"), 20},
        {QStringLiteral("language"), 20},
        {QStringLiteral("Name"), 100},
        {QStringLiteral("YName"), 100},
        {QStringLiteral("Writer"), 30},
        {QStringLiteral("Translator"), 50},
        {QStringLiteral("Publisher"), 100},
        {QStringLiteral("PubDate"), 20},
        {QStringLiteral("BookPage"), 20},
        {QStringLiteral("Size"), 20},
        {QStringLiteral("Attach"), 20},
        {QStringLiteral("SortCode"), 20},
        {QStringLiteral("PubNum"), 50},
    };
    return widths.value(column, -1);
}

// Both engines count a column's length in characters, so the cut counts a
// surrogate pair as one and never splits it.
QString CutToWidth(const QString &text, int width)
{
    qsizetype units = 0;
    for (int characters = 0; characters < width && units < text.size(); ++characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

// Books stored by one statement. Each statement that writes the pre-catalogue
// makes SQLite's text index write its pending entries out as a new piece,
// and the pieces are merged again and again as the index grows: a statement
// per book made a large file's import slow down with every book stored.
// 200 rows of 20 values stay well within both engines' limits on values.
constexpr int BooksPerStatement = 200;

// One INSERT of `rows` rows.
QString InsertSql(int rows)
{
    const QStringList &columns = MarcReader::textColumns();
    const QString row
        = QStringLiteral("(%1)").arg(QStringList(columns.size() + 5, QStringLiteral("?")).join(QStringLiteral(", ")));
    return QStringLiteral("INSERT INTO BookinfoPre (%1, BookPrice, RegDate, Py, Wbh, Wb) VALUES %2")
        .arg(columns.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")));
}

bool HasTitle(const MarcBook &book)
{
    return !book.texts.value(QStringLiteral("Name")).trimmed().isEmpty();
}

// The row of one book, each text cut to its column's width; `cuts` gets a
// line for each one that was.
QVariantList RowValues(
    const MarcBook &book, const InputCodeDictionary &dictionary, const QDate &regDate, QStringList &cuts)
{
    QVariantList values;
    for (const QString &column : MarcReader::textColumns()) {
        const auto text = book.texts.constFind(column);
        if (text == book.texts.cend()) {
            values << QVariant(QMetaType(QMetaType::QString));
            continue;
        }
        const int width = ColumnWidth(column);
        const QString kept = width < 0 ? *text : CutToWidth(*text, width);
        if (kept.size() < text->size())
            cuts << QStringLiteral("第%1条记录的%2超长，截为%3个字：%4")
                        .arg(book.record)
                        .arg(MarcReader::subfieldOf(column))
                        .arg(width)
                        .arg(kept);
        values << kept;
    }
    values << (book.price ? QVariant(*book.price) : QVariant(QMetaType(QMetaType::Double)));
    values << regDate;
    // Cut to the code columns: a longer title is still found by its first letters.
    const PyWbCode codes = dictionary.codesOf(book.texts.value(QStringLiteral("Name")));
    values << codes.PY << codes.WBH << codes.WB;
    return values;
}

// Stores the books of a file, BooksPerStatement to a statement, and fills in
// the result as the import of one book at a time would.
class BookStore {
public:
    BookStore(const db::Connection &connection, const InputCodeDictionary &dictionary, const QDate &regDate,
        MarcImportResult &result)
        : m_connection(connection)
        , m_dictionary(dictionary)
        , m_regDate(regDate)
        , m_result(result)
    {
    }

    // Stores the titled books of `books` (of which at most BooksPerStatement
    // have a title) and reports the others, in the order of the file.
    void store(std::span<const MarcBook> books)
    {
        QVariantList values;
        QList<QStringList> cuts;
        int rows = 0;
        for (const MarcBook &book : books) {
            if (!HasTitle(book))
                continue;
            cuts.append(QStringList());
            values << RowValues(book, m_dictionary, m_regDate, cuts.last());
            ++rows;
        }
        // All together in a savepoint; when the database refuses one of
        // them, one at a time, so that only the refused books stay out.
        if (rows > 0) {
            db::Transaction together(m_connection);
            try {
                statementFor(rows).exec(values);
                together.commit();
            } catch (const db::DbError &) {
                together.rollback();
                storeOneByOne(books);
                return;
            }
        }
        qsizetype titled = 0;
        for (const MarcBook &book : books) {
            if (HasTitle(book))
                stored(cuts.at(titled++));
            else
                untitled(book);
        }
    }

private:
    void storeOneByOne(std::span<const MarcBook> books)
    {
        for (const MarcBook &book : books) {
            if (!HasTitle(book)) {
                untitled(book);
                continue;
            }
            // Each book in a savepoint of its own, so that one refused row
            // does not take the books stored before it along.
            db::Transaction row(m_connection);
            try {
                QStringList cuts;
                statementFor(1).exec(RowValues(book, m_dictionary, m_regDate, cuts));
                row.commit();
                stored(cuts);
            } catch (const db::DbError &error) {
                row.rollback();
                ++m_result.skipped;
                m_result.messages << QStringLiteral("第%1条记录未导入：%2").arg(book.record).arg(error.engineText());
            }
        }
    }

    void stored(const QStringList &cuts)
    {
        ++m_result.imported;
        m_result.shortened += cuts.isEmpty() ? 0 : 1;
        m_result.cuts << cuts;
    }

    void untitled(const MarcBook &book)
    {
        ++m_result.skipped;
        m_result.messages << QStringLiteral("第%1条记录没有题名(200$a)，未导入").arg(book.record);
    }

    // Prepared once for each number of rows met: the full batches and the last.
    db::Statement &statementFor(int rows)
    {
        auto found = m_statements.find(rows);
        if (found == m_statements.end())
            found = m_statements.emplace(rows, m_connection.prepare(InsertSql(rows))).first;
        return found->second;
    }

    const db::Connection &m_connection;
    const InputCodeDictionary &m_dictionary;
    const QDate &m_regDate;
    MarcImportResult &m_result;
    std::map<int, db::Statement> m_statements;
};

} // namespace

QStringList ImportNotes(const MarcImportResult &result)
{
    QStringList lines = result.messages + result.cuts;
    const auto record = [](const QString &line) {
        qsizetype end = 1;
        while (end < line.size() && line.at(end).isDigit())
            ++end;
        return line.mid(1, end - 1).toInt();
    };
    std::stable_sort(lines.begin(), lines.end(),
        [&record](const QString &a, const QString &b) { return record(a) < record(b); });
    return lines;
}

MarcImportResult ImportMarcBooks(const db::Connection &connection, const MarcReadResult &read,
    const InputCodeDictionary &dictionary, const QDate &regDate, const MarcImportProgress &progress)
{
    MarcImportResult result;
    result.skipped = read.skipped;
    result.messages = read.messages;
    if (std::none_of(read.books.cbegin(), read.books.cend(), HasTitle)) {
        result.skipped += int(read.books.size());
        result.refusal
            = QStringLiteral("文件中没有一条有题名(200$a)的MARC记录，不是可导入的MARC文件，未导入任何数据！");
        return result;
    }
    db::Transaction transaction(connection);
    BookStore store(connection, dictionary, regDate, result);
    const int total = int(read.books.size());
    qsizetype begin = 0;
    while (begin < read.books.size()) {
        // The books up to the next BooksPerStatement with a title.
        qsizetype end = begin;
        for (int titled = 0; end < read.books.size(); ++end) {
            if (HasTitle(read.books.at(end)) && ++titled > BooksPerStatement)
                break;
        }
        store.store(std::span<const MarcBook>(read.books).subspan(size_t(begin), size_t(end - begin)));
        for (; begin < end; ++begin) {
            // Leaving without a commit rolls every book back.
            if (progress && !progress(int(begin) + 1, total))
                return MarcImportResult{0, 0, 0, {}, {}, true, {}};
        }
    }
    transaction.commit();
    return result;
}

} // namespace catalog
