/*
 * TZKMsgdlg lays out its own dialog from message lines, an optional standard icon and button
 * captions. It then runs the dialog modally through the current prompter and reads back the index
 * of the button pressed. Each button stores its index in the dialog before accepting it, and the
 * dialog focuses the default button and beeps when shown. The yes/no, OK/cancel and error boxes
 * skip that dialog and pass the title, converted text, icon and buttons to Prompter::message.
 */
#include "MessageBox.h"

#include "Drawing.h"
#include "Fonts.h"
#include "SystemColors.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int kMargin = 8;
constexpr int kButtonHeight = 25;

// build never asks for icNone, because it adds no image for it.
QStyle::StandardPixmap iconPixmap(TDefaultIcons icon)
{
    switch (icon) {
    case TDefaultIcons::icWarning:
        return QStyle::SP_MessageBoxWarning;
    case TDefaultIcons::icError:
        return QStyle::SP_MessageBoxCritical;
    case TDefaultIcons::icInformation:
        return QStyle::SP_MessageBoxInformation;
    case TDefaultIcons::icConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case TDefaultIcons::icNone:
        break;
    }
    return QStyle::SP_CustomBase;
}

int screenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, the width limit is worked out from 1024.
    return screen ? screen->geometry().width() : 1024;
}

QString titleOrApplication(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// A standard question with two buttons: kind 1 makes the first the default,
// kind 2 the second; any other kind shows nothing and gives NoButton.
QMessageBox::StandardButton askTwoWay(const QString &title, const QString &text, int kind,
    QMessageBox::StandardButton first, QMessageBox::StandardButton second)
{
    if (kind != 1 && kind != 2)
        return QMessageBox::NoButton;
    return Prompter::current().message({titleOrApplication(title), zk::ConvertCaption(text), QMessageBox::Question,
        first | second, kind == 1 ? first : second});
}

// The in-house box: its buttons report their index before closing it.
class MsgDialog final : public QDialog {
public:
    explicit MsgDialog(int defaultButton)
        : m_default(defaultButton)
    {
    }
    // Stays -1 when the box closes without a button.
    int pressed = -1;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // A Default with no matching button finds nothing and leaves the focus where Qt put it.
        if (auto *button = findChild<QPushButton *>(QStringLiteral("btn%1").arg(m_default)))
            button->setFocus();
        repaint();
        QApplication::beep();
    }

    // The box has no cancel button: Esc leaves it open.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    int m_default;
};

} // namespace

TZKMsgdlg::TZKMsgdlg()
    : Font(zk::MapFontFamily(QStringLiteral("宋体")))
{
    Font.setPointSize(9);
}

