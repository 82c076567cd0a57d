#include "ScriptedPrompter.h"
#include "app/LibraryApplication.h"
#include "db/DbError.h"

#include <QPushButton>
#include <QTest>

class TestLibraryApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorOfAHandlerIsShownAndTheProgramGoesOn()
    {
        ScriptedPrompter prompter;
        QPushButton button;
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&] {
            ++clicks;
            throw db::DbError(QStringLiteral("no such table: Bookinfo"), QStringLiteral("SELECT * FROM Bookinfo"));
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("no such table: Bookinfo")});
        QCOMPARE(prompter.messages().first().icon, QMessageBox::Critical);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(prompter.messages().size(), 2);
    }
};

int main(int argc, char *argv[])
{
    LibraryApplication app(argc, argv);
    TestLibraryApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_libraryapplication.moc"
