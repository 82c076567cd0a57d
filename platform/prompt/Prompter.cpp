/*
 * Sends every prompt through one replaceable object. current() returns the installed prompter when
 * there is one, otherwise a function-local QtPrompter that shows real Qt boxes and file dialogs,
 * and install(nullptr) falls back to it again. The info and error helpers build an OK-only Message
 * and hand it to whichever prompter is current, so a test that installs its own prompter receives
 * them as well.
 */
#include "Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

namespace {

class QtPrompter final : public Prompter {
public:
    QMessageBox::StandardButton message(const Message &m) override
    {
        QMessageBox box(m.icon, m.caption, m.text, m.buttons, QApplication::activeWindow());
        // NoButton means the caller named no default, and QMessageBox keeps its own choice.
        if (m.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(m.defaultButton);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    int runModal(QDialog &dialog) override { return dialog.exec(); }
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
        QString *selectedFilter = nullptr) override
    {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter);
    }
};

Prompter *installed = nullptr;

} // namespace

Prompter &Prompter::current()
{
    static QtPrompter real;
    // The real prompter is built on the first call even when another one is installed.
    return installed ? *installed : real;
}

void Prompter::install(Prompter *prompter)
{
    installed = prompter;
}

namespace prompt {

void info(const QString &text)
{
    Prompter::current().message(
        {QStringLiteral("信息"), text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

void error(const QString &text)
{
    Prompter::current().message(
        {QStringLiteral("错误"), text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace prompt
