/*
 * Tests the class statistic window in its holdings and loans forms, and the chart dialog it opens,
 * each against a library opened anew in init. init sets the business date, builds a small class
 * tree under the seeded class kI plus a second class coded I2 elsewhere, and adds the same five
 * priced copies with varied IsOut states for each item kind. Each test sets EditSort, CmbState or
 * the period, clicks BtFind, and compares per-class figures from ADOQueryBill and the footer
 * against numbers traced from those rows. Chart tests register a handler on the ScriptedPrompter
 * before clicking BtChart, and that handler inspects the dialog it is given.
 */
#include "FrameFixture.h"
#include "LoanRows.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/ClassStatWindow.h"
#include "circulation/LoanQueryWindow.h"
#include "circulation/RankingWindow.h"
#include "circulation/StatChart.h"
#include "frame/GridFooter.h"
#include "frame/PickerOpeners.h"
#include "zk/data/ZKFieldFormats.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QChartView>
#include <QDateEdit>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using Loan = LoanRows::Loan;

namespace {

// Set as the session's business date in init; the loan tests expect the default period to run from
// the first of this month to this day.
const QDate kToday(2026, 3, 15);
const QString kI = QStringLiteral("000009"); // 文学, as seeded
// A child key is its parent's key plus a four-digit suffix, as init and chartReadsAtItsSize build
// them.
const QString kI2 = kI + QStringLiteral("0001");

// A figure of the listed classes by class code.
using Figures = QMap<QString, double>;

} // namespace

