#pragma once
#include <QColor>
#include <QDialog>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class TZKPanel;
class TZkButton;
class QToolBar;
class QToolButton;
class QKeySequence;

// The fixed colour of the frame's dialogs and condition panels.
inline const QColor kDialogColour(255, 242, 222);
// Fills a window or panel with one of the fixed colours of the frame windows.
void ColourBackground(QWidget *widget, const QColor &colour);
// The windows' font: "宋体" 12 pixels, as the installed fonts allow.
QFont WindowFont();
// Whether the control is a one-line edit or a combo box (date and number
// boxes count as edits), where Enter moves on rather than being kept.
bool IsEditOrCombo(const QWidget *control);
// Enter in these fields moves the focus to the next control, as Tab does.
void EnterMovesFocus(std::initializer_list<QWidget *> fields);
// "+" or F5 in the field presses the button that opens its choice.
void ChoiceOnPlusOrF5(QWidget *field, QAbstractButton *button);
// F5 in the field presses the button that opens its choice; "+" is typed.
void ChoiceOnF5(QWidget *field, QAbstractButton *button);
// A push button with its form name and caption. Enter on the focused button
// presses it; elsewhere Enter presses the window's default button.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption, bool isDefault = false);
// A new widget of the given type with its form name, built from the
// constructor's arguments.
template <class Widget, class... Args> Widget *MakeNamed(const QString &name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}
// The buttons of a dialog in a row, aligned right.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);
// The "…" button beside a record dialog's box that opens its picker (the
// box's F5 presses it too).
QToolButton *FieldPickerButton(const QString &name, QWidget *parent);
// A box with its button (if any) beside it; the box takes the room.
QHBoxLayout *BoxWithButton(QWidget *box, QWidget *button);
// A text button with its form name, caption, hint and optional shortcut,
// added to the end of a tool bar.
QToolButton *AddToolButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint,
    const QKeySequence &key = QKeySequence());
// Shows or hides a control placed on a tool bar (the bar shows it through an
// action, so hiding the control itself is not enough).
void SetToolBarControlVisible(QToolBar *bar, QWidget *control, bool visible);

// The base of the application's windows: a window of its own has a fixed
// size (unless it has a size grip). InitForm runs every time the program
// shows a top-level window, and once for a child window of the main window
// (minimising, maximising and restoring it leave it as it is). The window's
// key handler sees the keys of the window itself and of the controls routed
// to it; Esc there closes the window. Esc in any other control does nothing,
// unless the window names a cancel button: then Esc presses it wherever the
// focus is. In a window with a help page of its own, F1 reaches the key
// handler from any control and the main window's F1 shortcut does not take
// it; elsewhere the main window's F1 (the help contents) answers.
class TFrmBaseD : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBaseD(QWidget *parent = nullptr);

    // Asks what closing the window asks (about its unsaved work); true when
    // it may close.
    virtual bool CloseQuery() { return true; }
    // The next close asks nothing: CloseQuery has just said yes.
    void SkipNextCloseQuery() { m_closeQueried = true; }
    // Shows the window in front: a child window of the main window as the
    // active one of its client area (restored if minimised), a window of
    // its own raised and activated.
    void BringForward();

protected:
    // Whether the close under way was asked about already; forgets it.
    bool TakeCloseQueried() { return std::exchange(m_closeQueried, false); }
    // Asks "数据未存盘，是否退出？" with the window in front, so that the
    // librarian sees which window's work the question is about (a close
    // asked for from elsewhere may reach a window hidden behind others).
    bool AskExitUnsavedInFront();

    // The keys of the control reach FormKeyDown before the control sees them.
    void RouteKeysToForm(QWidget *control);
    // Routes every edit and combo box of the window (date and number boxes,
    // multi-line edits included).
    void RouteEditKeysToForm();
    // The window's cancel button: Esc presses it from any control.
    void SetCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    // Whether the window's key handler opens a help page of its own on F1.
    virtual bool HasHelpPage() const { return false; }

    // Overrides call the inherited InitForm first, then set up their window.
    virtual void InitForm();
    // Runs InitForm; overrides call the inherited one first.
    virtual void FormShow();
    // Esc closes; overrides call the inherited one first, then add their keys.
    virtual void FormKeyDown(QKeyEvent *event);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Presses the cancel button for Esc; false when the window names none.
    bool pressCancelButton(const QKeyEvent *event);

    bool m_initialised = false;
    bool m_closeQueried = false;
    QAbstractButton *m_cancelButton = nullptr;
};

// The base of the in-house dialogs: the show runs BeforeShowHook, the style
// pass of the in-house controls, then AfterShowHook. Esc closes the window
// from wherever the focus is.
class TFrmBase : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBase(QWidget *parent = nullptr);

protected:
    virtual void BeforeShowHook() { }
    virtual void AfterShowHook() { }
    virtual void FormShow();

    void showEvent(QShowEvent *event) override;

private:
    void ApplyFormStyle();
};

// An in-house dialog with a title panel and a close button; it deletes itself
// when closed, so its opener must not delete it again.
class TFrmDlgBase : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmDlgBase(QWidget *parent = nullptr);

    TZKPanel *PnlTop() const { return m_pnlTop; }
    TZkButton *BtnClose() const { return m_btnClose; }

private:
    TZKPanel *m_pnlTop;
    TZkButton *m_btnClose;
};
