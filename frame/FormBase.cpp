#include "FormBase.h"

#include "FormStyle.h"
#include "Messages.h"
#include "zk/controls/Fonts.h"
#include "zk/controls/ZKFocus.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZkButton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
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

// Presses a button when F5 (and, where asked, "+") is pressed in a field.
class KeyPressesChoice final : public QObject {
public:
    KeyPressesChoice(QObject *parent, QAbstractButton *button, bool plusToo)
        : QObject(parent)
        , m_button(button)
        , m_plusToo(plusToo)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F5 || (m_plusToo && key == Qt::Key_Plus)) {
                m_button->click();
                return true;
            }
        }
        return false;
    }

private:
    QAbstractButton *m_button;
    bool m_plusToo;
};

// Paints a tool bar flat in the window colour of its palette, in place of
// the style's face.
class FlatToolBarFace final : public QObject {
public:
    explicit FlatToolBarFace(QWidget *bar)
        : QObject(bar)
        , m_bar(bar)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_bar || event->type() != QEvent::Paint)
            return false;
        QPainter painter(m_bar);
        painter.fillRect(static_cast<QPaintEvent *>(event)->rect(), m_bar->palette().color(QPalette::Window));
        return true;
    }

private:
    QWidget *m_bar;
};

} // namespace

QFont WindowFont()
{
    return zk::DesignFont(QStringLiteral("宋体"), 12);
}

void ChoiceOnPlusOrF5(QWidget *field, QAbstractButton *button)
{
    field->installEventFilter(new KeyPressesChoice(field, button, true));
}

void ChoiceOnF5(QWidget *field, QAbstractButton *button)
{
    field->installEventFilter(new KeyPressesChoice(field, button, false));
}

bool IsEditOrCombo(const QWidget *control)
{
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control)
        || qobject_cast<const QAbstractSpinBox *>(control);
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
    // A tool bar's style paints its own face over the palette: the bar is
    // painted flat in its colour instead.
    if (widget->inherits("QToolBar") && !widget->property("flatFace").toBool()) {
        widget->installEventFilter(new FlatToolBarFace(widget));
        widget->setProperty("flatFace", true);
    }
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption, bool isDefault)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(true);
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

QToolButton *FieldPickerButton(const QString &name, QWidget *parent)
{
    auto *button = MakeNamed<QToolButton>(name, parent);
    button->setText(QStringLiteral("…"));
    button->setToolTip(QStringLiteral("点击按钮或按F5键选择设定数据"));
    // The button takes no focus, so the box beside it is not left by a click.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QHBoxLayout *BoxWithButton(QWidget *box, QWidget *button)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    if (button)
        row->addWidget(button);
    return row;
}

QToolButton *AddToolButton(
    QToolBar *bar, const QString &name, const QString &caption, const QString &hint, const QKeySequence &key)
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

TFrmBaseD::TFrmBaseD(QWidget *parent)
    : QDialog(parent)
{
    setFont(WindowFont());
    // A fixed single-line border: the operator does not resize the window.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
}

void TFrmBaseD::InitForm() { }

void TFrmBaseD::BringForward()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (frame->isMinimized())
            frame->showNormal();
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        return;
    }
    raise();
    activateWindow();
}

bool TFrmBaseD::AskExitUnsavedInFront()
{
    BringForward();
    return AskExitUnsaved();
}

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

void TFrmBaseD::RouteKeysToForm(QWidget *control)
{
    control->installEventFilter(this);
    control->setProperty("routesKeysToForm", true);
}

void TFrmBaseD::RouteEditKeysToForm()
{
    for (QWidget *control : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
            || qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QTextEdit *>(control)
            || qobject_cast<QPlainTextEdit *>(control)) {
            // The line edit inside a combo or spin box passes its keys on to its box.
            if (qobject_cast<QLineEdit *>(control) && control->parentWidget()
                && (qobject_cast<QComboBox *>(control->parentWidget())
                    || qobject_cast<QAbstractSpinBox *>(control->parentWidget())))
                continue;
            if (!control->property("routesKeysToForm").toBool())
                RouteKeysToForm(control);
        }
    }
}

