/*
 * Tests the in-house message box. TZKMsgdlg::build creates the dialog without showing it, so the
 * layout can be measured directly. Lines, an optional icon and button captions are laid out with
 * an 8 px margin, 85 px per button slot and a gap of 40 px from the top of the content to the
 * button row. Execute and the free functions ShowMsgBox, ConfirmBox, AskQuestion and ShowError are
 * run through ScriptedPrompter, which scripts or records each dialog and standard message. Buttons
 * are found by the object names btn0, btn1 and so on, and the text and icon by "label" and
 * "image".
 */
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "zk/controls/MessageBox.h"
#include "zk/controls/SystemColors.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Collects btn0, btn1, ... in index order and stops at the first missing name, so a gap in
// numbering ends the list.
QList<QPushButton *> ButtonsOf(const QDialog &dialog)
{
    QList<QPushButton *> buttons;
    for (int i = 0;; ++i) {
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("btn%1").arg(i));
        if (!button)
            return buttons;
        buttons << button;
    }
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeLinesMakeThreeLineHeights()
    {
        TZKMsgdlg box;
        box.Message = {QStringLiteral("第一行"), QStringLiteral("second line"), QStringLiteral("第三行")};
        std::unique_ptr<QDialog> dialog(box.build());
        const int lineHeight = QFontMetrics(box.Font).height();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
        // Three lines join with two newlines into one label at the 8 px margin.
        QCOMPARE(label->text().count(QLatin1Char('\n')), 2);
        QCOMPARE(label->pos(), QPoint(8, 8));
        const QList<QPushButton *> buttons = ButtonsOf(*dialog);
        QCOMPARE(buttons.size(), 1);
        // With no captions given, a single default caption appears.
        QCOMPARE(buttons[0]->text(), QStringLiteral("确定"));
        // The button row starts 40 px below the content height; with a line height of 17, that is
        // 3 * 17 + 40 = 91.
        QCOMPARE(buttons[0]->y(), 3 * lineHeight + 40);
    }

    void theBoxEndsAMarginBelowItsButtons_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("icon");
        QTest::newRow("one line") << QStringList{"完成"} << QStringList{} << false;
        QTest::newRow("icon taller than the text") << QStringList{"注意"} << QStringList{"确定"} << true;
        QTest::newRow("three lines, two buttons")
            << QStringList{"第一行", "second line", "第三行"} << QStringList{"是", "否"} << true;
        // 300 copies of one wide character force wrapping.
        QTest::newRow("wrapped line") << QStringList{QString(300, QChar(u'书'))} << QStringList{"确定"} << false;
    }
    void theBoxEndsAMarginBelowItsButtons()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, captions);
        QFETCH(bool, icon);
        TZKMsgdlg box;
        box.Message = lines;
        box.Buttons = captions;
        box.Icon = icon ? TDefaultIcons::icWarning : TDefaultIcons::icNone;
        std::unique_ptr<QDialog> dialog(box.build());
        const QList<QPushButton *> buttons = ButtonsOf(*dialog);
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
        for (QPushButton *button : buttons) {
            // bottom() + 1 is the exclusive bottom edge; adding the 8 px margin must give the
            // dialog height exactly.
            QCOMPARE(button->geometry().bottom() + 1 + 8, dialog->height());
            QVERIFY(button->y() >= label->geometry().bottom());
        }
        // The same margin as left of the row when the row sets the width.
        QVERIFY(buttons.first()->x() >= 8);
        QVERIFY(buttons.last()->geometry().right() + 1 + 8 <= dialog->width());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The height must stay the same once shown, so the window system has not resized the
        // dialog.
        QCOMPARE(dialog->rect().bottom(), buttons.first()->geometry().bottom() + 8);
        // Saves a picture of each layout, named after the data row.
        SaveScreenshot(*dialog, QStringLiteral("messagebox-") + QTest::currentDataTag());
    }

    void iconMovesTheTextAndSetsTheMinimumHeight()
    {
        TZKMsgdlg box;
        box.Icon = TDefaultIcons::icWarning;
        box.Message = {QStringLiteral("注意")};
        std::unique_ptr<QDialog> dialog(box.build());
        auto *image = dialog->findChild<QLabel *>(QStringLiteral("image"));
        QVERIFY(image);
        // The text starts 10 px right of the icon.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("label"))->x(), image->x() + image->width() + 10);
        // The taller of one text line and the icon decides where the button row goes.
        QCOMPARE(ButtonsOf(*dialog)[0]->y(), std::max(QFontMetrics(box.Font).height(), image->height()) + 40);
    }

    void aLineWiderThanTheLimitWraps()
    {
        TZKMsgdlg box;
        // The width limit is 60% of the primary screen width. The line is built to at least twice
        // that, so it must wrap and the dialog takes exactly the limit.
        const int limit = static_cast<int>(QGuiApplication::primaryScreen()->geometry().width() * 0.6);
        QString line;
        while (QFontMetrics(box.Font).horizontalAdvance(line) < 2 * limit)
            line += QStringLiteral("图书馆管理 ");
        box.Message = {line};
        std::unique_ptr<QDialog> dialog(box.build());
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
        QCOMPARE(dialog->width(), limit);
        QVERIFY(label->wordWrap());
        QVERIFY(label->height() > 2 * QFontMetrics(box.Font).height());
        QVERIFY(label->x() + label->width() <= limit);
    }

    void buttonCaptions_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("trailing empty captions dropped") << QStringList{"是", "否", "", ""} << QStringList{"是", "否"};
        QTest::newRow("no captions") << QStringList{} << QStringList{"确定"};
        QTest::newRow("only empty captions") << QStringList{"", ""} << QStringList{"确定"};
        // Only trailing empty captions are dropped, and an empty list falls back to the default
        // caption. An empty caption before a non-empty one stays as a blank button.
        QTest::newRow("an empty caption inside stays") << QStringList{"", "重试", ""} << QStringList{"", "重试"};
    }
    void buttonCaptions()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, shown);
        TZKMsgdlg box;
        box.Message = {QStringLiteral("一条很长的消息文字，足够让按钮行居中显示。")};
        box.Buttons = given;
        std::unique_ptr<QDialog> dialog(box.build());
        const QList<QPushButton *> buttons = ButtonsOf(*dialog);
        QStringList captions;
        for (QPushButton *button : buttons)
            captions << button->text();
        QCOMPARE(captions, shown);
        // The row is centred: equal room left of the first and right of the last.
        const int extent = 8 + 85 * static_cast<int>(buttons.size()) + 8;
        QCOMPARE(buttons[0]->x(), 8 + std::max(0, (dialog->width() - extent) / 2));
        for (int i = 1; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->x(), buttons[i - 1]->x() + 85);
    }

    void executeReturnsTheButtonPressed()
    {
        ScriptedPrompter prompter;
        TZKMsgdlg box;
        box.Buttons = {QStringLiteral("是"), QStringLiteral("否")};
        box.Message = {QStringLiteral("继续吗？")};
        // Default = 1 gives focus to btn1, which is checked through focused below.
        box.Default = 1;
        QString focused;
        prompter.onNextDialog([&](QDialog &dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowActive(&dialog))
                return -1;
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btn1")), Qt::LeftButton);
            return dialog.result();
        });
        // Execute returns the index of the clicked button.
        QCOMPARE(box.Execute(), 1);
        QCOMPARE(focused, QStringLiteral("btn1"));

        // Closing without a button keeps the previous result.
        prompter.onNextDialog([](QDialog &dialog) {
            dialog.show();
            dialog.close();
            return dialog.result();
        });
        // A close without a button keeps the previous result, 1, while a box that was never
        // answered returns 0.
        QCOMPARE(box.Execute(), 1);
        TZKMsgdlg fresh;
        prompter.onNextDialog([](QDialog &dialog) { return dialog.result(); });
        QCOMPARE(fresh.Execute(), 0);
    }

    void enterPressesTheFocusedButtonAndEscapeLeavesTheBoxOpen()
    {
        ScriptedPrompter prompter;
        TZKMsgdlg box;
        box.Buttons = {QStringLiteral("确定"), QStringLiteral("重试")};
        box.Message = {QStringLiteral("完成")};
        box.Default = 1;
        bool openAfterEscape = false;
        QColor face;
        prompter.onNextDialog([&](QDialog &dialog) {
            face = dialog.palette().color(QPalette::Window);
            dialog.show();
            if (!QTest::qWaitForWindowActive(&dialog))
                return -1;
            // Escape does not close this box; Return then presses the focused btn1.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
            openAfterEscape = dialog.isVisible();
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            return dialog.result();
        });
        QCOMPARE(box.Execute(), 1);
        QVERIFY(openAfterEscape);
        // The background is the system button-face colour.
        QCOMPARE(face, zk::SystemColor(zk::SysColor::BtnFace));
    }

    void showMsgBoxRunsTheInHouseBox()
    {
        ScriptedPrompter prompter;
        QString title, text;
        bool hasImage = false;
        prompter.onNextDialog([&](QDialog &dialog) {
            title = dialog.windowTitle();
            text = dialog.findChild<QLabel *>(QStringLiteral("label"))->text();
            hasImage = dialog.findChild<QLabel *>(QStringLiteral("image")) != nullptr;
            return 0;
        });
        ShowMsgBox(TDefaultIcons::icInformation, QStringLiteral("提示"), QStringLiteral("列值不合法"));
        QCOMPARE(title, QStringLiteral("提示"));
        QCOMPARE(text, QStringLiteral("列值不合法"));
        // ShowMsgBox shows TZKMsgdlg, not a standard message box; the information icon shows up as
        // an "image" label.
        QVERIFY(hasImage);
    }

    void confirmBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<bool>("enterAtOnce");
        QTest::newRow("kind 1: OK is the default") << 1 << true << int(QMessageBox::Ok) << true;
        QTest::newRow("kind 2: Cancel is the default") << 2 << true << int(QMessageBox::Cancel) << false;
        // Kinds 1 and 2 ask an OK/Cancel question, with OK or Cancel as the default. With no
        // scripted answer the result follows the default: true for kind 1, false for kind 2. Kinds
        // 0 and 3 show nothing and return false.
        QTest::newRow("kind 0 shows nothing") << 0 << false << 0 << false;
        QTest::newRow("kind 3 shows nothing") << 3 << false << 0 << false;
    }
    void confirmBox()
    {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        QFETCH(int, defaultButton);
        QFETCH(bool, enterAtOnce);
        QCoreApplication::setApplicationName(QStringLiteral("图书馆"));
        ScriptedPrompter prompter;
        QCOMPARE(ConfirmBox(QString(), QStringLiteral("您是否确定删除?"), kind), enterAtOnce);
        QCOMPARE(prompter.messages().size(), shown ? 1 : 0);
        if (shown) {
            const auto &message = prompter.messages().first();
            // An empty caption is replaced by the application name.
            QCOMPARE(message.caption, QStringLiteral("图书馆"));
            QCOMPARE(int(message.defaultButton), defaultButton);
            QCOMPARE(message.buttons, QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(message.icon, QMessageBox::Question);
        }
        prompter.answerNext(QMessageBox::Ok);
        // With OK scripted, a shown kind returns true.
        QCOMPARE(ConfirmBox(QStringLiteral("询问"), QStringLiteral("?"), kind), shown);
    }

    void askQuestionAndShowError()
    {
        ScriptedPrompter prompter;
        // Kind 2 answers No and kind 1 Yes. Kind 5 returns 0 and shows nothing, so only two
        // messages are recorded.
        QCOMPARE(TZKMsgdlg::AskQuestion(QStringLiteral("重试吗？"), QStringLiteral("询问"), 2), int(QMessageBox::No));
        QCOMPARE(TZKMsgdlg::AskQuestion(QStringLiteral("重试吗？"), QStringLiteral("询问"), 1), int(QMessageBox::Yes));
        QCOMPARE(TZKMsgdlg::AskQuestion(QStringLiteral("重试吗？"), QStringLiteral("询问"), 5), 0);
        QCOMPARE(prompter.messages().size(), 2);
        TZKMsgdlg::ShowError(QStringLiteral("保存失败"), QStringLiteral("错误"));
        // ShowError uses the critical icon and the given caption.
        QCOMPARE(prompter.messages().last().icon, QMessageBox::Critical);
        QCOMPARE(prompter.messages().last().caption, QStringLiteral("错误"));
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
