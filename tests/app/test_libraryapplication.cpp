/*
 * Tests the behaviour the application object adds, with a LibraryApplication built in main before
 * QTest::qExec runs any slot. An exception thrown from a slot is reported through the prompter as
 * a critical message, and the program keeps running. Qt's standard message-box buttons appear in
 * Chinese. New windows carry the application icon. Each slot depends on that object's locale,
 * translator, icon and error handling being in place.
 */
#include "ScriptedPrompter.h"
#include "app/LibraryApplication.h"
#include "db/DbError.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

class TestLibraryApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorOfAHandlerIsShownAndTheProgramGoesOn()
    {
        ScriptedPrompter prompter;
        QPushButton button;
        int clicks = 0;
        // The handler counts the click and then throws. The test only gets past mouseClick if the
        // application catches the exception while delivering the event.
        connect(&button, &QPushButton::clicked, this, [&] {
            ++clicks;
            throw db::DbError(QStringLiteral("no such table: Bookinfo"), QStringLiteral("SELECT * FROM Bookinfo"));
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // Only the error's message text is recorded, not the SQL passed as the second argument.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("no such table: Bookinfo")});
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);
        // A second click shows the button still works after the first exception. Each failure adds
        // exactly one more message.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(prompter.messages().size(), 2);
    }

    // The platform's own message boxes speak Chinese: a question's buttons
    // read 是 and 否, an information box's 确定 (mnemonics aside).
    void platformDialogsSpeakChinese_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("confirmation") << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No)
                                      << QStringList{"是", "否"};
        QTest::newRow("information") << int(QMessageBox::Information) << int(QMessageBox::Ok) << QStringList{"确定"};
    }
    void platformDialogsSpeakChinese()
    {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        // Precondition: the default locale must already be Chinese. Otherwise the caption
        // comparison below would test nothing.
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QStringList shown;
        // message() blocks in the box's own event loop. The zero-delay timer fires inside that
        // loop, so it can read the modal box's buttons and then reject it, which lets message()
        // return.
        QTimer::singleShot(0, this, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                shown << button->text().remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
            box->reject();
        });
        Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否要升级。"), QMessageBox::Icon(icon),
            QMessageBox::StandardButtons(buttons), QMessageBox::NoButton});
        // Sorting both lists makes the check independent of the order the style lays out the
        // buttons.
        shown.sort();
        captions.sort();
        QCOMPARE(shown, captions);
    }

    void everyWindowCarriesTheProgramIcon()
    {
        QVERIFY(!QApplication::windowIcon().isNull());
        QWidget window;
        // Matching cache keys show the new widget shares the application's icon data, rather than
        // having no icon or a look-alike.
        QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before qExec so every slot runs under its setup. argc and
    // argv are passed on so qExec still sees the test options.
    LibraryApplication app(argc, argv);
    TestLibraryApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_libraryapplication.moc"
