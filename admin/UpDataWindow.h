#pragma once
#include "db/Connection.h"
#include "frame/FormBase.h"

#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// Asks for the older database file, shows its path in pathEdit and opens it
// into older; tells the operator and leaves older empty when it is not a
// library database. Cancelling the file dialog changes nothing.
void ChooseOlderDatabase(QWidget *parent, QLineEdit *pathEdit, std::unique_ptr<db::Connection> &older);
// Asks whether to upgrade and copies from the older database (see
// DataUpgrade.h) with the bar showing the tables done; showing and hiding the
// bar is left to the caller. True when the copy completed; failures are told
// to the operator.
bool RunUpgradeCommand(const db::Connection *older, bool copyPublishers, QProgressBar *bar);

// Upgrades from an older database file of the program and then ends the
// program, so that it starts again on the new data.
class TFrmUpData : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmUpData(QWidget *parent = nullptr);
    ~TFrmUpData() override;

    QLineEdit *EdtPath() const { return m_edtPath; }
    QToolButton *SpeedButton2() const { return m_speedButton2; }
    QProgressBar *Pb1() const { return m_pb1; }
    QPushButton *BitBtn1() const { return m_bitBtn1; }
    QPushButton *BitBtn2() const { return m_bitBtn2; }

protected:
    void FormShow() override;

private:
    void SpeedButton2Click();
    void BitBtn1Click();

    std::unique_ptr<db::Connection> m_older;
    QLineEdit *m_edtPath;
    QToolButton *m_speedButton2;
    QProgressBar *m_pb1;
    QPushButton *m_bitBtn1;
    QPushButton *m_bitBtn2;
};

// The menu command: runs the window modally.
void ShowUpData(QWidget *parent);
