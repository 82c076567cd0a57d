#pragma once
#include "FormBase.h"

class QLabel;
class QProgressBar;

// A small window with a line of text and a progress bar, shown (not
// modally) while a long file operation runs.
class TFrmShowProcMess : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmShowProcMess(QWidget *parent = nullptr);

    QLabel *Lb() const { return m_lb; }
    QProgressBar *PB() const { return m_pb; }

private:
    QLabel *m_lb;
    QProgressBar *m_pb;
};
