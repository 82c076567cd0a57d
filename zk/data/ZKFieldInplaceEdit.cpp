/*
 * Implements the shared cell editor of the data-bound grids. The cell's column and field decide
 * its style: simple, ellipsis button, pick list or lookup list. Keys, mouse clicks and painting
 * all branch on that style. The pure virtual Cell… calls reach the owning grid for the column, the
 * data set, the input-code pad, the edit button and the hint text. A pick list or lookup list
 * lives in one popup list box, created the first time it is needed. Choosing an entry writes the
 * value through the grid, or through the lookup for a lookup field.
 */
#include "ZKFieldInplaceEdit.h"

#include "ZKColumnBase.h"
#include "ZKCustomGrid.h"
#include "ZKFieldFormats.h"
#include "ZKPopupListbox.h"
#include "dataset/DataSet.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/ZKFlatCheck.h"
#include "zk/controls/ZKFocus.h"
#include "zk/controls/ZKIMEPad.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// Both the main Return key and the keypad Enter key count as Enter.
bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys after which a cell of an input-code column offers its text:
// Insert, Delete, digits, letters, the numeric keypad and F1 to F11.
bool IsInputCodeKey(const QKeyEvent &event)
{
    // Keypad keys pass whatever the key is, because the keypad modifier alone admits them.
    const int key = event.key();
    return key == Qt::Key_Insert || key == Qt::Key_Delete || (key >= Qt::Key_0 && key <= Qt::Key_9)
        || (key >= Qt::Key_A && key <= Qt::Key_Z) || event.modifiers().testFlag(Qt::KeypadModifier)
        || (key >= Qt::Key_F1 && key <= Qt::Key_F11);
}

} // namespace

TZKFieldInplaceEdit::TZKFieldInplaceEdit(TZKCustomGrid &grid, QWidget *parent)
    : TZKInplaceEdit(grid, parent)
{
}

// There is no lookup without a current column or a data set; otherwise the lookup is resolved by
// the column's field name.
std::optional<TGridLookup> TZKFieldInplaceEdit::cellLookup() const
{
    const TZKColumnBase *column = CellColumn();
    data::DataSet *dataSet = CellDataSet();
    if (!column || !dataSet)
        return std::nullopt;
    return GridLookupOf(dataSet, dataSet->fieldIndex(column->FieldName));
}

TEditStyle TZKFieldInplaceEdit::cellStyle() const
{
    const TZKColumnBase *column = CellColumn();
    if (!column)
        return TEditStyle::esSimple;
    // An explicit button style on the column wins outright; only cbsAuto goes on to look at the
    // field.
    switch (column->ButtonStyle) {
    case TZKColumnButtonStyle::cbsEllipsis:
        return TEditStyle::esEllipsis;
    case TZKColumnButtonStyle::cbsNone:
        return TEditStyle::esSimple;
    case TZKColumnButtonStyle::cbsAuto:
        break;
    }
    // CanEditModify covers the grid, its link, the column and the field.
    const std::optional<TGridLookup> lookup = cellLookup();
    // The lookup list is offered only when the lookup can choose and the grid lets the cell be
    // modified; otherwise the cell falls through to the pick-list test.
    if (lookup && GridLookupCanChoose(*lookup) && Grid().CanEditModify())
        return TEditStyle::esDataList;
    // A read-only column with a pick list gets a simple editor, so no arrow button is shown.
    return !column->PickList.isEmpty() && !column->ReadOnly ? TEditStyle::esPickList : TEditStyle::esSimple;
}

void TZKFieldInplaceEdit::UpdateContents()
{
    const TZKColumnBase *column = CellColumn();
    const TEditStyle style = cellStyle();
    // An open list belongs to the old style, so it is hidden when the style changes, for instance
    // when moving to a cell of another column.
    if (style != m_style) {
        m_style = style;
        if (m_pickList)
            m_pickList->hide();
    }
    // The column's font is applied only when it sets at least one property; otherwise the editor
    // keeps its inherited font.
    if (column && column->Font.resolveMask() != 0)
        setFont(column->Font);
    // Reserves room for the button so that typed text does not run under it; a simple cell has no
    // button and keeps no margin.
    setTextMargins(0, 0, m_style == TEditStyle::esSimple ? 0 : ButtonRect().width(), 0);
    TZKInplaceEdit::UpdateContents();
    // A Yes/No cell shows its check box and has no text or caret; a lookup
    // cell's value is chosen from its list.
    setReadOnly(BooleanCell() || (column && column->ReadOnly) || m_style == TEditStyle::esDataList);
    // Clearing removes any text the base editor's update put into a Yes/No cell, which shows only
    // its check box.
    if (BooleanCell())
        clear();
}

