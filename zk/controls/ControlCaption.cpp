/*
 * Keeps a caption label to the left of a control. The constructor creates the label in the
 * control's parent, styles it and installs the caption as an event filter on the control. From
 * then on, the control's moves, resizes, reparenting, show and hide, enabled state and layout
 * direction are copied onto the label. The caption is a QObject child of the control, so it dies
 * with the control, and its destructor deletes the label, which belongs to the parent rather than
 * the control.
 */
#include "ControlCaption.h"

#include <QEvent>

namespace {

const QColor kGreen(0, 128, 0);

} // namespace

TControlCaption::TControlCaption(QWidget &control)
    : QObject(&control)
    , m_control(control)
    , m_label(new QLabel(control.parentWidget()))
{
    m_label->setBuddy(&control);
    m_label->setFont(control.font());
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    setLabelColor(kGreen);
    // The label starts visible only when the control would show inside its parent; with no parent
    // it starts hidden.
    m_label->setVisible(control.parentWidget() && control.isVisibleTo(control.parentWidget()));
    control.installEventFilter(this);
    place();
}

TControlCaption::~TControlCaption()
{
    // The label is the parent's child, so without this it would outlive the control. If the parent
    // has already deleted it, the QPointer is null and the delete does nothing.
    delete m_label;
}

void TControlCaption::setLabelCaption(const QString &caption)
{
    m_caption = caption;
    m_label->setText(caption);
    m_label->adjustSize();
    // The geometry is recomputed from the label's size hint, which the new text has just changed.
    place();
}

QColor TControlCaption::LabelColor() const
{
    return m_label ? m_label->palette().color(QPalette::WindowText) : kGreen;
}

void TControlCaption::setLabelColor(const QColor &color)
{
    QPalette colours = m_label->palette();
    colours.setColor(QPalette::WindowText, color);
    m_label->setPalette(colours);
}

void TControlCaption::place()
{
    if (!m_label)
        return;
    const QRect bounds = m_control.geometry();
    const int width = m_label->sizeHint().width();
    // The label's right edge meets the control's left edge. For example, a control at x = 100 with
    // a 40-pixel label puts the label at x 60–99, 2 pixels below the control's top and as tall as
    // the control.
    m_label->setGeometry(bounds.left() - width, bounds.top() + 2, width, bounds.height());
}

bool TControlCaption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_control || !m_label)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    case QEvent::ParentChange:
        // setParent hides a widget, so the label is shown again after following the control to its
        // new parent.
        m_label->setParent(m_control.parentWidget());
        m_label->show();
        place();
        break;
    case QEvent::Show:
        m_label->show();
        break;
    case QEvent::Hide:
        m_label->hide();
        break;
    case QEvent::EnabledChange:
        m_label->setEnabled(m_control.isEnabled());
        break;
    case QEvent::LayoutDirectionChange:
        m_label->setLayoutDirection(m_control.layoutDirection());
        break;
    default:
        break;
    }
    // The filter never consumes an event, so the control still receives all of them.
    return QObject::eventFilter(watched, event);
}
