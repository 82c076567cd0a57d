/*
 * Draws and drives the candidate pad. Popup sizes it to its widest item and places it through
 * PlacementFor; paintEvent draws a title strip and up to eight numbered rows; the mouse handlers
 * map y to a row through RowAt. ItemIndex, counted from 1, is shared by painting, hovering and the
 * click that emits MouseDown.
 */
#include "ZKIMEPad.h"

#include "Drawing.h"
#include "SystemColors.h"
#include "TextUtils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using zk::SysColor;
using zk::SystemColor;

namespace {

// A groove: a shadow line with a highlight line one pixel below and right.
void DrawEtchedLine(QPainter &painter, int left, int right, int y)
{
    painter.setPen(SystemColor(SysColor::BtnShadow));
    painter.drawLine(left, y, right, y);
    painter.setPen(SystemColor(SysColor::BtnHighlight));
    painter.drawLine(left, y + 1, right, y + 1);
}

void DrawEtchedFrame(QPainter &painter, const QRect &rect)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(SystemColor(SysColor::BtnHighlight));
    painter.drawRect(rect.adjusted(1, 1, 0, 0));
    painter.setPen(SystemColor(SysColor::BtnShadow));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

TZkIMEPad::TZkIMEPad(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Showing without activating, with no focus policy, keeps keystrokes in the edit while the pad
    // is up; mouse tracking lets hovering move the highlight with no button down.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(200, 190);
    QFont padFont(QStringLiteral("宋体"));
    padFont.setPointSize(9);
    setFont(padFont);
    hide();
}

int TZkIMEPad::LastVisibleRow() const
{
    // Ten items show rows 0 to 7, three show 0 to 2, none gives -1 so no row is drawn or hit.
    return Items.size() > 8 ? 7 : int(Items.size()) - 1;
}

int TZkIMEPad::RowAt(int y) const
{
    if (y < RowsTop())
        return -1;
    // RowsTop is 25, so y 60 gives (60 - 25) / 20 = 1, the second row.
    const int row = (y - RowsTop()) / kRowHeight;
    return row <= LastVisibleRow() ? row : -1;
}

QPoint TZkIMEPad::PlacementFor(const QPoint &parentPoint, const QRect &screen) const
{
    const QWidget *anchor = parentWidget();
    QPoint at = anchor ? anchor->mapToGlobal(parentPoint) : parentPoint;
    // Bottom and right are inclusive, hence the +1. A 190-high pad at y 900 on a screen ending at
    // 1079 reaches 1090, past 1080, so under a 22-high edit it goes to 900 - 22 - 190 = 688.
    if (at.y() + height() > screen.bottom() + 1) {
        const QWidget *edit = m_edit ? m_edit.data() : anchor;
        at.setY(at.y() - (edit ? edit->height() : 0) - height());
    }
    if (at.x() + width() > screen.right() + 1)
        at.setX(screen.right() + 1 - width());
    return at;
}

void TZkIMEPad::Popup(int x, int y)
{
    if (!Items.isEmpty()) {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString &item : std::as_const(Items))
            widest = std::max(widest, zk::DbcsTextWidth(metrics, item));
        // The width is refitted even while shown, so new candidates resize a visible pad without
        // moving it; the height stays.
        resize(widest + 50, height());
    }
    if (isVisible())
        return;
    if (Items.isEmpty()) {
        hide();
        return;
    }
    const QWidget *anchor = parentWidget();
    const QScreen *screen = anchor ? anchor->screen() : this->screen();
    move(PlacementFor(QPoint(x, y), screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16)));
    show();
    raise();
}

void TZkIMEPad::PopupUnder(QWidget &edit)
{
    m_edit = &edit;
    // The edit's bottom-left corner in parent coordinates; remembering the edit lets PlacementFor
    // flip the pad above it by its height.
    const QPoint at = parentWidget() ? edit.mapTo(parentWidget(), QPoint(0, edit.height())) : QPoint();
    Popup(at.x(), at.y());
}

void TZkIMEPad::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, SystemColor(SysColor::BtnFace));
    zk::Draw3DEdge(painter, client, true);
    DrawEtchedFrame(painter, client.adjusted(2, 2, -2, -2));

    const int left = kMargin + 2;
    const int right = width() - kMargin - 2;
    const QRect title(QPoint(left, kMargin + 2), QPoint(right, RowsTop()));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine, Caption);
    DrawEtchedLine(painter, left, right, title.bottom());

    painter.setFont(font());
    const QFontMetrics metrics(font());
    for (int row = 0; row <= LastVisibleRow(); ++row) {
        const QRect line(left, title.bottom() + row * kRowHeight, right - left, kRowHeight);
        const QString text = QStringLiteral("·%1: %2").arg(row + 1).arg(Items.at(row));
        // ItemIndex counts from 1, so ItemIndex 1 turns row 0 red and 0 turns none red.
        painter.setPen(row + 1 == ItemIndex ? Qt::red : Qt::black);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(text, Qt::ElideRight, line.width()));
        DrawEtchedLine(painter, left, right, line.bottom());
    }
}

void TZkIMEPad::mouseMoveEvent(QMouseEvent *event)
{
    // The hit rows are the rows drawn: the title strip and the frame below
    // the last row leave the highlight where it is.
    const int row = RowAt(int(event->position().y()));
    if (row >= 0 && row + 1 != ItemIndex) {
        ItemIndex = row + 1;
        update();
    }
}

void TZkIMEPad::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const int row = RowAt(int(event->position().y()));
    if (row < 0) {
        hide();
        return;
    }
    // ItemIndex is set before MouseDown so the handler reads the clicked candidate, and the pad
    // hides only once the handler returns.
    ItemIndex = row + 1;
    Q_EMIT MouseDown();
    hide();
}
