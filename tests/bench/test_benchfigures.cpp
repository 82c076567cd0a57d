// A benchmark's figures: a time past the bound printed beside it fails the
// benchmark, unless the run is one whose bounds are not judged.
#include "Measure.h"

#include <QTest>

class TestBenchFigures : public QObject {
    Q_OBJECT

private slots:
    void aTimePastItsBoundFailsTheRun_data()
    {
        QTest::addColumn<double>("ours");
        QTest::addColumn<bool>("judged");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("within") << 49.9 << true << 0;
        QTest::newRow("at the bound") << 50.0 << true << 0;
        QTest::newRow("past it") << 52.0 << true << 1;
        QTest::newRow("past it, not judged") << 52.0 << false << 0;
    }
    void aTimePastItsBoundFailsTheRun()
    {
        QFETCH(double, ours);
        QFETCH(bool, judged);
        QFETCH(int, exitCode);
        if (judged)
            qunsetenv(kBoundsNotJudged);
        else
            qputenv(kBoundsNotJudged, "1");
        Figures figures("bounds");
        figures.bounded("longest event-loop gap (vs bound)", ours, 50.0, 3000, QStringLiteral("open"));
        QCOMPARE(figures.exitCode(), exitCode);
    }
};

QTEST_GUILESS_MAIN(TestBenchFigures)
#include "test_benchfigures.moc"
