// The program's start on a generated library, each step in a fresh process
// as a librarian starts it: the program itself started as a process until
// its login window shows (start → login window, without the splash's pause)
// beside the same on the delivered database, and the business date
// confirmed → main window usable with the overdue lists open, in time and
// memory, beside the same on the library with no overdue loan (a business
// date before every due date). Neither comparison is a floor (the bare work
// giving the same): each is the program's own step where it has less to do,
// printed in the floor column with its line saying which.
//   startup_bench [copies]   (readers: a tenth, loans: twice the copies)
#include "Arguments.h"
#include "FrameFixture.h"
#include "Measure.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "app/MainWindow.h"
#include "app/PickerRegistration.h"
#include "db/Connection.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QDate kToday(2024, 3, 15);
// No generated loan is due before it.
const QDate kBeforeEveryLoan(2015, 1, 1);
const int kStarts = 5;

// The median time of kStarts starts of the program on the folder, each a
// process that ends as soon as its login window shows (BOOK_EXIT_AT_LOGIN);
// -1 when a start failed.
double StartToLogin(const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BOOK_HOME"), folder);
    environment.insert(QStringLiteral("BOOK_EXIT_AT_LOGIN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("BOOK_SPLASH_MS"), QStringLiteral("0"));
    bool failed = false;
    const double ms = MedianTimed(kStarts, [&] {
        QProcess book;
        book.setProcessEnvironment(environment);
        book.setProcessChannelMode(QProcess::ForwardedChannels);
        book.start(QStringLiteral(BOOK_PROGRAM), {});
        failed = failed || !book.waitForFinished(-1) || book.exitStatus() != QProcess::NormalExit
            || book.exitCode() != 0;
    });
    return failed ? -1 : ms;
}

// The grids of the overdue lists the main window opened.
QList<TZKDBGrid *> OverdueGrids(const TFrmMain &main)
{
    QList<TZKDBGrid *> grids;
    for (QWidget *child : main.findChildren<QWidget *>()) {
        const QString name = child->objectName();
        if (name == BookKind().overdueForm || name == MagazineKind().overdueForm)
            grids << child->findChild<TZKDBGrid *>(QStringLiteral("DBGrid1"));
    }
    grids.removeAll(nullptr);
    return grids;
}

// In the fresh process: the login, then the business date confirmed; the
// time until the main window is shown with its overdue lists, the memory
// they hold then and once their rows are read, and the overdue loans listed.
int StartMainWindow(const QString &folder, const QDate &date)
{
    UseProgramFolder(folder);
    TDMData data;
    if (!data.DataModuleCreate())
        return 1;
    DMData = &data;
    RegisterPickers();
    ScriptedPrompter prompter;
    QElapsedTimer timer;
    qint64 before = 0;
    prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
    prompter.onNextDialog([&](QDialog &dialog) {
        const int result = PickDate(date)(dialog);
        before = MemoryKiB("VmRSS:");
        timer.start();
        return result;
    });
    double usable = 0;
    qint64 shownKiB = 0;
    qint64 readKiB = 0;
    qint64 rows = 0;
    {
        TFrmMain main;
        if (!main.InitForm())
            return 1;
        main.showMaximized();
        QCoreApplication::processEvents();
        usable = timer.nsecsElapsed() / 1e6;
        shownKiB = MemoryKiB("VmRSS:") - before;
        const QList<TZKDBGrid *> grids = OverdueGrids(main);
        if (grids.size() != 2)
            return 1;
        // The rest of the rows as the event loop reads them.
        QElapsedTimer waiting;
        waiting.start();
        auto reading = [&] {
            return std::any_of(grids.begin(), grids.end(),
                [](TZKDBGrid *grid) { return grid->DataSource() && grid->DataSource()->isReading(); });
        };
        while (reading() && waiting.elapsed() < 600000)
            QCoreApplication::processEvents();
        readKiB = MemoryKiB("VmRSS:") - before;
        for (TZKDBGrid *grid : grids)
            rows += grid->DataSource() ? grid->DataSource()->recordCount() : 0;
        if (!prompter.messages().isEmpty())
            return 1;
    }
    DMData = nullptr;
    data.DataModuleDestroy();
    std::printf("%.3f %lld %lld %lld\n", usable, static_cast<long long>(shownKiB), static_cast<long long>(readKiB),
        static_cast<long long>(rows));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BOOK_SPLASH_MS", "0");
    QApplication app(argc, argv);
    const BenchArguments arguments
        = ParseBenchArguments("copies", 500000, {{QStringLiteral("--main"), 2}});
    if (arguments.step == QLatin1String("--main"))
        return StartMainWindow(arguments.values[0], QDate::fromString(arguments.values[1], Qt::ISODate));

    const int copies = arguments.size;
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("library"));
    const QString delivered = dir.filePath(QStringLiteral("delivered"));
    LayGeneratedProgramFolder(library, copies);
    LayProgramFolder(delivered, {0, 0, 0});

    Figures figures("start-up, each step in a fresh process");
    const double started = StartToLogin(library);
    const double startedDelivered = StartToLogin(delivered);
    figures.require(started >= 0 && startedDelivered >= 0, QStringLiteral("the program did not reach its login"));
    if (started >= 0 && startedDelivered >= 0)
        figures.time("start → login window (vs the delivered database)", started, startedDelivered, copies);

    const QList<double> overdue
        = FreshProcessFigures({QStringLiteral("--main"), library, kToday.toString(Qt::ISODate)});
    const QList<double> none
        = FreshProcessFigures({QStringLiteral("--main"), library, kBeforeEveryLoan.toString(Qt::ISODate)});
    figures.require(overdue.size() == 4 && none.size() == 4, QStringLiteral("the main window did not start"));
    if (overdue.size() == 4 && none.size() == 4) {
        figures.require(none[3] == 0, QStringLiteral("the library without overdue loans lists some"));
        figures.time("date confirmed → main window (vs no overdue loans)", overdue[0], none[0], qint64(overdue[3]));
        figures.memory(
            "  memory when usable (vs no overdue loans)", qint64(overdue[1]), qint64(none[1]), qint64(overdue[3]));
        figures.memory(
            "  memory once every overdue row is read", qint64(overdue[2]), qint64(none[2]), qint64(overdue[3]));
    }
    return figures.exitCode();
}
