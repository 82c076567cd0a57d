#pragma once
#include "frame/FormBase.h"
#include "zk/data/ZKRctStr.h"

class TZKDBVGrid;

// The new-item dialog ("新件"): the item structure "EMaterial" shown in three
// vertical grids, each with the items whose DBControl names it. Enter in the
// last row of one grid goes on to the next; in the last row of the last one
// it saves, as "保存" and F5 do.
class TFrmNewMaterial : public TFrmDlgBase {
    Q_OBJECT
public:
    explicit TFrmNewMaterial(QWidget *parent = nullptr);

    TZKRctStr Item;
    TZKDBVGrid *DBVBase;
    TZKDBVGrid *Base2;
    TZKDBVGrid *dbvPlus;
    TZkButton *BtnSave;

    // Prepares the structure and its row: the item of a code, or a new row
    // whose codes come from the caller's field and whose name is given.
    // False when the structure does not open (the reason was shown).
    bool Prepare(const QString &code, TZKRctStr *caller, int field, const QString &name);
    // Saves the item; on success the caller's field takes its code and the
    // window closes, otherwise the error is shown and it stays open.
    void Save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildRows(TZKDBVGrid *grid);

    TZKRctStr *m_caller = nullptr;
    int m_field = -1;
};

// Opens the new-item dialog modally (see TFrmNewMaterial::Prepare).
void ShowNewMaterial(const QString &code, TZKRctStr *caller = nullptr, int field = -1, const QString &name = QString());
