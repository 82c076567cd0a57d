/*
 * Tests for write-offs of book and magazine copies, most run once for each kind through BothKinds
 * and KindNamed. The kind's copyTable, loanTable and writeOffTable are spliced into the SQL.
 * m_fixture gives each test its own library dated kBusinessDay, and the picker openers are reset
 * before and after each test. Helpers insert copies, loans and write-offs directly, then the tests
 * drive the edit dialog or the list window and check the copy's IsOut state and the write-off
 * rows. RefuseWrites makes one table refuse a statement, to show that the copy and the write-off
 * change together or not at all.
 */
#include "FailureInjection.h"
#include "FormInput.h"
#include "KindRows.h"
#include "PerTestLibrary.h"
#include "Screenshots.h"
#include "catalog/WriteOffDataEditDialog.h"
#include "catalog/WriteOffDataWindow.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The fixture's business day. A new write-off's date box is expected to show it.
const QDate kBusinessDay(2024, 3, 15);

} // namespace

class TestWriteOffs : public QObject {
    Q_OBJECT

    PerTestLibrary m_fixture;

    const db::Connection &db() const { return m_fixture.db(); }
    ScriptedPrompter &prompter() const { return m_fixture.prompter(); }

    // Inserts a copy with the given IsOut state. The price defaults to "30". The publisher and
    // writer differ so the test can tell which one the dialog shows for each kind.
    void addCopy(const ItemKind &kind, const QString &code, const QString &state, const QString &price = "30")
    {
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Name, Publisher, Writer, BookPrice, IsOut) "
                                 "VALUES (?, ?, '人民出版社', '编辑部甲', ?, ?)")
                      .arg(kind.copyTable),
            {code, QStringLiteral("书") + code, price, state});
    }
    // A loan of the copy to reader R1. The state values used are "未还" for an open loan and "已还"
    // for a returned one.
    void addLoan(const ItemKind &kind, const QString &code, const QString &state)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State) VALUES (?, 'R1', ?)").arg(kind.loanTable),
            {code, state});
    }
    // Inserts a write-off for reader R1 with a fixed date and returns its new Id. The tests use
    // that Id as a list bookmark and as the dialog's KeyValue.
    qint64 addWriteOff(const ItemKind &kind, const QString &code, const QString &amount = "5")
    {
        return db().insert(
            QStringLiteral("INSERT INTO %1 (RCode, Code, RejectDate, Finesum) VALUES ('R1', ?, '2024-01-02', ?)")
                .arg(kind.writeOffTable),
            {code, amount});
    }
    QString state(const ItemKind &kind, const QString &code) const
    {
        return db()
            .scalar(QStringLiteral("SELECT IsOut FROM %1 WHERE Code = ?").arg(kind.copyTable), {code})
            .toString();
    }
    // code is a LIKE pattern. The default "%" counts every write-off of the kind.
    int writeOffs(const ItemKind &kind, const QString &code = QStringLiteral("%")) const
    {
        return Count(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code LIKE ?").arg(kind.writeOffTable), {code});
    }
    // Creates the magazine or the book subclass to match the kind. The unique_ptr owns the window,
    // so it is destroyed when the caller's pointer goes out of scope.
    static std::unique_ptr<TFrmRejectData> openList(const ItemKind &kind)
    {
        std::unique_ptr<TFrmRejectData> window(kind.isMagazine
                ? static_cast<TFrmRejectData *>(TMDIBaseData::Create<TFrmMagzRejectData>())
                : TMDIBaseData::Create<TFrmBookRejectData>());
        window->resize(900, 400);
        window->show();
        return window;
    }
    // Deletes the write-off of the Id through the list, answering the question with OK.
    void deleteThroughList(const ItemKind &kind, qint64 id)
    {
        auto window = openList(kind);
        // The list's bookmarks are write-off Ids.
        QVERIFY(window->ADOqData.gotoBookmark(id));
        prompter().answerNext(QMessageBox::Ok);
        window->BtDelete->click();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with a fresh library on kBusinessDay. The picker openers are reset so
        // stubs from an earlier test cannot leak in.
        m_fixture.begin(kBusinessDay);
        Pickers() = PickerOpeners();
    }
    void cleanup()
    {
        // The openers are reset again before the fixture ends, leaving the global Pickers() clean.
        Pickers() = PickerOpeners();
        m_fixture.end();
    }

    void savingAWriteOffMarksTheCopy_data() { BothKinds(); }
    void savingAWriteOffMarksTheCopy()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        // Price "28.5" is used so the amount box can be seen taking the copy's price.
        addCopy(k, QStringLiteral("C1"), QString(), QStringLiteral("28.5"));
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) VALUES ('R7', '张三', '学生')"));
        TFrmRejectDataEdit dialog(k, nullptr);
        dialog.EditMode = 1;
        dialog.show();
        QCOMPARE(dialog.DTPRejectDate->date(), kBusinessDay);
        Type(dialog.EditRcode, QStringLiteral("R7"));
        Leave(dialog.EditRcode);
        QCOMPARE(dialog.EditRName->text(), QStringLiteral("张三"));
        // A lower-case barcode with spaces still finds copy C1. The saved write-off holds the
        // trimmed text "c1", while copy C1 gets the written-off state.
        Type(dialog.EditBCode, QStringLiteral(" c1 "));
        Leave(dialog.EditBCode);
        QCOMPARE(dialog.EditBName->text(), QStringLiteral("书C1"));
        // For a magazine the box shows the Writer column, and for a book the Publisher column.
        QCOMPARE(
            dialog.EditPublisher->text(), k.isMagazine ? QStringLiteral("编辑部甲") : QStringLiteral("人民出版社"));
        // The amount defaults to the copy's price.
        QCOMPARE(dialog.EditRejectsum->text(), QStringLiteral("28.5"));
        SaveScreenshot(dialog, k.writeOffForm + QStringLiteral("Edit"));
        dialog.BtSaveExit->click();
        QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
        QCOMPARE(dialog.LastSavedCode, QStringLiteral("c1"));
        QCOMPARE(state(k, QStringLiteral("C1")), QStringLiteral("报废"));
        QSqlQuery row = db().query(
            QStringLiteral("SELECT RCode, RejectDate, Finesum FROM %1 WHERE Code = 'c1'").arg(k.writeOffTable));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("R7"));
        QCOMPARE(row.value(1).toDate(), kBusinessDay);
        QCOMPARE(row.value(2).toDouble(), 28.5);
    }

    void aBarcodeWithoutCopySavesAWriteOffOnly_data() { BothKinds(); }
    // With no copy for the barcode, nothing is filled in, the write-off is still saved, and no
    // copy's state changes.
    void aBarcodeWithoutCopySavesAWriteOffOnly()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QString());
        TFrmRejectDataEdit dialog(k, nullptr);
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditBCode, QStringLiteral("NONE"));
        Leave(dialog.EditBCode);
        QCOMPARE(dialog.EditBName->text(), QString());
        QCOMPARE(dialog.EditRejectsum->text(), QString());
        dialog.BtSaveExit->click();
        QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
        QCOMPARE(writeOffs(k, QStringLiteral("NONE")), 1);
        QCOMPARE(state(k, QStringLiteral("C1")), QString());
    }

    // The copy shown in the dialog has its barcode changed at another
    // workstation before the save: the write-off is refused whole, not
    // stored under a barcode no copy has any more.
    void aWriteOffOfACopyRenamedMeanwhileIsRefused_data() { BothKinds(); }
    void aWriteOffOfACopyRenamedMeanwhileIsRefused()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QString());
        TFrmRejectDataEdit dialog(k, nullptr);
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditBCode, QStringLiteral("C1"));
        Leave(dialog.EditBCode);
        QCOMPARE(dialog.EditBName->text(), QStringLiteral("书C1"));
        // The copy is renamed behind the dialog after the lookup, as another workstation would do.
        db().exec(QStringLiteral("UPDATE %1 SET Code = 'N1' WHERE Code = 'C1'").arg(k.copyTable));
        dialog.BtSaveExit->click();
        // The whole save is refused: one message, the dialog stays open, no write-off is stored
        // and the renamed copy keeps its state.
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("存盘失败！\n条码C1已被其他工作站修改或删除")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(writeOffs(k), 0);
        QCOMPARE(state(k, QStringLiteral("N1")), QString());
    }

    // A write-off deleted at another workstation while the list still shows
    // it: the second delete says so instead of reporting a delete.
    void deletingAWriteOffGoneMeanwhileIsRefused_data() { BothKinds(); }
    void deletingAWriteOffGoneMeanwhileIsRefused()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QStringLiteral("报废"));
        const qint64 id = addWriteOff(k, QStringLiteral("C1"));
        auto window = openList(k);
        QVERIFY(window->ADOqData.gotoBookmark(id));
        // The row is deleted in the database after the list has read it and made it current.
        db().exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(k.writeOffTable), {id});
        prompter().answerNext(QMessageBox::Ok);
        window->BtDelete->click();
        QCOMPARE(prompter().lastText(), QStringLiteral("删除出错！\n条码C1的报废记录已被其他工作站修改或删除"));
    }

    void aBarcodeIsRequired_data() { BothKinds(); }
    // A barcode of spaces only counts as empty and is refused before anything is written.
    void aBarcodeIsRequired()
    {
        QFETCH(QString, kind);
        TFrmRejectDataEdit dialog(KindNamed(kind), nullptr);
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditBCode, QStringLiteral("   "));
        dialog.BtSaveExit->click();
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("图书编号必须填写！")});
        QCOMPARE(writeOffs(KindNamed(kind)), 0);
    }

    // restored is the copy state expected after the write-off is deleted. An open loan gives "外借",
    // while a returned loan or no loan gives the empty state.
    void deletingGivesTheCopyItsStateBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loan");
        QTest::addColumn<QString>("restored");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s with an open loan", kind) << k << "未还"
                                                        << "外借";
            QTest::addRow("%s with a returned loan", kind) << k << "已还"
                                                           << "";
            QTest::addRow("%s never lent", kind) << k << ""
                                                 << "";
        }
    }
    void deletingGivesTheCopyItsStateBack()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loan);
        QFETCH(QString, restored);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QStringLiteral("报废"));
        // A second copy and write-off that must stay untouched by the delete.
        addCopy(k, QStringLiteral("C2"), QStringLiteral("报废"));
        if (!loan.isEmpty())
            addLoan(k, QStringLiteral("C1"), loan);
        const qint64 id = addWriteOff(k, QStringLiteral("C1"));
        addWriteOff(k, QStringLiteral("C2"));
        deleteThroughList(k, id);
        QVERIFY2(prompter().texts() == QStringList{QStringLiteral("是否删除此记录？")},
            qPrintable(prompter().texts().join(u'|')));
        QCOMPARE(state(k, QStringLiteral("C1")), restored);
        QCOMPARE(writeOffs(k, QStringLiteral("C1")), 0);
        QCOMPARE(state(k, QStringLiteral("C2")), QStringLiteral("报废"));
        QCOMPARE(writeOffs(k, QStringLiteral("C2")), 1);
    }

    void aCopyWrittenOffTwiceStaysUntilTheLastGoes_data() { BothKinds(); }
    // Two write-offs of one copy, one under "c1", are treated as the same copy. Deleting one keeps
    // the copy written off, and deleting the last clears its state.
    void aCopyWrittenOffTwiceStaysUntilTheLastGoes()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QStringLiteral("报废"));
        const qint64 first = addWriteOff(k, QStringLiteral("C1"));
        const qint64 second = addWriteOff(k, QStringLiteral("c1"));
        deleteThroughList(k, first);
        QCOMPARE(writeOffs(k), 1);
        QCOMPARE(state(k, QStringLiteral("C1")), QStringLiteral("报废"));
        deleteThroughList(k, second);
        QCOMPARE(writeOffs(k), 0);
        QCOMPARE(state(k, QStringLiteral("C1")), QString());
    }

    // The three failure cases: saving with the write-off insert refused, deleting with the
    // write-off delete refused, and deleting with the copy update refused.
    void failuresRollBackTheCopyWithTheWriteOff_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("refuseTheCopy");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, saving, write-off refused", kind) << k << false << false;
            QTest::addRow("%s, deleting, write-off refused", kind) << k << true << false;
            QTest::addRow("%s, deleting, copy refused", kind) << k << true << true;
        }
    }
    void failuresRollBackTheCopyWithTheWriteOff()
    {
        QFETCH(QString, kind);
        QFETCH(bool, deleting);
        QFETCH(bool, refuseTheCopy);
        const ItemKind &k = KindNamed(kind);
        if (!deleting) {
            addCopy(k, QStringLiteral("C1"), QString());
            // The write-off insert fails, so the copy must keep its empty state, which shows that
            // marking the copy was rolled back.
            RefuseWrites(db(), k.writeOffTable, QStringLiteral("INSERT"));
            TFrmRejectDataEdit dialog(k, nullptr);
            dialog.EditMode = 1;
            dialog.show();
            Type(dialog.EditBCode, QStringLiteral("C1"));
            dialog.BtSaveExit->click();
            QCOMPARE(prompter().lastText(), QStringLiteral("存盘失败！"));
            QVERIFY(dialog.isVisible());
            QCOMPARE(state(k, QStringLiteral("C1")), QString());
            QCOMPARE(writeOffs(k), 0);
            return;
        }
        addCopy(k, QStringLiteral("C1"), QStringLiteral("报废"));
        const qint64 id = addWriteOff(k, QStringLiteral("C1"));
        // Either the copy's UPDATE or the write-off's DELETE is refused. In both cases the copy
        // stays written off and the write-off stays.
        RefuseWrites(db(), refuseTheCopy ? k.copyTable : k.writeOffTable,
            refuseTheCopy ? QStringLiteral("UPDATE") : QStringLiteral("DELETE"));
        deleteThroughList(k, id);
        QCOMPARE(prompter().lastText(), QStringLiteral("删除出错！"));
        QCOMPARE(state(k, QStringLiteral("C1")), QStringLiteral("报废"));
        QCOMPARE(writeOffs(k), 1);
    }

    void changingTheBarcodeRestoresTheOldCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("otherWriteOffOfOldCopy");
        QTest::addColumn<QString>("oldState");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, old copy free", kind) << k << false << "外借";
            QTest::addRow("%s, old copy written off again", kind) << k << true << "报废";
        }
    }
    void changingTheBarcodeRestoresTheOldCopy()
    {
        QFETCH(QString, kind);
        QFETCH(bool, otherWriteOffOfOldCopy);
        QFETCH(QString, oldState);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QStringLiteral("报废"));
        addCopy(k, QStringLiteral("C2"), QString(), QStringLiteral("40"));
        // An open loan on C1, so a restored C1 becomes "外借".
        addLoan(k, QStringLiteral("C1"), QStringLiteral("未还"));
        const qint64 id = addWriteOff(k, QStringLiteral("C1"));
        if (otherWriteOffOfOldCopy)
            addWriteOff(k, QStringLiteral("C1"));

        TFrmRejectDataEdit dialog(k, nullptr);
        // Opens the write-off with this Id for editing.
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Id");
        dialog.KeyValue = QString::number(id);
        dialog.show();
        Type(dialog.EditBCode, QStringLiteral("C2"));
        Leave(dialog.EditBCode);
        // The amount follows the new copy's price, 40.
        QCOMPARE(dialog.EditRejectsum->text(), QStringLiteral("40"));
        dialog.BtSaveExit->click();
        QVERIFY2(prompter().texts().isEmpty(), qPrintable(prompter().texts().join(u'|')));
        // The old copy gets its state back from its loan, or stays written off while another
        // write-off still names it.
        QCOMPARE(state(k, QStringLiteral("C1")), oldState);
        QCOMPARE(state(k, QStringLiteral("C2")), QStringLiteral("报废"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Code FROM %1 WHERE Id = ?").arg(k.writeOffTable), {id}).toString(),
            QStringLiteral("C2"));
    }

    // amount is the expected box value after the typing. An unchanged barcode keeps the saved 5.
    // Changed and changed back gives C1's price of 30. Another copy gives 40, and an unknown
    // barcode leaves the box empty.
    void theAmountFollowsOnlyAChangedBarcode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, walked through unchanged", kind) << k << "C1"
                                                                << "5";
            QTest::addRow("%s, changed and changed back", kind) << k << "C2|C1"
                                                                << "30";
            QTest::addRow("%s, another copy", kind) << k << "C2"
                                                    << "40";
            QTest::addRow("%s, no such copy", kind) << k << "NONE"
                                                    << "";
        }
    }
    void theAmountFollowsOnlyAChangedBarcode()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C1"), QStringLiteral("报废"), QStringLiteral("30"));
        addCopy(k, QStringLiteral("C2"), QString(), QStringLiteral("40"));
        const qint64 id = addWriteOff(k, QStringLiteral("C1"), QStringLiteral("5"));
        TFrmRejectDataEdit dialog(k, nullptr);
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Id");
        dialog.KeyValue = QString::number(id);
        dialog.show();
        // Shown as saved, with the copy's title looked up.
        QCOMPARE(dialog.EditRejectsum->text(), QStringLiteral("5"));
        QCOMPARE(dialog.EditBName->text(), QStringLiteral("书C1"));
        // Each code in typed, split on '|', is typed and then left in turn, so "C2|C1" leaves the
        // box twice.
        for (const QString &code : typed.split(u'|')) {
            Type(dialog.EditBCode, code);
            Leave(dialog.EditBCode);
        }
        QCOMPARE(dialog.EditRejectsum->text(), amount);
    }

    void pickersFillTheBoxes_data() { BothKinds(); }
    void pickersFillTheBoxes()
    {
        QFETCH(QString, kind);
        const ItemKind &k = KindNamed(kind);
        addCopy(k, QStringLiteral("C2"), QString(), QStringLiteral("40"));
        QString presetSeen;
        // The stub records the preset the dialog passes and always picks C2.
        const PickerOpener copyPicker = [&presetSeen](QWidget *, const QString &preset) {
            presetSeen = preset;
            return PickedItem{QStringLiteral("C2"), QString(), QString()};
        };
        (k.isMagazine ? Pickers().pickMagazineCopy : Pickers().pickBookCopy) = copyPicker;
        Pickers().pickReader = [](QWidget *, const QString &) {
            return PickedItem{QStringLiteral("R9"), QStringLiteral("李四"), {}};
        };
        TFrmRejectDataEdit dialog(k, nullptr);
        dialog.EditMode = 1;
        dialog.show();
        // The text typed before picking is expected as the preset.
        Type(dialog.EditBCode, QStringLiteral("C"));
        // Both picker buttons are clicked. Together they fill the barcode, the amount from C2's
        // price, and the reader's code and name.
        dialog.SpeedButton1->click();
        dialog.SpeedButton3->click();
        QCOMPARE(presetSeen, QStringLiteral("C"));
        QCOMPARE(dialog.EditBCode->text(), QStringLiteral("C2"));
        QCOMPARE(dialog.EditRejectsum->text(), QStringLiteral("40"));
        QCOMPARE(dialog.EditRcode->text(), QStringLiteral("R9"));
        QCOMPARE(dialog.EditRName->text(), QStringLiteral("李四"));
    }

    // There are three write-offs: A1 and A10 for R1, and B1 for R2. "a1" matches A1 and A10. "B"
    // with "R1" finds only B1, although B1 belongs to R2, so the barcode is used before the
    // reader. "r2" finds B1.
    void quickSearchByCopyOrReader_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("found");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, both empty lists all", kind) << k << ""
                                                            << "" << 3;
            QTest::addRow("%s, barcode", kind) << k << "a1"
                                               << "" << 2;
            QTest::addRow("%s, barcode before reader", kind) << k << "B"
                                                             << "R1" << 1;
            QTest::addRow("%s, reader", kind) << k << ""
                                              << "r2" << 1;
        }
    }
    void quickSearchByCopyOrReader()
    {
        QFETCH(QString, kind);
        QFETCH(QString, copy);
        QFETCH(QString, reader);
        QFETCH(int, found);
        const ItemKind &k = KindNamed(kind);
        addWriteOff(k, QStringLiteral("A1"));
        addWriteOff(k, QStringLiteral("A10"));
        // Inserted without date or amount, for reader R2.
        db().exec(QStringLiteral("INSERT INTO %1 (RCode, Code) VALUES ('R2', 'B1')").arg(k.writeOffTable));
        auto window = openList(k);
        // The boxes are set without Return. SbtFind runs the search.
        window->EditBook->setText(copy);
        window->EditReader->setText(reader);
        window->SbtFind->click();
        QCOMPARE(window->ADOqData.recordCount(), found);
    }

    // The dialog gives a long title and the captions their room.
    void theDialogShowsALongTitleWhole()
    {
        const QString title = QStringLiteral("计算机网络：自顶向下方法（原书第七版）");
        db().exec(
            QStringLiteral("INSERT INTO Bookinfo (Code, Name, Publisher) VALUES ('C9', ?, '机械工业出版社')"), {title});
        TFrmRejectDataEdit dialog(BookKind(), nullptr);
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditBCode, QStringLiteral("C9"));
        Leave(dialog.EditBCode);
        QCOMPARE(dialog.EditBName->text(), title);
        // The title box must be wider than the title's drawn width in its own font.
        QVERIFY(dialog.EditBName->width() > dialog.EditBName->fontMetrics().horizontalAdvance(title));
        SaveScreenshot(dialog, QStringLiteral("FrmBookRejectDataEdit"));
    }
};

QTEST_MAIN(TestWriteOffs)
#include "test_writeoffs.moc"
