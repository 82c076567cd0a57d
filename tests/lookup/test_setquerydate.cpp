// The date dialog, opened as the program opens it: from a data grid's edit
// button, through the lookups the program installs at start-up.
#include "GridWindow.h"
#include "MemoryDataSet.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "lookup/LookupActions.h"
#include "lookup/SetQueryDateDialog.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/LookupHooks.h"
#include "zk/controls/ZKPanel.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBGridInplaceEdit.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using data::FieldType;
using State = data::DataSet::State;

namespace {

enum Column {
    Name,
    Day,
    Stamp
};

std::unique_ptr<MemoryDataSet> Loans()
{
    return std::make_unique<MemoryDataSet>(
        QList<data::Field>{{"Name", FieldType::String, 20, false}, {"Day", FieldType::Date, 0, false},
            {"Stamp", FieldType::DateTime, 0, false}},
        QList<QVariantList>{{"Alpha", QDate(2020, 1, 1), QDateTime(QDate(2020, 1, 1), QTime(9, 0))}});
}

} // namespace

class TestSetQueryDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The program's language, as its start-up sets it.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        InstallLookupHooks();
    }
    void cleanupTestCase() { zk::LookupHooks() = {}; }

    void enterWritesTodayAtMidnight()
    {
        auto set = Loans();
        GridWindow shown(*set, QSize(500, 200));
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        ScriptedPrompter prompter;
        QString caption;
        QDate shownDate;
        bool topPanelShown = true;
        prompter.onNextDialog([&](QDialog &dialog) {
            caption = dialog.windowTitle();
            dialog.show();
            auto &dates = dynamic_cast<TFrmSetQueryDate &>(dialog);
            shownDate = dates.MonthCalendar()->selectedDate();
            topPanelShown = dates.PnlTop()->isVisible();
            if (QTest::qWaitForWindowExposed(&dialog))
                SaveScreenshot(dialog, QStringLiteral("setquerydate-fromgrid"));
            QTest::keyClick(dates.MonthCalendar(), Qt::Key_Return);
            return dialog.result();
        });
        // The cell's button, from the keyboard: keypad "+".
        shown.grid->Columns().Items(Stamp)->setButtonStyle(TZKColumnButtonStyle::cbsEllipsis);
        TZKDBGridInplaceEdit *editor = shown.edit(Stamp);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(caption, QStringLiteral("选择日期"));
        QVERIFY(!topPanelShown);
        QCOMPARE(shownDate, QDate::currentDate());
        QCOMPARE(set->state(), State::Edit);
        const QVariant today(QDateTime(QDate::currentDate(), QTime(0, 0)));
        QCOMPARE(set->value(Stamp), today);
        // The open cell shows the day and gives it back when it closes.
        QCOMPARE(editor->text(), shown.grid->GetEditText(shown.grid->currentIndex()));
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(set->valueAt(0, Stamp), today);
    }

    void escapeWritesNothing()
    {
        auto set = Loans();
        GridWindow shown(*set, QSize(500, 200));
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        ScriptedPrompter prompter;
        bool closed = false;
        prompter.onNextDialog([&](QDialog &dialog) {
            dialog.show();
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
            closed = !dialog.isVisible();
            return dialog.result();
        });
        QVERIFY(shown.edit(Stamp));
        shown.grid->EditButtonClick();
        QVERIFY(closed);
        QCOMPARE(set->state(), State::Browse);
        QCOMPARE(set->value(Stamp), QVariant(QDateTime(QDate(2020, 1, 1), QTime(9, 0))));
    }

    // Chinese month and weekday names, no week numbers, and the style pass
    // of the dialog base (its caption follows the caption language).
    void chineseNamesWithoutWeekNumbers()
    {
        zk::SetLanguageMode(3);
        TFrmSetQueryDate dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        zk::SetLanguageMode(0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("選擇日期"));
        QCalendarWidget *calendar = dialog.MonthCalendar();
        QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        calendar->setCurrentPage(2026, 12);
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("十二月"));
        auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QStringList weekdays;
        for (int column = 0; column < days->model()->columnCount(); ++column)
            weekdays << days->model()->index(0, column).data().toString();
        QCOMPARE(weekdays.size(), 7);
        for (const QString &weekday : std::as_const(weekdays))
            QVERIFY2(weekday.startsWith(u'周'), qPrintable(weekdays.join(u' ')));
        SaveScreenshot(dialog, QStringLiteral("setquerydate"));
        dialog.close();
    }
};

QTEST_MAIN(TestSetQueryDate)
#include "test_setquerydate.moc"
