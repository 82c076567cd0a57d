#pragma once
#include "ZKFrameStyle.h"

#include <QComboBox>
#include <QPixmap>

// The in-house combo box: Enter moves to the next control and goes on to
// the form, the keypad "+"
// drops the list down and closes it again, the focused box takes the info
// colour, and without the 3-D look it draws flat frame lines on the chosen
// sides. A disabled box shows its background only.
class TZKCustomComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZKCustomComboBox(QWidget *parent = nullptr);

    TFrameStyle FrameStyle() const { return m_frameStyle; }
    void setFrameStyle(TFrameStyle sides);
    QColor LineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);
    // The background colour; the info colour while the box has the focus.
    QColor Color() const { return m_restoreColor; }
    void setColor(const QColor &color);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColor(const QColor &color);

    TFrameStyle m_frameStyle = TFrameSide::fsTop | TFrameSide::fsBottom | TFrameSide::fsLeft | TFrameSide::fsRight;
    QColor m_lineColor = Qt::black;
    bool m_ctl3D = true;
    QColor m_restoreColor;
};

// A combo box whose items each show a picture of an image list before
// their text. The character "+" is never typed into it.
class TZKComboBox : public TZKCustomComboBox {
    Q_OBJECT
public:
    explicit TZKComboBox(QWidget *parent = nullptr);

    const QList<QPixmap> &ImageList() const { return m_images; }
    void setImageList(const QList<QPixmap> &images);
    // The picture of an item: 0 unless set.
    int ImageIndex(int item) const;
    void setImageIndex(int item, int image);
    // The picture drawn for an item; null without one.
    QPixmap ItemImage(int item) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The current item's picture is drawn in the box too.
    void initStyleOption(QStyleOptionComboBox *option) const override;

private:
    QList<QPixmap> m_images;
};
