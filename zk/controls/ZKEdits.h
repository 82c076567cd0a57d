#pragma once
#include "ZKFrameStyle.h"

#include <QLineEdit>
#include <QPixmap>

class TZKCustomLinkEdit;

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

protected:
    virtual bool IsValidChar(QChar c) const;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColor(const QColor &color);

    TFrameStyle m_frameStyle = TFrameSide::fsTop | TFrameSide::fsBottom | TFrameSide::fsLeft | TFrameSide::fsRight;
    QColor m_lineColor = Qt::black;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    QString m_validChars;
    QColor m_restoreColor;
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

Q_SIGNALS:
    // The keyboard hint of the edit when it gains the focus, empty when it loses it.
    void OnHotKeyHint(const QString &hint);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool buttonShown() const;

    TZKEditButton *m_button;
};

// The edit of the windows: its button runs OnButtonClick (a browse box for
// file names, for instance); a double click does the same.
class TZKEdit : public TZKCustomLinkEdit {
    Q_OBJECT
public:
    explicit TZKEdit(QWidget *parent = nullptr);

    void ButtonClick() override;

Q_SIGNALS:
    void OnButtonClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
