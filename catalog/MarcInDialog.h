#pragma once
#include "MarcImport.h"
#include "frame/FormBase.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// 从Marc数据导入: reads a MARC file into the pre-catalogue. The import runs
// in one transaction with a progress bar, the window answering meanwhile;
// 取消 during the import stores nothing and closes the window. At the end
// the window tells how many records were imported and skipped, lists the
// records skipped and the values cut, and closes. A file in which no record
// has a title is refused and the window stays.
class TFrmMarcIn : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmMarcIn(QWidget *parent = nullptr);

    QLineEdit *EditFile = nullptr;
    QToolButton *SbtFile = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BtConfirm = nullptr;
    QPushButton *BtCancel = nullptr;

    void SbtFileClick();
    void BtConfirmClick();
    void BtCancelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows whether an import runs: the file boxes and 确定 wait meanwhile.
    void setRunning(bool running);

    bool m_running = false;
    bool m_cancelled = false;
};
