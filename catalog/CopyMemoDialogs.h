#pragma once
#include "frame/FormBase.h"

class QPlainTextEdit;
class QPushButton;

// A memo of a copy in a larger box: the caller puts the text into Memo1,
// runs the box and, when it ends with OK, takes the edited text back.
class TFrmCopyMemo : public TFrmBaseD {
    Q_OBJECT
public:
    TFrmCopyMemo(const QString &formName, const QString &caption, QWidget *parent);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtCancel = nullptr;
};

// 图书简介: a book's summary.
class TFrmBookMemo : public TFrmCopyMemo {
    Q_OBJECT
public:
    explicit TFrmBookMemo(QWidget *parent = nullptr);
};

// 图书摘要: a book's abstract.
class TFrmBookMemo1 : public TFrmCopyMemo {
    Q_OBJECT
public:
    explicit TFrmBookMemo1(QWidget *parent = nullptr);
};

// 期刊目录: a magazine issue's contents.
class TFrmMagzMemo : public TFrmCopyMemo {
    Q_OBJECT
public:
    explicit TFrmMagzMemo(QWidget *parent = nullptr);
};
