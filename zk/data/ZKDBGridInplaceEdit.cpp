#include "ZKDBGridInplaceEdit.h"

#include "ZKDBGrid.h"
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

// The keys after which a cell of an input-code column offers its text:
// Insert, Delete, digits, letters, the numeric keypad and F1 to F11.
bool IsInputCodeKey(const QKeyEvent &event)
{
    const int key = event.key();
    return key == Qt::Key_Insert || key == Qt::Key_Delete || (key >= Qt::Key_0 && key <= Qt::Key_9)
        || (key >= Qt::Key_A && key <= Qt::Key_Z) || event.modifiers().testFlag(Qt::KeypadModifier)
        || (key >= Qt::Key_F1 && key <= Qt::Key_F11);
}

} // namespace

TZKDBGridInplaceEdit::TZKDBGridInplaceEdit(TZKDBGrid &grid, QWidget *parent)
    : TZKInplaceEdit(grid, parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, SystemColor(SysColor::InfoBk));
    setPalette(colours);
}

TZKDBGrid &TZKDBGridInplaceEdit::dbGrid() const
{
    return static_cast<TZKDBGrid &>(Grid());
}

TEditStyle TZKDBGridInplaceEdit::styleOfColumn(const TZKColumn *column) const
{
    if (!column)
        return TEditStyle::esSimple;
    switch (column->ButtonStyle) {
    case TZKColumnButtonStyle::cbsEllipsis:
        return TEditStyle::esEllipsis;
    case TZKColumnButtonStyle::cbsNone:
        return TEditStyle::esSimple;
    case TZKColumnButtonStyle::cbsAuto:
        break;
    }
    return !column->PickList.isEmpty() && !column->ReadOnly ? TEditStyle::esPickList : TEditStyle::esSimple;
}

void TZKDBGridInplaceEdit::UpdateContents()
{
    const TZKColumn *column = dbGrid().SelectedColumn();
    const TEditStyle style = styleOfColumn(column);
    if (style != m_style) {
        m_style = style;
        if (m_pickList)
            m_pickList->hide();
    }
    if (column && column->Font.resolveMask() != 0)
        setFont(column->Font);
    const int button = m_style == TEditStyle::esSimple ? 0 : ButtonRect().width();
    setTextMargins(0, 0, button, 0);
    TZKInplaceEdit::UpdateContents();
    // A Yes/No cell shows its check box and has no text or caret.
    setReadOnly(booleanCell() || (column && column->ReadOnly));
    if (booleanCell())
        clear();
}

QRect TZKDBGridInplaceEdit::ButtonRect() const
{
    if (m_style == TEditStyle::esSimple)
        return {};
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(0, 0, width, height());
    return QRect(this->width() - width, 0, width, height());
}

bool TZKDBGridInplaceEdit::booleanCell() const
{
    const data::Field *field = dbGrid().SelectedField();
    return field && field->type == data::FieldType::Boolean;
}

bool TZKDBGridInplaceEdit::booleanCanChange() const
{
    return booleanCell() && dbGrid().CanEditModify();
}

void TZKDBGridInplaceEdit::toggleBoolean()
{
    data::DataSet *dataSet = dbGrid().DataSource();
    const int field = dataSet->fieldIndex(dbGrid().SelectedColumn()->FieldName);
    dataSet->edit();
    dataSet->setValue(field, !dataSet->value(field).toBool());
    clear();
    update();
}

bool TZKDBGridInplaceEdit::ListVisible() const
{
    return m_pickList && m_pickList->isVisible();
}

void TZKDBGridInplaceEdit::DropDown()
{
    if (ListVisible())
        return;
    if (m_style == TEditStyle::esDataList) {
        DropDownLookupList();
        return;
    }
    const TZKColumn *column = dbGrid().SelectedColumn();
    if (m_style != TEditStyle::esPickList || !column)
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

void TZKDBGridInplaceEdit::CloseUp(bool accept)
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

bool TZKDBGridInplaceEdit::dropDownKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    if ((IsEnterKey(key) || key == Qt::Key_Escape) && ListVisible() && !alt) {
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

void TZKDBGridInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    if ((m_style == TEditStyle::esPickList || m_style == TEditStyle::esDataList) && dropDownKey(event))
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (zk::IsPadKey(*event) && m_style == TEditStyle::esEllipsis) {
        event->accept();
        dbGrid().EditButtonClick();
        return;
    }
    if (IsEnterKey(key)) {
        takePadCandidate();
        SendToParent(event);
        return;
    }
    if ((key == Qt::Key_Space || key == Qt::Key_Control || zk::IsPadKey(*event)) && booleanCanChange()) {
        // The key turns the value over and types nothing.
        toggleBoolean();
        event->accept();
        return;
    }
    if (key == Qt::Key_Left) {
        TZKDBGrid &grid = dbGrid();
        const int column = grid.currentIndex().column();
        // An empty cell is left to the previous column.
        if (grid.GetEditText(grid.currentIndex()).isEmpty() && column > grid.frozenViewColumns())
            grid.MoveCol(column - 1, -1);
    }
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        SendToParent(event);
        return;
    }
    TZKInplaceEdit::keyPressEvent(event);
}

