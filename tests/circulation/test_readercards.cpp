/*
 * Tests the reader-card printing window against a fresh library that holds three readers, each
 * with a generated photo. init opens the library, installs a scripted prompter and inserts readers
 * A001, A002 and B001. cleanup drops the prompter before the library. The tests check three
 * things: the card memo is saved to AcctInfo when the window closes and is read back on the next
 * open; the set of cards follows the reader list's current search; and the front and back layouts
 * render the expected texts, images and scannable barcodes. Each dialog the code opens is caught
 * by an onNextDialog callback, which inspects the dialog and returns Rejected so the test does not
 * block.
 */
#include "BarcodeScan.h"
#include "FrameFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/PrintReaderCardWindow.h"
#include "circulation/ReaderDataWindow.h"
#include "zk/print/LabelJob.h"
#include "zk/print/ReportOutput.h"
#include "zk/print/ReportPreview.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a 60 by 80 solid-colour image and encodes it as PNG into the returned array through a
// QBuffer, so each reader gets a real PhotoBmp blob that image code can decode.
QByteArray photo()
{
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before QImage::save can put bytes into it; without this
    // the array stays empty.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads the Code column of every record in record order, so comparing against a list checks both
// membership and order.
QStringList codes(const data::DataSet &rows)
{
    QStringList values;
    const int field = rows.fieldIndex(QStringLiteral("Code"));
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.valueAt(row, field).toString();
    return values;
}

// Collects the page's non-empty text items; blank fields are skipped, so counting a memo line
// counts only real occurrences.
QStringList texts(const zk::ReportPage &page)
{
    QStringList values;
    for (const zk::ReportText &text : page.texts)
        if (!text.text.isEmpty())
            values << text.text;
    return values;
}

} // namespace

