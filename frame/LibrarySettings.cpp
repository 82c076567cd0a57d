/*
 * Loads and stores the library's settings row in AcctInfo, converting between its columns and
 * LibrarySettings. Integer flags become bools, and the two fines pass through the money helpers.
 * Loading creates a default row when the table is empty; saving updates the row with the lowest Id
 * and inserts one only when no row was updated.
 */
#include "LibrarySettings.h"

#include "dataset/Money.h"
#include "db/Connection.h"

namespace {

const char16_t kDefaultLibraryName[] = u"晨曦图书馆管理系统2015超强版";

} // namespace

LibrarySettings LoadLibrarySettings(const db::Connection &connection)
{
    const QString select = QStringLiteral(
        "SELECT CorpName, PerFine, PerFine1, IfFine, IfExcced, Ifrepeat, InDay, Tel, Fax, Addr, Remarks FROM AcctInfo "
        "ORDER BY Id");
    QSqlQuery row = connection.query(select);
    if (!row.next()) {
        connection.exec(QStringLiteral("INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat, PerFine, PerFine1, "
                                       "InDay) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromUtf16(kDefaultLibraryName), 0, 1, 1, 0, 0, LibrarySettings::kDefaultNewBookDays});
        // The new row is read back through the same select, so it is parsed exactly like an
        // existing one.
        row = connection.query(select);
        row.next();
    }
    LibrarySettings settings;
    settings.libraryName = row.value(0).toString();
    // The money helpers turn the stored fine into ten-thousandths of a yuan and back.
    settings.bookFinePerDay = money::fromVariant(row.value(1));
    settings.magzFinePerDay = money::fromVariant(row.value(2));
    // Any nonzero stored value counts as on.
    settings.fineEnabled = row.value(3).toLongLong() != 0;
    settings.overdueWarning = row.value(4).toLongLong() != 0;
    settings.reborrowWarning = row.value(5).toLongLong() != 0;
    // Rows written before the default held 30 may hold no value.
    settings.newBookDays = row.value(6).isNull() ? LibrarySettings::kDefaultNewBookDays : row.value(6).toInt();
    settings.tel = row.value(7).toString();
    settings.fax = row.value(8).toString();
    settings.addr = row.value(9).toString();
    settings.remarks = row.value(10).toString();
    return settings;
}

void SaveLibrarySettings(const db::Connection &connection, const LibrarySettings &settings)
{
    // The values follow the UPDATE's placeholders and the INSERT's column list in the same order,
    // so both statements share this one list.
    const QVariantList values{settings.libraryName, settings.tel, settings.fax, settings.addr, settings.remarks,
        settings.fineEnabled ? 1 : 0, settings.overdueWarning ? 1 : 0, settings.reborrowWarning ? 1 : 0,
        money::toText(settings.bookFinePerDay), money::toText(settings.magzFinePerDay), settings.newBookDays};
    const int updated = connection.exec(
        QStringLiteral("UPDATE AcctInfo SET CorpName = ?, Tel = ?, Fax = ?, Addr = ?, Remarks = ?, IfFine = ?, "
                       "IfExcced = ?, Ifrepeat = ?, PerFine = ?, PerFine1 = ?, InDay = ? "
                       "WHERE Id = (SELECT MIN(Id) FROM AcctInfo)"),
        values);
    // Zero rows change only when the table is empty: MIN(Id) is then NULL, and no Id equals NULL.
    if (updated == 0)
        connection.exec(QStringLiteral("INSERT INTO AcctInfo (CorpName, Tel, Fax, Addr, Remarks, IfFine, IfExcced, "
                                       "Ifrepeat, PerFine, PerFine1, InDay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
}
