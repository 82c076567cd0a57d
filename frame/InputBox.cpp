#include "InputBox.h"

#include "prompt/Prompter.h"

#include <QInputDialog>

std::optional<QString> InputBox(QWidget *parent, const QString &caption, const QString &prompt, const QString &text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
