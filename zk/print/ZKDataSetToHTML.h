#pragma once
#include "ExportProgress.h"
#include "ExportTypes.h"

#include <QStringList>
#include <functional>

class QIODevice;

namespace data {
class DataSet;
}

// Writes the shown columns of every row as an HTML table, in code page 936,
// each line ended by CR LF: the header lines, a table with the record count
// in its rows attribute, a title row, one row per record, the footer lines.
class TZKDataSetToHTML {
public:
    // Called for every cell (row 1 is the title row, columns count from 1);
    // may set attributes of the cell and change its text.
    using FormatCell = std::function<void(
        int cellRow, int cellColumn, const QString &fieldName, QString &customAttrs, QString &cellData)>;

    QStringList Header;
    QStringList Footer;
    FormatCell OnFormatCell;

    bool write(data::DataSet &dataSet, const QList<zk::ExportColumn> &columns, QIODevice &device,
        zk::ExportProgress *progress, zk::ExportResult &result) const;
    // Writes the file under the name as given; a failed or cancelled export leaves no file.
    zk::ExportResult ExportGrid(
        data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, const QString &fileName) const;
};
