/*
 * Combo boxes with keyboard shortcuts, a background that changes with the focus, and flat frame
 * lines. The base class keeps the chosen background in m_restoreColor while the focused box shows
 * the info colour. The keypad "+" opens the list through keyPressEvent and closes it through the
 * filter on the list view. The image box stores an index into its image list in each item's data
 * under kImageRole. The delegate and initStyleOption both read that index through ItemImage, so
 * the pictures appear in the list and in the closed box.
 */
#include "ZKComboBoxs.h"

#include "Drawing.h"
#include "SystemColors.h"
#include "ZKFocus.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace {

// The item-data role that holds each item's index into the image list.
constexpr int kImageRole = Qt::UserRole + 1;

// Draws a list item as the image combo box does: the item's picture at the
// left, centred in the item's height, and the text 6 pixels after it.
class TZKComboItemDelegate : public QStyledItemDelegate {
public:
    explicit TZKComboItemDelegate(TZKComboBox &box)
        : QStyledItemDelegate(&box)
        , m_box(box)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, selected ? zk::SystemColor(zk::SysColor::Highlight) : option.palette.base());
        int textLeft = option.rect.left() + 6;
        // Once any images are set, the text moves right by the width of the first image even for
        // items without a picture. Every text then lines up: with 16-pixel images, the text starts
        // at left + 22.
        if (!m_box.ImageList().isEmpty()) {
            const QPixmap image = m_box.ItemImage(index.row());
            const int imageWidth = m_box.ImageList().constFirst().width();
            if (!image.isNull())
                painter->drawPixmap(
                    option.rect.left(), option.rect.top() + (option.rect.height() - image.height()) / 2, image);
            textLeft += imageWidth;
        }
        painter->setPen(selected ? zk::SystemColor(zk::SysColor::HighlightText) : option.palette.color(QPalette::Text));
        painter->drawText(QRect(textLeft, option.rect.top(), option.rect.right() - textLeft, option.rect.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, index.data().toString());
    }

private:
    TZKComboBox &m_box;
};

} // namespace

TZKCustomComboBox::TZKCustomComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_restoreColor(palette().color(QPalette::Base))
{
    setInsertPolicy(QComboBox::NoInsert);
    // Without this filter, keys pressed while the list is open would never reach eventFilter.
    view()->installEventFilter(this);
}

void TZKCustomComboBox::setFrameStyle(TFrameStyle sides)
{
    m_frameStyle = sides;
    update();
}

void TZKCustomComboBox::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

void TZKCustomComboBox::setCtl3D(bool on)
{
    m_ctl3D = on;
    update();
}

void TZKCustomComboBox::applyColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TZKCustomComboBox::setColor(const QColor &color)
{
    // The info colour is not remembered, so the focus-in call through setColor leaves the colour
    // that focus-out restores unchanged.
    if (color != zk::SystemColor(zk::SysColor::InfoBk))
        m_restoreColor = color;
    applyColor(color);
}

void TZKCustomComboBox::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on and is passed on: the form sees it too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        zk::FocusNextControl(*this);
        // Ignoring the event after moving the focus lets it propagate to the parent form.
        event->ignore();
        return;
    }
    if (zk::IsPadKey(*event)) {
        showPopup();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TZKCustomComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // The open list has the keyboard: its keypad "+" closes it again.
    if (watched == view() && event->type() == QEvent::KeyPress && zk::IsPadKey(*static_cast<QKeyEvent *>(event))) {
        // Returning true keeps the list view from handling the key itself.
        hidePopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TZKCustomComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Runs after the base handler; setColor shows the info colour without overwriting
    // m_restoreColor.
    setColor(zk::SystemColor(zk::SysColor::InfoBk));
}

void TZKCustomComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    applyColor(m_restoreColor);
}

void TZKCustomComboBox::paintEvent(QPaintEvent *event)
{
    if (!isEnabled()) {
        // A disabled box paints only its background colour, with no text, arrow or frame.
        QPainter(this).fillRect(rect(), m_restoreColor);
        return;
    }
    QComboBox::paintEvent(event);
    // The 3-D look keeps the style's own drawing; the flat border and frame sides are drawn only
    // without it.
    if (m_ctl3D)
        return;
    QPainter painter(this);
    // The third argument depends on whether the background colour is white.
    zk::FlatBorder(painter, rect(), m_restoreColor != QColor(Qt::white));
    zk::DrawFrameSides(painter, rect(), m_frameStyle, m_lineColor);
}

TZKComboBox::TZKComboBox(QWidget *parent)
    : TZKCustomComboBox(parent)
{
    setItemDelegate(new TZKComboItemDelegate(*this));
}

void TZKComboBox::setImageList(const QList<QPixmap> &images)
{
    m_images = images;
    update();
}

int TZKComboBox::ImageIndex(int item) const
{
    const QVariant image = itemData(item, kImageRole);
    // Items that were never given an image index read as 0, so they show the first picture when
    // one exists.
    return image.isValid() ? image.toInt() : 0;
}

void TZKComboBox::setImageIndex(int item, int image)
{
    setItemData(item, image, kImageRole);
    update();
}

QPixmap TZKComboBox::ItemImage(int item) const
{
    const int image = ImageIndex(item);
    // Returns a null pixmap for an invalid item or an index outside the list: index 3 with two
    // images gives null.
    return item >= 0 && item < count() && image >= 0 && image < m_images.size() ? m_images.at(image) : QPixmap();
}

void TZKComboBox::keyPressEvent(QKeyEvent *event)
{
    // A "+" that does not come from the keypad is consumed here, so it is never typed and never
    // opens the list.
    if (event->text() == u"+" && !zk::IsPadKey(*event)) {
        event->accept();
        return;
    }
    TZKCustomComboBox::keyPressEvent(event);
}

void TZKComboBox::initStyleOption(QStyleOptionComboBox *option) const
{
    TZKCustomComboBox::initStyleOption(option);
    const QPixmap image = ItemImage(currentIndex());
    if (!image.isNull()) {
        // The closed box shows the current item's picture at the picture's own size.
        option->currentIcon = QIcon(image);
        option->iconSize = image.size();
    }
}
