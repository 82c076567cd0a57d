#include "MarcImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"

#include <algorithm>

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

QString InsertSql()
{
    const QStringList &columns = MarcReader::textColumns();
    const QStringList marks(columns.size() + 5, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO BookinfoPre (%1, BookPrice, RegDate, Py, Wbh, Wb) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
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

} // namespace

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
    db::Statement insert = connection.prepare(InsertSql());
    int done = 0;
    for (const MarcBook &book : read.books) {
        // Each book in a savepoint of its own, so that one refused row does
        // not take the books stored before it along.
        if (!HasTitle(book)) {
            ++result.skipped;
            result.messages << QStringLiteral("第%1条记录没有题名(200$a)，未导入").arg(book.record);
            if (progress && !progress(++done, int(read.books.size())))
                return MarcImportResult{0, 0, 0, {}, {}, true, {}};
            continue;
        }
        db::Transaction row(connection);
        try {
            QStringList cuts;
            insert.exec(RowValues(book, dictionary, regDate, cuts));
            row.commit();
            ++result.imported;
            result.shortened += cuts.isEmpty() ? 0 : 1;
            result.cuts << cuts;
        } catch (const db::DbError &error) {
            row.rollback();
            ++result.skipped;
            result.messages << QStringLiteral("第%1条记录未导入：%2").arg(book.record).arg(error.engineText());
        }
        if (progress && !progress(++done, int(read.books.size()))) {
            // Leaving without a commit rolls every book back.
            return MarcImportResult{0, 0, 0, {}, {}, true, {}};
        }
    }
    transaction.commit();
    return result;
}

} // namespace catalog
