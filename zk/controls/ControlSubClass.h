#pragma once
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QStyle>

class QStyleOption;
class QStyleOptionComplex;
class QWidget;
class TZKXPMenu;

// The menu painter's hold on one control: the kind it paints the control
// as, and what it changed on the control to be put back when the painter
// is switched off. The painter's style asks it to draw the control's
// frame, face and marks: flat borders that light up under the mouse and on
// focus, or with the painter's button scheme rounded faces in the scheme's
// colours. A control tagged with a negative number keeps its own painting;
// one tagged 1234567890 is painted flat even when the scheme is on.
class TControlSubClass : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Combo,
        Edit,
        MaskEdit,
        Memo,
        RichEdit,
        CheckBox,
        RadioButton,
        Button,
        BitBtn,
        SpeedButton,
        Panel,
        GroupBox
    };
    static constexpr int kPlainTag = 1234567890;

    TControlSubClass(QWidget *control, Kind kind, TZKXPMenu &painter);

    QWidget *control() const { return m_control; }
    Kind kind() const { return m_kind; }
    // Whether the control is painted at all, and whether in the button scheme.
    bool paints() const;
    bool usesButtonScheme() const;
    // Puts back what the painter changed on the control.
    void restore();

    bool drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter) const;
    bool drawControl(QStyle::ControlElement element, const QStyleOption *option, QPainter *painter) const;
    bool drawComplex(QStyle::ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QStyle &style) const;

private:
    QColor parentColor() const;
    void drawEditFrame(const QStyleOption *option, QPainter *painter) const;
    void drawCheckMark(const QStyleOption *option, QPainter *painter, bool round) const;
    void drawButtonFace(const QStyleOption *option, QPainter *painter, int arc) const;
    void drawBevelFrame(QPainter *painter, const QRect &rect, int width, bool raised, const QColor &colour) const;

    QPointer<QWidget> m_control;
    Kind m_kind;
    TZKXPMenu &m_painter;
    QPalette m_palette;
    bool m_paletteChanged = false;
};
