/*
 * Tests the bar and spine label lists: BarLabels builds barcode series and spine rows from the
 * copy tables of a fresh library, and TFrmPrintBar drives the same lists through its pages, radio
 * buttons and scan box. Each test function, and each data row, gets its own OpenLibrary in init,
 * and cleanup drops it, so copies added by addCopy never reach another test. The data-driven
 * series and refusals cases check the number rules shared by makeSeries and makeSpines. The window
 * tests check that the shown page and its checked mode together pick the layout, the grid's data
 * set and the visible type box, and that scanning, preview and Escape behave.
 */
#include "FrameFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "catalog/BarLabels.h"
#include "catalog/PrintBarWindow.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/print/ReportPreview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using catalog::BarLabels;
using catalog::SpineLabel;

namespace {

// Reads one named field of every row of a data set, in row order, as strings; the field is looked
// up once and each row is then read by index. With no rows the result is an empty list, which the
// no-copies series row compares against.
QStringList column(const data::DataSet &rows, const QString &field)
{
    QStringList values;
    const int index = rows.fieldIndex(field);
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.valueAt(row, index).toString();
    return values;
}

} // namespace

class TestBarLabels : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    // Valid only between init and cleanup, since m_library is empty outside them; the data
    // functions therefore never touch the database.
    const db::Connection &db() const { return m_library->db(); }

    // Inserts one copy into the copy table of the given kind, its name the fixed title text
    // followed by the code, so every copy's name is distinct. SortCode, SortNum and CodeSet come
    // back on the spine rows as Scode1, Scode2 and Scode3, as spinesOfARangeInCodeOrder checks.
    void addCopy(const ItemKind &kind, const QString &code, const QString &sortCode, const QString &sortNum,
        const QString &codeSet) const
    {
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Name, SortCode, SortNum, CodeSet) VALUES (?, ?, ?, ?, ?)")
                      .arg(kind.copyTable),
            {code, QStringLiteral("题名") + code, sortCode, sortNum, codeSet});
    }

