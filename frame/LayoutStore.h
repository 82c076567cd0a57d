#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// One column of a window's grid layout: a TableStructure row.
struct LayoutColumn {
    qint64 id = 0;
    QString field; // ColumnsCode
    QString title; // ColumnsName
    int order = 0; // TableOrder
    int width = 0; // ColumnsLength
    bool key = false;
    bool visible = false;
};

// The grid layouts of the list and query windows: ModuleTable names a
// window's layout code, TableStructure holds its columns. Columns are matched
// to grid fields by their exact name, without regard to case.
class GridLayoutStore {
public:
    explicit GridLayoutStore(const db::Connection &connection);

    // The layout code of a window's form name; none when ModuleTable has no row.
    std::optional<QString> layoutCodeOf(const QString &formName) const;
    // The layout's rows ordered by TableOrder (only the visible ones when asked).
    QList<LayoutColumn> columns(const QString &layoutCode, bool visibleOnly) const;
    // ColumnsCode of the layout's key row; empty when it has none.
    QString keyColumn(const QString &layoutCode) const;

    // Stores the widths and the order of the columns a grid shows: the i-th
    // shown column's row gets TableOrder i (from 1) and its width; rows of
    // hidden columns keep theirs. One transaction.
    void saveShown(const QString &layoutCode, const QList<std::pair<QString, int>> &shownFieldsAndWidths) const;
    // Stores titles, visibility, widths and order of the given rows. One transaction.
    void saveRows(const QList<LayoutColumn> &rows) const;

private:
    const db::Connection &m_connection;
};
