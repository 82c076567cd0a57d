#pragma once
#include "ExportProgress.h"
#include "ExportTypes.h"

class QIODevice;

namespace data {
class DataSet;
}

// Writes the shown columns of every row as one line of quoted cells joined
// by the delimiter, in code page 936, each line ended by CR LF, without a
// title line. Memo and binary contents go to a side file (".mem") one after
// the other; the cell holds their size in bytes.
class TZKDatasetToText {
public:
    QChar Delimiter = QLatin1Char('\t');

    // The rows to the text device, memo and binary contents to the side
    // device. The data set's current row stays as it was.
    bool write(data::DataSet &dataSet, const QList<zk::ExportColumn> &columns, QIODevice &text, QIODevice &side,
        zk::ExportProgress *progress, zk::ExportResult &result) const;

    // Writes the file (".txt" added to a name without extension) and its
    // side file; a failed or cancelled export leaves neither behind.
    zk::ExportResult ExportGrid(
        data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, const QString &fileName) const;
};
