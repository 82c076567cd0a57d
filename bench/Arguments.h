#pragma once
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

// A step a benchmark runs in a fresh process of its own ("--memory FOLDER"),
// with the number of values it takes.
struct BenchStep {
    QString option;
    int values = 1;
};

// The command line of a benchmark: either the size of what it generates
// (copies, records), or one of its fresh-process steps with its values.
struct BenchArguments {
    int size = 0;
    QString step;
    QStringList values;
};

// Reads the application's arguments: "[size]" or "STEP VALUE…". Anything
// else, or a size that is not a whole number from 0 on, prints the usage and
// ends the process with 2, rather than measuring a library nobody asked for.
inline BenchArguments ParseBenchArguments(const char *sizeName, int defaultSize, const QList<BenchStep> &steps = {})
{
    const QStringList arguments = QCoreApplication::arguments();
    BenchArguments parsed;
    parsed.size = defaultSize;
    if (arguments.size() == 2) {
        bool number = false;
        parsed.size = arguments[1].toInt(&number);
        if (number && parsed.size >= 0)
            return parsed;
    } else if (arguments.size() < 2) {
        return parsed;
    }
    for (const BenchStep &step : steps) {
        if (arguments[1] == step.option && arguments.size() == 2 + step.values) {
            parsed.step = step.option;
            parsed.values = arguments.mid(2);
            return parsed;
        }
    }
    std::fprintf(stderr, "usage: %s [%s]   (default %d)\n", qUtf8Printable(QFileInfo(arguments.value(0)).fileName()),
        sizeName, defaultSize);
    std::exit(2);
}
