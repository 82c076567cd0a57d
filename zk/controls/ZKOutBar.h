#pragma once
#include "OutBarItems.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <optional>

// A navigation bar drawn by itself: a stack of panel tabs, the open panel's
// buttons in a column under its tab (scrolled with two arrow buttons when
// they do not fit) and the other tabs above and below. Pressing a tab opens
// its panel; pressing a button clicks it.
class TZKOutBar : public QWidget {
    Q_OBJECT
public:
    explicit TZKOutBar(QWidget *parent = nullptr);

    const TSWOutPanels &Panels() const { return m_panels; }
    // Copies the panels and lays the bar out again.
    void setPanels(const TSWOutPanels &panels);
    // Drops what a later version or another edition of the program has:
    // panels of a version above 2 or a service other than 0 and 2, and
    // buttons of a version above 2.
    void Loaded();
    int PanelIndex() const { return m_panelIndex; }
    void setPanelIndex(int index);
    int TabHeight() const { return m_tabHeight; }
    void setTabHeight(int height);
    // The large and the small pictures of the buttons; without a list for
    // its kind of pictures, a panel shows no buttons.
    void setImages(const std::optional<QList<QPixmap>> &images);
    void setSmallImages(const std::optional<QList<QPixmap>> &images);

    // Where things stand after the last layout.
    QRect tabRect(int panel) const;
    QRect contentRect() const;
    int firstVisible() const;
    int lastVisible() const;
    QRect buttonRect(int button) const;
    QRect imageRect(int button) const;
    QRect upButtonRect() const;
    QRect downButtonRect() const;
    bool upShown() const;
    bool downShown() const;
    int tabAt(const QPoint &pos) const;
    // The visible button whose row (or, with frameOnly, picture frame) holds the point.
    int buttonAt(const QPoint &pos, bool frameOnly = false) const;
    int hotTab() const { return m_hotTab; }
    int hotButton() const { return m_hotButton; }
    int pressedTab() const { return m_pressedTab; }
    int pressedButton() const { return m_pressedButton; }
    // Scrolls the open panel's buttons one row up (-1) or down (+1) when it can.
    bool scrollBy(int rows);

    QSize sizeHint() const override { return QSize(150, 300); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct ButtonPlace {
        QRect row;
        QRect frame;
        QRect text;
    };
    void relayout(bool resetScroll);
    // Lays the bar out for its size when that changed while it was hidden.
    void ensureLayout() const;
    void layoutButtons();
    const std::optional<QList<QPixmap>> &imagesOf(const TSWOutPanel &panel) const;
    QSize imageSize(const TSWOutPanel &panel) const;
    void paintTab(QPainter &painter, int panel) const;
    void paintButton(QPainter &painter, int button) const;
    void paintScrollButton(QPainter &painter, const QRect &rect, bool pressed, bool up) const;
    void repeatScroll();

    TSWOutPanels m_panels;
    int m_panelIndex = 0;
    int m_tabHeight = 23;
    std::optional<QList<QPixmap>> m_images;
    std::optional<QList<QPixmap>> m_smallImages;

    QSize m_laidOutSize;
    QList<QRect> m_tabs;
    QRect m_content;
    QList<ButtonPlace> m_buttons;
    int m_first = 0;
    int m_last = -1;
    QRect m_upRect;
    QRect m_downRect;
    bool m_upShown = false;
    bool m_downShown = false;
    int m_scrollHeld = 0;
    int m_pressedTab = -1;
    int m_pressedButton = -1;
    int m_hotTab = -1;
    int m_hotButton = -1;
    QTimer m_repeat;
};
