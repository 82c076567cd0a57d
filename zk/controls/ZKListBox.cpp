/*
 * Adds three-state checks and pictures to a QListWidget. Each item keeps its check and picture
 * index in custom data roles, read by the accessors and by TZKListBoxDelegate, which paints the
 * check column, picture and text from the list's private style fields. Mouse and key handlers feed
 * ToggleItem, which cycles the state and emits ClickCheck.
 */
#include "ZKListBox.h"

#include "SystemColors.h"
#include "ZKFlatCheck.h"
#include "ZKFocus.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kCheckColumn = 15;
// Custom roles rather than Qt::CheckStateRole, so the styled delegate never draws its own check
// indicator beside the flat one.
constexpr int kStateRole = Qt::UserRole + 100;
constexpr int kImageRole = Qt::UserRole + 101;

} // namespace

// Draws an item: its check box and picture (as the list's style asks), then its text.
class TZKListBoxDelegate : public QStyledItemDelegate {
public:
    explicit TZKListBoxDelegate(TZKListBox &list)
        : QStyledItemDelegate(&list)
        , m_list(list)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool rtl = option.direction == Qt::RightToLeft;
        QRect text = option.rect;
        const bool boxes = m_list.m_style.testFlag(TListBoxStyleFlag::lbsCheckBox);
        const bool pictures = m_list.m_style.testFlag(TListBoxStyleFlag::lbsBitmap) && !m_list.m_images.isEmpty();
        const int imageWidth = pictures ? m_list.m_images.first().width() : 0;
        // Text is pushed past the leading columns on the reading side: with boxes and 16-pixel
        // pictures the lead is 15 + 16 = 31. The first picture's width serves every item, so texts
        // line up.
        const int lead = (boxes ? kCheckColumn : 0) + imageWidth;
        text = rtl ? text.adjusted(0, 0, -lead, 0) : text.adjusted(lead, 0, 0, 0);

        if (boxes) {
            const int columnLeft = rtl ? option.rect.right() + 1 - kCheckColumn : option.rect.left();
            QRect square(
                columnLeft, option.rect.top() + (option.rect.height() - kCheckColumn) / 2, kCheckColumn, kCheckColumn);
            const auto state = Qt::CheckState(index.data(kStateRole).toInt());
            // Flat draws an 11-pixel box inset 2 inside a further shadow square; otherwise a
            // 13-pixel box inset 1 fills the column alone.
            if (m_list.m_flat) {
                zk::DrawFlatCheckBox(*painter, square.adjusted(2, 2, -2, -2), state, m_list.isEnabled());
                painter->save();
                painter->setPen(zk::SystemColor(zk::SysColor::BtnShadow));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(square.adjusted(1, 1, -2, -2));
                painter->restore();
            } else {
                zk::DrawFlatCheckBox(*painter, square.adjusted(1, 1, -1, -1), state, m_list.isEnabled());
            }
        }
        if (pictures) {
            // QList::value gives a null pixmap for an index outside the image list, so nothing is
            // drawn for it.
            const QPixmap &image = m_list.m_images.value(index.data(kImageRole).toInt());
            const int x = rtl ? text.right() + 1 : text.left() - imageWidth;
            painter->drawPixmap(x, option.rect.top() + (option.rect.height() - image.height()) / 2, image);
        }
        QStyleOptionViewItem textOption = option;
        textOption.rect = text;
        if (!m_list.isEnabled())
            textOption.palette.setColor(QPalette::Text, zk::SystemColor(zk::SysColor::GrayText));
        QStyledItemDelegate::paint(painter, textOption, index);
    }

    // Every item is the list's item height, or one line of its font high.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int height = m_list.m_itemHeight > 0 ? m_list.m_itemHeight : m_list.fontMetrics().height();
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height);
    }

private:
    TZKListBox &m_list;
};

TZKListBox::TZKListBox(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new TZKListBoxDelegate(*this));
    setUniformItemSizes(true);
}

void TZKListBox::setListBoxStyle(TListBoxStyle style)
{
    m_style = style;
    viewport()->update();
}

void TZKListBox::setImageList(const QList<QPixmap> &images)
{
    m_images = images;
    viewport()->update();
}

void TZKListBox::setItemHeight(int height)
{
    // A negative height becomes 0, the one-line default.
    m_itemHeight = std::max(0, height);
    // The uniform item size is measured once: have it measured again.
    doItemsLayout();
}

void TZKListBox::setFlat(bool flat)
{
    m_flat = flat;
    viewport()->update();
}

Qt::CheckState TZKListBox::State(int index) const
{
    const QListWidgetItem *entry = item(index);
    // A missing row reads as unchecked, as ImageIndex reads 0.
    return entry ? Qt::CheckState(entry->data(kStateRole).toInt()) : Qt::Unchecked;
}

void TZKListBox::setState(int index, Qt::CheckState state)
{
    // Writes only on a real change, so setting the same state sends no dataChanged and causes no
    // repaint.
    if (QListWidgetItem *entry = item(index); entry && State(index) != state)
        entry->setData(kStateRole, int(state));
}

int TZKListBox::ImageIndex(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->data(kImageRole).toInt() : 0;
}

void TZKListBox::setImageIndex(int index, int image)
{
    if (QListWidgetItem *entry = item(index))
        entry->setData(kImageRole, image);
}

void TZKListBox::ToggleItem(int index)
{
    // currentRow() is -1 with no current item, which this check turns into a no-op with no
    // ClickCheck.
    if (index < 0 || index >= count())
        return;
    switch (State(index)) {
    case Qt::Unchecked:
        setState(index, m_allowGrayed ? Qt::PartiallyChecked : Qt::Checked);
        break;
    case Qt::Checked:
        setState(index, Qt::Unchecked);
        break;
    case Qt::PartiallyChecked:
        setState(index, Qt::Checked);
        break;
    }
    Q_EMIT ClickCheck();
}

void TZKListBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Every key but Enter reaches QListWidget first, so arrows move the current row and the base
    // sees Space before the toggle below; Enter never reaches it.
    if (!enter)
        QListWidget::keyPressEvent(event);
    if (enter) {
        zk::FocusNextControl(*this);
        event->accept();
    } else if (zk::IsPadKey(*event) || key == Qt::Key_Control) {
        if (isEnabled())
            ToggleItem(currentRow());
        event->accept();
    } else if (event->text() == QLatin1String(" ")) {
        ToggleItem(currentRow());
        event->accept();
    }
}

void TZKListBox::mousePressEvent(QMouseEvent *event)
{
    // The base runs first so the clicked row is current before the toggle; the box test measures
    // 15 pixels from the leading edge, the right one in right-to-left layouts, even when no boxes
    // are drawn.
    QListWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    const QRect rect = visualRect(index);
    const bool inBox = layoutDirection() == Qt::RightToLeft ? at.x() > rect.right() - kCheckColumn
                                                            : at.x() < rect.left() + kCheckColumn;
    if (inBox)
        ToggleItem(index.row());
}

void TZKListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    ToggleItem(currentRow());
}
