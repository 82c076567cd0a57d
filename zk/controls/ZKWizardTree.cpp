/*
 * Draws a wizard's steps as boxes with captions joined by lines, and selects a step on a left
 * click. All geometry is worked out on demand from the spacing properties: stepTop and boxLeft
 * place each box, step adds the caption position and hit rectangle, and lines builds the
 * connectors. paintEvent draws the lines first and the boxes and captions over them;
 * mouseReleaseEvent finds the step with stepAt, asks OnChanging, then emits Change.
 */
#include "ZKWizardTree.h"

#include "SystemColors.h"

#include <QMouseEvent>
#include <QPainter>

using zk::ColorFromBgr;

TZKWizardTree::TZKWizardTree(QWidget *parent)
    : QWidget(parent)
    , m_items({QStringLiteral("Start"), QStringLiteral("First Page"), QStringLiteral("Second Page"),
          QStringLiteral("Finish")})
    , m_lineColor(ColorFromBgr(255))
    , m_selectedBoxColor(ColorFromBgr(65280))
    , m_boxColor(ColorFromBgr(65535))
    , m_color(ColorFromBgr(8421376))
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    resize(133, 140);
}

// Repaints only when the value really changes; T needs operator==.
template <class T> void TZKWizardTree::setAndRefresh(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    update();
}

void TZKWizardTree::setItems(const QStringList &items)
{
    m_items = items;
    update();
}

void TZKWizardTree::setItemIndex(int index)
{
    // -1 selects no step, so every caption is drawn plain; an unchanged index does not repaint.
    if (index < -1 || index >= m_items.size() || index == m_itemIndex)
        return;
    m_itemIndex = index;
    update();
}

void TZKWizardTree::setLineColor(const QColor &color) { setAndRefresh(m_lineColor, color); }
void TZKWizardTree::setSelectedBoxColor(const QColor &color) { setAndRefresh(m_selectedBoxColor, color); }
void TZKWizardTree::setBoxColor(const QColor &color) { setAndRefresh(m_boxColor, color); }
void TZKWizardTree::setColor(const QColor &color) { setAndRefresh(m_color, color); }
void TZKWizardTree::setHorizontalSpace(int space) { setAndRefresh(m_horizontalSpace, space); }
void TZKWizardTree::setVerticalSpace(int space) { setAndRefresh(m_verticalSpace, space); }
void TZKWizardTree::setBoxHeight(int height) { setAndRefresh(m_boxHeight, height); }
void TZKWizardTree::setBoxWidth(int width) { setAndRefresh(m_boxWidth, width); }
void TZKWizardTree::setLeftMargin(int margin) { setAndRefresh(m_leftMargin, margin); }
void TZKWizardTree::setTopMargin(int margin) { setAndRefresh(m_topMargin, margin); }

int TZKWizardTree::stepTop(int index) const
{
    // Each step takes a box plus a vertical space above and below it; with the defaults (top 4,
    // space 8, box 17) steps 0, 1 and 2 start at 12, 45 and 78.
    return m_topMargin + m_verticalSpace + index * (2 * m_verticalSpace + m_boxHeight);
}

int TZKWizardTree::boxLeft(int index) const
{
    // First and last boxes sit in the left column, at 8 with the defaults; the rest sit one box
    // width and space further in, at 28.
    const bool atLeft = index == 0 || index == m_items.size() - 1;
    return atLeft ? m_leftMargin + m_horizontalSpace : m_leftMargin + m_boxWidth + 2 * m_horizontalSpace;
}

QFont TZKWizardTree::captionFont(int index) const
{
    QFont captionFont = font();
    captionFont.setBold(index == m_itemIndex);
    return captionFont;
}

TZKWizardTree::Step TZKWizardTree::step(int index) const
{
    const bool atLeft = index == 0 || index == m_items.size() - 1;
    const QRect box(boxLeft(index), stepTop(index), m_boxWidth, m_boxHeight);
    int captionLeft = box.left() + m_boxWidth + m_horizontalSpace;
    // Captions of left-column steps move a further half box and space, so with the defaults they
    // start at 40 rather than 28; middle captions start at 48.
    if (atLeft)
        captionLeft += m_boxWidth / 2 + m_horizontalSpace;
    // Measured in the caption's own font, bold for the selected step; an index past the end
    // measures an empty string.
    const int captionWidth = QFontMetrics(captionFont(index)).horizontalAdvance(m_items.value(index));
    return {box, QPoint(captionLeft, box.top()),
        QRect(box.left(), box.top(), m_boxWidth + m_horizontalSpace + captionWidth, m_boxHeight)};
}

QList<QLine> TZKWizardTree::lines() const
{
    QList<QLine> result;
    const int n = int(m_items.size());
    // Fewer than two steps have nothing to join, not even a spine.
    if (n < 2)
        return result;
    const int vs = m_verticalSpace;
    // Horizontal centre of the middle column: 4 + 8 + 16 + 8 = 36 with the defaults.
    const int middleCentre = m_leftMargin + 2 * m_horizontalSpace + m_boxWidth + m_boxWidth / 2;
    for (int i = 0; i < n - 1; ++i) {
        const int y = stepTop(i);
        const int next = stepTop(i + 1);
        const int x = boxLeft(i);
        const int centre = x + m_boxWidth / 2;
        if (i == 0) {
            // From the first box's right edge across to the middle column, then down into the
            // second box.
            result << QLine(x + m_boxWidth, y + vs, middleCentre, y + vs) << QLine(middleCentre, y + vs, middleCentre, next + vs);
        } else if (i == n - 2) {
            // next - 2 * vs is this box's bottom, since steps are 2 * vs + boxHeight apart; the
            // last middle step runs down and then across toward the last box, which paintEvent
            // fills over the line's end.
            result << QLine(centre, next - 2 * vs, centre, next + vs)
                   << QLine(centre, next + vs, x - m_boxWidth - 1, next + vs);
        } else {
            result << QLine(centre, next - 2 * vs, centre, next);
        }
    }
    const int spine = m_leftMargin + m_horizontalSpace + m_boxWidth / 2;
    // Runs at the left boxes' centre (16 with the defaults) from the first box's bottom to the
    // last box's top.
    result << QLine(spine, m_topMargin + vs + m_boxHeight, spine, stepTop(n - 1));
    return result;
}

int TZKWizardTree::stepAt(const QPoint &pos) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (step(i).hit.contains(pos))
            return i;
    }
    return -1;
}

void TZKWizardTree::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.setPen(m_lineColor);
    for (const QLine &line : lines())
        painter.drawLine(line);
    for (int i = 0; i < m_items.size(); ++i) {
        const Step at = step(i);
        painter.fillRect(at.box, i == m_itemIndex ? m_selectedBoxColor : m_boxColor);
        painter.setFont(captionFont(i));
        const QRect caption(at.captionAt, QSize(painter.fontMetrics().horizontalAdvance(m_items[i]), m_boxHeight));
        // Clears the lines under the caption; its width is measured in the font just set, so a
        // bold caption gets a wider strip.
        painter.fillRect(caption, m_color);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_items[i]);
        painter.setPen(m_lineColor);
    }
}

void TZKWizardTree::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the widget counts, so a press dragged out and released
    // outside selects nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const int index = stepAt(event->position().toPoint());
    if (index < 0 || index == m_itemIndex)
        return;
    // Without an OnChanging handler every click is allowed; setItemIndex neither asks the handler
    // nor emits Change.
    if (OnChanging && !OnChanging(index))
        return;
    m_itemIndex = index;
    update();
    emit Change();
}