QRect TZKFieldInplaceEdit::ButtonRect() const
{
    if (m_style == TEditStyle::esSimple)
        return {};
    // The button is as wide as the style's scroll-bar width and as tall as the editor.
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // In right-to-left layout the button sits at the left edge, otherwise at the right edge.
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(0, 0, width, height());
    return QRect(this->width() - width, 0, width, height());
}

bool TZKFieldInplaceEdit::BooleanCell() const
{
    const TZKColumnBase *column = CellColumn();
    const data::Field *field = column ? column->Field() : nullptr;
    return field && field->type == data::FieldType::Boolean;
}

bool TZKFieldInplaceEdit::BooleanCanChange() const
{
    return BooleanCell() && Grid().CanEditModify();
}

void TZKFieldInplaceEdit::ToggleBoolean()
{
    data::DataSet *dataSet = CellDataSet();
    const int field = dataSet->fieldIndex(CellColumn()->FieldName);
    // Only a browsing data set is switched to edit; a data set that is already in edit or insert
    // state is written as it is.
    if (dataSet->state() == data::DataSet::State::Browse)
        dataSet->edit();
    // A null value reads as false, so the first toggle of an empty Yes/No field sets it to true.
    dataSet->setValue(field, !dataSet->value(field).toBool());
    clear();
    update();
}

bool TZKFieldInplaceEdit::ListVisible() const
{
    return m_pickList && m_pickList->isVisible();
}

TPopupListbox *TZKFieldInplaceEdit::PickList() const
{
    return m_pickList;
}

void TZKFieldInplaceEdit::DropDown()
{
    if (ListVisible())
        return;
    const TZKColumnBase *column = CellColumn();
    if (!column)
        return;
    if (m_style == TEditStyle::esPickList) {
        // On the entry of the cell's text, ignoring case.
        int current = -1;
        // Stops at the first case-insensitive match, so a typed "yes" selects an entry "Yes"; with
        // no match, current stays at -1 and no row is highlighted.
        for (qsizetype i = 0; current < 0 && i < column->PickList.size(); ++i) {
            if (column->PickList.at(i).compare(text(), Qt::CaseInsensitive) == 0)
                current = int(i);
        }
        showList(column->PickList, current, column->DropDownRows);
        return;
    }
    if (m_style != TEditStyle::esDataList)
        return;
    const std::optional<TGridLookup> lookup = cellLookup();
    if (!lookup)
        return;
    // One entry per record of the lookup data set, in its order.
    const data::DataSet &source = *lookup->source;
    // Every entry shows the lookup's result field in that data set's display format, the same text
    // a grid would show.
    const int result = source.requireField(lookup->resultField);
    QStringList items;
    for (int row = 0; row < source.recordCount(); ++row)
        items << FieldDisplayText(source, row, result);
    // The highlighted row is the lookup record that matches the cell's current keys.
    showList(items, GridLookupCurrentRow(*lookup), column->DropDownRows);
}

