#pragma once
#include "prompt/Prompter.h"

#include <QList>
#include <deque>
#include <functional>

// A prompter for tests: records every message, answers from a script (or with
// the message's default button), and runs modal dialogs through a callback.
// Installed on construction, removed on destruction.
class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void answerNext(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    void onNextDialog(std::function<int(QDialog &)> handler) { m_dialogs.push_back(std::move(handler)); }
    // The next file dialog gives this name; a save dialog also reports the
    // filter the user chose among those offered (the first one when none is
    // given, as a dialog opens on it).
    void nextFileName(const QString &name, const QString &filter = {}) { m_fileNames.push_back({name, filter}); }
    // Runs while each message is shown, to look at the screen behind it.
    void whileShowing(std::function<void(const Message &)> look) { m_look = std::move(look); }
    // Each message also comes up as a real box over the active window while
    // it is answered, so that it takes the focus as it does at the desk.
    void showBoxes(bool show) { m_showBoxes = show; }

    // The folder or proposed file name the last file dialog was given.
    const QString &lastFileFolder() const { return m_lastFolder; }
    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    // How many file dialogs were asked for.
    int fileDialogs() const { return m_fileDialogs; }
    void clear() { m_messages.clear(); }

    QMessageBox::StandardButton message(const Message &message) override;
    int runModal(QDialog &dialog) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFileName(
        QWidget *, const QString &, const QString &, const QString &, QString *selectedFilter = nullptr) override;

private:
    QList<Message> m_messages;
    std::deque<QMessageBox::StandardButton> m_answers;
    std::deque<std::function<int(QDialog &)>> m_dialogs;
    struct FileChoice {
        QString name;
        QString filter;
    };
    FileChoice nextChoice(const QString &folder);

    std::deque<FileChoice> m_fileNames;
    QString m_lastFolder;
    int m_fileDialogs = 0;
    std::function<void(const Message &)> m_look;
    bool m_showBoxes = false;
};
