/*
 * Builds a copy's memo box, a multi-line edit above OK and Cancel buttons; the three subclasses
 * only set its form name and caption. OK accepts and Cancel rejects, so the caller should take
 * Memo1's text back only after an accepted run.
 */
#include "CopyMemoDialogs.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCopyMemo::TFrmCopyMemo(const QString &formName, const QString &caption, QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    Memo1 = MakeNamed<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    BtOk = MakeButton(this, QStringLiteral("BtOk"), QStringLiteral("确定(&O)"));
    BtCancel = MakeButton(this, QStringLiteral("BtCancel"), QStringLiteral("取消(&C)"));
    auto *layout = new QVBoxLayout(this);
    // The stretch factor of 1 gives the edit all the extra height when the box is resized, while
    // the button row keeps its size.
    layout->addWidget(Memo1, 1);
    layout->addLayout(ButtonRow({BtOk, BtCancel}));
    resize(460, 320);
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmBookMemo::TFrmBookMemo(QWidget *parent)
    : TFrmCopyMemo(QStringLiteral("FrmBookMemo"), QStringLiteral("图书简介"), parent)
{
}

TFrmBookMemo1::TFrmBookMemo1(QWidget *parent)
    : TFrmCopyMemo(QStringLiteral("FrmBookMemo1"), QStringLiteral("图书摘要"), parent)
{
}

TFrmMagzMemo::TFrmMagzMemo(QWidget *parent)
    : TFrmCopyMemo(QStringLiteral("FrmMagzMemo"), QStringLiteral("期刊目录"), parent)
{
}
