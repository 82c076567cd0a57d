/*
 * Drives TFrmTranOut, the export dialog, through each of its choices and checks which files land
 * in a fresh temporary directory made per test. init() replaces the desktop file opener with a
 * recorder, so m_opened lists what an export would open; cleanup() clears the opener and the
 * installed progress factory. A choice is set by index (the Choice values), a file name is typed
 * or supplied through ScriptedPrompter, and BtnOK is clicked; a QSignalSpy on finished tells
 * whether the dialog closed. The last test checks TZKEdit's button on its own.
 */
#include "ExportFixture.h"
#include "ScriptedPrompter.h"
#include "zk/controls/ZKEdits.h"
#include "zk/print/ExportProgress.h"
#include "zk/print/GridToWord.h"
#include "zk/print/OpenExported.h"
#include "zk/print/ReportPreview.h"
#include "zk/print/ZKExcelExport.h"
#include "zk/print/ZKTranOut.h"

#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A progress that the user cancels once the export has reached a row.
class CancelAt final : public zk::ExportProgress {
public:
    explicit CancelAt(int row)
        : m_row(row)
    {
    }
    // Called with the number of rows done so far; returning false cancels. With row 2, the steps
    // for 0 and 1 continue and the step for 2 stops the export.
    bool step(int done) override { return done < m_row; }

private:
    int m_row;
};

// Item indexes of the dialog's choices as these tests use them; Dbf + 1, index 5, is the report
// preview.
enum Choice {
    Word = 0,
    Excel = 1,
    Txt = 2,
    Html = 3,
    Dbf = 4
};

} // namespace

class TestExportDialog : public QObject {
    Q_OBJECT

    MemoryDataSet m_books;
    // A new directory per test, so files() sees only what that test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<QUrl> m_opened;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Hidden files are listed too, so any hidden file an export leaves behind shows up in the
    // comparisons.
    QStringList files() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

private Q_SLOTS:
    void init()
    {
        loadBooks(m_books);
        m_dir = std::make_unique<QTemporaryDir>();
        m_opened.clear();
        // Records each URL and reports success instead of starting a desktop program.
        zk::SetFileOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }
    void cleanup()
    {
        zk::SetFileOpener({});
        zk::ExportProgress::install({});
    }