void TZKDBGridInplaceEdit::takePadCandidate()
{
    const TZKColumn *column = dbGrid().SelectedColumn();
    TZkIMEPad *pad = dbGrid().ImePad();
    if (!column || !column->IMEControl || pad->ItemIndex <= 0)
        return;
    QString code;
    dbGrid().DoCellImeCode(pad->ItemIndex, code);
    pad->hide();
    if (code.isEmpty())
        return;
    setText(code);
    Grid().SetEditText(Grid().currentIndex(), code);
}

void TZKDBGridInplaceEdit::keyReleaseEvent(QKeyEvent *event)
{
    TZKInplaceEdit::keyReleaseEvent(event);
    const TZKColumn *column = dbGrid().SelectedColumn();
    if (column && column->IMEControl && IsInputCodeKey(*event))
        dbGrid().DoCellTextChange(text());
}

void TZKDBGridInplaceEdit::paintEvent(QPaintEvent *event)
{
    if (booleanCell()) {
        QPainter painter(this);
        painter.fillRect(rect(), SystemColor(SysColor::InfoBk));
        const data::DataSet *dataSet = dbGrid().DataSource();
        const bool checked = dataSet->value(dataSet->fieldIndex(dbGrid().SelectedColumn()->FieldName)).toBool();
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
        painter.fillRect(button, SystemColor(SysColor::BtnFace));
        zk::DrawButtonFace(painter, button, m_buttonPressed);
        const TZKColumn *column = dbGrid().SelectedColumn();
        if (column && !column->Glyph.isNull()) {
            const QSize glyph = column->Glyph.deviceIndependentSize().toSize();
            const QPoint at = button.center() - QPoint(glyph.width() / 2, glyph.height() / 2);
            painter.drawPixmap(at + (m_buttonPressed ? QPoint(1, 1) : QPoint()), column->Glyph);
        }
        return;
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button;
    arrow.state = QStyle::State_None;
    const bool hasList = m_style == TEditStyle::esPickList && dbGrid().SelectedColumn()
        && !dbGrid().SelectedColumn()->PickList.isEmpty();
    if (hasList)
        arrow.state |= QStyle::State_Enabled;
    if (m_buttonPressed)
        arrow.state |= QStyle::State_Sunken;
    zk::DrawButtonFace(painter, button, m_buttonPressed);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void TZKDBGridInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && booleanCanChange()) {
        toggleBoolean();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint())) {
        m_buttonPressed = true;
        if (m_style == TEditStyle::esPickList || m_style == TEditStyle::esDataList) {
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

void TZKDBGridInplaceEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_buttonPressed;
    m_buttonPressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton) {
        event->accept();
        if (m_style == TEditStyle::esEllipsis && ButtonRect().contains(event->position().toPoint()))
            dbGrid().EditButtonClick();
        return;
    }
    TZKInplaceEdit::mouseReleaseEvent(event);
}

void TZKDBGridInplaceEdit::focusInEvent(QFocusEvent *event)
{
    TZKInplaceEdit::focusInEvent(event);
    const TZKColumn *column = dbGrid().SelectedColumn();
    QString hint;
    if (column && !column->PickList.isEmpty())
        hint += QStringLiteral(" [↓键]:弹出下拉框 ");
    if (column && column->ButtonStyle == TZKColumnButtonStyle::cbsEllipsis)
        hint += QStringLiteral(" [+键]: 功能相当于点击右边按钮(如弹出对话框选择等)");
    dbGrid().DoHotKeyHint(hint);
}

void TZKDBGridInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving the cell's focus changes nothing: an open list stays open.
    QWidget::focusOutEvent(event);
}

TPopupListbox *TZKDBGridInplaceEdit::PickList() const
{
    return m_pickList;
}
