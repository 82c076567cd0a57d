#pragma once
#include "frame/FormBase.h"

// The list of the main window's keyboard shortcuts.
class TFrmShortCut : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmShortCut(QWidget *parent = nullptr);

protected:
    void InitForm() override;
};
