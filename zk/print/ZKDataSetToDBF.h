#pragma once
#include "ExportProgress.h"
#include "ExportTypes.h"
#include "dbase/DbfField.h"

class QIODevice;

namespace data {
class DataSet;
}

// Copies every field and every row of a data set into a dBASE table in code
// page 936 (memo and binary fields into its .dbt memo file). Field names are
// cut to 10 bytes and kept unique; text fields are as wide as declared, or
// wider when a value needs it; numbers take the width their values need.
class TZKDataSetToDBF {
public:
    data::DataSet *DataSet = nullptr;

    // The table layout the rows of the data set need.
    static QList<dbase::DbfField> TableFields(data::DataSet &dataSet);
    bool write(QIODevice &table, QIODevice &memo, zk::ExportProgress *progress, zk::ExportResult &result) const;
    // Writes the table (".dbf" added to a name without extension) and, when
    // it has memo fields, its ".dbt"; a failed or cancelled export leaves
    // neither behind.
    zk::ExportResult ExportToFile(const QString &fileName) const;
};
