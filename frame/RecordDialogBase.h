#pragma once
#include "FieldBinder.h"
#include "FormBase.h"
#include "dataset/QueryDataSet.h"

class QFrame;
class QPushButton;

// The base of the dialogs that add or edit one row. The derived dialog sets
// the edit query (SQL and update table) in its constructor or InitForm, binds
// its controls with Binder, checks its input in CheckData and may add writes
// to other tables in BeforePost; the base positions on the row and saves it
// in one transaction.
//
// Opener: set EditMode (1 add, 2 edit, with KeyField and KeyValue), run it
// modally, read the derived dialog's result, requery and relocate.
class TFrmBaseDataEdit : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmBaseDataEdit(QWidget *parent = nullptr);

    int EditMode = 1;
    QString KeyField;
    QString KeyValue;
    // The Id of the row saved last, and of every row saved while the dialog
    // was open (save-and-add saves several): the list re-reads those rows.
    qint64 LastSavedId = 0;
    QList<qint64> SavedIds;

    QFrame *Panel1 = nullptr;
    QPushButton *BtSaveAdd = nullptr;
    QPushButton *BtSaveExit = nullptr;
    QPushButton *BtCancelExit = nullptr;
    data::QueryDataSet AdoqEdit;
    FieldBinder Binder;

protected:
    void InitForm() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    void done(int result) override;

    // The save hooks hold no rules of their own: each is one call into the
    // dialog's area rules (a plain class over the session and the row,
    // CurrentRow(AdoqEdit)). CheckData answers Allowed(rules' check), which
    // shows a refusal's text; false stops the save.
    virtual bool CheckData() = 0;
    // Saves the row: the number boxes (FieldBinder::checkInput), CheckData,
    // then BeforePost and the row in one
    // transaction. On failure "存盘失败！" and the row stays as typed.
    // Overrides fill computed fields first and call the inherited one.
    virtual bool SaveData();
    // Runs the rules' writes to other tables (cascades) inside the save
    // transaction, so that they commit together with the row.
    virtual void BeforePost() { }

    void BtSaveAddClick();
    void BtSaveExitClick();
    void BtCancelExitClick();

private:
    void startRow();
};
