#pragma once
#include "frame/FormBase.h"

class QPlainTextEdit;
class QPushButton;

// The list shown after a MARC import's end message: the records skipped and
// the values cut to their columns, one a line, so that the librarian can
// find them.
class TFrmMarcNotes : public TFrmBaseD {
    Q_OBJECT
public:
    TFrmMarcNotes(const QStringList &lines, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtOk = nullptr;
};
