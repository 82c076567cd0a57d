#include "FormBase.h"

#include "Messages.h"

#include "zk/controls/Fonts.h"
#include "zk/controls/ZKFocus.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Moves the focus on from a field when Enter is pressed in it.
class EnterToNext final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                zk::FocusNextControl(*static_cast<QWidget *>(watched));
                return true;
            }
        }
        return false;
    }
};

} // namespace

QFont WindowFont()
{
    return zk::DesignFont(QStringLiteral("宋体"), 12);
}

void EnterMovesFocus(std::initializer_list<QWidget *> fields)
{
    for (QWidget *field : fields)
        field->installEventFilter(new EnterToNext(field));
}

void ColourBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption, bool isDefault)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

QAction *AddNotProvidedItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *item = menu->addAction(caption, menu, [caption] { ShowInfo(caption + QStringLiteral("功能尚未提供。")); });
    item->setObjectName(name);
    return item;
}

QToolButton *AddToolButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint,
                           const QKeySequence &key)
{
    auto *button = MakeNamed<QToolButton>(name, bar);
    button->setText(caption);
    button->setToolTip(hint);
    if (!key.isEmpty())
        button->setShortcut(key);
    bar->addWidget(button);
    return button;
}

void SetToolBarControlVisible(QToolBar *bar, QWidget *control, bool visible)
{
    for (QAction *action : bar->actions()) {
        if (bar->widgetForAction(action) == control)
            action->setVisible(visible);
    }
}

TFrmBaseD::TFrmBaseD(QWidget *parent) : QDialog(parent)
{
    setFont(WindowFont());
    setSizeGripEnabled(false);
}

void TFrmBaseD::InitForm() {}

void TFrmBaseD::FormShow()
{
    InitForm();
}

void TFrmBaseD::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
    }
}

void TFrmBaseD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system (a minimised window
    // restored); only a show by the program initialises the window.
    if (!event->spontaneous())
        FormShow();
}

void TFrmBaseD::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
    FormKeyDown(event);
    if (!event->isAccepted())
        QDialog::keyPressEvent(event);
}

TFrmBase::TFrmBase(QWidget *parent) : QDialog(parent)
{
    setFont(WindowFont());
    // The shortcut sees Esc before the focused control does, whatever it is.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TFrmBase::FormShow()
{
    BeforeShowHook();
    ApplyFormStyle();
    AfterShowHook();
}

void TFrmBase::ApplyFormStyle()
{
    // The style pass of the in-house controls has no settings to apply yet.
}

void TFrmBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

TFrmDlgBase::TFrmDlgBase(QWidget *parent) : TFrmBase(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_pnlTop = MakeNamed<QFrame>(QStringLiteral("PnlTop"), this);
    m_pnlTop->setFixedHeight(39);
    auto *top = new QHBoxLayout(m_pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto *left = new QFrame(m_pnlTop);
    left->setObjectName(QStringLiteral("PnlLeft"));
    left->setFixedWidth(56);
    auto *centre = new QFrame(m_pnlTop);
    centre->setObjectName(QStringLiteral("Pnlcenter"));
    auto *right = new QFrame(m_pnlTop);
    right->setObjectName(QStringLiteral("PnlRight"));
    right->setFixedWidth(73);
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    m_btnClose = MakeNamed<QPushButton>(QStringLiteral("BtnClose"), QStringLiteral("退出"), right);
    m_btnClose->setToolTip(QStringLiteral("退出当前模块"));
    m_btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_btnClose->setAutoDefault(false);
    rightLayout->addStretch();
    rightLayout->addWidget(m_btnClose);
    top->addWidget(left);
    top->addWidget(centre, 1);
    top->addWidget(right);
    outer->addWidget(m_pnlTop);
    outer->addStretch(1);

    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
}