// Under QTEST_MAIN, init and cleanup run around each test slot, and each *_data slot feeds rows to
// the slot of the same name.
class TestClassStats : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Collects prompt texts, which tests read through texts() and lastText(), and runs the handler
    // given to onNextDialog on the chart dialog.
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }
    // Cheap to call repeatedly, since a LoanRows holds only a reference to the connection.
    LoanRows rows() const { return {db()}; }

    // SortName repeats the code, and only ParentKey places the class in the tree.
    void addClass(const QString &key, const QString &code, const QString &parent) const
    {
        db().exec(QStringLiteral("INSERT INTO Type (sKey, SortCode, SortName, ParentKey) VALUES (?, ?, ?, ?)"),
            {key, code, code, parent});
    }

    // The statistic lists one row per direct child of the chosen class, including children with
    // nothing counted, so tests compare the window's row count with this.
    int children(const QString &key) const
    {
        return Count(db(), QStringLiteral("SELECT COUNT(*) FROM Type WHERE ParentKey = ?"), {key});
    }

    // Code -> (figure) of every listed row.
    static QMap<QString, double> figures(const TMDIBaseQuery &window, const QString &field)
    {
        // Keyed by SortCode; if two rows shared a code, QMap::insert would keep only the later
        // row's figure.
        QMap<QString, double> values;
        const data::DataSet &set = window.ADOQueryBill;
        for (int row = 0; row < set.recordCount(); ++row)
            values.insert(set.valueAt(row, set.fieldIndex(QStringLiteral("SortCode"))).toString(),
                set.valueAt(row, set.fieldIndex(field)).toDouble());
        return values;
    }
    // The texts a chart shows: its title, marks and axis labels.
    static QStringList ShownTexts(const QGraphicsView &view)
    {
        QStringList texts;
        // Collects the text of both rich and simple text items, skipping hidden ones, so the
        // result is what a reader could see.
        for (const QGraphicsItem *item : view.scene()->items()) {
            if (!item->isVisible())
                continue;
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item))
                texts << text->toPlainText();
            else if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
                texts << simple->text();
        }
        return texts;
    }
    // No text of the chart lies over another.
    static void verifyNoMarkMeetsAnother(const QGraphicsView &view)
    {
        // Gathers each visible text with its box in scene coordinates, then checks each unordered
        // pair once, since j starts after i. Pairs where either text is empty are skipped.
        QList<QPair<QString, QRectF>> marks;
        for (const QGraphicsItem *item : view.scene()->items()) {
            if (!item->isVisible())
                continue;
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item))
                marks.append({text->toPlainText(), text->sceneBoundingRect()});
            else if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
                marks.append({simple->text(), simple->sceneBoundingRect()});
        }
        for (qsizetype i = 0; i < marks.size(); ++i) {
            for (qsizetype j = i + 1; j < marks.size(); ++j) {
                if (marks.at(i).first.isEmpty() || marks.at(j).first.isEmpty())
                    continue;
                // A text's box has a margin round its glyphs: a touch of the boxes is no overlap.
                const QRectF a = marks.at(i).second.adjusted(2, 2, -2, -2);
                // Each box shrinks by 2 on every side, so two boxes overlapping by 3 units still
                // pass (a 1-unit gap after shrinking), while an overlap of 5 fails.
                QVERIFY2(!a.intersects(marks.at(j).second.adjusted(2, 2, -2, -2)),
                    qPrintable(marks.at(i).first + QStringLiteral(" over ") + marks.at(j).first));
            }
        }
    }
    // The texts of the chart's legend beside it.
    static QStringList LegendTexts(const TFrmBaseChart &chart)
    {
        // Only visible labels with non-empty text count as legend entries.
        QStringList texts;
        for (const QLabel *label : chart.Legend->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    }
    // Every entry of the legend shows whole, beside the chart and no lower
    // than its bottom, and every text of the chart lies within its view.
    static void verifyTheLegendFits(const TFrmBaseChart &chart)
    {
        const QGraphicsView &view = *chart.ChartView;
        for (const QGraphicsItem *item : view.scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (!text || !item->isVisible() || text->toPlainText().isEmpty())
                continue;
            // mapFromScene turns the scene box into a viewport polygon; its bounding rect must lie
            // wholly inside the viewport.
            QVERIFY2(view.viewport()->rect().contains(view.mapFromScene(text->sceneBoundingRect()).boundingRect()),
                qPrintable(text->toPlainText() + QStringLiteral(" beyond the chart")));
        }
        const QRect chartBox = chart.ChartView->geometry();
        for (const QLabel *label : chart.Legend->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            // The label's top-left is mapped into the chart dialog's coordinates so that its box
            // can be tested against the dialog's own rect.
            const QRect box(label->mapTo(&chart, QPoint(0, 0)), label->size());
            QVERIFY2(chart.rect().contains(box) && box.top() >= chartBox.top() && box.bottom() <= chartBox.bottom(),
                qPrintable(label->text() + QStringLiteral(" beyond the chart")));
            // A label smaller than its size hint in either direction is taken to be cut off.
            QVERIFY2(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height(),
                qPrintable(label->text() + QStringLiteral(" cut")));
        }
    }
    // Drops zero figures so that expectations name only the classes with something counted, even
    // though rows with zeros are listed.
    static QMap<QString, double> nonZero(const QMap<QString, double> &all)
    {
        QMap<QString, double> values;
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it.value() != 0)
                values.insert(it.key(), it.value());
        return values;
    }

