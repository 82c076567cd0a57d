#include "InputBox.h"

#include "prompt/Prompter.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

std::optional<QString> InputBox(QWidget *parent, const QString &caption, const QString &prompt, const QString &text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    // A box that says everything in its caption shows no empty prompt line.
    if (prompt.isEmpty()) {
        if (QLabel *label = dialog.findChild<QLabel *>())
            label->hide();
    }
    // The window system writes the caption in a bold title bar beside its
    // icon and buttons, often in a larger font for Chinese; a box narrower
    // than that cuts the caption.
    QFont title = dialog.font();
    title.setBold(true);
    const QFontMetrics metrics(title);
    // The dialog's layout, built on the first ask for its size, sets its
    // size from the controls': the edit is widened.
    dialog.minimumSizeHint();
    auto *edit = dialog.findChild<QLineEdit *>();
    if (edit && dialog.layout()) {
        const QMargins margins = dialog.layout()->contentsMargins();
        edit->setMinimumWidth(
            metrics.horizontalAdvance(caption) * 4 / 3 + 6 * metrics.height() - margins.left() - margins.right());
    }
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
