#pragma once
#include <QLabel>
#include <QPointer>

// The caption label of a label edit or label combo box: it stands just left
// of its control (its right edge against the control's left, 2 pixels
// lower), and follows the control's moves, parent, visibility, enabled state
// and reading direction. Green by default, in the control's font.
class TControlCaption : public QObject {
    Q_OBJECT
public:
    explicit TControlCaption(QWidget &control);
    ~TControlCaption() override;

    QLabel *EditLabel() const { return m_label; }
    QString LabelCaption() const { return m_caption; }
    void setLabelCaption(const QString &caption);
    // The caption's colour; green when there is no label.
    QColor LabelColor() const;
    void setLabelColor(const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget &m_control;
    QPointer<QLabel> m_label;
    QString m_caption;
};
