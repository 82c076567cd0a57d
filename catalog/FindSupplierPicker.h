#pragma once
#include "frame/CodePickerBase.h"
#include "frame/PickerOpeners.h"

// Picks a supplier from the whole supplier vocabulary; the search box does
// not filter. The result is the supplier's name.
class TFrmFindSupplier : public TFrmFindCode {
    Q_OBJECT
public:
    explicit TFrmFindSupplier(QWidget *parent = nullptr);

protected:
    void InitForm() override;
};

// Runs the supplier picker modally.
PickedItem PickSupplier(QWidget *parent, const QString &preset);
