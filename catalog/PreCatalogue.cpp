#include "PreCatalogue.h"

#include "CopyRules.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

namespace catalog {

PreCatalogue::PreCatalogue(const Session &session)
    : m_session(session)
{
}

TransferResult PreCatalogue::transfer(qint64 recordId, const QString &barcode, bool keepRecord) const
{
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return {RuleResult::Refuse(QStringLiteral("图书编号(条码号)不能为空!"))};
    const db::Connection &db = m_session.connection();
    // Barcodes compare without regard to letter case on both engines.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = ?"), {code}).toInt() > 0)
        return {RuleResult::Refuse(QStringLiteral("图书编号有重复,请重新录入!"))};

    // The columns a copy takes over from a record of its title are the
    // record's descriptive columns.
    const QString columns = CopiedColumns(BookKind()).join(QStringLiteral(", "));
    try {
        db::Transaction transaction(db);
        const QString title
            = db.scalar(QStringLiteral("SELECT Name FROM BookinfoPre WHERE Id = ?"), {recordId}).toString();
        // Imported records carry no input codes: the copy gets those of its
        // title, so that it can be found by them.
        const PyWbCode codes = GetPyWbCode(title);
        const int copied = db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, %1, Py, Wb, Wbh) "
                                                  "SELECT ?, %1, ?, ?, ? FROM BookinfoPre WHERE Id = ?")
                                       .arg(columns),
            {code, codes.PY, codes.WB, codes.WBH, recordId});
        if (copied != 1)
            throw db::DbError(QStringLiteral("the pre-catalogue record has gone"));
        const qint64 copyId = db.scalar(QStringLiteral("SELECT Id FROM Bookinfo WHERE Code = ?"), {code}).toLongLong();
        if (!keepRecord)
            db.exec(QStringLiteral("DELETE FROM BookinfoPre WHERE Id = ?"), {recordId});
        transaction.commit();
        return {RuleResult::Ok(), copyId};
    } catch (const db::DbError &) {
        return {RuleResult::Refuse(QStringLiteral("存盘失败！"))};
    }
}

int PreCatalogue::deleteShown(const db::Condition &shown) const
{
    const db::Connection &db = m_session.connection();
    db::Transaction transaction(db);
    const int gone = db.exec(QStringLiteral("DELETE FROM BookinfoPre WHERE %1").arg(shown.sqlOrTrue()), shown.binds);
    transaction.commit();
    return gone;
}

} // namespace catalog