QDialog *TZKMsgdlg::build()
{
    auto *form = new MsgDialog(Default);
    form->setObjectName(QStringLiteral("ZKMsgdlg"));
    form->setFont(Font);
    form->setWindowTitle(Title);
    form->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, zk::SystemColor(zk::SysColor::BtnFace));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    int formWidth = 320;
    int formHeight = 240;

    auto *label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(Font);
    label->move(8, 8);
    // Without an icon the image counts as 1 pixel high, so the text alone sets the height.
    int imageHeight = 1;
    if (Icon != TDefaultIcons::icNone) {
        auto *image = new QLabel(form);
        image->setObjectName(QStringLiteral("image"));
        const QPixmap picture = QApplication::style()->standardIcon(iconPixmap(Icon)).pixmap(32, 32);
        image->setPixmap(picture);
        image->setGeometry(10, 10, picture.width(), picture.height());
        imageHeight = picture.height();
        label->move(image->x() + image->width() + 10, label->y());
    }

    label->setText(Message.join(QLatin1Char('\n')));
    const QFontMetrics metrics(Font);
    int widest = 0;
    for (const QString &line : Message)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height();
    // With no text width the starting width of 320 stays. Example: with a 32-pixel icon the label
    // starts at x 52, so a 300-pixel line gives a width of 370.
    if (widest > 0)
        formWidth = widest + label->x() + 18;

    const int limit = static_cast<int>(screenWidth() * 0.6);
    int textHeight = 0;
    // A form wider than 60% of the screen gets a label narrowed by the excess and word-wrapped. On
    // a 1920-pixel screen the limit is 1152, and a form of 1300 narrows the label by 148.
    if (formWidth > limit) {
        const int labelWidth = widest - (formWidth - limit);
        label->setWordWrap(true);
        textHeight = label->heightForWidth(labelWidth);
        label->resize(labelWidth, textHeight);
        formWidth = limit;
    } else {
        textHeight = static_cast<int>(Message.size()) * lineHeight;
        label->resize(widest, textHeight);
    }
    // The buttons sit at formHeight, 40 pixels below the taller of text and icon; an empty message
    // keeps 240.
    if (textHeight > 0)
        formHeight = std::max(textHeight, imageHeight) + 40;

    QStringList captions = Buttons;
    // Trailing empty captions are dropped, and with none left one default caption is used, so the
    // box always has a button.
    while (!captions.isEmpty() && captions.last().isEmpty())
        captions.removeLast();
    if (captions.isEmpty())
        captions << QStringLiteral("确定");
    QList<QPushButton *> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QPushButton(captions[i], form);
        button->setObjectName(QStringLiteral("btn%1").arg(i));
        // Enter presses the focused button.
        button->setAutoDefault(true);
        // Buttons are 80 wide in steps of 85 and stay left-aligned until they are centred below.
        button->setGeometry(kMargin + 85 * i, formHeight, 80, kButtonHeight);
        QObject::connect(button, &QPushButton::clicked, form, [form, i] {
            form->pressed = i;
            form->accept();
        });
        buttons << button;
    }

    // The size set here is the client area's (the window system adds the
    // title bar and frame outside it): the box ends below the buttons with
    // the margin it keeps on their left.
    formHeight += kButtonHeight + kMargin;
    // Example: three buttons need 8 + 255 + 8 = 271. A 370-wide form shifts each button by 49, and
    // a narrower form widens to 271.
    const int extent = kMargin + 85 * static_cast<int>(buttons.size()) + kMargin;
    if (formWidth < extent) {
        formWidth = extent;
    } else {
        const int shift = (formWidth - extent) / 2;
        for (QPushButton *button : buttons)
            button->move(button->x() + shift, button->y());
    }
    form->setFixedSize(formWidth, formHeight);
    return form;
}

int TZKMsgdlg::Execute()
{
    // The form is deleted when Execute returns. build always makes a MsgDialog, which the cast
    // below relies on.
    std::unique_ptr<QDialog> form(build());
    Prompter::current().runModal(*form);
    const int pressed = static_cast<MsgDialog *>(form.get())->pressed;
    if (pressed >= 0)
        m_result = pressed;
    return m_result;
}

int TZKMsgdlg::AskQuestion(const QString &text, const QString &title, int kind)
{
    return askTwoWay(title, text, kind, QMessageBox::Yes, QMessageBox::No);
}

int TZKMsgdlg::ShowError(const QString &text, const QString &title)
{
    return Prompter::current().message(
        {titleOrApplication(title), zk::ConvertCaption(text), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

void ShowMsgBox(TDefaultIcons icon, const QString &title, const QString &text)
{
    TZKMsgdlg box;
    box.Buttons = QStringList{QStringLiteral("确定")};
    box.Message = QStringList{text};
    box.Icon = icon;
    box.Title = title;
    box.WAV = TWAV::wavDefault;
    // The pressed index is not needed with one button.
    box.Execute();
}

bool ConfirmBox(const QString &title, const QString &text, int kind)
{
    return askTwoWay(title, text, kind, QMessageBox::Ok, QMessageBox::Cancel) == QMessageBox::Ok;
}
