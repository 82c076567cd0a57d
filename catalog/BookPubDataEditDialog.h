#pragma once
#include "Publishers.h"
#include "frame/RecordDialogBase.h"

class QLineEdit;

// The entry dialog of one publisher: name and ISBN prefix. The name is fixed
// once saved (copies hold it); a new publisher's prefix must be free, which
// is tested when a box is left and again when saving. LastSavedCode is the
// name of the last publisher saved.
class TFrmBookPubDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmBookPubDataEdit(QWidget *parent = nullptr);

    QString LastSavedCode;
    QLineEdit *EditCode = nullptr;
    QLineEdit *EditIsbn = nullptr;

protected:
    void InitForm() override;
    void FormShow() override;
    bool CheckData() override;
    bool SaveData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkPrefixOnLeave();

    catalog::PublisherRules m_rules;
};
