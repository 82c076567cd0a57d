/*
 * Reads and writes grid layouts through the shared connection. layoutCodeOf maps a form name to
 * its code in ModuleTable, and the other methods work on that code's TableStructure rows. The two
 * save methods only update rows that already exist, matched by Id, each batch inside one
 * transaction committed at the end.
 */
#include "LayoutStore.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QSqlQuery>

GridLayoutStore::GridLayoutStore(const db::Connection &connection)
    : m_connection(connection)
{
}

std::optional<QString> GridLayoutStore::layoutCodeOf(const QString &formName) const
{
    const QVariant code
        = m_connection.scalar(QStringLiteral("SELECT TableCode FROM ModuleTable WHERE ModuleCode = ?"), {formName});
    // A missing row gives nullopt, so callers can tell "no layout" apart from any code.
    return code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt;
}

QList<LayoutColumn> GridLayoutStore::columns(const QString &layoutCode, bool visibleOnly) const
{
    // The visibility filter is spliced into the text only when asked, so one bound parameter
    // serves both forms. Id breaks ties between rows of equal TableOrder.
    QSqlQuery rows = m_connection.query(
        QStringLiteral(
            "SELECT Id, ColumnsCode, ColumnsName, TableOrder, ColumnsLength, IsKey, IsVisible FROM TableStructure "
            "WHERE TableCode = ?%1 ORDER BY TableOrder, Id")
            .arg(visibleOnly ? QStringLiteral(" AND IsVisible <> 0") : QString()),
        {layoutCode});
    QList<LayoutColumn> result;
    while (rows.next()) {
        result << LayoutColumn{rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(),
            rows.value(3).toInt(), rows.value(4).toInt(), rows.value(5).toInt() != 0, rows.value(6).toInt() != 0};
    }
    return result;
}

QString GridLayoutStore::keyColumn(const QString &layoutCode) const
{
    // With several key rows, the first in TableOrder wins; with none, the invalid result turns
    // into an empty string.
    return m_connection
        .scalar(
            QStringLiteral(
                "SELECT ColumnsCode FROM TableStructure WHERE TableCode = ? AND IsKey <> 0 ORDER BY TableOrder, Id"),
            {layoutCode})
        .toString();
}

void GridLayoutStore::saveShown(
    const QString &layoutCode, const QList<std::pair<QString, int>> &shownFieldsAndWidths) const
{
    const QList<LayoutColumn> rows = columns(layoutCode, false);
    db::Transaction transaction(m_connection);
    // order counts every shown field, matched or not. For fields A, X (no row) and B, A gets
    // TableOrder 1 and B gets 3.
    int order = 0;
    for (const auto &[field, width] : shownFieldsAndWidths) {
        ++order;
        for (const LayoutColumn &row : rows) {
            // Only the first row whose name matches is updated; rows no field names keep their
            // width and order.
            if (row.field.compare(field, Qt::CaseInsensitive) == 0) {
                m_connection.exec(
                    QStringLiteral("UPDATE TableStructure SET ColumnsLength = ?, TableOrder = ? WHERE Id = ?"),
                    {width, order, row.id});
                break;
            }
        }
    }
    // The updates are committed together, and only after the loop has run through every field.
    transaction.commit();
}

void GridLayoutStore::saveRows(const QList<LayoutColumn> &rows) const
{
    db::Transaction transaction(m_connection);
    // Each field of each row is written back as it stands, so the rows must keep the ids they were
    // read with.
    for (const LayoutColumn &row : rows) {
        m_connection.exec(
            QStringLiteral(
                "UPDATE TableStructure SET ColumnsName = ?, IsVisible = ?, ColumnsLength = ?, TableOrder = ? "
                "WHERE Id = ?"),
            {row.title, row.visible ? 1 : 0, row.width, row.order, row.id});
    }
    transaction.commit();
}
