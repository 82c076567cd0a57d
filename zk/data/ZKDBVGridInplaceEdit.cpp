#include "ZKDBVGridInplaceEdit.h"

#include "ZKDBVGrid.h"
#include "ZKPopupListbox.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKFlatCheck.h"
#include "zk/controls/ZKFocus.h"
#include "zk/controls/ZKIMEPad.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

using zk::SysColor;
using zk::SystemColor;

namespace {

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys after which a row with IMEControl offers its text: Insert,
// Delete, digits, letters, the numeric keypad and F1 to F11.
bool IsInputCodeKey(const QKeyEvent &event)
{
    const int key = event.key();
    return key == Qt::Key_Insert || key == Qt::Key_Delete || (key >= Qt::Key_0 && key <= Qt::Key_9)
        || (key >= Qt::Key_A && key <= Qt::Key_Z) || event.modifiers().testFlag(Qt::KeypadModifier)
        || (key >= Qt::Key_F1 && key <= Qt::Key_F11);
}

// The keys a Yes/No cell still hands to the grid: those that leave it.
bool IsLeavingKey(int key)
{
    return IsEnterKey(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down
        || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Escape;
}

} // namespace

TDBVGridInplaceEdit::TDBVGridInplaceEdit(TZKDBVGrid &grid, QWidget *parent)
    : TZKInplaceEdit(grid, parent)
{
}

TZKDBVGrid &TDBVGridInplaceEdit::vGrid() const
{
    return static_cast<TZKDBVGrid &>(Grid());
}

void TDBVGridInplaceEdit::UpdateContents()
{
    const TVColumn *column = vGrid().SelectedColumn();
    TEditStyle style = TEditStyle::esSimple;
    if (column && column->ButtonStyle == TZKColumnButtonStyle::cbsEllipsis)
        style = TEditStyle::esEllipsis;
    else if (column && column->ButtonStyle == TZKColumnButtonStyle::cbsAuto && !column->PickList.isEmpty()
        && !column->ReadOnly)
        style = TEditStyle::esPickList;
    if (style != m_style) {
        m_style = style;
        if (m_pickList)
            m_pickList->hide();
    }
    if (column && column->Font.resolveMask() != 0)
        setFont(column->Font);
    setTextMargins(0, 0, m_style == TEditStyle::esSimple ? 0 : ButtonRect().width(), 0);
    TZKInplaceEdit::UpdateContents();
    // A Yes/No cell shows its check box and has no text or caret.
    setReadOnly(booleanCell() || (column && column->ReadOnly));
    if (booleanCell())
        clear();
}

QRect TDBVGridInplaceEdit::ButtonRect() const
{
    if (m_style == TEditStyle::esSimple)
        return {};
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QRect(this->width() - width, 0, width, height());
}

bool TDBVGridInplaceEdit::booleanCell() const
{
    const data::Field *field = vGrid().SelectedField();
    return field && field->type == data::FieldType::Boolean;
}

void TDBVGridInplaceEdit::toggleBoolean()
{
    data::DataSet *dataSet = vGrid().DataSource();
    const int field = dataSet->fieldIndex(vGrid().SelectedColumn()->FieldName);
    if (dataSet->state() == data::DataSet::State::Browse)
        dataSet->edit();
    dataSet->setValue(field, !dataSet->value(field).toBool());
    clear();
    update();
}

TPopupListbox *TDBVGridInplaceEdit::PickList() const
{
    return m_pickList;
}

bool TDBVGridInplaceEdit::ListVisible() const
{
    return m_pickList && m_pickList->isVisible();
}

void TDBVGridInplaceEdit::DropDown()
{
    const TVColumn *column = vGrid().SelectedColumn();
    if (ListVisible() || m_style != TEditStyle::esPickList || !column)
        return;
    if (!m_pickList) {
        m_pickList = new TPopupListbox(this);
        m_pickList->setFont(font());
        connect(m_pickList, &TPopupListbox::ItemChosen, this, [this] { CloseUp(true); });
    }
    m_pickList->clear();
    m_pickList->addItems(column->PickList);
    const auto found = m_pickList->findItems(text(), Qt::MatchFixedString);
    m_pickList->setCurrentRow(found.isEmpty() ? -1 : m_pickList->row(found.first()));
    const int rows = std::clamp(int(column->PickList.size()), 1, std::max(1, column->DropDownRows));
    const int rowHeight = std::max(m_pickList->sizeHintForRow(0), 11);
    m_pickList->resize(width(), rows * rowHeight + 2 * m_pickList->frameWidth());
    m_pickList->move(mapToGlobal(QPoint(0, height())));
    m_pickList->show();
    update();
}

void TDBVGridInplaceEdit::CloseUp(bool accept)
{
    if (!ListVisible())
        return;
    m_pickList->hide();
    const QListWidgetItem *chosen = m_pickList->currentItem();
    if (accept && chosen && Grid().CanEditModify()) {
        setText(chosen->text());
        Grid().SetEditText(Grid().currentIndex(), chosen->text());
        selectAll();
    }
    update();
}

bool TDBVGridInplaceEdit::dropDownKey(QKeyEvent *event)
{
    const int key = event->key();
    if ((IsEnterKey(key) || key == Qt::Key_Escape) && ListVisible() && !event->modifiers().testFlag(Qt::AltModifier)) {
        CloseUp(key != Qt::Key_Escape);
        event->accept();
        return true;
    }
    if (key == Qt::Key_Down) {
        DropDown();
        if (ListVisible())
            QCoreApplication::sendEvent(m_pickList, event);
        event->accept();
        return true;
    }
    if (zk::IsPadKey(*event)) {
        DropDown();
        event->accept();
        return true;
    }
    if (ListVisible()) {
        QCoreApplication::sendEvent(m_pickList, event);
        event->accept();
        return true;
    }
    return false;
}

void TDBVGridInplaceEdit::takePadCandidate()
{
    const TVColumn *column = vGrid().SelectedColumn();
    TZkIMEPad *pad = vGrid().ImePad();
    if (!column || !column->IMEControl || pad->ItemIndex <= 0)
        return;
    const QString code = vGrid().CellImeCode(pad->ItemIndex);
    pad->hide();
    if (code.isEmpty())
        return;
    setText(code);
    Grid().SetEditText(Grid().currentIndex(), code);
}

void TDBVGridInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_style == TEditStyle::esPickList && dropDownKey(event))
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_style == TEditStyle::esEllipsis && (key == Qt::Key_Down || zk::IsPadKey(*event))) {
        event->accept();
        vGrid().EditButtonClick();
        return;
    }
    if (IsEnterKey(key)) {
        takePadCandidate();
        SendToParent(event);
        return;
    }
    if (booleanCell() && !IsLeavingKey(key)) {
        if (key == Qt::Key_Space && modifiers == Qt::NoModifier && Grid().CanEditModify())
            toggleBoolean();
        event->accept();
        return;
    }
    // Ctrl+F has no locate box here.
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        event->accept();
        return;
    }
    TZKInplaceEdit::keyPressEvent(event);
}

