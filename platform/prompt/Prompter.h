#pragma once
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

// Every message box, question, file dialog and modal dialog of the programs
// goes through the current prompter, so that tests can answer them by script.
class Prompter {
public:
    struct Message {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::Information;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    virtual ~Prompter() = default;
    // Shows a message and returns the button that closed it.
    virtual QMessageBox::StandardButton message(const Message &message) = 0;
    // Runs a dialog modally and returns its result code.
    virtual int runModal(QDialog &dialog) = 0;
    // A file to open or save, or an empty text when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
        = 0;
    // The filters are separated by ";;"; when selectedFilter is given it
    // receives the filter the user left chosen in the dialog.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter,
        QString *selectedFilter = nullptr)
        = 0;

    // The prompter in use; a real one showing Qt dialogs unless replaced.
    static Prompter &current();
    // Installs another prompter (tests); nullptr restores the real one.
    static void install(Prompter *prompter);
};

// The usual boxes, on the current prompter.
namespace prompt {
// Information box captioned "信息" with an OK button.
void info(const QString &text);
// Error box with an OK button.
void error(const QString &text);
} // namespace prompt
