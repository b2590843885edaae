// Prints what the system monitor reads, as JSON lines, so its figures can be compared with
// other tools and with a fixture tree:
//   monitor_dump [--root DIR] [--samples N] [--interval S] [--processes]
//   monitor_dump [--root DIR] --speed-test [ORIGIN]
#include "DumpJson.h"

#include "engine/monitor/SpeedTest.h"
#include "engine/monitor/SystemSampler.h"
#include "platform/SystemRoot.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// The defaults apply to options left out: three samples, three seconds apart, without processes.
struct Options {
    QString root;
    int samples = 3;
    double interval = 3;
    bool processes = false;
    bool speedTest = false;
    QString origin;
};

int usage(const char* problem)
{
    std::fprintf(stderr,
                 "monitor_dump: %s\n"
                 "usage: monitor_dump [--root DIR] [--samples N] [--interval S] [--processes]\n"
                 "       monitor_dump [--root DIR] --speed-test [http://127.0.0.1:PORT]\n",
                 problem);
    return 2;
}

// On failure returns nullopt and points *problem at a string literal, which the caller can print
// without owning it. On success *problem is left alone. When an option is repeated, the last value
// wins.
std::optional<Options> parse(const QStringList& arguments, const char** problem)
{
    Options options;
    // Starts at 1 because the first argument is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (argument == QLatin1String("--root") && hasValue) {
            options.root = arguments[++i];
        } else if (argument == QLatin1String("--samples") && hasValue) {
            options.samples = arguments[++i].toInt(&ok);
            // toInt clears ok for text that isn't a number; the range test then turns down values
            // such as 0, which parse well.
            ok = ok && options.samples >= 1;
        } else if (argument == QLatin1String("--interval") && hasValue) {
            options.interval = arguments[++i].toDouble(&ok);
            // The upper bound keeps the later conversion to microseconds in range: 3600 s is
            // 3,600,000,000, which fits even a 32-bit unsigned long. A NaN fails both comparisons
            // and is refused.
            ok = ok && options.interval >= 0 && options.interval <= 3600;
        } else if (argument == QLatin1String("--processes")) {
            options.processes = true;
        } else if (argument == QLatin1String("--speed-test")) {
            options.speedTest = true;
            // The origin is optional, so an argument starting with "--" is left for the next
            // round: in "--speed-test --root DIR", --root is still read as an option.
            if (hasValue && !arguments[i + 1].startsWith(QLatin1String("--")))
                options.origin = arguments[++i];
        } else {
            *problem = "unknown option or missing value";
            return std::nullopt;
        }
        if (!ok) {
            *problem = "--samples takes a whole number from 1, --interval seconds from 0 to 3600";
            return std::nullopt;
        }
    }
    return options;
}

// Flushes after each line, since stdout is usually buffered in blocks when piped and a reader
// would otherwise wait through the intervals.
void printLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs on the event loop started in main, and its exit call is what ends that loop. A run without
// a result prints null and still exits with 0.
QCoro::Task<> speedTest()
{
    const std::optional<double> mbps = co_await SpeedTest::run();
    printLine(OrderedJson().add("mbps", mbps ? QJsonValue(*mbps) : QJsonValue(QJsonValue::Null)).text());
    QCoreApplication::exit(0);
}

// Prints one line of direct probes, then one line for each sample, all taken from the same
// sampler.
void sample(const Options& options)
{
    printLine(DumpJson::probes().text());
    SystemSampler sampler;
    if (options.processes)
        sampler.setIncludeProcesses(true);
    for (int i = 0; i < options.samples; ++i) {
        // Sleeps only between samples: 3 samples at 3 s make two pauses, 6 s in all. An interval
        // of 1.5 becomes 1,500,000 microseconds.
        if (i > 0)
            QThread::usleep(static_cast<unsigned long>(options.interval * 1e6));
        printLine(DumpJson::snapshot(sampler.sample()).text());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* problem = nullptr;
    const std::optional<Options> options = parse(app.arguments(), &problem);
    if (!options)
        return usage(problem);
    // Must come before the first probe or sample, so that all readings are taken under the chosen
    // root.
    if (!options->root.isEmpty())
        Platform::setSystemRootForTesting(options->root);
    // Sampling blocks this thread and returns without entering the event loop.
    if (!options->speedTest) {
        sample(*options);
        return 0;
    }
    if (!options->origin.isEmpty() && !SpeedTest::setOriginForTesting(options->origin))
        return usage("the speed test's origin must be http://127.0.0.1:PORT");
    // Deferred until exec() is running, because QCoreApplication::exit() has no effect before the
    // loop starts and the program would then never end.
    QTimer::singleShot(0, &app, [] { speedTest(); });
    return app.exec();
}
