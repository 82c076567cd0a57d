#pragma once
#include <QFont>
#include <QStringList>

class QDialog;

// The in-house message boxes.
//
// All of them go through the current prompter, so that tests answer them by
// script: TZKMsgdlg (and ShowMsgBox on it) builds its own dialog and runs it
// with Prompter::runModal; ConfirmBox, AskQuestion and ShowError are standard
// boxes and go through Prompter::message with their caption, icon, buttons
// and default button.

enum class TDefaultIcons {
    icWarning,
    icError,
    icInformation,
    icConfirmation,
    icNone
};
enum class TWAV {
    wavCustom,
    wavAsterisk,
    wavExclamation,
    wavQuestion,
    wavDefault
};

// A box built at run time from message lines and button captions; Execute
// returns the index of the button pressed.
class TZKMsgdlg {
public:
    TZKMsgdlg();

    QStringList Buttons;
    QStringList Message;
    QString Title;
    QFont Font;
    TDefaultIcons Icon = TDefaultIcons::icNone;
    // The desktop has one message beep, which every kind of sound plays.
    TWAV WAV = TWAV::wavDefault;
    int Default = 0;

    // Shows the box modally. Closing it without a button leaves the result of
    // the previous Execute (0 for a new box).
    int Execute();
    int result() const { return m_result; }

    // The dialog Execute shows, laid out but not yet shown.
    QDialog *build();

    // Standard box with Yes and No; kind 1 makes Yes the default, kind 2 No;
    // any other kind shows nothing and gives 0.
    static int AskQuestion(const QString &text, const QString &title, int kind);
    // Standard box with the stop icon and an OK button.
    static int ShowError(const QString &text, const QString &title);

private:
    int m_result = 0;
};

// One-button box with the icon and title given.
void ShowMsgBox(TDefaultIcons icon, const QString &title, const QString &text);
// Standard OK/Cancel question; kind 1: OK is the default, kind 2: Cancel is;
// any other kind shows nothing and gives false. True when OK was pressed.
bool ConfirmBox(const QString &title, const QString &text, int kind);
