/*
 * Tests the settings window and the regeneration of input codes, each slot against a freshly
 * opened library. Where the window is shown, a ScriptedPrompter is created before TFrmParameter,
 * so its messages are recorded and can be checked afterwards. A save is checked twice: through the
 * session's accessors and through settings loaded again from the database. Regeneration is checked
 * by reading the Code, Py, Wbh and Wb columns back through Codes. The results are compared with
 * the codes the dictionary built with the program derives from the same names.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "admin/InputCodeRegeneration.h"
#include "admin/ParameterWindow.h"
#include "frame/InputCodes.h"
#include "frame/LibrarySettings.h"
#include "paths/ProgramFolder.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProgressBar>
#include <QSpinBox>
#include <QTest>

namespace {

// One row's code and its three input-code columns. QVariant keeps a NULL column apart from an
// empty string, and the defaulted == lets whole lists of rows be compared in one QCOMPARE.
struct CodeRow {
    QString code;
    QVariant py;
    QVariant wbh;
    QVariant wb;
    bool operator==(const CodeRow &) const = default;
};

// Rows come back ordered by Code, so the tests can index them by position: B1 at 0, B2 at 1, and
// so on. The table name is formatted into the SQL text, so only the fixed table names used here
// are passed.
QList<CodeRow> Codes(const db::Connection &db, const QString &table)
{
    QSqlQuery rows = db.query(QStringLiteral("SELECT Code, Py, Wbh, Wb FROM %1 ORDER BY Code").arg(table));
    QList<CodeRow> result;
    while (rows.next())
        result.append({rows.value(0).toString(), rows.value(1), rows.value(2), rows.value(3)});
    return result;
}

// Loaded from the file on the first call and reused by every later call, so all regeneration tests
// compare against one dictionary object.
const InputCodeDictionary &Dictionary()
{
    static const InputCodeDictionary dictionary
        = InputCodeDictionary::load(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
    return dictionary;
}

// An unopenable file yields an empty QByteArray instead of an error.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The settings window and the regeneration of input codes.
class TestParameter : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void savingWritesTheRowAndTheProcessValues()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        CurrentSession().setSettings(LoadLibrarySettings(library.db()));
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("系统设置"));
        window.CorpName()->setText(QStringLiteral("城东小学图书室"));
        window.Tel()->setText(QStringLiteral("010-1234"));
        window.Addr()->setText(QStringLiteral("城东路1号"));
        // The switch opens unchecked (see theBookFineOpensEnabledAndFollowsTheSwitch), so this
        // click turns fines on, which leaves the book fine editable.
        QTest::mouseClick(window.DBChkFine(), Qt::LeftButton);
        QVERIFY(window.EditPerFine()->isEnabled());
        window.EditPerFine()->setValue(0.15);
        window.EditPerFine1()->setValue(0.1234);
        // The overdue warning opens checked; this click turns it off, as the later
        // !OverdueWarning() check shows.
        QTest::mouseClick(window.ChkExcced(), Qt::LeftButton);
        window.EditDay()->setValue(45);
        QTest::mouseClick(window.BtSave(), Qt::LeftButton);

        QVERIFY(!window.isVisible());
        QCOMPARE(LibraryName(), QStringLiteral("城东小学图书室"));
        QVERIFY(FineEnabled());
        QVERIFY(!OverdueWarning());
        // Fines are kept as integers scaled by 10000: 0.15 becomes 1500 and 0.1234 becomes 1234.
        QCOMPARE(BookFinePerDay(), 1500);
        QCOMPARE(MagzFinePerDay(), 1234);
        QCOMPARE(NewBookDays(), 45);
        const LibrarySettings stored = LoadLibrarySettings(library.db());
        QCOMPARE(stored.libraryName, QStringLiteral("城东小学图书室"));
        QCOMPARE(stored.tel, QStringLiteral("010-1234"));
        QCOMPARE(stored.addr, QStringLiteral("城东路1号"));
        QVERIFY(stored.fineEnabled);
        QVERIFY(!stored.overdueWarning);
        // The repeat-borrow warning was not touched, so it keeps its default of on.
        QVERIFY(stored.reborrowWarning);
        QCOMPARE(stored.bookFinePerDay, 1500);
        QCOMPARE(stored.magzFinePerDay, 1234);
        QCOMPARE(stored.newBookDays, 45);
        // Saving keeps AcctInfo at a single row rather than adding one.
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AcctInfo")).toInt(), 1);
        QVERIFY(prompter.messages().isEmpty());
    }

    void fineSwitchOffKeepsTheStoredFines()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        // PerFine is bound as the string "0.5" and PerFine1 as the real 0.25, so both column
        // representations must load: they come back as 5000 and 2500.
        library.db().exec(
            QStringLiteral("INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat, PerFine, PerFine1, InDay) "
                           "VALUES ('馆', 1, 1, 1, ?, ?, 30)"),
            {QStringLiteral("0.5"), 0.25});
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        // The stored row has IfFine = 1, so this click unchecks the switch and disables the fine
        // edit.
        QTest::mouseClick(window.DBChkFine(), Qt::LeftButton);
        QVERIFY(!window.EditPerFine()->isEnabled());
        QTest::mouseClick(window.BtSave(), Qt::LeftButton);
        const LibrarySettings stored = LoadLibrarySettings(library.db());
        QVERIFY(!stored.fineEnabled);
        // Turning fines off keeps the stored amounts instead of zeroing them.
        QCOMPARE(stored.bookFinePerDay, 5000);
        QCOMPARE(stored.magzFinePerDay, 2500);
    }

    void theBookFineOpensEnabledAndFollowsTheSwitch()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        // The edit starts enabled even though the switch is unchecked. Only after a check and then
        // an uncheck does it follow the switch and become disabled.
        QVERIFY(!window.DBChkFine()->isChecked());
        QVERIFY(window.EditPerFine()->isEnabled());
        QTest::mouseClick(window.DBChkFine(), Qt::LeftButton);
        QVERIFY(window.EditPerFine()->isEnabled());
        QTest::mouseClick(window.DBChkFine(), Qt::LeftButton);
        QVERIFY(!window.EditPerFine()->isEnabled());
    }

    void cancelChangesNeither()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        CurrentSession().setSettings(LoadLibrarySettings(library.db()));
        const QString before = LibraryName();
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        window.CorpName()->setText(QStringLiteral("别的名字"));
        window.EditDay()->setValue(7);
        QTest::mouseClick(window.BtClose(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(LibraryName(), before);
        // 30 is the fresh library's new-book days, not the 7 typed before closing.
        QCOMPARE(NewBookDays(), 30);
        QCOMPARE(LoadLibrarySettings(library.db()).libraryName, before);
    }

    void aRefusedSaveKeepsTheWindowAndTheValues()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        CurrentSession().setSettings(LoadLibrarySettings(library.db()));
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        // Longer than the column allows; the edit's own limit is bypassed.
        window.CorpName()->setMaxLength(32767);
        window.CorpName()->setText(QString(101, u'馆'));
        QTest::mouseClick(window.BtSave(), Qt::LeftButton);
        // The overlong name draws exactly one message. The window stays open, and the session
        // keeps the fresh library's default name.
        QCOMPARE(prompter.messages().size(), 1);
        QVERIFY(window.isVisible());
        QCOMPARE(LibraryName(), QStringLiteral("晨曦图书馆管理系统2015超强版"));
    }

    void regenerationFillsOnlyMissingCodes()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        const db::Connection &db = library.db();
        db.exec(QStringLiteral(
            "INSERT INTO Bookinfo (Code, Name, Py, Wbh, Wb) VALUES ('B1', '中国历史', NULL, NULL, NULL)"));
        db.exec(QStringLiteral(
            "INSERT INTO Bookinfo (Code, Name, Py, Wbh, Wb) VALUES ('B2', '世界地理', 'kept', 'k', 'k')"));
        db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, Py) VALUES ('B3', '', NULL)"));
        db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, Py) VALUES ('B4', '数学', '')"));
        db.exec(QStringLiteral("INSERT INTO Magzinfo (Code, Name) VALUES ('M1', '读者')"));
        db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '王芳')"));

        // With the middle flag off, Magzinfo stays NULL while Bookinfo and Readerinfo are filled.
        // The count of 3 is B1, B4 (an empty Py counts as missing) and R1. B2 keeps its existing
        // codes, and B3, whose name is empty, stays NULL.
        QCOMPARE(admin::RegenerateInputCodes(db, Dictionary(), {true, false, true}), 3);
        const QList<CodeRow> books = Codes(db, QStringLiteral("Bookinfo"));
        const PyWbCode history = Dictionary().codesOf(QStringLiteral("中国历史"));
        QVERIFY(!history.PY.isEmpty());
        QCOMPARE(books[0], (CodeRow{QStringLiteral("B1"), history.PY, history.WBH, history.WB}));
        QCOMPARE(books[1],
            (CodeRow{QStringLiteral("B2"), QStringLiteral("kept"), QStringLiteral("k"), QStringLiteral("k")}));
        QVERIFY(books[2].py.isNull());
        QCOMPARE(books[3].py.toString(), Dictionary().codesOf(QStringLiteral("数学")).PY);
        QVERIFY(Codes(db, QStringLiteral("Magzinfo"))[0].py.isNull());
        QCOMPARE(
            Codes(db, QStringLiteral("Readerinfo"))[0].py.toString(), Dictionary().codesOf(QStringLiteral("王芳")).PY);

        const QList<CodeRow> afterFirst = Codes(db, QStringLiteral("Bookinfo"));
        // With every flag on, only M1 still lacks codes, so one row is written and the book rows
        // stay exactly as they were.
        QCOMPARE(admin::RegenerateInputCodes(db, Dictionary(), {true, true, true}), 1);
        QCOMPARE(Codes(db, QStringLiteral("Bookinfo")), afterFirst);
        // Nothing is left to fill, so the count is 0.
        QCOMPARE(admin::RegenerateInputCodes(db, Dictionary(), {true, true, true}), 0);
    }

    void regenerationFromTheWindow()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        library.db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '王芳')"));
        ScriptedPrompter prompter;
        TFrmParameter window;
        window.show();
        // ChkReader starts unchecked, so this run reports success yet leaves the reader's Py NULL.
        QTest::mouseClick(window.Button1(), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("生成成功!")});
        QVERIFY(Codes(library.db(), QStringLiteral("Readerinfo"))[0].py.isNull());
        window.ChkReader()->setChecked(true);
        QTest::mouseClick(window.Button1(), Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("生成成功!"));
        QCOMPARE(Codes(library.db(), QStringLiteral("Readerinfo"))[0].py.toString(),
            InputCodeDictionary::shared().codesOf(QStringLiteral("王芳")).PY);
        // After a run the progress bar stands at its maximum.
        QCOMPARE(window.Pb1()->value(), window.Pb1()->maximum());
    }

    // A title longer than the input-code columns gets its codes cut to
    // them; a damaged dictionary refuses to run and writes nothing.
    void regenerationOfALongTitle()
    {
        OpenLibrary library;
        const db::Connection &db = library.db();
        const QString title = QString(57, QChar(u'书'));
        db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES ('B1', ?)"), {title});

        QByteArray damagedFile = ReadFile(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
        // Changing one byte of the dictionary file is enough for parse to report damage.
        damagedFile.replace(36, 1, "7");
        const auto damaged = InputCodeDictionary::parse(damagedFile);
        // CheckRegeneration hands back the dictionary's own damage text as its message.
        QCOMPARE(admin::CheckRegeneration(damaged).text(), damaged.damage());
        QVERIFY(!damaged.damage().isEmpty());
        // A damaged dictionary writes nothing, so the book's Py stays NULL.
        QCOMPARE(admin::RegenerateInputCodes(db, damaged, {true, true, true}), 0);
        QVERIFY(Codes(db, QStringLiteral("Bookinfo"))[0].py.isNull());

        QVERIFY(admin::CheckRegeneration(Dictionary()).ok());
        QCOMPARE(admin::RegenerateInputCodes(db, Dictionary(), {true, true, true}), 1);
        const CodeRow row = Codes(db, QStringLiteral("Bookinfo"))[0];
        // The 57-character title yields codes longer than the columns. Each is cut to
        // kInputCodeLength, and every character of the title contributes 's' to Py.
        QCOMPARE(row.py.toString(), QString(kInputCodeLength, u's'));
        QCOMPARE(row.wbh.toString().size(), kInputCodeLength);
        QCOMPARE(row.wb.toString().size(), kInputCodeLength);
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestParameter)
#include "test_parameter.moc"
