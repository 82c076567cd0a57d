#include "ZKEdits.h"

#include "Drawing.h"
#include "SystemColors.h"
#include "ZKFocus.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const QString kButtonHint = QStringLiteral(" [+键]: 弹出对话框选择 ");

} // namespace

TZKCustomEdit::TZKCustomEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFont(QFont(QStringLiteral("Times New Roman"), 9));
    m_restoreColor = palette().color(QPalette::Base);
}

void TZKCustomEdit::setFrameStyle(TFrameStyle sides)
{
    m_frameStyle = sides;
    update();
}

void TZKCustomEdit::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

void TZKCustomEdit::setBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    setFrame(style == TBorderStyle::bsSingle);
    update();
}

void TZKCustomEdit::applyColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TZKCustomEdit::setColor(const QColor &color)
{
    if (color != zk::SystemColor(zk::SysColor::InfoBk))
        m_restoreColor = color;
    applyColor(color);
}

bool TZKCustomEdit::IsValidChar(QChar c) const
{
    return m_validChars.isEmpty() || m_validChars.contains(c);
}

void TZKCustomEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        zk::FocusNextControl(*this);
        event->accept();
        return;
    }
    if (key == Qt::Key_Up) {
        zk::FocusPreviousControl(*this);
        event->accept();
        return;
    }
    const QString text = event->text();
    if (key != Qt::Key_Escape && !text.isEmpty() && text.at(0).isPrint() && !IsValidChar(text.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TZKCustomEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setColor(zk::SystemColor(zk::SysColor::InfoBk));
    selectAll();
}

void TZKCustomEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    applyColor(m_restoreColor);
}

void TZKCustomEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_borderStyle != TBorderStyle::bsNone)
        return;
    QPainter painter(this);
    zk::DrawFrameSides(painter, rect(), m_frameStyle, m_lineColor);
}

TZKEditButton::TZKEditButton(TZKCustomLinkEdit *edit)
    : QWidget(edit)
    , m_edit(edit)
{
    setCursor(Qt::PointingHandCursor);
    setHint(kButtonHint);
    hide();
}

void TZKEditButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    m_edit->UpdateButton();
}

void TZKEditButton::SetVisible(bool visible)
{
    m_visible = visible;
    m_edit->UpdateButton();
}

void TZKEditButton::setShowHint(bool on)
{
    m_showHint = on;
    setToolTip(on ? m_hint : QString());
}

void TZKEditButton::setHint(const QString &hint)
{
    m_hint = hint;
    setToolTip(m_showHint ? hint : QString());
}

void TZKEditButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    update();
}

void TZKEditButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    zk::DrawButtonFace(painter, rect(), m_pressed);
    const QPoint at(
        (width() - m_glyph.width()) / 2 + (m_pressed ? 1 : 0), (height() - m_glyph.height()) / 2 + (m_pressed ? 1 : 0));
    painter.drawPixmap(at, m_glyph);
}

void TZKEditButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void TZKEditButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool over = m_pressed && rect().contains(event->position().toPoint());
    setPressed(false);
    if (event->button() == Qt::LeftButton && over)
        m_edit->ButtonClick();
}

TZKCustomLinkEdit::TZKCustomLinkEdit(QWidget *parent)
    : TZKCustomEdit(parent)
    , m_button(new TZKEditButton(this))
{
}

bool TZKCustomLinkEdit::buttonShown() const
{
    return m_button->Visible() && !m_button->Glyph().isNull() && isEnabled();
}

void TZKCustomLinkEdit::UpdateButton()
{
    m_button->setVisible(buttonShown());
    if (!buttonShown()) {
        setTextMargins(0, 0, 0, 0);
        return;
    }
    // The button takes the right end of the client area, a glyph and 3 pixels wide.
    const int width = m_button->Glyph().width() + 3;
    const int inset = BorderStyle() == TBorderStyle::bsSingle ? 0 : 1;
    m_button->setGeometry(this->width() - width - inset, inset, width, height() - 2 * inset);
    setTextMargins(0, 0, width - 1, 0);
    m_button->update();
}

void TZKCustomLinkEdit::keyPressEvent(QKeyEvent *event)
{
    if (buttonShown() && zk::IsPadKey(*event)) {
        ButtonClick();
        event->accept();
        return;
    }
    if (buttonShown() && event->text() == QLatin1String("+")) {
        event->accept();
        return;
    }
    TZKCustomEdit::keyPressEvent(event);
}

void TZKCustomLinkEdit::focusInEvent(QFocusEvent *event)
{
    TZKCustomEdit::focusInEvent(event);
    Q_EMIT OnHotKeyHint(buttonShown() ? kButtonHint : QString());
}

void TZKCustomLinkEdit::focusOutEvent(QFocusEvent *event)
{
    TZKCustomEdit::focusOutEvent(event);
    Q_EMIT OnHotKeyHint(QString());
}

void TZKCustomLinkEdit::resizeEvent(QResizeEvent *event)
{
    TZKCustomEdit::resizeEvent(event);
    UpdateButton();
}

void TZKCustomLinkEdit::changeEvent(QEvent *event)
{
    TZKCustomEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        UpdateButton();
}

TZKEdit::TZKEdit(QWidget *parent)
    : TZKCustomLinkEdit(parent)
{
}

void TZKEdit::ButtonClick()
{
    if (isReadOnly())
        return;
    Q_EMIT OnButtonClick();
}

void TZKEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    TZKCustomLinkEdit::mouseDoubleClickEvent(event);
    ButtonClick();
}