private Q_SLOTS:
    // Qt calls init before every row of a data-driven test, so no row sees the copies or lists of
    // another.
    void init() { m_library = std::make_unique<OpenLibrary>(); }
    void cleanup() { m_library.reset(); }

    // Each row lists every barcode in order, each repeated copies times. For example, 0098 to 0101
    // with 2 copies gives four numbers times two, which is 8 barcodes, and 0100 and 0101 keep the
    // start's four-digit width. The last row's numbers are larger than a 64-bit integer holds
    // (about 9.2e18), and the expected list shows the series still steps by one there.
    void series_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("barcodes");
        QTest::newRow("prefix, padding and copies")
            << "A"
            << "0098"
            << "0101" << 2 << QStringList{"A0098", "A0098", "A0099", "A0099", "A0100", "A0100", "A0101", "A0101"};
        // One number with three copies repeats that one barcode three times.
        QTest::newRow("one number three times") << ""
                                                << "1"
                                                << "1" << 3 << QStringList{"1", "1", "1"};
        // 09 to 10: the leading zero of 09 stays, and both ends are two digits wide.
        QTest::newRow("leading zero") << ""
                                      << "09"
                                      << "10" << 1 << QStringList{"09", "10"};
        // The spaces around the prefix and the numbers are dropped before they are joined, so " B
        // " and " 7 " give B7.
        QTest::newRow("prefix trimmed, numbers trimmed") << " B "
                                                         << " 7 "
                                                         << "8 " << 1 << QStringList{"B7", "B8"};
        // Zero copies still succeeds, and it leaves an empty list rather than a refusal.
        QTest::newRow("no copies") << "A"
                                   << "1"
                                   << "3" << 0 << QStringList{};
        QTest::newRow("past what an integer holds")
            << ""
            << "99999999999999999998"
            << "99999999999999999999" << 1 << QStringList{"99999999999999999998", "99999999999999999999"};
    }
    // makeSeries must succeed for every row. The whole Barcode column is then compared, so order
    // and repetition both count.
    void series()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, copies);
        QFETCH(QStringList, barcodes);
        BarLabels labels(db());
        QVERIFY(labels.makeSeries(prefix, from, to, copies).ok());
        QCOMPARE(column(labels.barcodes(), QStringLiteral("Barcode")), barcodes);
    }

    // Each row names the refusal text that the same range must get from both makeSeries and
    // makeSpines. An end made only of spaces counts as missing. A sign makes a number not a
    // number. Where a range breaks two rules, as 10 to 9 does with an end below the start and a
    // shorter length, the order refusal is the one given. 9 to 10 is in order, so only its length
    // is refused.
    void refusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no start") << "  "
                                  << "5"
                                  << "请输入起始或终止号码！";
        QTest::newRow("no end") << "1"
                                << ""
                                << "请输入起始或终止号码！";
        QTest::newRow("end not a number") << "1"
                                          << "1x"
                                          << "号码必须是数字！";
        QTest::newRow("signed start") << "-1"
                                      << "5"
                                      << "号码必须是数字！";
        QTest::newRow("end below start") << "10"
                                         << "09"
                                         << "起始号码不能大于终止号码！";
        QTest::newRow("longer end below start") << "10"
                                                << "9"
                                                << "起始号码不能大于终止号码！";
        QTest::newRow("lengths differ") << "9"
                                        << "10"
                                        << "起始号码和终止号码长度必须相等！";
    }
    // A refused range must return its refusal text from both makers and leave the earlier lists as
    // they were.
    void refusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        BarLabels labels(db());
        // A good two-barcode series is made first, so the count of 2 at the end can show that
        // neither refused call emptied or replaced it.
        QVERIFY(labels.makeSeries({}, QStringLiteral("1"), QStringLiteral("2"), 1).ok());
        QCOMPARE(labels.makeSeries({}, from, to, 1).text(), refusal);
        QCOMPARE(labels.makeSpines(MagazineKind(), {}, from, to).text(), refusal);
        // A refused range leaves the list made before.
        QCOMPARE(labels.barcodes().recordCount(), 2);
    }

    // Five magazine copies are added out of code order, and one book copy falls inside the same
    // range.
    void spinesOfARangeInCodeOrder()
    {
        // CodeSet is 2024- followed by the code's last character, so Scode3 shows which copy lies
        // on each row: 0010 gives 2024-0.
        for (const char *code : {"0010", "0003", "0011", "0001", "0005"})
            addCopy(MagazineKind(), QString::fromLatin1(code), QStringLiteral("G2"), QStringLiteral("12"),
                QStringLiteral("2024-") + QString::fromLatin1(code).right(1));
        addCopy(BookKind(), QStringLiteral("0002"), QStringLiteral("TP3"), QStringLiteral("7"), QString());
        BarLabels labels(db());
        // The range 0001 to 0010 of magazines leaves out 0011, which lies past the end, and the
        // book 0002, which is of another kind. Four rows remain, sorted by code and not in the
        // order they were inserted.
        QVERIFY(labels.makeSpines(MagazineKind(), {}, QStringLiteral("0001"), QStringLiteral("0010")).ok());
        QCOMPARE(column(labels.spines(), QStringLiteral("BarCode")), (QStringList{"0001", "0003", "0005", "0010"}));
        QCOMPARE(column(labels.spines(), QStringLiteral("Scode1")), (QStringList{"G2", "G2", "G2", "G2"}));
        QCOMPARE(
            column(labels.spines(), QStringLiteral("Scode3")), (QStringList{"2024-1", "2024-3", "2024-5", "2024-0"}));
        // The same range over books finds only 0002. Each call replaces the spines list, since
        // none of the four magazine rows remain.
        QVERIFY(labels.makeSpines(BookKind(), {}, QStringLiteral("0001"), QStringLiteral("0010")).ok());
        QCOMPARE(column(labels.spines(), QStringLiteral("BarCode")), QStringList{"0002"});
        QCOMPARE(column(labels.spines(), QStringLiteral("Scode2")), QStringList{"7"});
    }

    // The range of a prefixed series reaches its copies, as the barcode
    // series names them, and no other code that sorts between them.
    void spinesOfAPrefixedSeries()
    {
        // A00995 sorts between A0099 and A0100 as a string, B0099 has another prefix, 0099 has
        // none, and A0102 lies past the end; all five must stay out.
        for (const char *code : {"A0098", "A0099", "A0100", "A0101", "A0102", "A00995", "B0099", "0099"})
            addCopy(BookKind(), QString::fromLatin1(code), QStringLiteral("TP3"), QStringLiteral("1"), QString());
        BarLabels labels(db());
        // The prefix here is padded with spaces, and it is trimmed as the series trims it.
        QVERIFY(
            labels.makeSpines(BookKind(), QStringLiteral(" A "), QStringLiteral("0098"), QStringLiteral("0101")).ok());
        QCOMPARE(column(labels.spines(), QStringLiteral("BarCode")), (QStringList{"A0098", "A0099", "A0100", "A0101"}));
        // A one-copy series over the same range must list exactly the codes the spines list holds,
        // in the same order.
        QVERIFY(labels.makeSeries(QStringLiteral("A"), QStringLiteral("0098"), QStringLiteral("0101"), 1).ok());
        QCOMPARE(
            column(labels.barcodes(), QStringLiteral("Barcode")), column(labels.spines(), QStringLiteral("BarCode")));
    }

    // addSpine looks a scanned code up among the copies of the given kind.
    void reprintByScan()
    {
        addCopy(BookKind(), QStringLiteral("T001"), QStringLiteral("I247"), QStringLiteral("35"), QStringLiteral("上"));
        BarLabels labels(db());
        // Lower-case t001 finds T001. An unknown code, or the right code under the wrong kind,
        // returns false and adds no row, so one row results.
        QVERIFY(labels.addSpine(BookKind(), QStringLiteral("t001")));
        QVERIFY(!labels.addSpine(BookKind(), QStringLiteral("T999")));
        QVERIFY(!labels.addSpine(MagazineKind(), QStringLiteral("T001")));
        QCOMPARE(labels.spines().recordCount(), 1);
        // These checks read by position: column 3 of a spine row holds the barcode and column 0
        // the sort code.
        QCOMPARE(labels.spines().valueAt(0, 3).toString(), QStringLiteral("T001"));
        QCOMPARE(labels.spines().valueAt(0, 0).toString(), QStringLiteral("I247"));
        // addBarcode joins the prefix and the number as given, keeping the prefix's trailing
        // space, unlike makeSeries, which trims it.
        labels.addBarcode(QStringLiteral("A "), QStringLiteral("007"));
        QCOMPARE(column(labels.barcodes(), QStringLiteral("Barcode")), QStringList{"A 007"});
    }

    // The list, layout and type boxes follow the page shown and its checked
    // radio button, whichever way the operator gets there.
    void pagesAndModesAgree()
    {
        ScriptedPrompter prompter;
        // The first page opens in barcode mode, with the bar layout and Cbxtype hidden. Checking
        // Rb2 switches to the label layout and shows the type box.
        TFrmPrintBar window;
        window.show();
        QCOMPARE(window.Labels().layoutName(), QStringLiteral("PrintBar.rmf"));
        QVERIFY(!window.Cbxtype->isVisible());
        window.Rb2->setChecked(true);
        QCOMPARE(window.Labels().layoutName(), QStringLiteral("PrintLab.rmf"));
        QVERIFY(window.Cbxtype->isVisible());
        // Rb1 is checked again before the page changes, so the first page is left in barcode mode
        // for the checks at the end.
        window.Rb1->setChecked(true);

        // On the second page the make button is disabled, and in its barcode mode the grid shows
        // the barcodes list. Checking Rbb2 moves both the layout and the grid to the spines list.
        window.PageControl1->setCurrentWidget(window.TabSheet2);
        QVERIFY(!window.Btmake->isEnabled());
        QCOMPARE(window.Labels().layoutName(), QStringLiteral("PrintBar.rmf"));
        QCOMPARE(window.DBGrid1->DataSource(), &window.Labels().barcodes());
        window.Rbb2->setChecked(true);
        QCOMPARE(window.Labels().layoutName(), QStringLiteral("PrintLab.rmf"));
        QCOMPARE(window.DBGrid1->DataSource(), &window.Labels().spines());
        QVERIFY(window.Cbxtypeb->isVisible());

        // Back on the first page, its own mode rules rather than the second page's Rbb2: Rb1 is
        // still checked, making is enabled, and rows() is the barcodes list again.
        window.PageControl1->setCurrentWidget(window.TabSheet1);
        QVERIFY(window.Rb1->isChecked());
        QVERIFY(window.Btmake->isEnabled());
        QCOMPARE(window.Labels().layoutName(), QStringLiteral("PrintBar.rmf"));
        QCOMPARE(&window.Labels().rows(), &window.Labels().barcodes());
    }

    void makingAndScanningInTheWindow()
    {
        addCopy(BookKind(), QStringLiteral("T001"), QStringLiteral("I247"), QStringLiteral("35"), QStringLiteral("1"));
        ScriptedPrompter prompter;
        TFrmPrintBar window;
        window.show();
        // 9 and 10 differ in length, so this click only raises the length refusal.
        window.EditFrom->setText(QStringLiteral("9"));
        window.EditTo->setText(QStringLiteral("10"));
        QTest::mouseClick(window.Btmake, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("起始号码和终止号码长度必须相等！"));
        window.EditFront->setText(QStringLiteral("A"));
        window.EditFrom->setText(QStringLiteral("0098"));
        window.EditTo->setText(QStringLiteral("0101"));
        // 0098 to 0101 with two copies gives 4 × 2 = 8 barcodes, as in the series test.
        window.EditQty->setValue(2);
        QTest::mouseClick(window.Btmake, Qt::LeftButton);
        QCOMPARE(window.Labels().barcodes().recordCount(), 8);
        SaveScreenshot(window, QStringLiteral("printbar-print"));

        window.PageControl1->setCurrentWidget(window.TabSheet2);
        window.Rbb2->setChecked(true);
        window.EditCode->setFocus();
        // Enter after a known code adds its spine and clears the box for the next scan. The
        // unknown X404 stays in the box and adds no row.
        QTest::keyClicks(window.EditCode, QStringLiteral("T001"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        QVERIFY(window.EditCode->text().isEmpty());
        QTest::keyClicks(window.EditCode, QStringLiteral("X404"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        QCOMPARE(window.EditCode->text(), QStringLiteral("X404"));
        QCOMPARE(column(window.Labels().spines(), QStringLiteral("BarCode")), QStringList{"T001"});
        QCOMPARE(window.DBGrid1->DataSource()->recordCount(), 1);
        SaveScreenshot(window, QStringLiteral("printbar-reprint"));

        // The callback answers the preview dialog: it counts the texts on the preview page and
        // rejects the dialog, so labelsShown > 0 means the single spine reached the page.
        int labelsShown = 0;
        prompter.onNextDialog([&](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            labelsShown = preview.QRPreview1->page().texts.size();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(window.Btpreview, Qt::LeftButton);
        QVERIFY(labelsShown > 0);
        // Exactly one message is allowed by this point; if the count is wrong, the joined texts
        // show what was raised.
        QVERIFY2(prompter.messages().size() == 1, qPrintable(prompter.texts().join(u'|')));
        // Escape in the scan box closes the whole window.
        QTest::keyClick(window.EditCode, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // The help text is read-only and starts with its first numbered point; Escape closes the box.
    void helpBox()
    {
        TFrmBarHelp help;
        help.show();
        QVERIFY(help.Memo1->isReadOnly());
        QVERIFY(help.Memo1->toPlainText().startsWith(QStringLiteral("1、")));
        QTest::keyClick(&help, Qt::Key_Escape);
        QVERIFY(!help.isVisible());
    }
};

// QTEST_MAIN rather than the GUI-less form, because the window tests need a widget application.
QTEST_MAIN(TestBarLabels)
#include "test_barlabels.moc"
