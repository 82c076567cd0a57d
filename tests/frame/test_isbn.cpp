/*
 * Checks the ISBN helpers: converting between the 13- and 10-digit forms, adding and stripping
 * hyphens, and returning empty text on bad input. It also checks IsAllDigits and WeekdayName.
 */
#include "frame/Isbn.h"
#include "frame/SharedRoutines.h"

#include <QTest>

class TestIsbn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conversions_data()
    {
        QTest::addColumn<QString>("isbn13");
        QTest::addColumn<QString>("isbn10");
        // Under the ISBN-10 check, 711107575 weighted 10 down to 2 sums to 180. That leaves
        // remainder 4, so the check is 11 − 4 = 7. Hyphens in the input are ignored.
        QTest::newRow("known pair") << "978-7-111-07575-2"
                                    << "7111075757";
        // The row names give the weighted sum mod 11. Remainder 1 makes check 10, written as
        // lowercase x, and remainder 0 makes check 0, not 11.
        QTest::newRow("remainder 1 ends in x") << "9787111075030"
                                               << "711107503x";
        QTest::newRow("remainder 10 ends in 1") << "9787111075020"
                                                << "7111075021";
        QTest::newRow("remainder 0 ends in 0") << "9787111075080"
                                               << "7111075080";
    }
    void conversions()
    {
        QFETCH(QString, isbn13);
        QFETCH(QString, isbn10);
        QCOMPARE(Isbn13To10(isbn13), isbn10);
    }

    void isbn10To13()
    {
        // 978711107575 weighted 1,3,1,3… sums to 108, so the EAN check is 10 − 8 = 2. The old
        // check 7 is dropped.
        QCOMPARE(Isbn10To13(QStringLiteral("7-111-07575-7")), QStringLiteral("9787111075752"));
        // A lowercase x check is accepted and discarded.
        QCOMPARE(Isbn10To13(QStringLiteral("711107500x")), QStringLiteral("9787111075004"));
    }

    void formats()
    {
        // The expected groups are 3-1-4-4-1 for 13 digits and 1-4-4-1 for 10.
        QCOMPARE(FormatIsbn13(QStringLiteral("9787111075752")), QStringLiteral("978-7-1110-7575-2"));
        QCOMPARE(FormatIsbn10(QStringLiteral("7111075757")), QStringLiteral("7-1110-7575-7"));
        QCOMPARE(StripHyphens(QStringLiteral("978-7-1110-7575-2")), QStringLiteral("9787111075752"));
    }

    void badInputGivesEmptyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("too short") << "97871110";
        QTest::newRow("letters") << "97871A1075752";
        QTest::newRow("hyphens only") << "----------";
        QTest::newRow("ten letters") << "abcdefghij";
        QTest::newRow("thirteen letters") << "abcdefghijklm";
        // Ten characters that are digits only in full width must still be refused by every helper.
        QTest::newRow("ten full-width digits") << "７１１１０７５７５７";
    }
    void badInputGivesEmptyText()
    {
        QFETCH(QString, text);
        QCOMPARE(Isbn13To10(text), QString());
        QCOMPARE(Isbn10To13(text), QString());
        QCOMPARE(FormatIsbn13(text), QString());
        QCOMPARE(FormatIsbn10(text), QString());
    }

    void digitsAndWeekdays()
    {
        QVERIFY(IsAllDigits(QString()));
        QVERIFY(IsAllDigits(QStringLiteral("0123456789")));
        QVERIFY(!IsAllDigits(QStringLiteral("12a")));
        QVERIFY(!IsAllDigits(QStringLiteral("１２"))); // full-width digits are not decimal digits here
        // Day 0 is 日 and day 6 is 六. 7 and -1 fall outside 0 to 6 and give empty text.
        QCOMPARE(WeekdayName(0), QStringLiteral("日"));
        QCOMPARE(WeekdayName(6), QStringLiteral("六"));
        QCOMPARE(WeekdayName(7), QString());
        QCOMPARE(WeekdayName(-1), QString());
    }
};

QTEST_GUILESS_MAIN(TestIsbn)
#include "test_isbn.moc"
