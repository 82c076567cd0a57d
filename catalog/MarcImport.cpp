#include "MarcImport.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"

namespace catalog {

namespace {

QString InsertSql()
{
    const QStringList &columns = MarcReader::textColumns();
    const QStringList marks(columns.size() + 5, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO BookinfoPre (%1, BookPrice, RegDate, Py, Wbh, Wb) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QVariantList RowValues(const MarcBook &book, const InputCodeDictionary &dictionary, const QDate &regDate)
{
    QVariantList values;
    for (const QString &column : MarcReader::textColumns()) {
        const auto text = book.texts.constFind(column);
        values << (text == book.texts.cend() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(*text));
    }
    values << (book.price ? QVariant(*book.price) : QVariant(QMetaType(QMetaType::Double)));
    values << regDate;
    const PyWbCode codes = dictionary.codesOf(book.texts.value(QStringLiteral("Name")));
    // The code columns hold 50 letters; a longer title is still found by its first ones.
    values << codes.PY.left(50) << codes.WBH.left(50) << codes.WB.left(50);
    return values;
}

} // namespace

MarcImportResult ImportMarcBooks(const db::Connection &connection, const MarcReadResult &read,
    const InputCodeDictionary &dictionary, const QDate &regDate, const MarcImportProgress &progress)
{
    MarcImportResult result;
    result.skipped = read.skipped;
    result.messages = read.messages;
    db::Transaction transaction(connection);
    db::Statement insert = connection.prepare(InsertSql());
    int done = 0;
    for (const MarcBook &book : read.books) {
        // Each book in a savepoint of its own, so that one refused row does
        // not take the books stored before it along.
        db::Transaction row(connection);
        try {
            insert.exec(RowValues(book, dictionary, regDate));
            row.commit();
            ++result.imported;
        } catch (const db::DbError &error) {
            row.rollback();
            ++result.skipped;
            result.messages << QStringLiteral("第%1条记录未导入：%2").arg(book.record).arg(error.engineText());
        }
        if (progress && !progress(++done, int(read.books.size()))) {
            // Leaving without a commit rolls every book back.
            return MarcImportResult{0, 0, {}, true};
        }
    }
    transaction.commit();
    return result;
}

} // namespace catalog
