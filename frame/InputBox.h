#pragma once
#include <QString>
#include <optional>

class QWidget;

// A one-line text box, run through the prompter: the text typed, or nothing
// when the operator cancelled.
std::optional<QString> InputBox(QWidget *parent, const QString &caption, const QString &prompt, const QString &text);
