/*
 * Prints data windows through the report preview and checks what reaches the page, the saved PDF
 * and the saved boxed text. init opens a fresh OpenLibrary and ScriptedPrompter for each case and
 * seeds 130 publishers, which prints to more than one page. Each case opens a window, registers
 * with onNextDialog a callback that drives the next modal dialog (the preview or the design
 * dialog) and returns its result, and then triggers a PopupMenu2 item by object name. Before each
 * save click, the callback queues the file name through nextFileName. The prompter's texts must
 * stay empty where no message is expected, and the PDFs are read back with the pdftotext, pdfinfo
 * and pdftoppm command-line tools.
 */
#include "FrameFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "frame/Globals.h"
#include "frame/GridFooter.h"
#include "frame/GridPrinting.h"
#include "frame/ListWindowBase.h"
#include "frame/QueryWindowBase.h"
#include "frame/ReportDesignDialog.h"
#include "frame/RowValues.h"
#include "ini/IniFile.h"
#include "text/CodePage.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/print/ReportPreview.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A list window over the publishers, the smallest seeded layout.
class PublisherList : public TMDIBaseData {
public:
    PublisherList()
    {
        setObjectName(QStringLiteral("FrmBookPubData"));
        setWindowTitle(QStringLiteral("出版社资料"));
    }

protected:
    // The query is opened after the base's own InitForm, so the rows are loaded when the window is
    // first set up.
    void InitForm() override
    {
        TMDIBaseData::InitForm();
        ADOqData.setSql(QStringLiteral("SELECT * FROM BookPub ORDER BY Code"));
        ADOqData.open();
    }
    // Neither list window in this file allows deletes.
    bool CanDelete() override { return false; }
};

// A list window of a seeded layout over the query given, storing into the
// table given (if any) as the real window does.
class SeededList : public TMDIBaseData {
public:
    SeededList(const QString &form, const QString &title, const QString &sql, const QString &table)
        : m_sql(sql)
        , m_table(table)
    {
        setObjectName(form);
        setWindowTitle(title);
    }

protected:
    void InitForm() override
    {
        TMDIBaseData::InitForm();
        ADOqData.setSql(m_sql);
        // An empty table name skips setUpdateTable; the written-off row passes an empty name.
        if (!m_table.isEmpty())
            ADOqData.setUpdateTable(m_table);
        ADOqData.open();
    }
    bool CanDelete() override { return false; }

private:
    QString m_sql;
    QString m_table;
};

// The day's new books, as a query window with a footer sum.
class NewBooks : public TMDIBaseQuery {
public:
    NewBooks()
    {
        setObjectName(QStringLiteral("FrmQryDayIn"));
        // Adds a footer sum over BookPrice; with the two books priced 10.5 and 20, the printout
        // must carry 30.5.
        DBSumList1->addSum(QStringLiteral("BookPrice"));
        PrintDateLine = QStringLiteral("日期: 2024-01-07");
        ADOQueryBill.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        // Unlike the list windows, this window opens its query in the constructor, so the rows
        // must be inserted before it is built.
        ADOQueryBill.open();
    }
};

// Waits up to 60000 ms and returns only standard output, decoded as UTF-8; if the program cannot
// start or does not finish, the result is empty or partial, and the contains checks that follow
// fail.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads only the page the preview currently shows; callers move through the pages with the
// preview's buttons and call it again for each one.
QStringList pageTexts(const TfrmNetScapePreview &preview)
{
    QStringList texts;
    for (const zk::ReportText &text : preview.QRPreview1->page().texts)
        texts << text.text;
    return texts;
}

QAction *menuItem(QMenu *menu, const QString &name)
{
    // Looks the action up by object name among the menu's children and returns null if there is
    // none.
    return menu->findChild<QAction *>(name);
}

} // namespace

class TestGridPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        db().exec(QStringLiteral("DELETE FROM BookPub"));
        // The codes are padded to three digits: i = 7 gives 出版社007 and ISBN 7-7, so ORDER BY Code
        // lists the rows in numeric order from 001 to 130.
        for (int i = 1; i <= 130; ++i)
            db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES (?, ?)"),
                {QStringLiteral("出版社%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("7-%1").arg(i)});
    }
    void cleanup()
    {
        // Both objects are rebuilt in init, so no scripted dialog or seeded data carries over into
        // the next case.
        m_prompter.reset();
        m_library.reset();
    }

    void listWindowPrintsToPdf()
    {
        // The case is skipped, not failed, when a tool is not on the path.
        for (const char *tool : {"pdftotext", "pdftoppm", "pdfinfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils is not installed");
        std::unique_ptr<PublisherList> list(TMDIBaseData::Create<PublisherList>());
        // The unique_ptr owns the window; turning off delete-on-close keeps a close from deleting
        // it a second time.
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("publishers.pdf"));
        int pages = 0;
        QString caption;
        // The callback runs in place of the modal dialog, and the value it returns becomes the
        // dialog's result.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            preview.show();
            QCoreApplication::processEvents();
            caption = preview.windowTitle();
            // Takes the token after "共 " up to the next space; for example, a status holding 共 5 页
            // gives 5.
            pages
                = preview.StatusPage->text().section(QStringLiteral("共 "), 1).section(QLatin1Char(' '), 0, 0).toInt();
            SaveScreenshot(preview, QStringLiteral("report-preview"));
            // The report flows: the page line closes the table on the last page.
            preview.btnLast->click();
            const QStringList last = pageTexts(preview);
            if (!last.contains(QStringLiteral("第 %1 页 ").arg(pages)))
                return QDialog::Rejected;
            // The answer is queued before the save click that opens the file dialog.
            m_prompter->nextFileName(pdf, QStringLiteral("PDF 文件 (*.PDF)"));
            preview.btnSave->click();
            preview.btnClose->click();
            return QDialog::Accepted;
        });
        menuItem(list->PopupMenu2, QStringLiteral("N4"))->trigger();
        QVERIFY2(pages > 1, qPrintable(caption));
        QCOMPARE(caption, QStringLiteral("出版社资料 - 共 %1 页").arg(pages));
        QVERIFY(QFile::exists(pdf));

        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // pdfinfo's page count must match the count the preview reported.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        const QString first = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const QString &expected : {QStringLiteral("出版社资料"), QStringLiteral("ISBN前缀"),
                 QStringLiteral("出版社001"), QStringLiteral("7-1")})
            QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" in ") + first));
        QVERIFY(!first.contains(QStringLiteral("出版社130")));
        // The first page holds neither the last row nor a page line.
        QVERIFY(!first.contains(QStringLiteral("第 1 页")));

        const QString png = dir.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, png});
        QImage image;
        const QStringList made = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
        QCOMPARE(made.size(), 1);
        QVERIFY(image.load(dir.filePath(made.first())));
        // Portrait A4 with the table drawn on it.
        QVERIFY(image.height() > image.width());
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        // More than 1000 pixels with a grey value below 128 means the table lines and text were
        // drawn.
        QVERIFY(dark > 1000);
    }

    void designSettingsShapeTheNextPrint()
    {
        std::unique_ptr<PublisherList> list(TMDIBaseData::Create<PublisherList>());
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &design = dynamic_cast<TFrmReportDesign &>(dialog);
            design.RbLandscape->setChecked(true);
            // Unchecks the second column, item 1, whose header the next print must drop.
            design.LstColumns->item(1)->setCheckState(Qt::Unchecked);
            return QDialog::Accepted;
        });
        menuItem(list->PopupMenu2, QStringLiteral("N5"))->trigger();
        // Empty texts mean no message was raised while the design dialog was accepted.
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(QLatin1Char('\n'))));
        const IniFile file(ReportSettingsPath(*list));
        QVERIFY(file.exists());
        // The choice is stored in an ini file at the window's report settings path, with landscape
        // written as 1.
        QCOMPARE(file.readString(QStringLiteral("Page"), QStringLiteral("Landscape")), QStringLiteral("1"));

        QStringList texts;
        QSizeF size;
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            texts = pageTexts(preview);
            size = preview.QRPreview1->page().size;
            return QDialog::Accepted;
        });
        menuItem(list->PopupMenu2, QStringLiteral("N4"))->trigger();
        QVERIFY(texts.contains(QStringLiteral("出版社")));
        QVERIFY(!texts.contains(QStringLiteral("ISBN前缀")));
        // The next print uses the saved choices: the first column's header is kept, the unchecked
        // column's header is gone, and the page is wider than it is tall.
        QVERIFY(size.width() > size.height());
    }

    void queryWindowPrintsItsHeaderAndSums()
    {
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice, RegDate) VALUES "
                                 "('B1', '甲', 10.5, '2024-01-07'), ('B2', '乙', 20, '2024-01-07')"));
        LibrarySettings settings = CurrentSession().settings();
        settings.libraryName = QStringLiteral("城东图书馆");
        CurrentSession().setSettings(settings);
        // The subtitle is set in the session; it is cleared at the end of the case so later prints
        // do not carry it.
        CurrentSession().setQueryPrintSubtitle(QStringLiteral("借阅统计"));
        NewBooks window;
        window.show();
        QStringList texts;
        // The query's many columns span pages: every page is looked at.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            texts = pageTexts(preview);
            // Next page is disabled on the last page, which ends the loop; texts gathers every
            // page in order.
            while (preview.btnNextPage->isEnabled()) {
                preview.btnNextPage->click();
                texts << pageTexts(preview);
            }
            return QDialog::Accepted;
        });
        menuItem(window.PopupMenu2, QStringLiteral("N4"))->trigger();
        QVERIFY(!texts.isEmpty());
        // Page 1 opens with the library name followed by the subtitle.
        QCOMPARE(texts.mid(0, 2), (QStringList{QStringLiteral("城东图书馆"), QStringLiteral("借阅统计")}));
        QVERIFY(texts.contains(QStringLiteral("日期: 2024-01-07")));
        QVERIFY(texts.contains(QStringLiteral("30.5")));
        // Columns spilling onto further pages are marked as continuation pages.
        QVERIFY(texts.contains(QStringLiteral("第 1 页 (续页)")));
        QVERIFY(texts.contains(QStringLiteral("甲")));
        CurrentSession().setQueryPrintSubtitle(QString());
    }

    // The reader categories (shared captions over Yes/No columns) and the
    // written-off books (14 columns, wider than a page), previewed and saved
    // as PDF and as boxed text through the preview's own "保存".
    void seededListsPreviewAndSave_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("reader categories") << "FrmReaderTypeData"
                                           << "读者类别"
                                           << "SELECT * FROM ReaderType ORDER BY Code"
                                           << "ReaderType" << QStringList{"社会读者", "限制借书", "True", "False"};
        QTest::newRow("written-off books") << "FrmBookRejectData"
                                           << "图书报废"
                                           << "SELECT * FROM QryReject ORDER BY Code"
                                           << "" << QStringList{"报废金额", "B0130", "中国科学技术出版社", "(续页)"};
    }
    void seededListsPreviewAndSave()
    {
        for (const char *tool : {"pdftotext", "pdftoppm"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils is not installed");
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QFETCH(QStringList, printed);
        for (int i = 1; i <= 130; ++i) {
            // Codes run from B0001 to B0130; each book also gets a BookReject row for the
            // written-off query.
            const QString code = QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
            db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, YName, BookIsbn, Publisher, Writer, SortCode) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {code, QStringLiteral("图书馆学基础教程第%1版").arg(i), QStringLiteral("Library Science %1").arg(i),
                    QStringLiteral("978-7-5046-%1").arg(i), QStringLiteral("中国科学技术出版社"),
                    QStringLiteral("王某某"), QStringLiteral("G25")});
            db().exec(QStringLiteral("INSERT INTO BookReject (Code, RejectDate, Finesum, Remarks) VALUES (?, ?, ?, ?)"),
                {code, QStringLiteral("2024-01-07"), 12.5, QStringLiteral("破损严重，无法修补，按原价赔偿")});
        }
        auto list = std::make_unique<SeededList>(form, title, sql, table);
        // LoadLayout must find the seeded layout for the form's object name.
        QVERIFY(list->LoadLayout());
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        QTemporaryDir dir;
        // Given without an extension; the checks below read the file with .PDF appended.
        const QString pdf = dir.filePath(QStringLiteral("list"));
        const QString text = dir.filePath(QStringLiteral("list.txt"));
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            preview.show();
            // The window manager maximises the preview once it is mapped.
            if (!QTest::qWaitForWindowExposed(&preview))
                return QDialog::Rejected;
            QCoreApplication::processEvents();
            SaveScreenshot(preview, form + QStringLiteral("-preview"));
            m_prompter->nextFileName(pdf, QStringLiteral("PDF 文件 (*.PDF)"));
            preview.btnSave->click();
            m_prompter->nextFileName(text, QStringLiteral("文本文件 (*.TXT)"));
            preview.btnSave->click();
            QTest::keyClick(&preview, Qt::Key_Escape);
            // Esc must close the preview; if it is still visible, the dialog counts as rejected.
            return preview.isVisible() ? QDialog::Rejected : QDialog::Accepted;
        });
        menuItem(list->PopupMenu2, QStringLiteral("N4"))->trigger();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(QLatin1Char('\n'))));

        const QString pages = run(QStringLiteral("pdftotext"), {pdf + QStringLiteral(".PDF"), QStringLiteral("-")});
        for (const QString &expected : printed)
            QVERIFY2(pages.contains(expected), qPrintable(expected + QStringLiteral(" not in ") + pages));
        // Page images and the text file are copied out only when this variable names a directory.
        const QString shots = qEnvironmentVariable("BOOK_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), pdf + QStringLiteral(".PDF"),
                    QDir(shots).filePath(form + QStringLiteral("-pdf"))});
            QFile::copy(text, QDir(shots).filePath(form + QStringLiteral(".TXT")));
        }

        // The boxed text: every line of a table as wide as the others.
        QFile saved(text);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The text file is GB-encoded, so it is decoded before any search.
        const QString boxed = codepage::decodeGb(saved.readAll());
        QVERIFY(boxed.contains(title));
        // The list starts with one empty group; lines opening with a box edge join the last group,
        // and a line opening with └ closes it and starts a new one, so the group left after the
        // last table is dropped below.
        QList<QStringList> tables{{}};
        for (const QString &line : boxed.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(u'┌') || line.startsWith(u'│') || line.startsWith(u'├') || line.startsWith(u'└'))
                tables.last() << line;
            if (line.startsWith(u'└'))
                tables << QStringList();
        }
        tables.removeLast();
        QVERIFY(!tables.isEmpty());
        for (const QStringList &table : std::as_const(tables)) {
            // Widths are compared in GB bytes, where each Chinese or box-drawing character takes
            // two bytes and ASCII one, matching their widths in fixed-width text; for example │甲
            // followed by two spaces and │ is 2+2+1+1+2 = 8 bytes.
            const qsizetype width = codepage::encodeGb(table.first()).size();
            for (const QString &line : table)
                QVERIFY2(codepage::encodeGb(line).size() == width, qPrintable(table.first() + u'\n' + line));
        }
    }

    void anEmptyListPrintsNothing()
    {
        // With no publishers, neither N4 nor N3 may open a dialog or raise a prompt.
        db().exec(QStringLiteral("DELETE FROM BookPub"));
        std::unique_ptr<PublisherList> list(TMDIBaseData::Create<PublisherList>());
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
        bool shown = false;
        m_prompter->onNextDialog([&](QDialog &) {
            shown = true;
            return QDialog::Rejected;
        });
        menuItem(list->PopupMenu2, QStringLiteral("N4"))->trigger();
        menuItem(list->PopupMenu2, QStringLiteral("N3"))->trigger();
        QVERIFY(!shown);
        QVERIFY(m_prompter->texts().isEmpty());
    }
};

QTEST_MAIN(TestGridPrinting)
#include "test_gridprinting.moc"
