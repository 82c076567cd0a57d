/*
 * Builds a frameless, white about dialog with a picture above three labels, and closes it on any
 * mouse press. The picture and the labels are transparent to the mouse, so every press lands in
 * the dialog's own mousePressEvent.
 */
#include "AboutBox.h"

#include "MainPictures.h"
#include "frame/FormBase.h"
#include "frame/Globals.h"

#include <QLabel>
#include <QVBoxLayout>

Taboutform::Taboutform(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("aboutform"));
    setFont(WindowFont());
    ColourBackground(this, Qt::white);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap::fromImage(AboutPicture()));
    // Clicks on the picture reach the window, which closes.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPalette teal = palette();
    // The teal text colour goes to the date and the name, not to the edition label.
    teal.setColor(QPalette::WindowText, QColor(101, 192, 183));
    auto *lbVer = new QLabel(QStringLiteral("正式版"), this);
    lbVer->setObjectName(QStringLiteral("LbVer"));
    auto *lbDate = new QLabel(QStringLiteral("2017-06-01"), this);
    lbDate->setObjectName(QStringLiteral("LbDate"));
    lbDate->setPalette(teal);
    m_lbName = MakeNamed<QLabel>(QStringLiteral("LbName"), LibraryName(), this);
    m_lbName->setPalette(teal);
    // Like the picture, the labels let clicks through to the dialog.
    for (QLabel *label : {lbVer, lbDate, m_lbName})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(image);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(24, 0, 24, 0);
    texts->addWidget(lbVer);
    texts->addWidget(lbDate);
    texts->addWidget(m_lbName);
    layout->addLayout(texts);
    // The size is fixed only after every widget is in the layout, so that sizeHint covers them
    // all.
    setFixedSize(sizeHint());
}

void Taboutform::mousePressEvent(QMouseEvent *)
{
    // Any button and any place accepts the dialog.
    accept();
}
