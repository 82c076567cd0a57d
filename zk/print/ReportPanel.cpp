/*
 * Turns a QWidget panel's direct child controls into report printables or lines of text. itemsOf
 * walks the children, skipping hidden ones and those whose top lies outside the slice. itemOf
 * turns each remaining child into a PanelItem according to its class. PrintPanelToBand maps the
 * items to texts, images and shapes sized for a report band. PanelToTextLines gathers the items
 * into rows by their tops and places each at a character column derived from its left edge.
 */
#include "ReportPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <algorithm>
#include <optional>

namespace zk {

namespace {

// One control as printed: where, how high, what it says or shows.
struct PanelItem {
    // Taken from the control's geometry, in the panel's coordinates until itemsOf moves it to the
    // slice's top.
    QRect rect;
    QString text;
    QFont font;
    QColor color;
    // Set only for a label that shows a picture; it then takes the place of text.
    QImage image;
    // Set only for plain frames accepted by shapeOf.
    std::optional<ReportShape> shape;
    // Edits and their kin print their text centred in their height.
    bool centred = false;
    // Combo boxes, pickers and radio groups sit a little lower in a text line.
    bool lower = false;
};

// With no date section the time prints as hh:mm:ss; otherwise only the date prints, in the long
// form when the display format contains "MMMM", and the time part is left out.
QString dateTimeText(const QDateTimeEdit &edit)
{
    if (!edit.displayedSections().testAnyFlags(QDateTimeEdit::DateSections_Mask))
        return edit.time().toString(QStringLiteral("hh:mm:ss"));
    return edit.date().toString(edit.displayFormat().contains(QStringLiteral("MMMM")) ? QStringLiteral("yyyy年M月d日")
                                                                                      : QStringLiteral("yyyy-MM-dd"));
}

// A plain frame (not a label or another control built on a frame) drawn as
// a box or a line is a shape on the panel.
std::optional<ReportShape> shapeOf(const QWidget &control)
{
    // Only an exact QFrame is taken: a QLabel or any other class derived from QFrame has a
    // different meta-object and is refused.
    const auto *frame = qobject_cast<const QFrame *>(&control);
    if (!frame || frame->metaObject() != &QFrame::staticMetaObject)
        return std::nullopt;
    ReportShape shape;
    shape.rect = QRectF(frame->geometry());
    // A plain shadow uses the window text colour; a raised or sunken frame uses the palette's dark
    // colour.
    shape.pen = frame->palette().color(frame->frameShadow() == QFrame::Plain ? QPalette::WindowText : QPalette::Dark);
    const double width = frame->lineWidth();
    switch (frame->frameShape()) {
    // A box keeps the frame's full rectangle as its outline and is filled only when the frame
    // fills its own background.
    case QFrame::Box:
        shape.penWidth = width;
        if (frame->autoFillBackground())
            shape.fill = frame->palette().color(QPalette::Window);
        return shape;
    case QFrame::HLine:
        // Example: geometry at top 100, height 20 and line width 1 gives a strip with top 109.5
        // and height 1, centred in the frame.
        shape.rect = QRectF(shape.rect.left(), shape.rect.center().y() - width / 2, shape.rect.width(), width);
        break;
    case QFrame::VLine:
        shape.rect = QRectF(shape.rect.center().x() - width / 2, shape.rect.top(), width, shape.rect.height());
        break;
    default:
        return std::nullopt;
    }
    // A line becomes a filled strip in the pen's colour with no outline.
    shape.penWidth = 0;
    shape.fill = shape.pen;
    return shape;
}

// QLabel is tested before the frame case because a label is also a QFrame. A control that matches
// no case gives nullopt and is not printed.
std::optional<PanelItem> itemOf(const QWidget &control)
{
    PanelItem item;
    item.rect = control.geometry();
    item.font = control.font();
    item.color = control.palette().color(QPalette::WindowText);
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        const QPixmap picture = label->pixmap();
        if (!picture.isNull())
            item.image = picture.toImage();
        else
            item.text = label->text();
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(&control)) {
        item.text = edit->text();
        item.centred = true;
    } else if (const auto *combo = qobject_cast<const QComboBox *>(&control)) {
        item.text = combo->currentText();
        item.centred = item.lower = true;
    } else if (const auto *picker = qobject_cast<const QDateTimeEdit *>(&control)) {
        item.text = dateTimeText(*picker);
        item.centred = item.lower = true;
    } else if (const auto *check = qobject_cast<const QCheckBox *>(&control)) {
        item.text = (check->isChecked() ? QStringLiteral("√ ") : QStringLiteral("□ ")) + check->text();
    } else if (const auto *radio = qobject_cast<const QRadioButton *>(&control)) {
        item.text = (radio->isChecked() ? QStringLiteral("⊙ ") : QStringLiteral("○ ")) + radio->text();
    } else if (const auto *group = qobject_cast<const QGroupBox *>(&control)) {
        QString chosen;
        for (const QRadioButton *button : group->findChildren<QRadioButton *>())
            if (button->isChecked())
                chosen = button->text();
        // The last checked button found wins; with none checked, the caption is followed by a lone
        // space.
        item.text = group->title() + QLatin1Char(' ') + chosen;
        item.rect.translate(0, 3);
        item.lower = true;
    } else if (std::optional<ReportShape> shape = shapeOf(control)) {
        item.shape = shape;
    } else {
        return std::nullopt;
    }
    // Removes every '&', so a mnemonic marker does not print; a doubled '&&' disappears entirely
    // as well.
    item.text.remove(QLatin1Char('&'));
    return item;
}

// The panel's visible controls in the slice, tops made relative to it.
QList<PanelItem> itemsOf(const QWidget &panel, int startY, int endY)
{
    QList<PanelItem> items;
    const bool whole = startY == 0 && endY == 0;
    for (const QObject *child : panel.children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (!control || control->isHidden())
            continue;
        const int top = control->geometry().top();
        // Both ends are inclusive, so a control whose top equals endY is kept, while one that
        // starts above startY is left out even when it reaches into the slice.
        if (!whole && (top < startY || top > endY))
            continue;
        std::optional<PanelItem> item = itemOf(*control);
        if (!item)
            continue;
        // The shape's rectangle was built separately from the item's rectangle, so it is shifted
        // on its own to put the slice's top at 0.
        item->rect.translate(0, -startY);
        if (item->shape)
            item->shape->rect.translate(0, -startY);
        items << *item;
    }
    return items;
}

} // namespace