class TestReaderCards : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Answers and records the message boxes, dialogs and file choices the windows raise, so no
    // modal step waits for a user.
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }

    // Every reader is filed under the category '学生' and gets its own freshly encoded photo; the
    // values are passed as bound parameters.
    void addReader(const QString &code, const QString &name, const QString &department) const
    {
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode, Department, PhotoBmp) "
                                 "VALUES (?, ?, '学生', ?, ?)"),
            {code, name, department, photo()});
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        addReader(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("一年级"));
        addReader(QStringLiteral("A002"), QStringLiteral("张四"), QStringLiteral("二年级"));
        addReader(QStringLiteral("B001"), QStringLiteral("李四"), QStringLiteral("教师"));
    }
    void cleanup()
    {
        // Released in reverse order of creation, so the prompter goes before the library it
        // served.
        m_prompter.reset();
        m_library.reset();
    }

    void memoIsStoredOnExitAndShownAgain()
    {
        {
            // The window lives in its own block, so it is destroyed before the database is read.
            // The later check therefore sees what the exit button stored, not anything written by
            // a destructor afterwards.
            TFrmPrintReaderCard cards({});
            cards.show();
            QVERIFY(cards.Rb1->isChecked());
            QCOMPARE(cards.Memo1->toPlainText(), circulation::DefaultCardMemo());
            SaveScreenshot(cards, QStringLiteral("reader-card-window"));
            cards.Memo1->setPlainText(QStringLiteral("1、凭证借书。\n2、遗失请挂失。"));
            QTest::mouseClick(cards.BtExit, Qt::LeftButton);
            QVERIFY(!cards.isVisible());
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT Rcardmemo FROM AcctInfo")).toString(),
            QStringLiteral("1、凭证借书。\n2、遗失请挂失。"));
        // A second window must show the stored memo rather than DefaultCardMemo, which proves it
        // loads the memo from AcctInfo.
        TFrmPrintReaderCard again({});
        again.show();
        QCOMPARE(again.Memo1->toPlainText(), QStringLiteral("1、凭证借书。\n2、遗失请挂失。"));
    }

    void cardsFollowTheListsSearch()
    {
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        QStringList printed;
        // Stands in for the card window that the list opens as a dialog: it records the reader
        // codes the window would print and rejects it, so nothing is printed.
        const auto look = [&printed](QDialog &dialog) {
            auto &cards = dynamic_cast<TFrmPrintReaderCard &>(dialog);
            cards.show();
            printed = codes(cards.Readers());
            return int(QDialog::Rejected);
        };
        m_prompter->onNextDialog(look);
        list->SBtCard->click();
        QCOMPARE(printed, (QStringList{"A001", "A002", "B001"}));

        // After searching "A00" the list holds two readers, and the next card click must offer
        // exactly those two, not all three.
        list->Editcode->setText(QStringLiteral("A00"));
        list->SbtFindClick();
        QCOMPARE(list->EditQty->text(), QStringLiteral("2"));
        m_prompter->onNextDialog(look);
        list->SBtCard->click();
        QCOMPARE(printed, (QStringList{"A001", "A002"}));
        QVERIFY(m_prompter->messages().isEmpty());
    }

    // The delivered front prints the library, the reader, the photo and the
    // card number as a barcode that scans; the back prints the memo as typed.
    void frontAndBackFromTheDeliveredLayouts()
    {
        // The condition binds "A%", so only A001 and A002 take part.
        TFrmPrintReaderCard cards({db::Condition{QStringLiteral("Code LIKE ?"), {QStringLiteral("A%")}}, 0});
        cards.show();
        // The front layout gets LibraryName as an extra field. A null report means preparation
        // failed, and the prompter's last text then carries the reason.
        const zk::LabelJob front(cards.TemplateName(), cards.Readers(),
            {{QStringLiteral("LibraryName"), QStringLiteral("城东小学图书室")}}, cards.windowTitle());
        const std::unique_ptr<zk::LabelReport> report = front.prepare();
        QVERIFY2(report, qPrintable(m_prompter->lastText()));
        QCOMPARE(report->pageCount(), 1);
        const zk::ReportPage page = report->page(0);
        // Both cards fit on a single page, and the test expects two images on it.
        QCOMPARE(page.images.size(), 2);
        const QStringList shown = texts(page);
        // "张三" comes from A001's row and "二年级" and "A002" from A002's, so both cards are checked
        // to have filled their fields.
        for (const QString &text : {QStringLiteral("城东小学图书室"), QStringLiteral("张三"), QStringLiteral("二年级"),
                 QStringLiteral("A002")})
            QVERIFY2(shown.contains(text), qPrintable(text));

        // scripts/test.sh installs the tools; without them the cards go unread,
        // which is a failure rather than a skip.
        const QStringList missing = MissingBarcodeTools();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing.join(u' ')));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
        QString error;
        QVERIFY2(zk::WriteReportPdf(*report, pdf, &error), qPrintable(error));
        // The PDF is written to a temporary folder and scanned; both card numbers must decode as
        // Code 128, in card order.
        QCOMPARE(ScanPdfBarcodes(pdf, dir.path()), (QStringList{"CODE-128:A001", "CODE-128:A002"}));

        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            preview.resize(900, 1000);
            preview.show();
            // Zooms to 100 percent before the screenshot so the saved image shows the card at its
            // printed scale.
            preview.ZoomTo(100);
            SaveScreenshot(preview, QStringLiteral("reader-card-preview"));
            return int(QDialog::Rejected);
        });
        cards.SbtPreviewClick();

        // Choosing Rb2 switches to the back layout, ReaderCardB.rmf. The memo is changed without
        // saving, so the preview has to take the memo as typed in the box.
        cards.Rb2->setChecked(true);
        QCOMPARE(cards.TemplateName(), QStringLiteral("ReaderCardB.rmf"));
        cards.Memo1->setPlainText(QStringLiteral("凭证借书\n遗失挂失"));
        QStringList backTexts;
        m_prompter->onNextDialog([&backTexts](QDialog &dialog) {
            auto &preview = dynamic_cast<TfrmNetScapePreview &>(dialog);
            preview.show();
            backTexts = texts(preview.QRPreview1->page());
            return int(QDialog::Rejected);
        });
        cards.SbtPreviewClick();
        // No message box may appear while either preview is built.
        QVERIFY(m_prompter->messages().isEmpty());
        // One back for each of the two cards.
        QCOMPARE(backTexts.count(QStringLiteral("凭证借书")), 2);
        QCOMPARE(backTexts.count(QStringLiteral("遗失挂失")), 2);
    }
};

QTEST_MAIN(TestReaderCards)
#include "test_readercards.moc"
