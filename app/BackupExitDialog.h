#pragma once
#include "frame/FormBase.h"

class QPushButton;

// Offered when the program ends: back the database up, or leave at once.
class TFrmBackupExit : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmBackupExit(QWidget *parent = nullptr);

    QPushButton *BtBackup() const { return m_btBackup; }
    QPushButton *BtExit() const { return m_btExit; }

protected:
    void FormShow() override;

private:
    void BtBackupClick();

    QPushButton *m_btBackup;
    QPushButton *m_btExit;
};