    // -1 selects nothing, so OK closes the dialog and writes nothing. Text adds .txt and writes a
    // .mem file beside it. HTML keeps the name as typed. dBASE adds .dbf and writes the .dbt memo
    // file.
    void okWritesTheChosenFormat_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("nothing chosen") << -1 << "x" << QStringList();
        QTest::newRow("text gains .txt") << int(Txt) << "books" << QStringList{"books.mem", "books.txt"};
        QTest::newRow("html as typed") << int(Html) << "page" << QStringList{"page"};
        QTest::newRow("dbase gains .dbf") << int(Dbf) << "table" << QStringList{"table.dbf", "table.dbt"};
    }
    void okWritesTheChosenFormat()
    {
        QFETCH(int, choice);
        QFETCH(QString, typed);
        QFETCH(QStringList, written);
        ScriptedPrompter prompter;
        TFrmTranOut dialog(&m_books, bookColumns(), {});
        QSignalSpy closed(&dialog, &QDialog::finished);
        dialog.setItemIndex(choice);
        dialog.EdtFileName->setText(path(typed));
        dialog.BtnOK->click();
        // The dialog closes once, writes only the expected files, shows no message and opens
        // nothing.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(files(), written);
        QVERIFY(prompter.messages().isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    // For each file-based choice, OK without a name shows "文件名不能为空", and the dialog stays open
    // without writing.
    void emptyFileNameKeepsTheDialogOpen()
    {
        ScriptedPrompter prompter;
        TFrmTranOut dialog(&m_books, bookColumns(), {});
        QSignalSpy closed(&dialog, &QDialog::finished);
        for (int choice : {Txt, Html, Dbf}) {
            dialog.setItemIndex(choice);
            dialog.BtnOK->click();
            QCOMPARE(prompter.lastText(), QStringLiteral("文件名不能为空"));
        }
        QCOMPARE(closed.count(), 0);
        QVERIFY(files().isEmpty());
    }

    void fileNameEditFollowsTheChoice()
    {
        ScriptedPrompter prompter;
        TFrmTranOut dialog(&m_books, bookColumns(), {});
        // Before any choice is set, the name edit is enabled.
        dialog.RGPSelectClick();
        QVERIFY(dialog.EdtFileName->isEnabled());
        for (int choice : {Word, Excel, Txt, Html, Dbf}) {
            dialog.setItemIndex(choice);
            // Enabled only for text, HTML and dBASE, whose indexes are Txt and above.
            QCOMPARE(dialog.EdtFileName->isEnabled(), choice >= Txt);
        }
        prompter.nextFileName(path("chosen.txt"));
        // The edit's button asks the prompter for a file name and puts the answer in the edit.
        dialog.EdtFileName->ButtonClick();
        QCOMPARE(dialog.EdtFileName->text(), path("chosen.txt"));
    }

    void reportChoicePreviewsTheRows()
    {
        ScriptedPrompter prompter;
        QStringList texts;
        // Runs when the preview dialog is shown; it collects the page's texts and accepts the
        // dialog.
        prompter.onNextDialog([&](QDialog &dialog) {
            for (const zk::ReportText &text : dynamic_cast<TfrmNetScapePreview &>(dialog).QRPreview1->page().texts)
                texts << text.text;
            return QDialog::Accepted;
        });
        TFrmTranOut dialog(&m_books, bookColumns(), {});
        QSignalSpy closed(&dialog, &QDialog::finished);
        dialog.setItemIndex(Dbf + 1);
        QVERIFY(!dialog.EdtFileName->isEnabled());
        dialog.BtnOK->click();
        QCOMPARE(closed.count(), 1);
        // The column title and the raw text "a<b & c" both appear on the page.
        QVERIFY(texts.contains(QStringLiteral("条码")));
        QVERIFY(texts.contains(QStringLiteral("a<b & c")));
        QVERIFY(files().isEmpty());
    }

    void wordCallsTheGridBackAndExcelWritesAWorkbook()
    {
        ScriptedPrompter prompter;
        int wordCalls = 0;
        // ShowTranOut opens the dialog itself; the callback picks Word, clicks OK and returns the
        // dialog's result.
        prompter.onNextDialog([&](QDialog &shown) {
            auto &dialog = static_cast<TFrmTranOut &>(shown);
            dialog.setItemIndex(Word);
            dialog.BtnOK->click();
            return dialog.result();
        });
        ShowTranOut(&m_books, bookColumns(), [&] { ++wordCalls; });
        // The Word choice runs the grid callback passed to ShowTranOut once.
        QCOMPARE(wordCalls, 1);

        // Excel takes its name from the prompter's file dialog: "sheet" gains .xlsx, and the
        // written workbook is passed to the file opener.
        prompter.nextFileName(path("sheet"));
        prompter.onNextDialog([&](QDialog &shown) {
            auto &dialog = static_cast<TFrmTranOut &>(shown);
            dialog.setItemIndex(Excel);
            dialog.BtnOK->click();
            return dialog.result();
        });
        ShowTranOut(&m_books, bookColumns());
        QCOMPARE(files(), QStringList{"sheet.xlsx"});
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path("sheet.xlsx"))});
    }

    // Each choice is paired with its main file and the file written beside it, or with an empty
    // string when there is none.
    void cancellingLeavesNoFileBehind_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("side");
        QTest::newRow("text") << int(Txt) << "out.txt"
                              << "out.mem";
        QTest::newRow("html") << int(Html) << "out.html"
                              << "";
        QTest::newRow("dbase") << int(Dbf) << "out.dbf"
                               << "out.dbt";
        QTest::newRow("spreadsheet") << int(Excel) << "out.xlsx"
                                     << "";
        QTest::newRow("document") << int(Word) << "out.odt"
                                  << "";
    }
    void cancellingLeavesNoFileBehind()
    {
        QFETCH(int, choice);
        QFETCH(QString, name);
        QFETCH(QString, side);
        // Every export made here gets a progress that cancels at row 2.
        zk::ExportProgress::install([](const QString &, int) { return std::make_unique<CancelAt>(2); });
        // An earlier export under the same names stays as it was.
        QStringList before{name};
        if (!side.isEmpty())
            before << side;
        for (const QString &file : before) {
            QFile old(path(file));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ScriptedPrompter prompter;
        // The Word choice calls ExportGridToWord, so it too runs under the cancelling progress.
        TFrmTranOut dialog(&m_books, bookColumns(), [&] { zk::ExportGridToWord(m_books, bookColumns(), {}, {}); });
        QSignalSpy closed(&dialog, &QDialog::finished);
        // The name is both queued in the prompter and typed in the edit, which covers choices that
        // ask for a name and choices that read the edit.
        prompter.nextFileName(path(name));
        dialog.setItemIndex(choice);
        dialog.EdtFileName->setText(path(name));
        dialog.BtnOK->click();
        // Sorted to match files(), which lists by name.
        before.sort();
        QCOMPARE(files(), before);
        for (const QString &file : before) {
            QFile old(path(file));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
        QVERIFY(prompter.messages().isEmpty());
        QVERIFY(m_opened.isEmpty());
        // A cancelled file export leaves the dialog open; this is not checked for Word and Excel.
        if (choice >= Txt)
            QCOMPARE(closed.count(), 0);
    }

    // The three memos use LF, CR LF and a lone CR.
    void wordExportWritesOneCellPerValue()
    {
        if (!pythonHas(QStringLiteral("odf")))
            QSKIP("python3-odf is not installed");
        // Memos with each kind of line break, a Yes/No and a null.
        MemoryDataSet notes;
        notes.load(
            {{QStringLiteral("Code"), data::FieldType::String, 10}, {QStringLiteral("Note"), data::FieldType::Memo},
                {QStringLiteral("Lent"), data::FieldType::Boolean}},
            {{QStringLiteral("B1"), QStringLiteral("一\n二"), true},
                {QStringLiteral("B2"), QStringLiteral("三\r\n四\r\n五"), false},
                {QStringLiteral("B3"), QStringLiteral("六\r七"), QVariant()}});
        const QList<zk::ExportColumn> columns{{QStringLiteral("Code"), QStringLiteral("条码"), 60},
            {QStringLiteral("Note"), QStringLiteral("备注"), 100},
            {QStringLiteral("Lent"), QStringLiteral("借出"), 30}};
        ScriptedPrompter prompter;
        // Word writes an .odt under the prompted name and opens it once.
        TFrmTranOut dialog(&notes, columns, [&] { zk::ExportGridToWord(notes, columns, {}, {}); });
        prompter.nextFileName(path("notes"));
        dialog.setItemIndex(Word);
        dialog.BtnOK->click();
        QVERIFY2(prompter.messages().isEmpty(), qPrintable(prompter.texts().join(u'\n')));
        QCOMPARE(files(), QStringList{QStringLiteral("notes.odt")});
        QCOMPARE(m_opened.size(), 1);

        // Every row has one cell per column; a value's lines stay in its cell.
        const char *script = R"(
import json, sys
from odf.opendocument import load
from odf.table import TableRow, TableCell
from odf.text import P, LineBreak
def text(node):
    out = ''
    for child in node.childNodes:
        if child.nodeType == child.TEXT_NODE:
            out += child.data
        elif child.qname[1] == 'line-break':
            out += '\n'
        else:
            out += text(child)
    return out
doc = load(sys.argv[1])
rows = []
for row in doc.getElementsByType(TableRow):
    rows.append(['\n'.join(text(p) for p in cell.getElementsByType(P)) for cell in row.getElementsByType(TableCell)])
print(json.dumps(rows))
)";
        // The script walks every table row and joins a cell's paragraphs with "\n", turning
        // line-break elements into "\n" as well, so a value split either way reads back the same.
        const QJsonArray rows = readBack(QString::fromLatin1(script), path("notes.odt")).array();
        // One title row and three data rows, with three cells each. Each break form in the memos
        // reads back as a single "\n", and Yes/No shows as "是" and "否".
        QCOMPARE(rows.size(), 4);
        for (const QJsonValue &row : rows)
            QCOMPARE(row.toArray().size(), 3);
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("一\n二"));
        QCOMPARE(rows[2].toArray()[1].toString(), QStringLiteral("三\n四\n五"));
        QCOMPARE(rows[3].toArray()[1].toString(), QStringLiteral("六\n七"));
        QCOMPARE(rows[1].toArray()[2].toString(), QStringLiteral("是"));
        QCOMPARE(rows[2].toArray()[2].toString(), QStringLiteral("否"));
    }

    // Grabs the shown dialog and compares the pixel just inside the label's top-left corner with
    // the dialog's background colour, so the label paints no background of its own.
    void fileNameLabelSitsOnTheDialogsColour()
    {
        TFrmTranOut dialog(&m_books, bookColumns(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *label = dialog.findChild<QWidget *>(QStringLiteral("LblFileName"));
        QVERIFY(label);
        const QImage shot = dialog.grab().toImage();
        const QPoint corner = label->geometry().topLeft() + QPoint(1, 1);
        QCOMPARE(QColor(shot.pixel(corner)), dialog.palette().color(dialog.backgroundRole()));
    }

    void withoutADesktopProgramTheUserIsToldWhereTheFileIs()
    {
        ScriptedPrompter prompter;
        // An opener that fails stands for a system with no program for the file.
        zk::SetFileOpener([](const QUrl &) { return false; });
        QVERIFY(
            zk::WriteSpreadsheet(m_books, bookColumns(), zk::SpreadsheetEntry::ListWindow, {}, {}, path("a.xlsx")).ok);
        zk::OpenExportedFile(path("a.xlsx"));
        // The user is told the path with native separators, as an Information message.
        QCOMPARE(prompter.lastText(), QStringLiteral("已导出到：") + QDir::toNativeSeparators(path("a.xlsx")));
        QCOMPARE(prompter.messages().last().icon, QMessageBox::Information);
    }

    void editButtonAnswersThePadKeyAndSwallowsPlus()
    {
        QWidget window;
        auto *edit = new TZKEdit(&window);
        auto *next = new QLineEdit(&window);
        QPixmap glyph(8, 8);
        glyph.fill(Qt::black);
        edit->Button()->setGlyph(glyph);
        edit->Button()->SetVisible(true);
        edit->setValidChars(QStringLiteral("0123456789+"));
        int clicks = 0;
        QStringList hints;
        connect(edit, &TZKEdit::OnButtonClick, this, [&] { ++clicks; });
        connect(edit, &TZKCustomLinkEdit::OnHotKeyHint, this, [&](const QString &hint) { hints << hint; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // Keypad plus clicks the button once and inserts nothing.
        QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
        // Of "1a+2", "a" is outside the valid characters and the plain "+" is swallowed without a
        // click, leaving "12".
        QTest::keyClicks(edit, QStringLiteral("1a+2"));
        QCOMPARE(clicks, 1);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QVERIFY(edit->Button()->isVisible());
        edit->setEnabled(false);
        // Disabling the edit hides its button.
        QVERIFY(!edit->Button()->isVisible());
        edit->setEnabled(true);
        edit->setFocus();
        // Return moves focus to the next widget.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(next->hasFocus());
        // The first hint names the key, and the last hint is empty, clearing it.
        QCOMPARE(hints.first(), QStringLiteral(" [+键]: 弹出对话框选择 "));
        QCOMPARE(hints.last(), QString());
    }
};

QTEST_MAIN(TestExportDialog)
#include "test_exportdialog.moc"