void TZKFieldInplaceEdit::showList(const QStringList &items, int current, int dropDownRows)
{
    // The list is parented to the editor and made once; later drops only refill it.
    if (!m_pickList) {
        m_pickList = new TPopupListbox(this);
        m_pickList->setFont(font());
        // Picking an entry in the list closes it and accepts the choice, just as Enter does.
        connect(m_pickList, &TPopupListbox::ItemChosen, this, [this] { CloseUp(true); });
    }
    m_pickList->clear();
    m_pickList->addItems(items);
    m_pickList->setCurrentRow(current);
    // The visible row count lies between 1 and DropDownRows. With 20 items and DropDownRows 7 it
    // is 7; with 2 items it is 2; with 0 items or DropDownRows 0 it is 1.
    const int rows = std::clamp(int(items.size()), 1, std::max(1, dropDownRows));
    // Each row as tall as its text, whatever size the delegate guessed
    // before the list was first shown: the rows are laid out at this height.
    m_pickList->ensurePolished();
    // The font height plus 4 is a lower bound, and it also covers an empty list, where there is no
    // row 0 to measure.
    const int rowHeight = std::max(m_pickList->sizeHintForRow(0), m_pickList->fontMetrics().height() + 4);
    for (int row = 0; row < m_pickList->count(); ++row)
        m_pickList->item(row)->setSizeHint(QSize(0, rowHeight));
    // The list is as wide as the cell, and its height adds the frame on both the top and the
    // bottom.
    m_pickList->resize(width(), rows * rowHeight + 2 * m_pickList->frameWidth());
    // The position is mapped to global coordinates, so the popup opens just below the cell's
    // bottom edge.
    m_pickList->move(mapToGlobal(QPoint(0, height())));
    m_pickList->show();
    update();
}

void TZKFieldInplaceEdit::CloseUp(bool accept)
{
    if (!ListVisible())
        return;
    // The list is hidden before it is read, so the selection is taken from the hidden list.
    m_pickList->hide();
    const int chosen = m_pickList->currentRow();
    // A choice is applied only on accept, with a row highlighted, while the grid still lets the
    // cell change; Esc and a second click on the button just close the list.
    if (accept && chosen >= 0 && Grid().CanEditModify()) {
        if (m_style == TEditStyle::esDataList) {
            if (const std::optional<TGridLookup> lookup = cellLookup()) {
                GridLookupChoose(*lookup, chosen);
                // The cell shows the chosen record's value, and gives it back unchanged.
                UpdateContents();
            }
        } else {
            // A pick-list entry is set both in the editor and as the grid's edit text for the
            // current index, so the two do not disagree.
            const QString value = m_pickList->item(chosen)->text();
            setText(value);
            Grid().SetEditText(Grid().currentIndex(), value);
        }
        // The new text is selected, so typing replaces it.
        selectAll();
    }
    update();
}

bool TZKFieldInplaceEdit::dropDownKey(QKeyEvent *event)
{
    const int key = event->key();
    // Alt+Enter and Alt+Esc are not taken here and go on to the grid.
    if ((IsEnterKey(key) || key == Qt::Key_Escape) && ListVisible() && !event->modifiers().testFlag(Qt::AltModifier)) {
        CloseUp(key != Qt::Key_Escape);
        event->accept();
        return true;
    }
    // Down opens the list and is then passed to it, so the highlight also moves one entry.
    if (key == Qt::Key_Down) {
        DropDown();
        // When DropDown had nothing to show, the Down key is still used up.
        if (ListVisible())
            QCoreApplication::sendEvent(m_pickList, event);
        event->accept();
        return true;
    }
    // The keypad key opens the list without moving its highlight.
    if (zk::IsPadKey(*event)) {
        DropDown();
        event->accept();
        return true;
    }
    // While the list is open it receives every other key, such as Up, PgUp or letters.
    if (ListVisible()) {
        QCoreApplication::sendEvent(m_pickList, event);
        event->accept();
        return true;
    }
    // A false return lets keyPressEvent handle the key as in a cell without a list.
    return false;
}

void TZKFieldInplaceEdit::takePadCandidate()
{
    const TZKColumnBase *column = CellColumn();
    TZkIMEPad *pad = CellPad();
    // Acts only in an IMEControl column and only when the pad's item index is above zero.
    if (!column || !column->IMEControl || pad->ItemIndex <= 0)
        return;
    const QString code = CellImeCode(pad->ItemIndex);
    // The pad is hidden even when the candidate has no code, in which case the cell text stays as
    // typed.
    pad->hide();
    if (code.isEmpty())
        return;
    setText(code);
    Grid().SetEditText(Grid().currentIndex(), code);
}

void TZKFieldInplaceEdit::keyPressEvent(QKeyEvent *event)
{
    // List keys come first, so Enter with an open list closes it instead of being passed to the
    // grid.
    if ((m_style == TEditStyle::esPickList || m_style == TEditStyle::esDataList) && dropDownKey(event))
        return;
    // Enter is always passed on to the grid, after the pad candidate when the grid's editor asks
    // for it.
    if (IsEnterKey(event->key())) {
        if (EnterTakesPadCandidate())
            takePadCandidate();
        SendToParent(event);
        return;
    }
    // Keys the grid's editor handles itself come before ordinary line-edit typing.
    if (CellKey(event))
        return;
    TZKInplaceEdit::keyPressEvent(event);
}

