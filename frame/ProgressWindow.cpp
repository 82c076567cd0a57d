#include "ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmShowProcMess::TFrmShowProcMess(QWidget *parent) : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmShowProcMess"));
    m_lb = new QLabel(this);
    m_lb->setObjectName(QStringLiteral("Lb"));
    m_pb = new QProgressBar(this);
    m_pb->setObjectName(QStringLiteral("PB"));
    m_pb->setRange(0, 100);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lb);
    layout->addWidget(m_pb);
    setFixedSize(320, 80);
}