void TFrmBaseD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A fixed border: a window of its own keeps the size it opens at (a
    // window with a size grip is meant to be resized; a child window's frame
    // is its parent's business).
    if (isWindow() && !isSizeGripEnabled())
        setFixedSize(size());
    // A spontaneous show comes from the window system (a minimised window
    // restored). A child window shown again by its frame (restored from
    // minimised or maximised) keeps its state: it was initialised when created.
    if (event->spontaneous() || (m_initialised && !isWindow()))
        return;
    m_initialised = true;
    FormShow();
}

bool TFrmBaseD::pressCancelButton(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !m_cancelButton
        || !m_cancelButton->isEnabled())
        return false;
    m_cancelButton->click();
    return true;
}

void TFrmBaseD::keyPressEvent(QKeyEvent *event)
{
    if (pressCancelButton(event)) {
        event->accept();
        return;
    }
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus) && event->key() != Qt::Key_F1) {
        // A key a control did not take: Esc stays unanswered, Enter still
        // presses the default button; F1 is the window's, whatever has the focus.
        if (event->key() == Qt::Key_Escape)
            event->accept();
        else
            QDialog::keyPressEvent(event);
        return;
    }
    event->ignore();
    FormKeyDown(event);
    if (!event->isAccepted())
        QDialog::keyPressEvent(event);
}

bool TFrmBaseD::event(QEvent *event)
{
    // F1 opens the window's own help page where it has one, rather than the
    // main window's shortcut to the contents (which also sees the keys of a
    // child window).
    if (event->type() == QEvent::ShortcutOverride && HasHelpPage()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            key->accept();
            return true;
        }
    }
    const bool handled = QDialog::event(event);
    // Content shown after the window opened (a progress bar, a row) may need
    // more room than the fixed size: the window grows to it.
    if (event->type() == QEvent::LayoutRequest && isWindow() && minimumSize() == maximumSize()) {
        const QSize needed = size().expandedTo(minimumSizeHint());
        if (needed != size())
            setFixedSize(needed);
    }
    return handled;
}

bool TFrmBaseD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->property("routesKeysToForm").toBool()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (pressCancelButton(key))
            return true;
        key->ignore();
        FormKeyDown(key);
        if (key->isAccepted())
            return true;
        key->accept();
    }
    return QDialog::eventFilter(watched, event);
}

TFrmBase::TFrmBase(QWidget *parent)
    : QDialog(parent)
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
    ::ApplyFormStyle(*this);
}

void TFrmBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

TFrmDlgBase::TFrmDlgBase(QWidget *parent)
    : TFrmBase(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_pnlTop = MakeNamed<TZKPanel>(QStringLiteral("PnlTop"), this);
    m_pnlTop->setFixedHeight(39);
    auto *top = new QHBoxLayout(m_pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto *left = MakeNamed<TZKPanel>(QStringLiteral("PnlLeft"), m_pnlTop);
    left->setFixedWidth(56);
    auto *centre = MakeNamed<TZKPanel>(QStringLiteral("Pnlcenter"), m_pnlTop);
    auto *right = MakeNamed<TZKPanel>(QStringLiteral("PnlRight"), m_pnlTop);
    right->setFixedWidth(73);
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(2, 2, 2, 2);
    m_btnClose = MakeNamed<TZkButton>(QStringLiteral("BtnClose"), right);
    m_btnClose->setText(QStringLiteral("退出"));
    m_btnClose->setToolTip(QStringLiteral("退出当前模块"));
    m_btnClose->setGlyph(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16, 16));
    m_btnClose->setLayout(TSWLayOut::GlyphTop);
    m_btnClose->setFixedSize(60, 35);
    rightLayout->addStretch();
    rightLayout->addWidget(m_btnClose);
    top->addWidget(left);
    top->addWidget(centre, 1);
    top->addWidget(right);
    outer->addWidget(m_pnlTop);
    outer->addStretch(1);

    connect(m_btnClose, &QAbstractButton::clicked, this, &QWidget::close);
}
