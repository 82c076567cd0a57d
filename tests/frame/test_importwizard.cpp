/*
 * Drives the import wizard end to end, as a user would, from the book, magazine and reader lists,
 * and checks both the wizard's pages and the rows that reach the database. Each test opens a list
 * window, registers a handler with the scripted prompter, then clicks the list's import button.
 * The wizard opens as a dialog inside that click, and the handler works through its pages and
 * returns the dialog's result. Workbooks are written by Python scripts and dBASE tables by
 * DbfWriter, all into one temporary folder shared by the tests. After the click returns, each test
 * checks the database, the list and any message texts the prompter collected.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "ImportSheets.h"
#include "PythonTools.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "catalog/BookDataWindow.h"
#include "catalog/MagzDataWindow.h"
#include "circulation/ReaderDataWindow.h"
#include "dbase/DbfWriter.h"
#include "frame/ImportDataWindow.h"
#include "paths/ProgramFolder.h"
#include "text/CodePage.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKFieldInplaceEdit.h"
#include "zk/data/ZKPopupListbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

// Returns null when the window cannot be created, so callers must QVERIFY the pointer.
template <class Window> std::unique_ptr<Window> OpenList()
{
    std::unique_ptr<Window> window(TMDIBaseData::Create<Window>());
    if (window) {
        // The unique_ptr is the only owner, so closing the window must not also delete it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    return window;
}

// Points the mapping row of a column at a source column.
void mapSource(TFrmImportData &wizard, const QString &column, const QString &source)
{
    // On a failed locate, QVERIFY2 returns from this helper only, so the caller's later checks
    // still run. The column name is shown in the failure.
    QVERIFY2(wizard.tblSetFields.locate(QStringLiteral("FieldName"), column, data::DataSet::CaseInsensitive),
        qPrintable(column));
    // The edit/setValue/post sequence moves the located record's SFieldName into the mapping that
    // Mapping() reports.
    wizard.tblSetFields.edit();
    wizard.tblSetFields.setValue(QStringLiteral("SFieldName"), source);
    wizard.tblSetFields.post();
}

// Case-insensitive, like mapSource. "<no row>" keeps a missing row apart from an unmapped one,
// which yields an empty QString.
QString sourceOf(const TFrmImportData &wizard, const QString &column)
{
    for (const ImportMapping &row : wizard.Mapping())
        if (row.FieldName.compare(column, Qt::CaseInsensitive) == 0)
            return row.SFieldName;
    return QStringLiteral("<no row>");
}

// Returns an empty list if the file cannot be opened, so value(0) gives an empty string and the
// comparison fails instead of crashing. Each line is read as UTF-8 with its line ending trimmed.
QStringList firstLines(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (lines.size() < count && !file.atEnd())
        lines << QString::fromUtf8(file.readLine()).trimmed();
    return lines;
}

} // namespace

// One object runs every slot, so m_dir and any file written into it outlive a single test. The
// library and prompter are rebuilt for each test by init().
class TestImportWizard : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Answers file prompts and dialogs in the order they are queued, and records the message texts
    // shown.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Shared by all tests: books.xlsx is generated once and then reused, while readers.dbf is
    // rewritten by each test that needs it.
    QTemporaryDir m_dir;

    const db::Connection &db() const { return m_library->db(); }

    // Writes the book workbook only if it is not already in the folder. An empty result means the
    // Python script failed, and the caller's later steps then fail.
    QString books(const QString &name)
    {
        const QString file = m_dir.filePath(name);
        if (!QFile::exists(file) && !runPython(QString::fromUtf8(importsheets::kBooks), file))
            return {};
        return file;
    }

    // Gives the wizard shown the file, chosen with 浏览 as a user does, and
    // goes on to its preview.
    void previewFile(TFrmImportData &wizard, const QString &file)
    {
        // Waits until the wizard is the active window before the browse click. A failed wait
        // returns from this helper only.
        wizard.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        // The file name must be queued before BtnFile is clicked, because the click asks the
        // prompter for a file.
        m_prompter->nextFileName(file);
        wizard.BtnFile->click();
        wizard.BtnNext->click();
    }

    // Answers the import wizard that 导入 opens, shown, with what a user
    // does in it, and closes it with the result the user's steps left.
    void onWizard(const std::function<void(TFrmImportData &)> &use)
    {
        // The handler runs inside the list's import click. What it returns is passed back as the
        // dialog's result.
        m_prompter->onNextDialog([use](QDialog &dialog) {
            // A wrong dialog type throws std::bad_cast instead of going on with a bad reference.
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            wizard.show();
            use(wizard);
            return wizard.result();
        });
    }

    // Imports a dBASE table into the reader list through the wizard as a
    // user does: the table chosen, its preview looked at, the columns
    // mapped (list column, table field), the import run.
    void importReaders(const QString &path, const QList<std::pair<QString, QString>> &mapping,
        const std::function<void(TFrmImportData &)> &preview)
    {
        // The list window lives until this helper returns, which covers the import click at the
        // end.
        auto list = OpenList<TFrmReaderData>();
        QVERIFY(list);
        // Capturing by reference is sound here because the handler runs within this call, during
        // the BtExcel click below.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            // QVERIFY and QCOMPARE expand to a bare return. Inside this void lambda a failed check
            // leaves only the lambda, so the int result below is still returned. The same pattern
            // is used in the other handlers.
            [&] {
                // The path is typed rather than browsed, so no file name is queued with the
                // prompter.
                wizard.RbBtndbf->setChecked(true);
                wizard.EdtFile->setText(path);
                wizard.BtnNext->click();
                preview(wizard);
                wizard.BtnNext->click();
                for (const auto &[column, field] : mapping)
                    mapSource(wizard, column, field);
                wizard.BtnNext->click();
            }();
            return wizard.result();
        });
        // The click runs the wizard handler queued above and returns once the dialog has finished.
        list->BtExcel->click();
        // The quantity shown must match the table's row count, which shows the list was read again
        // after the import.
        QCOMPARE(
            list->EditQty->text(), QString::number(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Readerinfo"))));
    }

private Q_SLOTS:
    // Each test starts from a fresh library database and an empty prompter script.
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup()
    {
        // Released in reverse order of creation: the prompter first, then the library.
        m_prompter.reset();
        m_library.reset();
    }

    void aWorkbookGoesThroughTheThreePagesIntoTheBookList()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        // A row already stored under code B1. With ckbUpdate left unchecked, the import must keep
        // its name.
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES ('B1', '旧书名')"));
        const QString file = books(QStringLiteral("books.xlsx"));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        QCOMPARE(list->ADOqData.recordCount(), 1);

        onWizard([&](TFrmImportData &wizard) {
            QCOMPARE(wizard.windowTitle(), QStringLiteral("数据导入"));
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.ImportType);
            QCOMPARE(sourceOf(wizard, QStringLiteral("Code")), QString());
            SaveScreenshot(wizard, QStringLiteral("import-type"));
            // Without a file nothing happens.
            wizard.BtnNext->click();
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.ImportType);

            m_prompter->nextFileName(file);
            wizard.BtnFile->click();
            QCOMPARE(wizard.EdtFile->text(), file);
            wizard.BtnNext->click();
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.PreData);
            QCOMPARE(wizard.tblImportData.recordCount(), 30); // 估计行数
            QCOMPARE(wizard.tblImportData.recNo(), 0); // shown from its first row
            QCOMPARE(wizard.dbgImportdata->Columns().Count(), 3);
            QCOMPARE(wizard.dbgImportdata->Columns().Items(0)->Width, 130);
            SaveScreenshot(wizard, QStringLiteral("import-preview"));

            wizard.BtnNext->click();
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.SetField);
            // The grid's fourth column edits SFieldName. Its pick list is the workbook's headings,
            // in sheet order.
            TZKColumn *source = wizard.dbgSetFields->Columns().Items(3);
            QCOMPARE(source->FieldName, QStringLiteral("SFieldName"));
            QCOMPARE(source->PickList,
                (QStringList{QStringLiteral("条码"), QStringLiteral("书名"), QStringLiteral("作者")}));
            mapSource(wizard, QStringLiteral("Code"), QStringLiteral("条码"));
            mapSource(wizard, QStringLiteral("Name"), QStringLiteral("书名"));
            mapSource(wizard, QStringLiteral("Writer"), QStringLiteral("作者"));
            SaveScreenshot(wizard, QStringLiteral("import-mapping"));
            // Writes the mapping to the list's template file, which is checked after the dialog
            // closes.
            wizard.BtnSaveTemplate->click();
            QVERIFY(!wizard.ckbUpdate->isChecked());
            wizard.BtnNext->click();
        });
        list->BtExcel->click();

        // No message was shown during the whole import.
        QVERIFY(m_prompter->texts().isEmpty());
        // One row existed and one was added, so 2. B1 keeps 旧书名 and was not overwritten by the
        // workbook.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Code = 'B1'")).toString(),
            QStringLiteral("旧书名"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Writer FROM Bookinfo WHERE Code = 'B2'")).toString(),
            QStringLiteral("乙"));
        // The list was read again.
        QCOMPARE(list->ADOqData.recordCount(), 2);
        QCOMPARE(list->EditQty->text(), QStringLiteral("2"));

        // The template: the mapping's rows in the in-memory table's text form.
        const QString saved = ProgramFile(QStringLiteral("bmp/FrmBookData-DBGrid1"));
        const QStringList lines = firstLines(saved, 1);
        // Only the header line is checked: the five mapping fields, each quoted, with a trailing
        // comma.
        QCOMPARE(lines.value(0),
            QStringLiteral("\"FieldName\",\"CFieldName\",\"PreValue\",\"SFieldName\",\"DefaultValue\","));

        // The book list's next import starts from its template, the magazine list's does not.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            [&] {
                QCOMPARE(wizard.TemplatePath, saved);
                QCOMPARE(sourceOf(wizard, QStringLiteral("Code")), QStringLiteral("条码"));
                QCOMPARE(sourceOf(wizard, QStringLiteral("Writer")), QStringLiteral("作者"));
                // 删除模板 goes back to the grid's columns.
                wizard.Notebook1->setCurrentWidget(wizard.SetField);
                wizard.BtnDeleteTemplate->click();
                QVERIFY(!QFile::exists(saved));
                QCOMPARE(sourceOf(wizard, QStringLiteral("Code")), QString());
                // Saves again from the mapping just reset. No later step reads that file.
                wizard.BtnSaveTemplate->click();
            }();
            // A plain int, so the lambda's return type matches the int returned by the other
            // handlers.
            return int(QDialog::Rejected);
        });
        list->BtExcel->click();
        auto magazines = OpenList<TFrmMagzData>();
        QVERIFY(magazines);
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            [&] {
                // The magazine list's template path is built from its own form name, and no file
                // exists there, so its mapping starts empty.
                QVERIFY(wizard.TemplatePath.endsWith(QStringLiteral("/bmp/FrmMagzData-DBGrid1")));
                QVERIFY(!QFile::exists(wizard.TemplatePath));
                QCOMPARE(sourceOf(wizard, QStringLiteral("Code")), QString());
            }();
            return int(QDialog::Rejected);
        });
        magazines->BtExcel->click();
    }

    // A workbook of the older format goes through the wizard as an .xlsx
    // does; a damaged one is refused on the first page.
    void anXlsWorkbookGoesThroughTheWizard()
    {
        if (!pythonHas(QStringLiteral("xlwt")))
            QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
        const QString file = m_dir.filePath(QStringLiteral("books.xls"));
        QVERIFY(runPython(QString::fromUtf8(importsheets::kXlsBooks), file));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        onWizard([&](TFrmImportData &wizard) {
            previewFile(wizard, file);
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.PreData);
            // The .xls preview has five columns, against three for books.xlsx.
            QCOMPARE(wizard.dbgImportdata->Columns().Count(), 5);
            wizard.BtnNext->click();
            mapSource(wizard, QStringLiteral("Code"), QStringLiteral("条码"));
            mapSource(wizard, QStringLiteral("Name"), QStringLiteral("书名"));
            mapSource(wizard, QStringLiteral("BookPrice"), QStringLiteral("价格"));
            mapSource(wizard, QStringLiteral("RegDate"), QStringLiteral("登记日期"));
            mapSource(wizard, QStringLiteral("Writer"), QStringLiteral("作者"));
            wizard.BtnNext->click();
        });
        list->BtExcel->click();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QSqlQuery rows = db().query(
            QStringLiteral("SELECT Code, Name, BookPrice, RegDate, Writer, Py FROM Bookinfo ORDER BY Code"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(1).toString(), QStringLiteral("红楼梦"));
        QCOMPARE(rows.value(2).toDouble(), 12.5);
        QCOMPARE(rows.value(3).toDate(), QDate(2023, 3, 15));
        // The first row's author comes out as NULL, not as an empty string.
        QVERIFY(rows.value(4).isNull());
        // Py is not mapped, yet the test expects it filled with hlm for 红楼梦.
        QCOMPARE(rows.value(5).toString(), QStringLiteral("hlm"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("X2"));
        QCOMPARE(rows.value(2).toDouble(), 45.0);
        QCOMPARE(rows.value(3).toDate(), QDate(2024, 1, 7));
        QCOMPARE(rows.value(4).toString(), QStringLiteral("罗贯中"));
        QVERIFY(!rows.next());

        // The same workbook cut short is refused, and nothing is imported.
        QFile whole(file);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.xls"));
        QFile cut(damaged);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Keeps only the first third of the bytes, so the workbook is truncated.
        cut.write(bytes.left(bytes.size() / 3));
        cut.close();
        // Drops earlier texts so that lastText() is the refusal from this attempt.
        m_prompter->clear();
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            wizard.show();
            [&] {
                previewFile(wizard, damaged);
                // Only the message's first line is compared.
                QCOMPARE(m_prompter->lastText().section(QLatin1Char('\n'), 0, 0),
                    QStringLiteral("没有发现Excel,或是设置有误!"));
                QCOMPARE(wizard.Notebook1->currentWidget(), wizard.ImportType);
            }();
            return int(QDialog::Rejected);
        });
        list->BtExcel->click();
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
    }

    // A sheet far longer than its first 16 KB of XML: 估计行数 typed as 2000
    // reads every row, and the default 30 says that more follow. 导入字段 is
    // chosen with the mouse after the wheel, from a drop-down whose rows each
    // hold their text.
    void aLongWorkbookImportsEveryRowAskedFor()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = m_dir.filePath(QStringLiteral("many.xlsx"));
        QVERIFY(runPython(QString::fromUtf8(importsheets::kManyBooks), file));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        onWizard([&](TFrmImportData &wizard) {
            previewFile(wizard, file);
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.PreData);
            QCOMPARE(wizard.tblImportData.recordCount(), 30);
            // With the default of 30 rows, the label says that more rows follow.
            QVERIFY(wizard.LblMoreRows->isVisible());
            QCOMPARE(wizard.LblMoreRows->text(),
                QStringLiteral("只读入了估计行数的30行，其后还有更多的行，要全部导入请加大估计行数。"));
            SaveScreenshot(wizard, QStringLiteral("import-more-rows"));

            // Back to the first page, where the row count is edited.
            wizard.BtnPre->click();
            wizard.EdtRows->setFocus();
            wizard.EdtRows->selectAll();
            // selectAll before typing makes the keys replace the old value instead of appending to
            // it.
            QTest::keyClicks(wizard.EdtRows, QStringLiteral("2000"));
            QCOMPARE(wizard.EdtRows->value(), 2000);
            wizard.BtnNext->click();
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.PreData);
            QCOMPARE(wizard.tblImportData.recordCount(), 2000);
            QVERIFY(!wizard.LblMoreRows->isVisible());
            // Row index 1999 is the 2000th row, so the last one asked for was read.
            QCOMPARE(wizard.tblImportData.valueAt(1999, 0).toString(), QStringLiteral("M2000"));

            wizard.BtnNext->click();
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.SetField);
            TZKDBGrid *grid = wizard.dbgSetFields;
            QVERIFY(wizard.tblSetFields.locate(
                QStringLiteral("FieldName"), QStringLiteral("Code"), data::DataSet::CaseInsensitive));
            const int codeRow = wizard.tblSetFields.recNo();
            const int sourceColumn = grid->viewColumnOf(grid->Columns().Items(3));
            QVERIFY(sourceColumn >= 0);
            // The wheel over the grid, then a click on the Code row's 导入字段.
            const QPoint over = grid->viewport()->rect().center();
            // A wheel turn down and then back up leaves the grid where it started. The click that
            // follows must still land on the cell under the pointer.
            for (const int turn : {-120, 120}) {
                QWheelEvent wheel(over, grid->viewport()->mapToGlobal(over), QPoint(), QPoint(0, turn),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(grid->viewport(), &wheel);
            }
            // visualRect is in viewport coordinates, which the click below also uses.
            const QRect cell = grid->visualRect(grid->model()->index(codeRow, sourceColumn));
            QVERIFY(grid->viewport()->rect().contains(cell.center()));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(wizard.tblSetFields.recNo(), codeRow);
            // SelectedIndex is the grid column's position in Columns(), 3 here, and not its view
            // column.
            QCOMPARE(grid->SelectedIndex(), 3);
            // F2 opens the in-place editor. QTRY_VERIFY polls until it appears or the timeout
            // expires.
            QTest::keyClick(grid, Qt::Key_F2);
            QTRY_VERIFY(grid->InplaceEditor());
            auto *editor = qobject_cast<TZKFieldInplaceEdit *>(grid->InplaceEditor());
            QVERIFY(editor);
            // A click on the editor's button drops down the pick list.
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
            QVERIFY(editor->ListVisible());
            // Each row of the drop-down holds its text, below the one before.
            TPopupListbox *picks = editor->PickList();
            QCOMPARE(picks->count(), 3);
            const int textHeight = picks->fontMetrics().height();
            for (int row = 0; row < picks->count(); ++row) {
                const QRect item = picks->visualItemRect(picks->item(row));
                QVERIFY2(item.height() >= textHeight,
                    qPrintable(QStringLiteral("%1 < %2").arg(item.height()).arg(textHeight)));
                // Each row must start no higher than the bottom of the row before it, so rows
                // never overlap.
                if (row > 0)
                    QVERIFY(item.top() >= picks->visualItemRect(picks->item(row - 1)).bottom());
                QVERIFY(picks->viewport()->rect().contains(item));
            }
            SaveScreenshot(wizard, QStringLiteral("import-pick-list"));
            const QRect first = picks->visualItemRect(picks->item(0));
            QTest::mouseClick(picks->viewport(), Qt::LeftButton, {}, first.center());
            QVERIFY(!editor->ListVisible());
            // Return posts the edit, so Mapping() shows the choice.
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(sourceOf(wizard, QStringLiteral("Code")), QStringLiteral("条码"));

            mapSource(wizard, QStringLiteral("Name"), QStringLiteral("书名"));
            mapSource(wizard, QStringLiteral("Writer"), QStringLiteral("作者"));
            wizard.BtnNext->click();
        });
        list->BtExcel->click();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2000);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Writer FROM Bookinfo WHERE Code = 'M2000'")).toString(),
            QStringLiteral("作者2000"));
    }

    // A value chosen in one row is posted when another row's cell is
    // clicked: the value typed next goes into the cell that was clicked.
    void aValueTypedAfterAChoiceGoesIntoTheClickedCell()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = books(QStringLiteral("books.xlsx"));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            wizard.show();
            [&] {
                previewFile(wizard, file);
                wizard.BtnNext->click();
                QCOMPARE(wizard.Notebook1->currentWidget(), wizard.SetField);
                TZKDBGrid *grid = wizard.dbgSetFields;
                // Scans column 0, FieldName, of each mapping record. Returns -1 when no record
                // matches.
                const auto rowOf = [&](const QString &column) {
                    for (int row = 0; row < wizard.tblSetFields.recordCount(); ++row)
                        if (wizard.tblSetFields.valueAt(row, 0).toString().compare(column, Qt::CaseInsensitive) == 0)
                            return row;
                    return -1;
                };
                // Grid columns are addressed through viewColumnOf, because a column's place in
                // Columns() can differ from its view column.
                const auto cellCentre = [&](int row, int column) {
                    const int view = grid->viewColumnOf(grid->Columns().Items(column));
                    return grid->visualRect(grid->model()->index(row, view)).center();
                };
                const int codeRow = rowOf(QStringLiteral("Code"));
                const int nameRow = rowOf(QStringLiteral("Name"));
                QVERIFY(codeRow >= 0 && nameRow >= 0 && codeRow != nameRow);

                // 导入字段 of the Code row: its drop-down, the first source.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(codeRow, 3));
                QTest::keyClick(grid, Qt::Key_F2);
                QTRY_VERIFY(grid->InplaceEditor());
                auto *editor = qobject_cast<TZKFieldInplaceEdit *>(grid->InplaceEditor());
                QVERIFY(editor);
                QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
                QVERIFY(editor->ListVisible());
                TPopupListbox *picks = editor->PickList();
                // The first pick is 条码, as the check on Code further down confirms.
                QTest::mouseClick(picks->viewport(), Qt::LeftButton, {}, picks->visualItemRect(picks->item(0)).center());
                QVERIFY(!editor->ListVisible());

                // 默认值 of the Name row, then a value typed key by key.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(nameRow, 4));
                QCOMPARE(wizard.tblSetFields.recNo(), nameRow);
                QCOMPARE(grid->SelectedIndex(), 4);
                SaveScreenshot(wizard, QStringLiteral("import-mapping-after-click"));
                // The first key opens the editor and is kept, so "a" followed by "bc" gives "abc".
                QTest::keyClick(grid, 'a');
                QTRY_VERIFY(grid->InplaceEditor());
                QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("bc"));
                QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
                QCOMPARE(sourceOf(wizard, QStringLiteral("Code")), QStringLiteral("条码"));
                const QList<ImportMapping> rows = wizard.Mapping();
                const auto name = std::find_if(rows.begin(), rows.end(), [](const ImportMapping &row) {
                    return row.FieldName.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0;
                });
                QVERIFY(name != rows.end());
                QCOMPARE(name->DefaultValue, QStringLiteral("abc"));
                // The typed value must not also land in another field of the same row.
                QVERIFY(name->CFieldName != QStringLiteral("abc"));
            }();
            return int(QDialog::Rejected);
        });
        list->BtExcel->click();
    }

    void aDatabaseErrorStopsAtItsRowAndKeepsTheWizardOpen()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = books(QStringLiteral("books.xlsx"));
        // Inserts of the row with Code B2 fail inside the database, while B1 goes in.
        RefuseWrites(db(), QStringLiteral("Bookinfo"), QStringLiteral("INSERT"), QStringLiteral("NEW.Code = 'B2'"));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TFrmImportData &>(dialog);
            [&] {
                wizard.EdtFile->setText(file);
                // Two clicks move to the preview and then to the mapping page. Only Code is
                // mapped.
                wizard.BtnNext->click();
                wizard.BtnNext->click();
                mapSource(wizard, QStringLiteral("Code"), QStringLiteral("条码"));
                wizard.BtnNext->click();
                QCOMPARE(wizard.Notebook1->currentWidget(), wizard.SetField);
                // After the error the wizard stays open on the mapping page, with no accepted
                // result.
                QCOMPARE(wizard.result(), int(QDialog::Rejected));
                QCOMPARE(m_prompter->texts(),
                    QStringList{QStringLiteral("第2行：数据库拒绝保存这一行（refused by the test）\n已导入1条。")});
                // The bar stops at the failing row, 2. The message counts the 1 row already
                // stored.
                QCOMPARE(wizard.Process->value(), 2);
                // Back on the preview and back again to the first page.
                wizard.BtnPre->click();
                QCOMPARE(wizard.Notebook1->currentWidget(), wizard.PreData);
                wizard.BtnPre->click();
                QCOMPARE(wizard.Notebook1->currentWidget(), wizard.ImportType);
            }();
            return int(QDialog::Rejected);
        });
        list->BtExcel->click();
        // B1 stays stored after the error, and the reloaded list shows it.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 1);
        QCOMPARE(list->ADOqData.recordCount(), 1);
    }

    // While the rows are stored the wizard answers between batches: the bar
    // shows where the import is, 下一步 cannot start a second import, and
    // 取消 asks, then stops the import with the rows stored so far kept.
    void cancellingAnImportKeepsTheRowsStored()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = m_dir.filePath(QStringLiteral("many.xlsx"));
        QVERIFY(runPython(QString::fromUtf8(importsheets::kManyBooks), file));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        bool answered = false;
        onWizard([&](TFrmImportData &wizard) {
            // A zero batch time makes each row its own batch, so the wizard processes events after
            // every row.
            wizard.ImportBatchTime = 0; // a batch a row
            previewFile(wizard, file);
            QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
            mapSource(wizard, QStringLiteral("Code"), QStringLiteral("条码"));
            // A zero-delay timer fires at the first point where the import lets events run, which
            // is after the first row is stored: value 1 of a maximum of 30.
            QTimer::singleShot(0, &wizard, [&] {
                answered = true;
                QCOMPARE(wizard.Process->maximum(), 30);
                QCOMPARE(wizard.Process->value(), 1);
                QVERIFY(!wizard.BtnNext->isEnabled());
                // Next is disabled, so this click must not start a second import.
                QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
                // The window's close asks as 取消 does; answered No, the import goes on.
                wizard.close();
                QVERIFY(wizard.isVisible());
                // The next question is answered Ok, so the cancel click that follows stops the
                // import.
                m_prompter->answerNext(QMessageBox::Ok);
                QTest::mouseClick(wizard.BtnCancel, Qt::LeftButton);
            });
            wizard.BtnNext->click();
        });
        list->BtExcel->click();
        QVERIFY(answered);
        const QString asked = QStringLiteral("要停止导入吗？正在导入的这一批完成后停止，已导入的行保留。");
        // The question appears twice, once for the close and once for 取消, then the cancellation
        // notice with the count of 1.
        QCOMPARE(m_prompter->texts(), QStringList({asked, asked, QStringLiteral("导入已取消。\n已导入1条。")}));
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 1);
        QCOMPARE(list->ADOqData.recordCount(), 1);
    }

    // A large workbook is read while the wizard answers: 下一步 and 上一步
    // are held and the bar is busy; 取消 stops the reading and leaves the
    // first page as it was; a reading left alone gives the preview; closing
    // the wizard while it reads closes it once the reading has stopped.
    void aLargeWorkbookIsReadWhileTheWizardAnswers()
    {
        if (!pythonHas(QStringLiteral("xlsxwriter")))
            QSKIP("python3-xlsxwriter is not installed: the workbook cannot be written");
        const QString file = m_dir.filePath(QStringLiteral("large.xlsx"));
        QVERIFY(runPython(QString::fromUtf8(importsheets::kLargeBooks), file));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        // Each time the wizard answers during a reading: whether 下一步 was
        // held and the bar busy or counting rows; a click on 下一步 then.
        QList<bool> answers;
        // Schedules a check that runs when the reading first lets events run. It records whether
        // both buttons were held and whether the bar was busy (maximum 0) or counting to 2 ×
        // 50000, then clicks Next and runs then. then is captured by value because the
        // std::function parameter is gone before the timer fires.
        const auto answer = [&](TFrmImportData &wizard, const std::function<void()> &then) {
            QTimer::singleShot(0, &wizard, [&wizard, &answers, then] {
                answers << (!wizard.BtnNext->isEnabled() && !wizard.BtnPre->isEnabled()
                    && (wizard.Process->maximum() == 0 || wizard.Process->maximum() == 2 * 50000));
                QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
                then();
            });
        };
        onWizard([&](TFrmImportData &wizard) {
            wizard.EdtRows->setFocus();
            wizard.EdtRows->selectAll();
            // 50000 estimated rows make the reading long enough to let events run while it works.
            QTest::keyClicks(wizard.EdtRows, QStringLiteral("50000"));
            m_prompter->nextFileName(file);
            wizard.BtnFile->click();

            // The timer fires inside the Next click below, while the reading runs, and cancels it.
            // Hence one answer exists by the time the click returns.
            answer(wizard, [&wizard] { QTest::mouseClick(wizard.BtnCancel, Qt::LeftButton); });
            QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
            QCOMPARE(answers, QList<bool>{true});
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.ImportType);
            QVERIFY(wizard.isVisible());
            QVERIFY(wizard.BtnNext->isEnabled());
            // After the cancel, the wizard is back on the first page, Next is enabled again and
            // the bar is reset.
            QCOMPARE(wizard.Process->value(), 0);

            // No timer is queued this time, so the reading finishes and the preview holds all
            // 50000 rows.
            QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
            QCOMPARE(wizard.Notebook1->currentWidget(), wizard.PreData);
            QCOMPARE(wizard.tblImportData.recordCount(), 50000);
            QCOMPARE(wizard.tblImportData.valueAt(49999, 1).toString(), QStringLiteral("第50000本书"));

            // 上一步 reads the workbook again; the wizard is closed meanwhile.
            answer(wizard, [&wizard] { wizard.close(); });
            QTest::mouseClick(wizard.BtnPre, Qt::LeftButton);
            QCOMPARE(answers, (QList<bool>{true, true}));
            QVERIFY(!wizard.isVisible());
        });
        list->BtExcel->click();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        // Nothing was mapped or stored, so the table stays empty.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 0);
    }

    // A cell longer than its column, written by an outside program, leaves
    // its row out and named; the rest is imported, a title of characters
    // outside the Basic Multilingual Plane that fits stored whole.
    void aCellLongerThanItsColumnIsNamedAndTheRestImported()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = m_dir.filePath(QStringLiteral("long-cells.xlsx"));
        QVERIFY(runPython(QString::fromUtf8(importsheets::kLongCells), file));
        auto list = OpenList<TFrmBookData>();
        QVERIFY(list);
        onWizard([&](TFrmImportData &wizard) {
            previewFile(wizard, file);
            QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
            mapSource(wizard, QStringLiteral("Code"), QStringLiteral("条码"));
            mapSource(wizard, QStringLiteral("Name"), QStringLiteral("书名"));
            QTest::mouseClick(wizard.BtnNext, Qt::LeftButton);
        });
        list->BtExcel->click();
        // Row 1 is left out and named in the message, while the other rows are imported and
        // counted.
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("第1行 中文名称 超长\n已导入2条。")});
        // The expected title is 甲 followed by the 64 code points from U+20000. Each of these is a
        // surrogate pair in QString, 128 UTF-16 units in all.
        QString wide = QStringLiteral("甲");
        for (char32_t c = 0x20000; c < 0x20000 + 64; ++c)
            wide += QString::fromUcs4(&c, 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Code = 'L2'")).toString(), wide);
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
    }

    // A reader whose name in the table is not code page 936 is not
    // imported, and the preview says which record it was; one whose name
    // holds a control character is imported without it and named too.
    void aDbaseRecordThatCannotBeReadIsNamedUnderThePreview()
    {
        const QString path = m_dir.filePath(QStringLiteral("readers.dbf"));
        {
            QFile dbf(path);
            QVERIFY(dbf.open(QIODevice::WriteOnly));
            dbase::DbfWriter writer(dbf, nullptr);
            QString error;
            // Two character fields, CODE 10 wide and NAME 20 wide, for three records.
            QVERIFY(writer.begin({{QStringLiteral("CODE"), 'C', 10}, {QStringLiteral("NAME"), 'C', 20}}, 3, &error));
            QVERIFY(writer.addRecord({QStringLiteral("R1"), QStringLiteral("张三")}, &error));
            QVERIFY(writer.addRecord({QStringLiteral("R2"), QStringLiteral("李四")}, &error));
            QVERIFY(writer.addRecord({QStringLiteral("R3"), QStringLiteral("王五")}, &error));
            QVERIFY(writer.finish(&error));
        }
        {
            // R2's name cut to half a character, R3's followed by a bell.
            QFile dbf(path);
            QVERIFY(dbf.open(QIODevice::ReadWrite));
            QByteArray bytes = dbf.readAll();
            // encodeGb finds each name's bytes in the file. In GBK each of these characters takes
            // two bytes.
            const qsizetype second = bytes.indexOf(codepage::encodeGb(QStringLiteral("李四")));
            const qsizetype third = bytes.indexOf(codepage::encodeGb(QStringLiteral("王五")));
            QVERIFY(second > 0 && third > 0);
            // Offset 3 is the second byte of 四, so a space there leaves half a character.
            bytes[second + 3] = ' ';
            // Offset 4 is the first byte after 王五 (4 bytes), inside the field's padding, so the
            // bell follows the name.
            bytes[third + 4] = char(0x07);
            // The changed bytes are written back over the whole file from its start.
            QVERIFY(dbf.seek(0));
            QCOMPARE(dbf.write(bytes), bytes.size());
        }
        importReaders(path,
            {{QStringLiteral("Code"), QStringLiteral("CODE")}, {QStringLiteral("Name"), QStringLiteral("NAME")}},
            [](TFrmImportData &wizard) {
                // R2 is dropped from the preview, and the label names records 2 and 3.
                QCOMPARE(wizard.tblImportData.recordCount(), 2);
                // isHidden rather than isVisible, because importReaders never shows the wizard, so
                // isVisible would be false.
                QVERIFY(!wizard.LblMoreRows->isHidden());
                QCOMPARE(wizard.LblMoreRows->text(),
                    QStringLiteral("第2条记录的文字不是有效的GBK编码，未导入。\n第3条记录文字中的控制字符已删除。"));
            });
        QVERIFY(m_prompter->texts().isEmpty());
        // Of R1, R2 and R3 only two are stored, and R3's name is stored without the bell.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code IN ('R1', 'R2', 'R3')")), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Name FROM Readerinfo WHERE Code = 'R3'")).toString(),
            QStringLiteral("王五"));
    }

    void aDbaseTableOfReadersWithSerialRegisterDays()
    {
        const QString path = m_dir.filePath(QStringLiteral("readers.dbf"));
        {
            QFile dbf(path);
            QVERIFY(dbf.open(QIODevice::WriteOnly));
            dbase::DbfWriter writer(dbf, nullptr);
            QString error;
            QVERIFY(writer.begin({{QStringLiteral("CODE"), 'C', 10}, {QStringLiteral("NAME"), 'C', 20},
                                     {QStringLiteral("REGDAY"), 'N', 6}},
                1, &error));
            // The numeric REGDAY field holds 45000, which the import is expected to store as 15
            // March 2023 once it is mapped to RegDate.
            QVERIFY(writer.addRecord({QStringLiteral("R1"), QStringLiteral("张三"), 45000}, &error));
            QVERIFY(writer.finish(&error));
        }
        importReaders(path,
            {{QStringLiteral("Code"), QStringLiteral("CODE")}, {QStringLiteral("Name"), QStringLiteral("NAME")},
                {QStringLiteral("RegDate"), QStringLiteral("REGDAY")}},
            [](TFrmImportData &wizard) { QCOMPARE(wizard.tblImportData.recordCount(), 1); });
        QVERIFY(m_prompter->texts().isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT RegDate FROM Readerinfo WHERE Code = 'R1'")).toDate(),
            QDate(2023, 3, 15));
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs each private slot as a test. The
// moc include is required because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestImportWizard)
#include "test_importwizard.moc"
