/*
 * Implements the in-house line edits and the pads they share. TZKCustomEdit handles the focus
 * colour, focus moves on Enter, Up and Down, character filtering, flat frame lines and the
 * input-code pad. TZKEditButton draws the pushed-in button and calls back into its edit.
 * TZKCustomLinkEdit lays that button out and routes the keypad plus to ButtonClick, and TZKEdit
 * decides from its data type what a click does. One number pad, one date pad and one input-code
 * pad are held in file-level QPointers; each is made on first use, reparented to the edit using
 * it, and reads null once destroyed with its parent.
 */
#include "ZKEdits.h"

#include "Drawing.h"
#include "EditGlyphs.h"
#include "LookupHooks.h"
#include "PocketCalculator.h"
#include "SystemColors.h"
#include "ZKDatePad.h"
#include "ZKFocus.h"
#include "ZKIMEPad.h"
#include "ZKNumPad.h"
#include "ZkDate.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

namespace {

// Serves both as the button's tooltip and as the text OnHotKeyHint emits when a link edit with a
// visible button gains the focus.
const QString kButtonHint = QStringLiteral(" [+键]: 弹出对话框选择 ");

// The pads every edit shares. Each lives as a child of the edit that used it
// last, so it goes with that edit's window and is made again when needed.
QPointer<TZKNumPad> g_numPad;
QPointer<TZKDatePad> g_datePad;
QPointer<TZkIMEPad> g_imePad;
// Connections from the shared date pad to the edit that opened it last; each opening replaces
// them, so only one edit reacts to the pad.
QList<QMetaObject::Connection> g_datePadLinks;

// Reparents only when needed, and passes the pad's own window flags so it stays a pop-up instead
// of becoming an embedded child.
template <typename Pad> void AdoptPad(Pad *pad, QWidget *edit)
{
    if (pad->parentWidget() != edit)
        pad->setParent(edit, pad->windowFlags());
}

} // namespace

namespace zk {

TZKNumPad *SharedNumPad()
{
    return g_numPad;
}

TZKDatePad *SharedDatePad()
{
    return g_datePad;
}

TZkIMEPad *SharedImePad()
{
    return g_imePad;
}

} // namespace zk

TZKCustomEdit::TZKCustomEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFont(QFont(QStringLiteral("Times New Roman"), 9));
    // The palette's base colour at construction is the colour the edit returns to on losing the
    // focus, until setColor gives another.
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
    // Only the single style uses QLineEdit's own frame; with none, paintEvent draws the chosen
    // sides itself.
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
    // The info colour is the focus colour, so setting it, as focusInEvent does, must not replace
    // the colour to restore.
    if (color != zk::SystemColor(zk::SysColor::InfoBk))
        m_restoreColor = color;
    applyColor(color);
}

bool TZKCustomEdit::IsEditable()
{
    return !isReadOnly();
}

bool TZKCustomEdit::IsValidChar(QChar c) const
{
    // Example: with ValidChars "0123456789", 'a' is refused; an empty set accepts every character.
    return m_validChars.isEmpty() || m_validChars.contains(c);
}

void TZKCustomEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        // Down never asks for the input code. Enter, with the pad enabled, replaces the text with
        // the code OnImeCode returns, unless that code is empty, before moving on.
        if (key != Qt::Key_Down && m_imePadVisible && OnImeCode) {
            const QString code = OnImeCode(text());
            if (!code.isEmpty())
                setText(code);
        }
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
    // Printable characters outside ValidChars are swallowed; Escape and control keys always reach
    // QLineEdit.
    if (key != Qt::Key_Escape && !text.isEmpty() && text.at(0).isPrint() && !IsValidChar(text.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TZKCustomEdit::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Key 0 (an unknown key) and Enter, which has already handled the code, do not reopen the pad,
    // and an empty text shows no pad.
    if (m_imePadVisible && key != 0 && key != Qt::Key_Return && key != Qt::Key_Enter && !text().isEmpty())
        offerImeText();
    QLineEdit::keyReleaseEvent(event);
}

void TZKCustomEdit::offerImeText()
{
    // The pad is made as a child of this edit on first use, or moved under this edit if another
    // edit made it.
    if (!g_imePad)
        g_imePad = new TZkIMEPad(this);
    else
        AdoptPad(g_imePad.data(), this);
    // Candidates are cleared first so OnImeTextChange fills a fresh list; without a handler the
    // pad shows empty.
    g_imePad->Items.clear();
    if (OnImeTextChange)
        OnImeTextChange(text(), *g_imePad);
    g_imePad->setEditControl(this);
    g_imePad->Popup(0, height());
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
    // Leaving the edit frees the input-code pad.
    delete g_imePad.data();
}

void TZKCustomEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // Only borderless edits get frame lines, painted over QLineEdit's own drawing.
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
    // Hidden until UpdateButton finds it visible, with a glyph, on an enabled edit.
    hide();
}

void TZKEditButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    // The button's width follows the glyph, so the edit lays out again.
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
    // The hint is kept while hints are off, so turning them back on restores the tooltip.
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
    // The click counts only when the press started here and the release lands inside the button;
    // dragging off cancels it.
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
    // A visible button without a glyph takes no room but still answers the keypad plus.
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
    // A borderless edit insets the button one pixel to stay inside the drawn lines. Example: a
    // 16-pixel glyph on a 100×22 bordered edit gives a button 19 wide at x 81, full height, and a
    // right text margin of 18.
    m_button->setGeometry(this->width() - width - inset, inset, width, height() - 2 * inset);
    setTextMargins(0, 0, width - 1, 0);
    m_button->update();
}

void TZKCustomLinkEdit::PadAccept()
{
    // The base steps only mark the pad closed; TZKEdit sets its text before calling them.
    m_padOpen = false;
}

void TZKCustomLinkEdit::PadCancel()
{
    m_padOpen = false;
}

void TZKCustomLinkEdit::keyPressEvent(QKeyEvent *event)
{
    // A visible button takes the keypad "+" even without a glyph to show.
    if (m_button->Visible() && zk::IsPadKey(*event)) {
        ButtonClick();
        event->accept();
        return;
    }
    // While the button is visible, a plain "+" is swallowed and never typed into the text.
    if (m_button->Visible() && event->text() == QLatin1String("+")) {
        event->accept();
        return;
    }
    TZKCustomEdit::keyPressEvent(event);
}

void TZKCustomLinkEdit::focusInEvent(QFocusEvent *event)
{
    TZKCustomEdit::focusInEvent(event);
    Q_EMIT OnHotKeyHint(m_button->Visible() ? kButtonHint : QString());
}

void TZKCustomLinkEdit::focusOutEvent(QFocusEvent *event)
{
    TZKCustomEdit::focusOutEvent(event);
    Q_EMIT OnHotKeyHint(QString());
}

void TZKCustomLinkEdit::resizeEvent(QResizeEvent *event)
{
    TZKCustomEdit::resizeEvent(event);
    // The button is pinned to the right edge, so each resize moves it.
    UpdateButton();
}

void TZKCustomLinkEdit::changeEvent(QEvent *event)
{
    TZKCustomEdit::changeEvent(event);
    // Disabling hides the button, since buttonShown requires an enabled edit.
    if (event->type() == QEvent::EnabledChange)
        UpdateButton();
}

TZKEdit::TZKEdit(QWidget *parent)
    : TZKCustomLinkEdit(parent)
{
}

void TZKEdit::setDataType(TEditDataType type)
{
    m_dataType = type;
    switch (type) {
    case TEditDataType::edtText:
        Button()->SetVisible(false);
        break;
    case TEditDataType::edtNumber:
    case TEditDataType::edtDate:
    case TEditDataType::edtFind:
        Button()->setGlyph(zk::EditGlyph(type));
        Button()->SetVisible(true);
        break;
    case TEditDataType::edtPickList:
        // A pick list leaves the button's glyph and visibility as they were.
        break;
    }
}

void TZKEdit::ButtonClick()
{
    // IsEditable is virtual, so a subclass may refuse here as well as a read-only edit; the
    // button, a double click and the keypad plus are then all ignored.
    if (!IsEditable())
        return;
    // Any slot connected to OnButtonClick replaces the built-in pads and lookup entirely.
    if (isSignalConnected(QMetaMethod::fromSignal(&TZKEdit::OnButtonClick))) {
        Q_EMIT OnButtonClick();
        return;
    }
    if (m_dataType == TEditDataType::edtNumber)
        openNumberPad();
    else if (m_dataType == TEditDataType::edtDate)
        openDatePad();
    else if (m_dataType == TEditDataType::edtFind)
        runFindLookup();
}

