#pragma once
#include "frame/ConditionDialogBase.h"

namespace data {
class DataSet;
}
class TZKDBGrid;

// 图书套录: lets the operator choose which of several records with the same
// ISBN a new copy is catalogued from. The caller binds the records, runs the
// dialog, and when Confirmed is set uses the records' current row.
class TFrmFindBookSet : public TFrmBaseCond {
    Q_OBJECT
public:
    explicit TFrmFindBookSet(QWidget *parent = nullptr);

    void setDataSource(data::DataSet &records);

    bool Confirmed = false;
    TZKDBGrid *DBGrid1 = nullptr;

protected:
    // Opens with the focus in the grid: Up and Down choose, Enter confirms.
    void InitForm() override;
    void BtConfirmClick() override;
};
