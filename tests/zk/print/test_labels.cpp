/*
 * Tests label layouts: writing and reading layout files, refusing files the program cannot use,
 * placing labels across then down the page, filling in text variables, printing barcodes that scan
 * back from a PDF, the label job's messages, and the designer and preview dialogs. Helpers build
 * single items, a one-column data set of codes, and a two-by-two grid layout that several tests
 * start from and then change. The dialog tests pass a callback to ScriptedPrompter::onNextDialog,
 * record what they see in captured locals, and assert on those locals after the job call returns.
 */
#include "BarcodeScan.h"
#include "MemoryDataSet.h"
#include "ProgramFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "zk/print/LabelDesignDialog.h"
#include "zk/print/LabelJob.h"
#include "zk/print/ReportOutput.h"
#include "zk/print/ReportPreview.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zk;

namespace {

// Sets only kind, source and rect; every other LabelItem member keeps its default until a test
// sets it, such as the font or the barcode type.
LabelItem item(LabelItemKind kind, const QString &source, const QRectF &rect)
{
    LabelItem result;
    result.kind = kind;
    result.source = source;
    result.rect = rect;
    return result;
}

// Builds one field named Barcode with one row per code, in the given order. An empty list still
// yields the field but no rows, which the zero-page and designer tests rely on.
std::unique_ptr<MemoryDataSet> barcodeRows(const QStringList &codes)
{
    QList<QVariantList> rows;
    for (const QString &code : codes)
        rows << QVariantList{code};
    return std::make_unique<MemoryDataSet>(QList<data::Field>{data::Field{QStringLiteral("Barcode")}}, rows);
}

// Two labels across and two down, 40 by 20 mm, 3 and 5 mm apart, with one
// field filling the label.
LabelLayout gridLayout()
{
    LabelLayout layout;
    layout.page.TopMargin = 10;
    layout.page.LeftMargin = 8;
    layout.labelWidth = 40;
    layout.labelHeight = 20;
    // With these margins and gaps the second column starts at 8 + 40 + 3 = 51 mm and the second
    // row at 10 + 20 + 5 = 35 mm, the origins that labelsRunAcrossThenDown expects.
    layout.columnGap = 3;
    layout.rowGap = 5;
    layout.columns = 2;
    layout.rows = 2;
    layout.items << item(LabelItemKind::Field, QStringLiteral("Barcode"), QRectF(0, 0, 40, 20));
    return layout;
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Covers custom paper, fractional millimetres, multi-line Chinese text holding a backslash and
    // a bracketed variable, all four item kinds, and non-default barcode and font settings, so
    // each one must survive a write and a read.
    void layoutRoundTrip()
    {
        LabelLayout layout;
        layout.page.setPaperSize(kPaperCustom);
        layout.page.setWidth(100);
        layout.page.setLength(82.5);
        layout.page.TopMargin = 3;
        layout.page.LeftMargin = 1.5;
        layout.labelWidth = 48.5;
        layout.columns = 2;
        layout.rows = 3;
        layout.frame = true;
        LabelItem text = item(
            LabelItemKind::Text, QStringLiteral("第一行\n第二行 C:\\report [LibraryName]"), QRectF(1, 2, 30, 10));
        text.font.bold = true;
        text.font.pointSize = 10.5;
        text.alignment = Qt::AlignRight;
        LabelItem barcode = item(LabelItemKind::Barcode, QStringLiteral("Code"), QRectF(0.5, 12, 40, 8));
        barcode.barcodeType = BarcodeType::Code39;
        barcode.showBarcodeText = false;
        layout.items << text << barcode
                     << item(LabelItemKind::Picture, QStringLiteral("PhotoBmp"), QRectF(30, 0, 18, 20))
                     << item(LabelItemKind::Field, QStringLiteral("Name"), QRectF(0, 20, 48, 5));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Layout.rmf"));
        QString error;
        QVERIFY2(WriteLabelLayout(layout, file, &error), qPrintable(error));
        const std::optional<LabelLayout> read = ReadLabelLayout(file, &error);
        QVERIFY2(read, qPrintable(error));
        // Comparing the items on their own first gives a readable diff when only an item differs;
        // the whole-layout equality then checks the page and grid values.
        QCOMPARE(read->items, layout.items);
        QVERIFY(*read == layout);
    }

    void foreignFilesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString foreign = QStringLiteral("不是本程序的标签版式文件");
        QTest::newRow("binary report") << QByteArray("TRMReport\x00\x01\x02\xff\xfe", 14) << foreign;
        QTest::newRow("items without the header") << QByteArray("[Item1]\nKind=Text\n") << foreign;
        QTest::newRow("a later version") << QByteArray("[LabelLayout]\nVersion=2\n") << foreign;
        QTest::newRow("a number that is not one")
            << QByteArray("[LabelLayout]\nVersion=1\nColumns=four\n") << QStringLiteral("第 3 行的 Columns 不对");
        QTest::newRow("no columns") << QByteArray("[LabelLayout]\nVersion=1\nColumns=0\n")
                                    << QStringLiteral("标签的列数、行数和大小必须大于零");
        QTest::newRow("unknown item kind")
            << QByteArray("[LabelLayout]\nVersion=1\n[Item1]\nKind=Chart\n") << QStringLiteral("[Item1] 的 Kind 不对");
    }
    void foreignFilesRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!ParseLabelLayout(bytes, &error));
        QCOMPARE(error, reason);
    }

    // The delivered layouts read, and every label of a page lies on it.
    void deliveredLayoutsFitTheirPaper_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"PrintBar.rmf", "PrintLab.rmf", "ReaderCard.rmf", "ReaderCardB.rmf"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Only the last label on a page is checked against the paper edges, and each item must lie
    // inside one label's rectangle. A failing item is reported by its source.
    void deliveredLayoutsFitTheirPaper()
    {
        QFETCH(QString, name);
        QString error;
        const auto layout
            = ReadLabelLayout(ProgramFixture::builtProgramFolder() + QStringLiteral("/report/") + name, &error);
        QVERIFY2(layout, qPrintable(error));
        QVERIFY(!layout->items.isEmpty());
        const QPointF last = layout->labelOrigin(layout->labelsPerPage() - 1);
        QVERIFY(last.x() + layout->labelWidth <= layout->page.width());
        QVERIFY(last.y() + layout->labelHeight <= layout->page.length());
        for (const LabelItem &labelItem : layout->items)
            QVERIFY2(QRectF(0, 0, layout->labelWidth, layout->labelHeight).contains(labelItem.rect),
                qPrintable(labelItem.source));
    }

    // Five rows on a grid of four labels per page give two pages. The fifth label starts again at
    // the top-left margin of page two. Positions are given in millimetres and passed through
    // MmToPixels, as the report places them.
    void labelsRunAcrossThenDown()
    {
        const auto rows = barcodeRows({"1", "2", "3", "4", "5"});
        const LabelReport report(gridLayout(), *rows, {}, QStringLiteral("标签"));
        QCOMPARE(report.pageCount(), 2);
        const ReportPage first = report.page(0);
        QCOMPARE(first.texts.size(), 4);
        const QList<QPointF> expected{{8, 10}, {51, 10}, {8, 35}, {51, 35}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(first.texts.at(i).text, QString::number(i + 1));
            QCOMPARE(
                first.texts.at(i).rect.topLeft(), QPointF(MmToPixels(expected[i].x()), MmToPixels(expected[i].y())));
        }
        const ReportPage second = report.page(1);
        QCOMPARE(second.texts.size(), 1);
        QCOMPARE(second.texts.first().text, QStringLiteral("5"));
        QCOMPARE(second.texts.first().rect.topLeft(), QPointF(MmToPixels(8), MmToPixels(10)));

        // With no rows the report has zero pages, not one blank page.
        const auto none = barcodeRows({});
        QCOMPARE(LabelReport(gridLayout(), *none, {}, QString()).pageCount(), 0);
    }

    // The [LibraryName] variable takes its value from the map passed to the report. The newline
    // splits the item into two text entries, and the second one must sit lower than the first.
    void textItemsTakeVariablesAndWrap()
    {
        LabelLayout layout = gridLayout();
        layout.items = {item(LabelItemKind::Text, QStringLiteral("[LibraryName]\n第二行"), QRectF(0, 0, 40, 20))};
        const auto rows = barcodeRows({"1"});
        const LabelReport report(layout, *rows, {{QStringLiteral("LibraryName"), QStringLiteral("城东图书馆")}}, {});
        const ReportPage page = report.page(0);
        QCOMPARE(page.texts.size(), 2);
        QCOMPARE(page.texts.at(0).text, QStringLiteral("城东图书馆"));
        QCOMPARE(page.texts.at(1).text, QStringLiteral("第二行"));
        QVERIFY(page.texts.at(1).rect.top() > page.texts.at(0).rect.top());
    }

    // Labels written to PDF and read back by a barcode scanner: Code 128
    // in its code sets B and C (and switching between them), and Code 39,
    // which prints lower case as upper case.
    void barcodesScanBackFromPdf()
    {
        // The test is skipped, naming the missing tools, when the external barcode tools are not
        // installed.
        if (const QStringList missing = MissingBarcodeTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing.join(u' ') + QStringLiteral(" not installed")));
        // Eight labels of 90 by 60 mm, two across and four down, hold all six codes on one page,
        // which the page count check confirms.
        LabelLayout layout = gridLayout();
        layout.labelWidth = 90;
        layout.labelHeight = 60;
        layout.columns = 2;
        layout.rows = 4;
        layout.columnGap = 5;
        LabelItem code128 = item(LabelItemKind::Barcode, QStringLiteral("Barcode"), QRectF(5, 3, 80, 24));
        LabelItem code39 = item(LabelItemKind::Barcode, QStringLiteral("Barcode"), QRectF(5, 32, 80, 24));
        code39.barcodeType = BarcodeType::Code39;
        layout.items = {code128, code39};
        // Letters, digit runs of even and odd length, lower case and a space give Code 128 reason
        // to use both code sets and to switch between them.
        const QStringList codes{"A0098", "0099", "12345678", "123456789", "lib-7 x", "B12"};
        const auto rows = barcodeRows(codes);
        const LabelReport report(layout, *rows, {}, QStringLiteral("条码"));
        QCOMPARE(report.pageCount(), 1);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        QString error;
        QVERIFY2(WriteReportPdf(report, pdf, &error), qPrintable(error));
        QStringList expected;
        // Each code is expected once for each barcode type, and the Code 39 copy in upper case.
        for (const QString &code : codes)
            expected << QStringLiteral("CODE-128:") + code << QStringLiteral("CODE-39:") + code.toUpper();
        expected.sort();
        QCOMPARE(ScanPdfBarcodes(pdf, dir.path()), expected);
    }

    // Chinese characters cannot be encoded in the barcode, so the label prints the value as plain
    // text. An empty module list is how BarcodeModules refuses input, as seen here with '*' inside
    // Code 39 data.
    void textABarcodeCannotCarryIsPrintedPlain()
    {
        LabelLayout layout = gridLayout();
        layout.items = {item(LabelItemKind::Barcode, QStringLiteral("Barcode"), QRectF(0, 0, 40, 20))};
        const auto rows = barcodeRows({"图书"});
        const ReportPage page = LabelReport(layout, *rows, {}, {}).page(0);
        QCOMPARE(page.texts.size(), 1);
        QCOMPARE(page.texts.first().text, QStringLiteral("图书"));
        QVERIFY(BarcodeModules(BarcodeType::Code39, QStringLiteral("A*B")).isEmpty());
    }

    void jobRefusesWhatItCannotPrint_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // An empty byte array means no file is written at all, so the job cannot find the report.
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("找不到报表文件");
        QTest::newRow("another program's layout")
            << QByteArray("\x01\x02RM\x00", 5) << QStringLiteral("不是本程序的标签版式文件");
        QTest::newRow("a field the rows lack")
            << QByteArray("[LabelLayout]\nVersion=1\n[Item1]\nKind=Field\nSource=Nope\n")
            << QStringLiteral("字段 Nope 不存在");
        // A reason that is a sentence of its own becomes one clause.
        QTest::newRow("more labels than the paper holds")
            << QByteArray("[LabelLayout]\nVersion=1\nColumns=2147483647\n")
            << QStringLiteral("（Columns）为 2147483647，纸张宽度放不下，无法使用。");
        QTest::newRow("a length that is none") << QByteArray("[LabelLayout]\nVersion=1\nTopMargin=-1\n")
                                               << QStringLiteral("（TopMargin）不是有效的毫米数，无法使用。");
    }
    // prepare must fail and show the given message. A later preview must show one more message
    // rather than open a dialog, so exactly two messages are expected.
    void jobRefusesWhatItCannotPrint()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        ProgramFixture program(false);
        if (!file.isEmpty())
            program.write(QStringLiteral("report/Test.rmf"), file);
        ScriptedPrompter prompter;
        const auto rows = barcodeRows({"1"});
        const LabelJob job(QStringLiteral("Test.rmf"), *rows);
        QVERIFY(!job.prepare());
        QVERIFY2(prompter.lastText().contains(message), qPrintable(prompter.lastText()));
        job.preview();
        QCOMPARE(prompter.messages().size(), 2);
    }

    // The callback edits the layout through the designer's widgets. It sets three columns, nudges
    // the first item with Ctrl+Right and grows it with Shift+Down, adds an item and then deletes
    // one, and saves. The file is read again afterwards, and each key press must move or resize
    // the item by 0.5 mm.
    void designerEditsAndSavesTheLayout()
    {
        ProgramFixture program(false);
        ScriptedPrompter prompter;
        const auto rows = barcodeRows({"A0001", "A0002", "A0003"});
        bool shown = false;
        qsizetype previewTexts = 0;
        int rowsAfterAdding = 0;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &designer = dynamic_cast<TFrmLabelDesign &>(dialog);
            designer.show();
            previewTexts = designer.Preview->page().texts.size();
            SaveScreenshot(designer, QStringLiteral("label-designer"));
            designer.EdtColumns->setValue(3);
            designer.GrdItems->setCurrentCell(0, 1);
            designer.GrdItems->setFocus();
            QTest::keyClick(designer.GrdItems, Qt::Key_Right, Qt::ControlModifier);
            QTest::keyClick(designer.GrdItems, Qt::Key_Down, Qt::ShiftModifier);
            designer.BtAddItemClick();
            // The row count is taken between add and delete, so the add is seen to insert a row
            // even though the saved item count ends up unchanged.
            rowsAfterAdding = designer.GrdItems->rowCount();
            designer.BtDeleteItemClick();
            shown = true;
            designer.BtSaveClick();
            return designer.result();
        });
        const LabelJob job(QStringLiteral("PrintBar.rmf"), *rows);
        // The layout is read before design runs, so the saved file can be compared with the
        // delivered one.
        const LabelLayout before = *ReadLabelLayout(job.fileName(), nullptr);
        job.design(nullptr);
        QVERIFY(shown);
        QVERIFY(previewTexts > 0);
        QCOMPARE(rowsAfterAdding, int(before.items.size()) + 1);
        QString error;
        const auto after = ReadLabelLayout(job.fileName(), &error);
        QVERIFY2(after, qPrintable(error));
        QCOMPARE(after->columns, 3);
        QCOMPARE(after->items.size(), before.items.size());
        QCOMPARE(after->items.at(0).rect.left(), before.items.at(0).rect.left() + 0.5);
        QCOMPARE(after->items.at(0).rect.height(), before.items.at(0).rect.height() + 0.5);
    }

    // When there are no rows, the designer still previews one label and shows each field's source
    // in angle brackets in place of a value. Here the layout has both a field and a barcode item.
    void designerWithoutRowsShowsOneLabelNamingItsFields()
    {
        const auto rows = barcodeRows({});
        LabelLayout layout = gridLayout();
        layout.items << item(LabelItemKind::Barcode, QStringLiteral("Barcode"), QRectF(0, 10, 40, 10));
        TFrmLabelDesign designer(layout, *rows, {}, QStringLiteral("unused.rmf"));
        const ReportPage &page = designer.Preview->page();
        QCOMPARE(page.texts.first().text, QStringLiteral("<Barcode>"));
        QVERIFY(page.texts.size() > 2);
    }

    void previewShowsALabelPage()
    {
        ProgramFixture program(false);
        ScriptedPrompter prompter;
        const auto rows = barcodeRows({"A0001", "A0002", "A0003", "A0004", "A0005"});
        int pages = 0;
        // The callback sizes, zooms and screenshots the preview, counts the texts on its page, and
        // then returns Rejected to close it.
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            preview.resize(900, 1000);
            preview.show();
            preview.ZoomTo(100);
            pages = preview.QRPreview1->page().texts.size();
            SaveScreenshot(preview, QStringLiteral("label-preview"));
            return int(QDialog::Rejected);
        });
        LabelJob(QStringLiteral("PrintBar.rmf"), *rows, {{QStringLiteral("LibraryName"), QStringLiteral("城东图书馆")}})
            .preview();
        // Five codes on the delivered barcode layout must produce more than five texts, and the
        // preview must show no messages.
        QVERIFY(pages > 5);
        QVERIFY(prompter.messages().isEmpty());
    }
};

// QTEST_MAIN supplies main for the test class. The moc include is needed because a Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(TestLabels)
#include "test_labels.moc"
