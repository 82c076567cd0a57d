#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "catalog/MarcInDialog.h"
#include "text/CodePage.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QByteArray Subfield(char code, const QString &value)
{
    return QByteArray("\x1F") + code + codepage::encodeGb(value);
}

// An ISO 2709 record with one title field (200 $a) and its terminators.
QByteArray Record(const QString &title)
{
    const QByteArray field = QByteArray("  ") + Subfield('a', title) + '\x1E';
    const QByteArray directory = "200" + QByteArray::number(field.size()).rightJustified(4, '0') + "00000";
    const QByteArray rest = directory + '\x1E' + field;
    const QByteArray leader = QByteArray::number(24 + rest.size() + 1).rightJustified(5, '0') + "nam0 22"
        + QByteArray::number(24 + directory.size() + 1).rightJustified(5, '0') + "   450 ";
    return leader + rest + '\x1D';
}

// A record whose directory entry has no number where its length should be.
QByteArray BrokenRecord()
{
    QByteArray record = Record(QStringLiteral("坏"));
    record.replace(27, 4, "ab12");
    return record;
}

} // namespace

class TestMarcInDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    QTemporaryDir m_files;

    int imported() const { return Count(m_library->db(), QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")); }
    QString file(const QByteArray &bytes)
    {
        const QString path = m_files.filePath(QStringLiteral("books.iso"));
        QFile out(path);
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
        m_prompter->nextFileName(
            file(Record(QStringLiteral("第一本")) + "\r\n" + BrokenRecord() + "\n" + Record(QStringLiteral("第三本"))));
        window.SbtFile->click();
        window.BtConfirm->click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("导入完成,共导入2条,跳过1条!")});
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(imported(), 2);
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
        QCOMPARE(m_prompter->texts(), QStringList());
        QCOMPARE(imported(), 0);
    }

    void missingFileImportsNothing()
    {
        TFrmMarcIn window;
        window.show();
        window.EditFile->setText(m_files.filePath(QStringLiteral("none.iso")));
        window.BtConfirm->click();
        QCOMPARE(m_prompter->messages().size(), 1);
        QVERIFY(window.isVisible());
        QVERIFY(window.BtConfirm->isEnabled());
        QCOMPARE(imported(), 0);
    }
};

QTEST_MAIN(TestMarcInDialog)
#include "test_marcindialog.moc"