void TZKEdit::runFindLookup()
{
    if (InPutType().isEmpty() || InPutField().isEmpty())
        return;
    const zk::TLookupHooks &hooks = zk::LookupHooks();
    // A lookup that fails leaves the text as it was.
    try {
        // This input type is compared case-insensitively and goes through ImeLookup with the field
        // prefixed by 'I'; every other type goes through SelectByInputType.
        if (InPutType().compare(QLatin1String("BPYWB"), Qt::CaseInsensitive) == 0) {
            const QString chosen = hooks.ImeLookup ? hooks.ImeLookup(u'I' + InPutField()) : QString();
            if (!chosen.isEmpty())
                setText(chosen);
        } else if (hooks.SelectByInputType) {
            // An empty optional, meaning nothing was chosen, leaves the text as it was.
            if (const auto value = hooks.SelectByInputType(InPutField(), InPutType()))
                setText(*value);
        }
    } catch (const std::exception &) {
    }
}

void TZKEdit::openNumberPad()
{
    // The text before opening is kept so that PadCancel can put it back.
    m_savedText = text();
    if (!g_numPad)
        g_numPad = new TZKNumPad(this);
    AdoptPad(g_numPad.data(), this);
    // The callbacks are set again on each opening, so the shared pad reports to the edit that
    // opened it last.
    g_numPad->SetCallbacks([this] { PadAccept(); }, [this] { PadCancel(); }, [this] { padChanged(); });
    // A click while the pad is showing closes it through ShowPad(false).
    ShowPad(!g_numPad->isVisible());
}

void TZKEdit::openDatePad()
{
    m_savedText = text();
    if (!g_datePad)
        g_datePad = new TZKDatePad(this);
    AdoptPad(g_datePad.data(), this);
    g_datePad->setCaller(this);
    // Links to the edit that opened the pad before are dropped.
    for (const auto &link : std::as_const(g_datePadLinks))
        disconnect(link);
    g_datePadLinks = {connect(g_datePad, &TZKCustomCalendar::OnAccept, this, &TZKEdit::PadAccept),
        connect(g_datePad, &TZKCustomCalendar::OnCancel, this, &TZKEdit::PadCancel),
        connect(g_datePad, &TZKCustomCalendar::OnValueChange, this, &TZKEdit::padChanged)};
    ShowPad(!g_datePad->isVisible());
}

void TZKEdit::ShowPad(bool show)
{
    if (!show) {
        // Closing the pad from the edit counts as a cancel and restores the saved text.
        PadCancel();
        if (m_dataType == TEditDataType::edtNumber && g_numPad)
            g_numPad->hide();
        else if (m_dataType == TEditDataType::edtDate && g_datePad)
            g_datePad->hide();
        // The pad held the focus, so the focus is brought back to the edit.
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_dataType == TEditDataType::edtNumber && g_numPad) {
        g_numPad->SetDisplay(text());
        g_numPad->Popup(width() - 3, height());
    } else if (m_dataType == TEditDataType::edtDate && g_datePad) {
        // Example: on a 22-high edit the date pad maps (-3, 22) from the edit and adds 1, so its
        // corner lands 2 pixels left of the edit and 1 below it, unless the screen edge pushes it
        // back.
        g_datePad->Popup(-3, height());
    }
    // Marked open only once shown; padChanged ignores the pad's changes until then.
    setPadOpen(true);
}

void TZKEdit::PadAccept()
{
    if (m_dataType == TEditDataType::edtNumber && g_numPad)
        setText(zk::FloatToText(g_numPad->Value(), g_numPad->Calculator().DecimalSeparator()));
    else if (m_dataType == TEditDataType::edtDate && g_datePad)
        setText(g_datePad->AsDate().toString(QString::fromUtf16(zk::kShortDateFormat)));
    TZKCustomLinkEdit::PadAccept();
}

void TZKEdit::PadCancel()
{
    // Undoes any live changes padChanged made while the pad was open.
    setText(m_savedText);
    TZKCustomLinkEdit::PadCancel();
}

void TZKEdit::padChanged()
{
    if (!PadOpen())
        return;
    if (m_dataType == TEditDataType::edtNumber && g_numPad)
        setText(g_numPad->Display());
    else if (m_dataType == TEditDataType::edtDate && g_datePad)
        setText(g_datePad->AsText());
}

void TZKEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    TZKCustomLinkEdit::mouseDoubleClickEvent(event);
    // A double click presses the button after QLineEdit's own handling.
    ButtonClick();
}
