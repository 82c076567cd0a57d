/*
 * Drives the TFrmMarcIn import dialog from file to table. ISO 2709 bytes built here are written to
 * books.iso in a temporary folder. The path reaches the dialog either through the file chooser
 * answered by ScriptedPrompter or typed into EditFile; then BtConfirm is pressed. The tests check
 * the prompter's messages, the lines TFrmMarcNotes lists, and the rows left in BookinfoPre. init
 * gives each test a fresh library and prompter, and cleanup drops the prompter before the library.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "catalog/MarcImportNotesDialog.h"
#include "catalog/MarcInDialog.h"
#include "text/CodePage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QByteArray Subfield(char code, const QString &value)
{
    // 0x1F starts a subfield, followed by its code and the value in the GB code page.
    return QByteArray("\x1F") + code + codepage::encodeGb(value);
}

// An ISO 2709 record with one title field (200 $a) and its terminators.
QByteArray Record(const QString &title)
{
    // Two blank indicators, subfield a, then 0x1E to end the field.
    const QByteArray field = QByteArray("  ") + Subfield('a', title) + '\x1E';
    // Tag 200, a 4-digit field length and a 5-digit start of 0. For 第一本 the field is 2 + 2 + 6 + 1
    // = 11 bytes, giving 200001100000.
    const QByteArray directory = "200" + QByteArray::number(field.size()).rightJustified(4, '0') + "00000";
    const QByteArray rest = directory + '\x1E' + field;
    // The 24-byte leader holds the record length (24 + rest + 1 for the final 0x1D) and the base
    // address (24 + directory + 1 for its 0x1E).
    const QByteArray leader = QByteArray::number(24 + rest.size() + 1).rightJustified(5, '0') + "nam0 22"
        + QByteArray::number(24 + directory.size() + 1).rightJustified(5, '0') + "   450 ";
    return leader + rest + '\x1D';
}

// A record whose directory entry has no number where its length should be.
QByteArray BrokenRecord()
{
    QByteArray record = Record(QStringLiteral("坏"));
    // The leader takes bytes 0 to 23 and the tag 24 to 26, so bytes 27 to 30 are the field length,
    // here made non-numeric.
    record.replace(27, 4, "ab12");
    return record;
}

} // namespace

class TestMarcInDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Each call to file() rewrites books.iso in this one folder, which lasts as long as the test
    // object.
    QTemporaryDir m_files;

    int imported() const { return Count(m_library->db(), QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")); }
    QString file(const QByteArray &bytes)
    {
        const QString path = m_files.filePath(QStringLiteral("books.iso"));
        QFile out(path);
        // qFatal ends the run, since a test on a half-written file would mislead.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("the MARC file was not written");
        return path;
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup()
    {
        m_prompter.reset();
        m_library.reset();
    }

    void importsAndTellsTheCounts()
    {
        TFrmMarcIn window;
        window.show();
        // The file chooser opened by SbtFile answers with this path. The line breaks between
        // records are expected to be passed over, and the broken record is record 2.
        m_prompter->nextFileName(
            file(Record(QStringLiteral("第一本")) + "\r\n" + BrokenRecord() + "\n" + Record(QStringLiteral("第三本"))));
        window.SbtFile->click();
        // After the end message the skipped records are listed.
        QStringList listed;
        // Registered before confirming, so the notes dialog shown after the end message is
        // answered with BtOk's result.
        m_prompter->onNextDialog([&listed](QDialog &dialog) {
            auto &notes = dynamic_cast<TFrmMarcNotes &>(dialog);
            notes.show();
            listed = notes.Memo1->toPlainText().split(u'\n');
            notes.BtOk->click();
            return notes.result();
        });
        window.BtConfirm->click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("导入完成,共导入2条,跳过1条!")});
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed.first().startsWith(QStringLiteral("第2条记录")), qPrintable(listed.first()));
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(imported(), 2);
        // The dialog stores the books with today's date.
        QCOMPARE(m_library->db().scalar(QStringLiteral("SELECT MIN(RegDate) FROM BookinfoPre")).toDate(),
            QDate::currentDate());
    }

    // 取消 while the books are being stored: none of them stay.
    void cancelDuringTheImportStoresNothing()
    {
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes += Record(QStringLiteral("书%1").arg(i));
        TFrmMarcIn window;
        window.show();
        window.EditFile->setText(file(bytes));
        // The operator presses 取消 once the bar shows books stored.
        QTimer watcher;
        int storedWhenCancelled = 0;
        connect(&watcher, &QTimer::timeout, &window, [&] {
            if (window.ProgressBar1->value() <= 0 || storedWhenCancelled > 0)
                return;
            storedWhenCancelled = imported();
            window.BtCancel->click();
        });
        watcher.start(0);
        window.BtConfirm->click();
        QVERIFY(storedWhenCancelled > 0);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        // After 取消 no message is shown, and the rows seen mid-import are all removed.
        QCOMPARE(m_prompter->texts(), QStringList());
        QCOMPARE(imported(), 0);
    }

    // Records without a title are skipped and listed with the values cut;
    // a file in which no record has a title is refused and imports nothing.
    void recordsWithoutATitle_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("stored");
        const QString refused
            = QStringLiteral("文件中没有一条有题名(200$a)的MARC记录，不是可导入的MARC文件，未导入任何数据！");
        // 200000 bytes from a fixed-seed linear congruential generator, taking the top byte of
        // each state, so every run gets the same bytes.
        QByteArray random(200000, Qt::Uninitialized);
        quint32 seed = 12345;
        for (char &byte : random) {
            seed = seed * 1103515245 + 12345;
            byte = char(seed >> 24);
        }
        QTest::newRow("random bytes") << random << refused << QStringList() << 0;
        QTest::newRow("text in UTF-8") << QStringLiteral("第一行：图书馆\n第二行：计算机网络\n").toUtf8() << refused
                                       << QStringList() << 0;
        QTest::newRow("records without titles")
            << Record(QString()) + Record(QString()) << refused << QStringList() << 0;
        // 105 characters are cut to the Name width of 100, and the note quotes the 100 kept.
        const QString longTitle = QStringLiteral("书").repeated(105);
        QTest::newRow("one without a title, one title cut")
            << Record(QStringLiteral("第一本")) + Record(QString()) + Record(longTitle)
            << QStringLiteral("导入完成,共导入2条,跳过1条!")
            << QStringList{QStringLiteral("第2条记录没有题名(200$a)，未导入"),
                   QStringLiteral("第3条记录的200$a超长，截为100个字：") + longTitle.left(100)}
            << 2;
    }
    void recordsWithoutATitle()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        QFETCH(int, stored);
        QStringList shown;
        m_prompter->onNextDialog([&shown](QDialog &dialog) {
            auto &notes = dynamic_cast<TFrmMarcNotes &>(dialog);
            notes.show();
            shown = notes.Memo1->toPlainText().split(u'\n');
            notes.BtOk->click();
            return notes.result();
        });
        TFrmMarcIn window;
        window.show();
        window.EditFile->setText(file(bytes));
        window.BtConfirm->click();
        QCOMPARE(m_prompter->texts(), QStringList{message});
        QCOMPARE(shown, listed);
        QCOMPARE(imported(), stored);
        // The dialog closes after storing books and stays open when nothing was stored.
        QCOMPARE(window.isVisible(), stored == 0);
    }

    void missingFileImportsNothing()
    {
        TFrmMarcIn window;
        window.show();
        window.EditFile->setText(m_files.filePath(QStringLiteral("none.iso")));
        window.BtConfirm->click();
        // A missing file gives one message, and BtConfirm stays enabled so the import can be tried
        // again.
        QCOMPARE(m_prompter->messages().size(), 1);
        QVERIFY(window.isVisible());
        QVERIFY(window.BtConfirm->isEnabled());
        QCOMPARE(imported(), 0);
    }
};

QTEST_MAIN(TestMarcInDialog)
#include "test_marcindialog.moc"