void TZKFieldInplaceEdit::keyReleaseEvent(QKeyEvent *event)
{
    // The input-code text is offered on release, after the base class has handled the key, so the
    // text already contains the typed character.
    TZKInplaceEdit::keyReleaseEvent(event);
    const TZKColumnBase *column = CellColumn();
    // Arrows, Home and other moving keys are not listed in IsInputCodeKey, so they do not ask the
    // pad for candidates again.
    if (column && column->IMEControl && IsInputCodeKey(*event))
        CellTextChanged(text());
}

void TZKFieldInplaceEdit::paintEvent(QPaintEvent *event)
{
    if (BooleanCell()) {
        QPainter painter(this);
        // A Yes/No cell paints only its background and the check box, with no base painting, so no
        // text or caret appears.
        painter.fillRect(rect(), palette().color(QPalette::Base));
        const data::DataSet *dataSet = CellDataSet();
        const bool checked = dataSet->value(dataSet->fieldIndex(CellColumn()->FieldName)).toBool();
        // The check box is centred in the editor's rectangle less its bottom pixel, and it is
        // drawn disabled when the editor is disabled.
        zk::DrawFlatCheckBox(
            painter, CheckBoxRect(rect().adjusted(0, 0, 0, -1)), checked ? Qt::Checked : Qt::Unchecked, isEnabled());
        return;
    }
    // Text and caret are drawn first, then the button face is drawn over the reserved right
    // margin.
    TZKInplaceEdit::paintEvent(event);
    if (m_style == TEditStyle::esSimple)
        return;
    QPainter painter(this);
    const QRect button = ButtonRect();
    if (m_style == TEditStyle::esEllipsis) {
        PaintEllipsis(painter, button);
        return;
    }
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = button;
    arrow.state = QStyle::State_Enabled;
    // The arrow appears sunken while the mouse button is held on it.
    if (m_buttonPressed)
        arrow.state |= QStyle::State_Sunken;
    zk::DrawButtonFace(painter, button, m_buttonPressed);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void TZKFieldInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    // In a modifiable Yes/No cell a left click anywhere toggles the value, not only a click on the
    // box.
    if (event->button() == Qt::LeftButton && BooleanCanChange()) {
        ToggleBoolean();
        event->accept();
        return;
    }
    // A press on the button opens or closes a list on the spot; an ellipsis button only shows as
    // pressed here and acts on release.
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

void TZKFieldInplaceEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed state is always cleared, even if the release lands outside the editor.
    const bool wasPressed = m_buttonPressed;
    m_buttonPressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton) {
        event->accept();
        // The edit button runs only when the release is still over the button, so dragging off the
        // button before releasing cancels it.
        if (m_style == TEditStyle::esEllipsis && ButtonRect().contains(event->position().toPoint()))
            EditButtonClick();
        return;
    }
    TZKInplaceEdit::mouseReleaseEvent(event);
}

void TZKFieldInplaceEdit::focusInEvent(QFocusEvent *event)
{
    TZKInplaceEdit::focusInEvent(event);
    const TZKColumnBase *column = CellColumn();
    QString hint;
    // The hint is built from parts: the pick-list part, the ellipsis part, both, or neither, in
    // which case an empty hint is sent.
    if (column && !column->PickList.isEmpty())
        hint += QStringLiteral(" [↓键]:弹出下拉框 ");
    if (column && column->ButtonStyle == TZKColumnButtonStyle::cbsEllipsis)
        hint += QStringLiteral(" [+键]: 功能相当于点击右边按钮(如弹出对话框选择等)");
    HotKeyHint(hint);
}

// Calls QWidget's handler directly, passing over both TZKInplaceEdit's and QLineEdit's handling of
// the focus loss.
void TZKFieldInplaceEdit::focusOutEvent(QFocusEvent *event)
{
    // Leaving the cell's focus changes nothing: an open list and the pad stay.
    QWidget::focusOutEvent(event);
}