private Q_SLOTS:
    void init()
    {
        // A fresh library and prompter per test, so rows added by one test are gone in the next.
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Set before any window opens, so the windows' default periods derive from kToday.
        CurrentSession().setBusinessDate(kToday);
        // 文学 > I2 > I24 > I247, and I3 beside I2; a second class coded I2
        // under 工业技术, whose key is the higher.
        addClass(kI2, QStringLiteral("I2"), kI);
        addClass(kI + QStringLiteral("0002"), QStringLiteral("I3"), kI);
        addClass(kI2 + QStringLiteral("0001"), QStringLiteral("I24"), kI2);
        addClass(kI2 + QStringLiteral("00010001"), QStringLiteral("I247"), kI2 + QStringLiteral("0001"));
        addClass(QStringLiteral("0000180005"), QStringLiteral("I2"), QStringLiteral("000018"));
        // The same five copies go in for every kind, so the book and magazine rows of
        // holdingsByClass_data share their expected figures.
        for (const ItemKind *kind : ItemKinds()) {
            auto copy = [&](const QString &code, const QString &cls, double price, const QVariant &state) {
                rows().copy(*kind, code,
                    {{QStringLiteral("SortCode"), cls}, {QStringLiteral("BookPrice"), price},
                        {QStringLiteral("IsOut"), state}});
            };
            // IsOut is null for AT-I and empty for CHILD; DEEP is lent, T is scrapped, and NOCLASS
            // is in under ZZZ, a code absent from the Type rows added here.
            copy(QStringLiteral("AT-I"), QStringLiteral("I"), 10, QVariant());
            copy(QStringLiteral("CHILD"), QStringLiteral("I2"), 20, QStringLiteral(""));
            copy(QStringLiteral("DEEP"), QStringLiteral("I247"), 30, QStringLiteral("外借"));
            copy(QStringLiteral("T"), QStringLiteral("T"), 40, QStringLiteral("报废"));
            copy(QStringLiteral("NOCLASS"), QStringLiteral("ZZZ"), 50, QStringLiteral("在馆"));
        }
    }
    void cleanup()
    {
        // Drops the class picker hook that loansByClassInThePeriod installs, so no later test
        // picks through it; then the prompter and the library go.
        Pickers().pickClass = nullptr;
        m_prompter.reset();
        m_library.reset();
    }

    void holdingsByClass_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<int>("state"); // -1 none, 0 在馆, 1 外借, 2 报废
        QTest::addColumn<QString>("parentKey");
        QTest::addColumn<Figures>("qty");
        QTest::addColumn<Figures>("sum");
        using M = Figures;
        for (bool magazine : {false, true}) {
            const QString k = magazine ? QStringLiteral("magazine ") : QStringLiteral("book ");
            QTest::newRow(qPrintable(k + QStringLiteral("top level, every class")))
                << magazine << QString() << -1 << QStringLiteral("00") << M{{"I", 3}, {"T", 1}}
                << M{{"I", 60}, {"T", 40}};
            // State 在馆 matches AT-I's null and CHILD's empty state, giving 2 copies and 10+20 =
            // 30; NOCLASS's 在馆 copy is in no listed class.
            QTest::newRow(qPrintable(k + QStringLiteral("在馆 counts a missing and an empty state")))
                << magazine << QString() << 0 << QStringLiteral("00") << M{{"I", 2}} << M{{"I", 30}};
            QTest::newRow(qPrintable(k + QStringLiteral("外借")))
                << magazine << QString() << 1 << QStringLiteral("00") << M{{"I", 1}} << M{{"I", 30}};
            QTest::newRow(qPrintable(k + QStringLiteral("报废")))
                << magazine << QString() << 2 << QStringLiteral("00") << M{{"T", 1}} << M{{"T", 40}};
            // The copy classed at I itself counts in none of I's children.
            QTest::newRow(qPrintable(k + QStringLiteral("children of a class, three levels down counted")))
                << magazine << QStringLiteral("I") << -1 << kI << M{{"I2", 2}} << M{{"I2", 50}};
            QTest::newRow(qPrintable(k + QStringLiteral("a repeated code takes the lowest key")))
                << magazine << QStringLiteral("i2") << -1 << kI2 << M{{"I24", 1}} << M{{"I24", 30}};
        }
    }
    void holdingsByClass()
    {
        QFETCH(bool, magazine);
        QFETCH(QString, classCode);
        QFETCH(int, state);
        QFETCH(QString, parentKey);
        QFETCH(Figures, qty);
        QFETCH(Figures, sum);
        TFrmQryClassStat window(HoldingsStatForm(magazine ? MagazineKind() : BookKind()));
        window.show();
        // Before any search, the window lists the children of the top key "00".
        QCOMPARE(window.ADOQueryBill.recordCount(), children(QStringLiteral("00")));
        window.EditSort->setText(classCode);
        // Index -1 leaves no state selected, which the data rows use for no state filter.
        window.CmbState->setCurrentIndex(state);
        window.BtFind->click();
        // A known code must raise no prompt; any text shown is printed in the failure.
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QCOMPARE(window.classKey(), parentKey);
        QCOMPARE(window.ADOQueryBill.recordCount(), children(parentKey));
        QCOMPARE(nonZero(figures(window, QStringLiteral("BookQty"))), qty);
        QCOMPARE(nonZero(figures(window, QStringLiteral("BookSum"))), sum);
        // The footer's BookQty must equal the sum of the listed quantities, e.g. 3+1 = 4 for the
        // top level with every state.
        double total = 0;
        for (double value : qty)
            total += value;
        QCOMPARE(window.DBSumList1->textOf(QStringLiteral("BookQty")).toDouble(), total);
        // Holdings have no period: no date caption over the boxes.
        QVERIFY(!window.LbCaption->isVisible());
        // Only one screenshot is taken: books, top level, every state.
        if (!magazine && classCode.isEmpty() && state < 0)
            SaveScreenshot(window, QStringLiteral("holdings-by-class"));
    }

    // 金额 is money: the prices of a class are added in whole
    // ten-thousandths, where adding them as binary fractions shows
    // 3340.00000000001, and the footer adds the rows the same way.
    void holdingsValueIsMoney()
    {
        // A hundred copies at 32.8 each are added to class I, on top of AT-I at 10.
        for (int i = 0; i < 100; ++i)
            rows().copy(BookKind(), QStringLiteral("P%1").arg(i),
                {{QStringLiteral("SortCode"), QStringLiteral("I")}, {QStringLiteral("BookPrice"), 32.8}});
        TFrmQryClassStat window(HoldingsStatForm(BookKind()));
        window.show();
        const data::DataSet &set = window.ADOQueryBill;
        const int code = set.fieldIndex(QStringLiteral("SortCode"));
        const int sum = set.fieldIndex(QStringLiteral("BookSum"));
        QStringList shown;
        for (int row = 0; row < set.recordCount(); ++row) {
            if (set.valueAt(row, code).toString() == u"I")
                shown << FieldDisplayText(set, row, sum);
        }
        QCOMPARE(shown, QStringList{QStringLiteral("3340")});
        // The footer adds T's 40 to I's 3340, giving 3380.
        QCOMPARE(window.DBSumList1->textOf(QStringLiteral("BookSum")), QStringLiteral("3380"));
    }

    void classBoxRefusesAnUnknownCodeAndEmptyIsTheTop()
    {
        TFrmQryClassStat window(HoldingsStatForm(BookKind()));
        window.show();
        window.EditSort->setText(QStringLiteral("I"));
        window.BtFind->click();
        QCOMPARE(window.ADOQueryBill.recordCount(), 2);
        window.EditSort->setText(QStringLiteral("NOPE"));
        window.BtFind->click();
        // An unknown code leaves the previous class and its rows in place.
        QCOMPARE(m_prompter->lastText(), QStringLiteral("无此分类号!"));
        QCOMPARE(window.classKey(), kI);
        QCOMPARE(window.ADOQueryBill.recordCount(), 2);
        // An empty box goes back to the top key "00" and all of its children.
        window.EditSort->clear();
        window.BtFind->click();
        QCOMPARE(window.classKey(), QStringLiteral("00"));
        QCOMPARE(window.ADOQueryBill.recordCount(), children(QStringLiteral("00")));
    }

    void loansByClassInThePeriod_data()
    {
        QTest::addColumn<bool>("magazine");
        for (bool magazine : {false, true})
            QTest::newRow(magazine ? "magazine" : "book") << magazine;
    }
    void loansByClassInThePeriod()
    {
        QFETCH(bool, magazine);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        const QString open = QStringLiteral("未还");
        rows().loan(kind, {QStringLiteral("CHILD"), QStringLiteral("R1"), QStringLiteral("已还"), QDate(2026, 3, 2)});
        // A copy lent twice in the period counts twice.
        rows().loan(kind, {QStringLiteral("CHILD"), QStringLiteral("R1"), QStringLiteral("已还"), QDate(2026, 3, 5)});
        rows().loan(kind, {QStringLiteral("DEEP"), QStringLiteral("R1"), open, QDate(2026, 3, 3)});
        rows().loan(kind, {QStringLiteral("T"), QStringLiteral("R1"), open, kToday});
        // A 预约 loan inside the period and an open loan from before it, both on a copy classed at
        // I, must count toward no figure.
        rows().loan(kind, {QStringLiteral("AT-I"), QStringLiteral("R1"), QStringLiteral("预约"), QDate(2026, 3, 4)});
        rows().loan(kind, {QStringLiteral("AT-I"), QStringLiteral("R1"), open, QDate(2026, 2, 27)});

        TFrmQryClassStat window(LoansStatForm(kind));
        window.show();
        // The default period runs from the first of kToday's month to kToday.
        QCOMPARE(window.DateFrom->date(), QDate(2026, 3, 1));
        QCOMPARE(window.DateTo->date(), kToday);
        QCOMPARE(window.PrintDateLine, QStringLiteral("借书日期: 从2026-03-01 到 2026-03-15"));
        QCOMPARE(window.ADOQueryBill.recordCount(), children(QStringLiteral("00")));
        using M = Figures;
        QCOMPARE(nonZero(figures(window, QStringLiteral("BookQty"))), (M{{"I", 3}, {"T", 1}}));
        // BeQty counts the two 已还 loans of CHILD; NotQty counts the open loans of DEEP and T.
        QCOMPARE(nonZero(figures(window, QStringLiteral("BeQty"))), (M{{"I", 2}}));
        QCOMPARE(nonZero(figures(window, QStringLiteral("NotQty"))), (M{{"I", 1}, {"T", 1}}));
        QCOMPARE(window.DBSumList1->textOf(QStringLiteral("BookQty")).toInt(), 4);

        // The picker leaves the typed period as it was.
        Pickers().pickClass = [](QWidget *, const QString &) { return PickedItem{QStringLiteral("I"), {}, kI}; };
        window.DateFrom->setDate(QDate(2026, 2, 1));
        // SpeedButton1 runs the picker hook, and its picked code is written into EditSort.
        window.SpeedButton1->click();
        QCOMPARE(window.EditSort->text(), QStringLiteral("I"));
        QCOMPARE(window.DateFrom->date(), QDate(2026, 2, 1));
        window.BtFind->click();
        QCOMPARE(window.PrintDateLine, QStringLiteral("借书日期: 从2026-02-01 到 2026-03-15"));
        QCOMPARE(nonZero(figures(window, QStringLiteral("BookQty"))), (M{{"I2", 3}}));
        // The window's object name follows the item kind.
        QCOMPARE(window.objectName(), magazine ? QStringLiteral("FrmQryBorrowqS") : QStringLiteral("FrmQryBorrowS"));
    }

    void printSubtitleStaysWithItsWindow()
    {
        for (const ItemKind *kind : ItemKinds()) {
            {
                TFrmQryClassStat stats(LoansStatForm(*kind));
                stats.show();
                QCOMPARE(stats.PrintSubtitle,
                    kind->isMagazine ? QStringLiteral("期刊借阅分类统计") : QStringLiteral("图书借阅分类统计"));
            }
            TFrmQryLoan later(circulation::QryBorrowForm(*kind));
            QCOMPARE(later.PrintSubtitle, QString());
            TFrmQryClassStat holdings(HoldingsStatForm(*kind));
            holdings.show();
            QCOMPARE(holdings.PrintSubtitle, QString());
            QCOMPARE(CurrentSession().queryPrintSubtitle(), QString());
        }
    }

    void chartHoldsOnePointPerRow()
    {
        rows().loan(
            BookKind(), {QStringLiteral("CHILD"), QStringLiteral("R1"), QStringLiteral("已还"), QDate(2026, 3, 2)});
        rows().loan(
            BookKind(), {QStringLiteral("DEEP"), QStringLiteral("R1"), QStringLiteral("未还"), QDate(2026, 3, 3)});
        rows().loan(BookKind(), {QStringLiteral("T"), QStringLiteral("R1"), QStringLiteral("未还"), kToday});
        TFrmQryClassStat window(LoansStatForm(BookKind()));
        window.show();
        // The caption stays hidden in the loans form too.
        QVERIFY(!window.LbCaption->isVisible());
        SaveScreenshot(window, QStringLiteral("loans-by-class"));
        const data::DataSet &set = window.ADOQueryBill;
        // The figures of one field in row order, which the chart's slices, bars and points must
        // follow.
        auto expected = [&](const QString &field) {
            QList<double> values;
            for (int row = 0; row < set.recordCount(); ++row)
                values << set.valueAt(row, set.fieldIndex(field)).toDouble();
            return values;
        };

        // The handler returns Rejected as the dialog's result after hiding the chart.
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &chart = dynamic_cast<TFrmBorrowStatChart &>(dialog);
            chart.show();
            QTest::qWait(50);
            // QCOMPARE and QVERIFY return from the enclosing function on failure; this lambda
            // keeps that return inside itself, so hide and the result still run. The check after
            // BtChart then reports the failure.
            [&] {
                QCOMPARE(chart.windowTitle(), QStringLiteral("统计图"));
                // Items 0, 1 and 2 of CmbItem select BookQty, BeQty and NotQty, as the checks
                // below use them.
                QCOMPARE(chart.CmbItem->count(), 3);
                QCOMPARE(chart.DBChart->series().size(), 1);
                auto *pie = qobject_cast<QPieSeries *>(chart.DBChart->series().first());
                QVERIFY(pie);
                QList<double> values;
                for (QPieSlice *slice : pie->slices())
                    values << slice->value();
                QCOMPARE(values, expected(QStringLiteral("BookQty")));
                QVERIFY(pie->slices().first()->label().startsWith(
                    set.valueAt(0, set.fieldIndex(QStringLiteral("SortCode"))).toString()));
                // One slice for each row of the statistic.
                QCOMPARE(pie->slices().size(), set.recordCount());
                SaveScreenshot(chart, QStringLiteral("loans-by-class-pie"));

                // SbtType2 replaces the pie with a single bar series of the same figures.
                chart.SbtType2->click();
                auto *bars = qobject_cast<QBarSeries *>(chart.DBChart->series().first());
                QVERIFY(bars);
                QCOMPARE(chart.DBChart->series().size(), 1);
                QCOMPARE(bars->barSets().size(), 1);
                values.clear();
                for (int i = 0; i < bars->barSets().first()->count(); ++i)
                    values << bars->barSets().first()->at(i);
                QCOMPARE(values, expected(QStringLiteral("BookQty")));

                // 已还数 redraws in the kind last chosen.
                chart.CmbItem->setCurrentIndex(1);
                bars = qobject_cast<QBarSeries *>(chart.DBChart->series().first());
                QVERIFY(bars);
                values.clear();
                for (int i = 0; i < bars->barSets().first()->count(); ++i)
                    values << bars->barSets().first()->at(i);
                QCOMPARE(values, expected(QStringLiteral("BeQty")));

                // SbtType3 switches to a line, and item 2 then plots NotQty.
                chart.SbtType3->click();
                chart.CmbItem->setCurrentIndex(2);
                auto *line = qobject_cast<QLineSeries *>(chart.DBChart->series().first());
                QVERIFY(line);
                values.clear();
                for (const QPointF &point : line->points())
                    values << point.y();
                QCOMPARE(values, expected(QStringLiteral("NotQty")));
            }();
            chart.hide();
            return int(QDialog::Rejected);
        });
        window.BtChart->click();
        QVERIFY(!QTest::currentTestFailed());
        // The period set up on the first show stays after the chart closed.
        QCOMPARE(window.DateFrom->date(), QDate(2026, 3, 1));
    }

    // 统计图 reads at its size: the pie's slices in colours told apart, the
    // bars under class codes shown whole, counted in whole numbers (the
    // largest count is 7, which an axis of its own choosing cuts into 1.9,
    // 3.9, …), and no mark over another. Five classes below one class, 22
    // classes of a library's real codes, and every top-level class.
    void chartReadsAtItsSize_data()
    {
        QTest::addColumn<QString>("classCode"); // chosen in the window; empty: the top level
        QTest::addColumn<Figures>("loans"); // per class code
        // K3 has no loans, yet it still gets a row of its own.
        QTest::newRow("five classes") << QStringLiteral("K")
                                      << Figures{{"K0", 7}, {"K1", 1}, {"K2", 3}, {"K3", 0}, {"K4", 5}};
        QTest::newRow("every top-level class") << QString()
                                               << Figures{{"B", 3}, {"I", 7}, {"K", 5}, {"T", 2}, {"Z", 1}};
        // No loans in the period: every class a 0.0% entry of the legend.
        QTest::newRow("empty period") << QString() << Figures{};
        // All 22 codes are made children of K, so the chart must show 22 entries with codes of
        // differing lengths.
        QTest::newRow("22 real classes") << QStringLiteral("K")
                                         << Figures{{"I206.7", 12}, {"I207.42", 1}, {"I247.5", 9}, {"I266", 1},
                                                {"I313.45", 2}, {"I561.45", 1}, {"I712.45", 3}, {"TP312.8", 11},
                                                {"TP311.13", 1}, {"TP393.4", 1}, {"TP181", 4}, {"TN929.5", 1},
                                                {"O13", 7}, {"O141", 1}, {"G624.2", 2}, {"G634.3", 1}, {"H319.4", 6},
                                                {"K825.6", 1}, {"B848.4", 2}, {"F272.9", 1}, {"D920.4", 1},
                                                {"R197.1", 5}};
    }
    void chartReadsAtItsSize()
    {
        QFETCH(QString, classCode);
        QFETCH(Figures, loans);
        const QString kK = QStringLiteral("000011"); // 历史、地理, as seeded
        int child = 0;
        // Child classes are added only when a class is chosen, keyed kK+0001 upward in the map's
        // key order; K0, for example, gets 0000110001.
        if (!classCode.isEmpty()) {
            for (const QString &code : loans.keys())
                addClass(kK + QStringLiteral("%1").arg(++child, 4, 10, QLatin1Char('0')), code, kK);
        }
        int copies = 0;
        for (auto it = loans.begin(); it != loans.end(); ++it) {
            // Each loan figure becomes that many copies, each with one open loan on 2026-03-02,
            // inside the default period.
            for (int i = 0; i < int(it.value()); ++i) {
                const QString code = QStringLiteral("C%1").arg(++copies);
                rows().copy(BookKind(), code, {{QStringLiteral("SortCode"), it.key()}});
                rows().loan(BookKind(), {code, QStringLiteral("R1"), QStringLiteral("未还"), QDate(2026, 3, 2)});
            }
        }
        TFrmQryClassStat window(LoansStatForm(BookKind()));
        window.show();
        // Typing an empty code types nothing, leaving the top level.
        QTest::keyClicks(window.EditSort, classCode);
        window.BtFind->click();
        const data::DataSet &set = window.ADOQueryBill;
        QStringList codes;
        for (int row = 0; row < set.recordCount(); ++row)
            codes << set.valueAt(row, set.fieldIndex(QStringLiteral("SortCode"))).toString();
        QCOMPARE(codes.size(), classCode.isEmpty() ? children(QStringLiteral("00")) : int(loans.size()));
        // Only picks the name of the screenshots.
        const QString name = loans.isEmpty() ? QStringLiteral("empty")
            : classCode.isEmpty()                ? QStringLiteral("top")
            : loans.size() == 5                  ? QStringLiteral("five")
                                                 : QStringLiteral("real");

        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &chart = dynamic_cast<TFrmBorrowStatChart &>(dialog);
            chart.show();
            [&] {
                // Waits until the chart is on screen so that its geometry is real before anything
                // is measured.
                QVERIFY(QTest::qWaitForWindowExposed(&chart));
                auto *pie = qobject_cast<QPieSeries *>(chart.DBChart->series().first());
                QVERIFY(pie);
                const QList<QPieSlice *> slices = pie->slices();
                QSet<QRgb> colours;
                // Compares each slice's hue with the next, wrapping from the last to the first.
                // Distance is taken round the colour wheel: hues 350 and 20 give |diff| 330, then
                // 360-330 = 30, which fails against 60.
                for (qsizetype i = 0; i < slices.size(); ++i) {
                    colours.insert(slices.at(i)->color().rgb());
                    const int hue = slices.at(i)->color().hsvHue();
                    const int next = slices.at((i + 1) % slices.size())->color().hsvHue();
                    const int apart = std::min(std::abs(hue - next), 360 - std::abs(hue - next));
                    QVERIFY2(apart >= 60, qPrintable(QStringLiteral("slices %1 and %2: %3°").arg(i).arg(i + 1).arg(apart)));
                }
                // Every slice must have a colour of its own.
                QCOMPARE(colours.size(), slices.size());
                QTest::qWait(100);
                SaveScreenshot(chart, QStringLiteral("chart-") + name + QStringLiteral("-pie"));
                // Each class is named whole, on its slice or in the legend.
                const QStringList named = ShownTexts(*chart.ChartView) + LegendTexts(chart);
                // Each code must begin some text and be followed by a space, so code K1 is not
                // satisfied by a text starting K10.
                for (const QString &code : codes)
                    QVERIFY2(std::any_of(named.begin(), named.end(),
                                 [&code](const QString &text) { return text.startsWith(code + u' '); }),
                        qPrintable(code + QStringLiteral(" not in ") + named.join(u'|')));
                verifyNoMarkMeetsAnother(*chart.ChartView);
                verifyTheLegendFits(chart);

                chart.SbtType2->click();
                QTest::qWait(100);
                const QList<QAbstractAxis *> counts = chart.DBChart->axes(Qt::Vertical);
                QCOMPARE(counts.size(), 1);
                auto *axis = qobject_cast<QValueAxis *>(counts.first());
                QVERIFY(axis);
                double most = 0;
                for (double value : loans)
                    most = std::max(most, value);
                QVERIFY(axis->max() >= most);
                // With min 0, max 8 and 5 ticks, the step is 2, giving 0, 2, 4, 6, 8. Adding 1
                // before qFuzzyCompare lets a tick at 0 be compared, which qFuzzyCompare cannot do
                // with zero itself.
                const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
                for (int tick = 0; tick < axis->tickCount(); ++tick) {
                    const double value = axis->min() + tick * step;
                    QVERIFY2(qFuzzyCompare(value + 1, std::round(value) + 1), qPrintable(QString::number(value)));
                }
                const QStringList shown = ShownTexts(*chart.ChartView);
                for (const QString &text : shown)
                    QVERIFY2(!text.contains(QStringLiteral("...")), qPrintable(shown.join(u'|')));
                for (const QString &code : codes)
                    QVERIFY2(shown.contains(code), qPrintable(code + QStringLiteral(" not in ") + shown.join(u'|')));
                verifyNoMarkMeetsAnother(*chart.ChartView);
                SaveScreenshot(chart, QStringLiteral("chart-") + name + QStringLiteral("-bar"));
            }();
            chart.hide();
            return int(QDialog::Rejected);
        });
        window.BtChart->click();
        QVERIFY(!QTest::currentTestFailed());
    }
};

QTEST_MAIN(TestClassStats)
#include "test_classstats.moc"
