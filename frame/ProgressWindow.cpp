#include "ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmShowProcMess::TFrmShowProcMess(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmShowProcMess"));
    // No caption: an empty title would make the window system show the
    // program's name instead, a blank shows nothing.
    setWindowTitle(QStringLiteral(" "));
    m_lb = MakeNamed<QLabel>(QStringLiteral("Lb"), this);
    m_pb = MakeNamed<QProgressBar>(QStringLiteral("PB"), this);
    m_pb->setRange(0, 100);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lb);
    layout->addWidget(m_pb);
    setFixedSize(320, 80);
}
