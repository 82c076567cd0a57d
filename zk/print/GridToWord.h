#pragma once
#include "ExportProgress.h"
#include "ExportTypes.h"

class QIODevice;

namespace data {
class DataSet;
}

namespace zk {

// Writes the shown columns of every row as one table of an OpenDocument
// text: the heading text above it, a row of column titles, one row per
// record (Yes/No as "是" or "否"), the closing text below.
bool WriteGridToOdt(data::DataSet &dataSet, const QList<ExportColumn> &columns, const QString &heading,
    const QString &closing, QIODevice &device, ExportProgress *progress, ExportResult &result);

// The grid's word-processor export: asks for the file name (".odt" added to
// a name without extension), writes the document and opens it. False when
// nothing was written.
bool ExportGridToWord(
    data::DataSet &dataSet, const QList<ExportColumn> &columns, const QString &heading, const QString &closing);

} // namespace zk
