/*
 * Messages are recorded and answered from the queued answers, else from the message's default
 * button, else Ok; modal dialogs go to queued handlers, file dialogs take queued names. Each queue
 * is used front first, one entry per request, and an empty queue gives its fallback: Rejected for
 * a dialog, an empty name for a file dialog.
 */
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::install(nullptr);
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Message &m : m_messages)
        result << m.text;
    return result;
}

QMessageBox::StandardButton ScriptedPrompter::message(const Message &message)
{
    m_messages << message;
    QMessageBox::StandardButton answer
        = message.defaultButton != QMessageBox::NoButton ? message.defaultButton : QMessageBox::Ok;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    std::unique_ptr<QMessageBox> box;
    if (m_showBoxes) {
        box = std::make_unique<QMessageBox>(
            message.icon, message.caption, message.text, message.buttons, QApplication::activeWindow());
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        box->activateWindow();
        // The window behind loses the focus here, with whatever that sets off.
        if (!QTest::qWaitForWindowActive(box.get()))
            qWarning("the message box did not become the active window");
    }
    // Runs while the box, if any, is still up, so it sees the screen as the operator would behind
    // the message.
    if (m_look)
        m_look(message);
    if (box) {
        // Closes the box with the chosen answer, and processEvents lets the focus return to the
        // window behind before the caller goes on.
        box->done(answer);
        QCoreApplication::processEvents();
    }
    return answer;
}

int ScriptedPrompter::runModal(QDialog &dialog)
{
    // With no handler queued the dialog counts as cancelled without being shown.
    if (m_dialogs.empty())
        return QDialog::Rejected;
    auto handler = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    return handler(dialog);
}

ScriptedPrompter::FileChoice ScriptedPrompter::nextChoice(const QString &folder)
{
    m_lastFolder = folder;
    ++m_fileDialogs;
    if (m_fileNames.empty())
        return {};
    FileChoice choice = m_fileNames.front();
    m_fileNames.pop_front();
    return choice;
}

QString ScriptedPrompter::openFileName(QWidget *, const QString &, const QString &folder, const QString &)
{
    return nextChoice(folder).name;
}

QString ScriptedPrompter::saveFileName(
    QWidget *, const QString &, const QString &folder, const QString &filters, QString *selectedFilter)
{
    FileChoice choice = nextChoice(folder);
    const QStringList offered = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // A filter the dialog does not offer stops the test at once; with an empty name selectedFilter
    // is left untouched.
    if (choice.filter.isEmpty())
        choice.filter = offered.value(0);
    else if (!offered.contains(choice.filter))
        qFatal("the script chose the filter \"%s\", which the save dialog does not offer", qPrintable(choice.filter));
    if (selectedFilter && !choice.name.isEmpty())
        *selectedFilter = choice.filter;
    return choice.name;
}
