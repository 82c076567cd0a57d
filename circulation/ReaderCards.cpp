/*
 * Reads and stores the card rules text kept with the library settings, and opens the readers a
 * card print run needs. The memo lives in the AcctInfo row with the lowest Id, so loading and
 * saving both address that one row.
 */
#include "ReaderCards.h"

#include "dataset/PagedDataSet.h"
#include "db/Connection.h"

namespace circulation {

QString DefaultCardMemo()
{
    return QStringLiteral("1、此证仅限个人使\n用，一经发现立即没收。\n2、此证仅作借阅凭证，不具有其它功能。\n"
                          "3、此证遗失请立即挂失，否则一切后果自\n负。");
}

QString LoadCardMemo(const db::Connection &connection)
{
    const QVariant memo
        = connection.scalar(QStringLiteral("SELECT Rcardmemo FROM AcctInfo WHERE Id = (SELECT MIN(Id) FROM AcctInfo)"));
    // A null value read gives the built-in wording instead of an empty card back.
    return memo.isNull() ? DefaultCardMemo() : memo.toString();
}

void SaveCardMemo(const db::Connection &connection, const QString &memo)
{
    const int updated = connection.exec(
        QStringLiteral("UPDATE AcctInfo SET Rcardmemo = ? WHERE Id = (SELECT MIN(Id) FROM AcctInfo)"), {memo});
    // Zero rows updated means no AcctInfo row exists yet; the inserted row then becomes the
    // lowest-Id row that LoadCardMemo reads.
    if (updated == 0)
        connection.exec(QStringLiteral("INSERT INTO AcctInfo (Rcardmemo) VALUES (?)"), {memo});
}

void OpenReaderCards(data::PagedDataSet &rows, const ReaderSelection &selection)
{
    QString sql = QStringLiteral("SELECT Id, Code, Name, Sax, SortCode, Department, CardId, RegDate, PhotoBmp "
                                 "FROM Readerinfo WHERE %1 ORDER BY Code")
                      .arg(selection.condition.sqlOrTrue());
    // LIMIT comes after ORDER BY, so a limit of 1000 keeps the first 1000 by card number; a limit
    // of 0 or less adds none.
    if (selection.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(selection.limit);
    // Only the condition's SQL text was put into the string; its placeholders are filled here from
    // its binds.
    rows.setSql(sql, selection.condition.binds);
    rows.open();
}

} // namespace circulation