PanelPrint PrintPanelToBand(const QWidget &panel, int startY, int endY)
{
    PanelPrint print;
    // When endY < startY, the result is empty with height 0.
    if (endY < startY)
        return print;
    print.height = startY == 0 && endY == 0 ? panel.height() : endY - startY;
    for (const PanelItem &item : itemsOf(panel, startY, endY)) {
        if (item.shape) {
            print.shapes << *item.shape;
            continue;
        }
        if (!item.image.isNull()) {
            print.images << ReportImage{QRectF(item.rect), item.image};
            continue;
        }
        ReportText text;
        text.font.family = item.font.family();
        // A font set in pixels reports a point size of -1; pixels × 0.75 converts at 96 per inch,
        // so 12 px becomes 9 pt.
        text.font.pointSize = item.font.pointSizeF() > 0 ? item.font.pointSizeF() : item.font.pixelSize() * 0.75;
        text.font.bold = item.font.bold();
        text.font.italic = item.font.italic();
        text.font.underline = item.font.underline();
        text.font.strikeOut = item.font.strikeOut();
        text.font.color = item.color;
        const QFontMetrics metrics(item.font);
        const double height = metrics.height();
        double top = item.rect.top();
        // The difference is integer arithmetic, so a 21-pixel edit with a 16-pixel font moves the
        // text down by 2.
        if (item.centred)
            top += (item.rect.height() - metrics.height()) / 2;
        // The rectangle is sized to the text (its advance plus 2) and to one font line, not to the
        // control.
        text.rect = QRectF(item.rect.left(), top, metrics.horizontalAdvance(item.text) + 2, height);
        text.text = item.text;
        print.texts << text;
    }
    return print;
}

QStringList PanelToTextLines(const QWidget &panel, int startY, int endY)
{
    QStringList lines;
    if (endY < startY)
        return lines;
    QList<PanelItem> items;
    for (PanelItem item : itemsOf(panel, startY, endY)) {
        if (!item.image.isNull() || item.shape)
            continue;
        // Shifting the lower controls by 2 pixels before grouping is what places them in the same
        // row as the labels beside them.
        if (item.lower)
            item.rect.translate(0, 2);
        items << item;
    }
    // Sorting by top and then by left makes the first remaining item the start of each row.
    std::sort(items.begin(), items.end(), [](const PanelItem &a, const PanelItem &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    // A column is one line height of the panel font wide, at least 1 pixel.
    const int charWidth = qMax(1, QFontMetrics(panel.font()).height());
    while (!items.isEmpty()) {
        const PanelItem first = items.first();
        QList<PanelItem> line;
        for (qsizetype i = 0; i < items.size();) {
            // The row takes every remaining item whose top lies above the first item's bottom. For
            // example, a first item at top 10 with height 20 collects items whose top is below 30.
            if (items[i].rect.top() < first.rect.top() + first.rect.height()) {
                line << items.takeAt(i);
            } else {
                ++i;
            }
        }
        std::sort(line.begin(), line.end(),
            [](const PanelItem &a, const PanelItem &b) { return a.rect.left() < b.rect.left(); });
        QString text;
        for (const PanelItem &item : std::as_const(line)) {
            // Example: left 120 with charWidth 16 gives column 7; an empty row is padded with 8
            // spaces, so the text starts at index 8. When the row is already past the column, a
            // single space separates the items instead.
            const int column = item.rect.left() / charWidth;
            if (text.size() < column)
                text += QString(column - text.size() + 1, QLatin1Char(' '));
            else if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += item.text;
        }
        // A row that holds only spaces is dropped.
        if (!text.trimmed().isEmpty())
            lines << text;
    }
    return lines;
}

} // namespace zk
