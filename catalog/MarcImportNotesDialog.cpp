/*
 * Shows the given note lines read-only under a heading, with an OK button that accepts the dialog.
 */
#include "MarcImportNotesDialog.h"

#include "frame/Globals.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmMarcNotes::TFrmMarcNotes(const QStringList &lines, QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmMarcNotes"));
    setWindowTitle(QStringLiteral("导入说明"));
    Memo1 = MakeNamed<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    Memo1->setReadOnly(true);
    // Without wrapping, each note stays on one line, so each record stays easy to find.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lines are joined by newlines, so an empty list shows an empty box.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->setMinimumSize(560, 240);
    BtOk = MakeButton(this, QStringLiteral("BtOk"), QStringLiteral("确定(&O)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("以下记录未导入或有内容被截短:"), this));
    layout->addWidget(Memo1, 1);
    layout->addLayout(ButtonRow({BtOk}));
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
}
