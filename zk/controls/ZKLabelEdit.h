#pragma once
#include "ControlCaption.h"
#include "ZKDBComboBox.h"
#include "ZKDBEdit.h"

// The data-aware edit with its caption label just left of it.
class tZKDBLabelEdit : public TZKDBEDIT {
    Q_OBJECT
public:
    explicit tZKDBLabelEdit(QWidget *parent = nullptr);

    QLabel *EditLabel() const { return m_caption->EditLabel(); }
    QString LabelCaption() const { return m_caption->LabelCaption(); }
    void setLabelCaption(const QString &caption) { m_caption->setLabelCaption(caption); }
    QColor LabelColor() const { return m_caption->LabelColor(); }
    void setLabelColor(const QColor &color) { m_caption->setLabelColor(color); }

private:
    TControlCaption *m_caption;
};

// The data-aware combo box with its caption label just left of it.
class TZKDBLabelComboBox : public TZKDBComboBox {
    Q_OBJECT
public:
    explicit TZKDBLabelComboBox(QWidget *parent = nullptr);

    QLabel *EditLabel() const { return m_caption->EditLabel(); }
    QString LabelCaption() const { return m_caption->LabelCaption(); }
    void setLabelCaption(const QString &caption) { m_caption->setLabelCaption(caption); }
    QColor LabelColor() const { return m_caption->LabelColor(); }
    void setLabelColor(const QColor &color) { m_caption->setLabelColor(color); }

private:
    TControlCaption *m_caption;
};
