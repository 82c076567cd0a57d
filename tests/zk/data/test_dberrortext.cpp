/*
 * Checks TranslateDbError against database messages and the exact text expected back. The rows
 * show that a duplicate-key message is replaced whole while other rules replace only their
 * fragment. "Key violation" and "must have a value" match only in the case shown, but "field" is
 * replaced in any case, even inside longer words. Once the must-have-a-value rule matches, "Key
 * violation" is left as typed, and unknown messages come back unchanged.
 */
#include "zk/data/DbErrorText.h"

#include <QTest>

class TestDbErrorText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void translate_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing value") << "Field 'Title' must have a value"
                                       << "字段 'Title' 值不能为空";
        QTest::newRow("duplicate key replaces all") << "Field Code: duplicate key value"
                                                    << "主键字段不得重复!";
        QTest::newRow("bad number") << "'1x' is not a valid float"
                                    << "'1x' is 您输入的数字不合法";
        QTest::newRow("key violation") << "Key violation on Field Code"
                                       << "主键字段不得重复 on 字段 Code";
        QTest::newRow("key violation in small letters") << "key violation on field Code"
                                                        << "key violation on 字段 Code";
        QTest::newRow("bad date") << "'x' is not a valid date and time"
                                  << "'x' 您输入的日期不合法";
        QTest::newRow("not editing") << "Dataset not in edit or insert mode"
                                     << "非编辑状态不能编辑";
        QTest::newRow("first rule wins") << "Key violation: Field must have a value"
                                         << "Key violation: 字段 值不能为空";
        QTest::newRow("fragment case matters") << "Must Have A Value"
                                               << "Must Have A Value";
        QTest::newRow("unknown message keeps its words") << "disk full"
                                                         << "disk full";
        QTest::newRow("field in any case") << "FIELDS and fieldname"
                                           << "字段S and 字段name";
    }
    void translate()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(TranslateDbError(message), expected);
    }
};

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestDbErrorText)
#include "test_dberrortext.moc"
