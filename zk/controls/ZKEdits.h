#pragma once
#include "ZKFrameStyle.h"

#include <QLineEdit>
#include <QPixmap>
#include <functional>

class TZKCustomLinkEdit;
class TZKDatePad;
class TZKNumPad;
class TZkIMEPad;

// The in-house single-line edit: Enter and Down move to the next control, Up
// to the previous one, the focused edit takes the info colour, only the
// ValidChars may be typed, and without a border it draws flat frame lines on
// the chosen sides.
class TZKCustomEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class TBorderStyle {
        bsNone,
        bsSingle
    };

    explicit TZKCustomEdit(QWidget *parent = nullptr);

    TFrameStyle FrameStyle() const { return m_frameStyle; }
    void setFrameStyle(TFrameStyle sides);
    QColor LineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    // Empty: every character may be typed.
    QString ValidChars() const { return m_validChars; }
    void setValidChars(const QString &chars) { m_validChars = chars; }
    // The background colour; the info colour while the edit has the focus.
    void setColor(const QColor &color);

    // Input codes: with ImePadVisible, every key released over a text that
    // is not empty hands the text and the shared input-code pad (emptied) to
    // OnImeTextChange, which fills the candidates; the pad then shows just
    // under the text, and goes when the edit loses the focus. Enter first
    // asks OnImeCode for the code of what was typed and, when it gives one,
    // shows the code instead.
    bool ImePadVisible() const { return m_imePadVisible; }
    void setImePadVisible(bool on) { m_imePadVisible = on; }
    QString ImeText() const { return m_imeText; }
    void setImeText(const QString &text) { m_imeText = text; }
    std::function<QString(const QString &imeCode)> OnImeCode;
    std::function<void(const QString &text, TZkIMEPad &pad)> OnImeTextChange;
    // What a lookup edit looks up.
    QString InPutType() const { return m_inputType; }
    void setInPutType(const QString &type) { m_inputType = type; }
    QString InPutField() const { return m_inputField; }
    void setInPutField(const QString &field) { m_inputField = field; }

    // Whether the operator may change the text now.
    virtual bool IsEditable();

protected:
    virtual bool IsValidChar(QChar c) const;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColor(const QColor &color);
    void offerImeText();

    TFrameStyle m_frameStyle = TFrameSide::fsTop | TFrameSide::fsBottom | TFrameSide::fsLeft | TFrameSide::fsRight;
    QColor m_lineColor = Qt::black;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    QString m_validChars;
    QColor m_restoreColor;
    bool m_imePadVisible = false;
    QString m_imeText;
    QString m_inputType;
    QString m_inputField;
};

// The small button at the right end of a link edit.
class TZKEditButton : public QWidget {
    Q_OBJECT
public:
    explicit TZKEditButton(TZKCustomLinkEdit *edit);

    QPixmap Glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    // Whether the edit shows the button (while it is enabled).
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool on);
    void setHint(const QString &hint);
    QString Hint() const { return m_hint; }
    bool Pressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setPressed(bool pressed);

    TZKCustomLinkEdit *m_edit;
    QPixmap m_glyph;
    QString m_hint;
    bool m_visible = false;
    bool m_showHint = true;
    bool m_pressed = false;
};

// An edit with a button that the mouse or the keypad "+" presses.
class TZKCustomLinkEdit : public TZKCustomEdit {
    Q_OBJECT
public:
    explicit TZKCustomLinkEdit(QWidget *parent = nullptr);

    TZKEditButton *Button() const { return m_button; }
    // Lays the button out again after a change of its glyph or visibility.
    void UpdateButton();
    virtual void ButtonClick() = 0;
    // Opens or closes the edit's pad.
    virtual void ShowPad(bool show) = 0;
    bool PadOpen() const { return m_padOpen; }
    // What the pad hands back: a chosen value, or the choice given up.
    virtual void PadAccept();
    virtual void PadCancel();

Q_SIGNALS:
    // The keyboard hint of the edit when it gains the focus, empty when it loses it.
    void OnHotKeyHint(const QString &hint);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    void setPadOpen(bool open) { m_padOpen = open; }

private:
    // The button area: a visible button with a glyph on an enabled edit.
    bool buttonShown() const;

    TZKEditButton *m_button;
    bool m_padOpen = false;
};

enum class TEditDataType {
    edtText,
    edtNumber,
    edtDate,
    edtPickList,
    edtFind
};

// The edit of the windows. Its button (or a double click, or the keypad
// "+") runs OnButtonClick when something is connected to it (a browse box for
// file names, for instance); otherwise a number edit opens the number pad
// under its right end and a date edit the date pad under its text. One number
// pad and one date pad serve every edit of the program.
class TZKEdit : public TZKCustomLinkEdit {
    Q_OBJECT
public:
    explicit TZKEdit(QWidget *parent = nullptr);

    TEditDataType DataType() const { return m_dataType; }
    // Text hides the button; number, date and find show it with their glyph;
    // a pick list leaves it as it is.
    void setDataType(TEditDataType type);

    void ButtonClick() override;
    void ShowPad(bool show) override;
    void PadAccept() override;
    void PadCancel() override;

Q_SIGNALS:
    void OnButtonClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void openNumberPad();
    void openDatePad();
    // edtFind: the code lookup window for the input type "BPYWB", the lookup
    // dialog of the input type otherwise; the chosen value becomes the text.
    void runFindLookup();
    // The pad's text shown live while it is open.
    void padChanged();

    TEditDataType m_dataType = TEditDataType::edtText;
    QString m_savedText;
};

namespace zk {
// The pads the edits share; nullptr until one is needed, and again once the
// edit holding it has gone.
TZKNumPad *SharedNumPad();
// The input-code pad the edits share; nullptr while no edit shows it.
TZkIMEPad *SharedImePad();
TZKDatePad *SharedDatePad();
} // namespace zk
