#pragma once
#include <QStyledItemDelegate>
#include <algorithm>

// Rows of a list with room round their text. A view sizes its rows by the
// font's own height, which at the windows' 12 pixels clips the Chinese
// characters drawn from a fallback font top and bottom (a drop-down of an
// editable box), and leaves long captions in a tree hard to tell apart.
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + kRowPadding));
        return size;
    }
    static constexpr int kRowPadding = 8;
};
