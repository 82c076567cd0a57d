#pragma once
#include <QColor>
#include <QLine>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

// The steps of a wizard as small coloured boxes with captions joined by
// lines: the first step at the left, the middle ones indented in a column,
// the last one back at the left, with a spine down the left from the first
// step to the last. A click on a step selects it.
class TZKWizardTree : public QWidget {
    Q_OBJECT
public:
    explicit TZKWizardTree(QWidget *parent = nullptr);

    const QStringList &Items() const { return m_items; }
    void setItems(const QStringList &items);
    int ItemIndex() const { return m_itemIndex; }
    // Ignores values below -1 and values past the last step.
    void setItemIndex(int index);

    QColor LineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    QColor SelectedBoxColor() const { return m_selectedBoxColor; }
    void setSelectedBoxColor(const QColor &color);
    QColor BoxColor() const { return m_boxColor; }
    void setBoxColor(const QColor &color);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    int HorizontalSpace() const { return m_horizontalSpace; }
    void setHorizontalSpace(int space);
    int VerticalSpace() const { return m_verticalSpace; }
    void setVerticalSpace(int space);
    int BoxHeight() const { return m_boxHeight; }
    void setBoxHeight(int height);
    int BoxWidth() const { return m_boxWidth; }
    void setBoxWidth(int width);
    int LeftMargin() const { return m_leftMargin; }
    void setLeftMargin(int margin);
    int TopMargin() const { return m_topMargin; }
    void setTopMargin(int margin);

    // Asked before a click selects another step; false keeps the selection.
    std::function<bool(int newIndex)> OnChanging;

    // Where step i stands: its box, where its caption starts, and the
    // rectangle a click selects it in.
    struct Step {
        QRect box;
        QPoint captionAt;
        QRect hit;
    };
    Step step(int index) const;
    // The joining lines, in drawing order; the spine comes last.
    QList<QLine> lines() const;
    // The step whose hit rectangle holds the point, or -1.
    int stepAt(const QPoint &pos) const;

signals:
    // A click selected another step.
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int stepTop(int index) const;
    int boxLeft(int index) const;
    QFont captionFont(int index) const;
    template <class T> void setAndRefresh(T &member, const T &value);

    QStringList m_items;
    int m_itemIndex = 0;
    QColor m_lineColor;
    QColor m_selectedBoxColor;
    QColor m_boxColor;
    QColor m_color;
    int m_horizontalSpace = 4;
    int m_verticalSpace = 8;
    int m_boxHeight = 17;
    int m_boxWidth = 16;
    int m_leftMargin = 4;
    int m_topMargin = 4;
};
