#pragma once
#include "Drawing.h"

#include <QPixmap>
#include <QWidget>

enum class TPanelBevel {
    bvNone,
    bvLowered,
    bvRaised
};
// The side of its parent a panel is aligned to; its inner edge faces the rest.
enum class TPanelAlign {
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};

// A panel on the button-face colour, or on a tiled picture that nested
// panels continue as one pattern. As a splitter, a panel aligned to one side
// draws thin lines on its inner edge, and the user drags that edge to resize it.
class TZKPanel : public QWidget {
    Q_OBJECT
public:
    explicit TZKPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TPanelBevel bevel);
    TPanelBevel BevelInner() const { return m_bevelInner; }
    void setBevelInner(TPanelBevel bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    // The colour of the border between the bevels; the face is always button face or the picture.
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    const QPixmap &Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    bool Splitter() const { return m_splitter; }
    void setSplitter(bool on);
    TPanelAlign Align() const { return m_align; }
    void setAlign(TPanelAlign align);
    // Kept with the window's design; the panel does not use it.
    QString ParentName() const { return m_parentName; }
    void setParentName(const QString &name) { m_parentName = name; }

    // Whether a point lies in the strip along the inner edge that resizes a splitter panel.
    bool inSizingStrip(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zk::TLanguageStep m_language;
    // The number of single lines a splitter draws on its inner edge.
    int splitterLines() const;
    void updateMargins();
    void paintPicture(QPainter &painter);

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    TPanelBevel m_bevelOuter = TPanelBevel::bvRaised;
    TPanelBevel m_bevelInner = TPanelBevel::bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    QColor m_color;
    QPixmap m_picture;
    bool m_splitter = false;
    TPanelAlign m_align = TPanelAlign::alNone;
    QString m_parentName;
    bool m_dragging = false;
};