void TDBVGridInplaceEdit::keyReleaseEvent(QKeyEvent *event)
{
    TZKInplaceEdit::keyReleaseEvent(event);
    const TVColumn *column = vGrid().SelectedColumn();
    if (column && column->IMEControl && IsInputCodeKey(*event))
        vGrid().CellTextChanged(text());
}

void TDBVGridInplaceEdit::paintEllipsis(QPainter &painter, const QRect &button) const
{
    // Three small black squares across the middle, a pixel lower and to the
    // right while the button is down.
    if (m_buttonPressed) {
        painter.fillRect(button, SystemColor(SysColor::BtnFace));
        painter.setPen(SystemColor(SysColor::BtnShadow));
        painter.drawRect(button.adjusted(0, 0, -1, -1));
    } else {
        zk::DrawButtonFace(painter, button, false);
    }
    const int offset = m_buttonPressed ? 1 : 0;
    const int y = button.top() + button.height() / 2 - 1 + offset;
    const int x = button.left() + button.width() / 2 - 4 + offset;
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(x + 3 * i, y, 2, 2), Qt::black);
}

void TDBVGridInplaceEdit::paintEvent(QPaintEvent *event)
{
    if (booleanCell()) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        const data::DataSet *dataSet = vGrid().DataSource();
        const bool checked = dataSet->value(dataSet->fieldIndex(vGrid().SelectedColumn()->FieldName)).toBool();
        zk::DrawFlatCheckBox(
            painter, CheckBoxRect(rect().adjusted(0, 0, 0, -1)), checked ? Qt::Checked : Qt::Unchecked, isEnabled());
        return;
    }
    TZKInplaceEdit::paintEvent(event);
    if (m_style == TEditStyle::esSimple)
        return;
    QPainter painter(this);
    const QRect button = ButtonRect();
    if (m_style == TEditStyle::esEllipsis) {
        paintEllipsis(painter, button);
        return;
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button;
    arrow.state = QStyle::State_Enabled;
    if (m_buttonPressed)
        arrow.state |= QStyle::State_Sunken;
    zk::DrawButtonFace(painter, button, m_buttonPressed);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void TDBVGridInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && booleanCell()) {
        if (Grid().CanEditModify())
            toggleBoolean();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint())) {
        m_buttonPressed = true;
        if (m_style == TEditStyle::esPickList) {
            if (ListVisible())
                CloseUp(false);
            else
                DropDown();
        }
        update();
        event->accept();
        return;
    }
    TZKInplaceEdit::mousePressEvent(event);
}

void TDBVGridInplaceEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_buttonPressed;
    m_buttonPressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton) {
        event->accept();
        if (m_style == TEditStyle::esEllipsis && ButtonRect().contains(event->position().toPoint()))
            vGrid().EditButtonClick();
        return;
    }
    TZKInplaceEdit::mouseReleaseEvent(event);
}

void TDBVGridInplaceEdit::focusInEvent(QFocusEvent *event)
{
    TZKInplaceEdit::focusInEvent(event);
    const TVColumn *column = vGrid().SelectedColumn();
    QString hint;
    if (column && !column->PickList.isEmpty())
        hint += QStringLiteral(" [↓键]:弹出下拉框 ");
    if (column && column->ButtonStyle == TZKColumnButtonStyle::cbsEllipsis)
        hint += QStringLiteral(" [+键]: 功能相当于点击右边按钮(如弹出对话框选择等)");
    vGrid().DoHotKeyHint(hint);
}

void TDBVGridInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    // Losing the focus changes nothing: an open list and the pad stay.
    QWidget::focusOutEvent(event);
}
