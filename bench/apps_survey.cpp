// Times the applications survey (AppScanner::survey) on a generated home against python3's
// plistlib loading the same 500 Info.plist files in one process, side by side with warm
// caches, and prints the time of each step of the survey.
//
//   apps_survey [rounds]      builds the home in a temporary folder (default 7 rounds; medians)
//   apps_survey --make DIR    only writes the generated home into DIR, for runs by hand
//
// The home: 500 bundles (half of them with binary Info.plists written by plistutil) in
// "/Applications" (moved below the home by BRIMWICK_TEST_APPS_ROOT), 20,000 ~/Library entries
// over the searched folders (named exactly after an application, helpers, names, vendor folders,
// gone applications' and orphans' entries) and a history of 300 applications, 100 of them gone.

#include "engine/apps/AppSurvey.h"
#include "engine/apps/Claim.h"
#include "engine/apps/History.h"
#include "engine/apps/HistoryFormat.h"
#include "engine/apps/InstalledApp.h"
#include "engine/apps/Library.h"
#include "engine/apps/Orphans.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The printed lines in main spell out "500 Info.plist" as text, so they must be changed along with
// this count. With 100 vendors it gives each vendor five applications.
constexpr int bundleCount = 500;
// The total that buildLibrary fills up to. Its fixed parts make 6,000 entries: 500 applications
// with 10 each, 100 vendors with 7 each and 100 gone applications with 3 each. The closing orphan
// loop adds the other 14,000.
constexpr int libraryEntries = 20'000;
constexpr int vendorCount = 100;
constexpr int goneCount = 100;
// Includes the gone applications: buildHistory writes 300 - 100 = 200 installed ones and then the
// 100 gone ones.
constexpr int historyCount = 300;

// Raised once per libraryEntry call. The orphan loop in buildLibrary stops on it, so an entry
// written by other means would not count towards the total.
int entriesWritten = 0;
// Taken once at start-up, in whole seconds, so all entries get the same date however long the
// building takes.
const qint64 tenDaysAgo = QDateTime::currentSecsSinceEpoch() - 10 * 86400;

// Ends the process with status 1 and does not return, so callers carry on as if their step had
// worked.
void fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Makes the parent folders first, as QFile does not create them, and replaces what the file held
// before. The path needs a folder part, since all before its last slash is taken as the folder.
// Without bytes the result is an empty file.
void writeFile(const QString& path, const QByteArray& bytes = {})
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write " + path);
}

// An entry of ~/Library, dated 10 days back so that the orphan rules look past the date rule.
void libraryEntry(const QString& home, const QString& relative, bool folder)
{
    const QString path = home + "/Library/" + relative;
    if (folder)
        QDir().mkpath(path);
    else
        writeFile(path);
    // Access time first, then modification time. They are set after the entry is made because
    // making it stamps it with the current time.
    const struct timespec times[2] = {{tenDaysAgo, 0}, {tenDaysAgo, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
    ++entriesWritten;
}

QString vendorOf(int app)
{
    return QStringLiteral("Vendor%1").arg(app % vendorCount);
}
// Application 123 becomes "com.vendor23.app123", its vendor "Vendor23" and its name "App 123". The
// bundles, the library entries and the history all build on these three functions, which is what
// makes them fit together.
QString idOf(int app)
{
    return QStringLiteral("com.vendor%1.app%2").arg(app % vendorCount).arg(app);
}
QString nameOf(int app)
{
    return QStringLiteral("App %1").arg(app);
}

// An information dictionary of the size bundles have: a few dozen keys, document types and
// URL schemes as nested arrays and dictionaries.
QByteArray infoPlist(int app)
{
    // The text is put together by hand and stays XML here; toBinary converts half of the files
    // later. All keys must stay inside the one outer dictionary that is opened here and closed at
    // the end.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n");
    // Values go in without XML escaping, so they must not hold "<" or "&". Both strings are passed
    // in one arg call, so a percent marker inside a key would not be filled with the value.
    const auto string = [&xml](const QString& key, const QString& value) {
        xml += QStringLiteral("\t<key>%1</key>\n\t<string>%2</string>\n").arg(key, value);
    };
    string("CFBundleIdentifier", idOf(app));
    // The bundle name carries the vendor in front, as in "Vendor23 App 123", while the folder on
    // disk is called "App 123.app". Every third application also has a display name without the
    // vendor, so the names to match differ between bundles.
    string("CFBundleName", vendorOf(app) + " " + nameOf(app));
    if (app % 3 == 0)
        string("CFBundleDisplayName", nameOf(app));
    // Application 123 gets version "4.2.3", from the remainders of 123 by 7, 11 and 5.
    string("CFBundleShortVersionString", QStringLiteral("%1.%2.%3").arg(app % 7).arg(app % 11).arg(app % 5));
    string("CFBundleVersion", QString::number(1000 + app));
    string("CFBundleExecutable", QStringLiteral("app%1").arg(app));
    string("CFBundlePackageType", "APPL");
    string("CFBundleDevelopmentRegion", "en");
    string("CFBundleInfoDictionaryVersion", "6.0");
    string("CFBundleIconFile", "AppIcon");
    string("LSMinimumSystemVersion", "12.0");
    string("LSApplicationCategoryType", "public.app-category.productivity");
    string("NSHumanReadableCopyright", QStringLiteral("Copyright © 2024 %1. All rights reserved.").arg(vendorOf(app)));
    string("NSPrincipalClass", "NSApplication");
    string("NSMainNibFile", "MainMenu");
    string("DTPlatformVersion", "14.0");
    string("DTSDKName", "macosx14.0");
    string("DTXcode", "1500");
    string("BuildMachineOSBuild", "23A344");
    xml += "\t<key>LSRequiresNativeExecution</key>\n\t<true/>\n";
    xml += "\t<key>NSHighResolutionCapable</key>\n\t<true/>\n";
    xml += "\t<key>CFBundleSupportedPlatforms</key>\n\t<array>\n\t\t<string>MacOSX</string>\n\t</array>\n";
    xml += "\t<key>CFBundleDocumentTypes</key>\n\t<array>\n";
    for (int type = 0; type < 4; ++type) {
        // Each arg call fills all places of the lowest marker left: the type number goes into both
        // the type name and the content type, then the identifier into the second marker. Type 2
        // of application 123 declares "com.vendor23.app123.doc2".
        xml += QStringLiteral("\t\t<dict>\n\t\t\t<key>CFBundleTypeName</key>\n\t\t\t<string>Document %1</string>\n"
                              "\t\t\t<key>CFBundleTypeRole</key>\n\t\t\t<string>Editor</string>\n"
                              "\t\t\t<key>LSItemContentTypes</key>\n\t\t\t<array>\n\t\t\t\t<string>%2.doc%1</string>\n"
                              "\t\t\t\t<string>public.plain-text</string>\n\t\t\t</array>\n"
                              "\t\t\t<key>LSHandlerRank</key>\n\t\t\t<string>Default</string>\n\t\t</dict>\n")
                   .arg(type)
                   .arg(idOf(app));
    }
    xml += "\t</array>\n";
    xml += QStringLiteral("\t<key>CFBundleURLTypes</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>CFBundleURLName</key>\n"
                          "\t\t\t<string>%1</string>\n\t\t\t<key>CFBundleURLSchemes</key>\n\t\t\t<array>\n"
                          "\t\t\t\t<string>app%2</string>\n\t\t\t</array>\n\t\t</dict>\n\t</array>\n")
               .arg(idOf(app))
               .arg(app);
    xml += "\t<key>LSEnvironment</key>\n\t<dict>\n\t\t<key>MallocNanoZone</key>\n\t\t<string>0</string>\n\t</dict>\n";
    xml += "</dict>\n</plist>\n";
    return xml.toUtf8();
}

// Converts the file in place by way of a ".bin" neighbour. The XML file is removed before the
// rename because QFile::rename does not overwrite an existing file. A plistutil that cannot be
// started also gives a status other than 0 and ends the run.
void toBinary(const QString& path)
{
    const int status = QProcess::execute("plistutil", {"-f", "bin", "-i", path, "-o", path + ".bin"});
    if (status != 0 || !QFile::remove(path) || !QFile::rename(path + ".bin", path))
        fail("plistutil could not convert " + path + " (scripts/setup installs libplist-utils)");
}

// Writes each bundle as an Info.plist and a one-byte executable, and returns the plist paths in
// application order. That list is what python3 loads later, so both sides work on the same files.
QStringList buildBundles(const QString& applications)
{
    QStringList plists;
    for (int app = 0; app < bundleCount; ++app) {
        // Most at the top, some in folders as suites and utilities are kept.
        const QString folder = app % 10 == 0 ? "/Utilities"
            : app % 10 == 1                  ? "/" + vendorOf(app) + " Suite"
                                             : QString();
        // Application 20 lands in "/Utilities/App 20.app", 21 in "/Vendor21 Suite/App 21.app" and
        // 22 directly at the top. That puts 50 bundles in Utilities and 50 in suite folders.
        const QString plist = applications + folder + "/" + nameOf(app) + ".app/Contents/Info.plist";
        writeFile(plist, infoPlist(app));
        // The file name has to equal the CFBundleExecutable value that infoPlist writes, "app123"
        // for application 123.
        writeFile(applications + folder + "/" + nameOf(app) + ".app/Contents/MacOS/" + QStringLiteral("app%1").arg(app),
                  "x");
        // Odd numbers become binary, 250 of the 500; main prints half the list's size as that
        // count and relies on this rule.
        if (app % 2 == 1)
            toBinary(plist);
        plists.append(plist);
    }
    return plists;
}

// The order matters at the end only: the orphan loop fills whatever is left up to libraryEntries,
// so new kinds of entries belong before it and then reduce the number of orphans.
void buildLibrary(const QString& home)
{
    // Installed applications: entries named after the identifier, helpers, names.
    for (int app = 0; app < bundleCount; ++app) {
        const QString id = idOf(app);
        libraryEntry(home, "Preferences/" + id + ".plist", false);
        libraryEntry(home, "Caches/" + id, true);
        libraryEntry(home, "Saved Application State/" + id + ".savedState", true);
        libraryEntry(home, "HTTPStorages/" + id, true);
        libraryEntry(home, "WebKit/" + id, true);
        libraryEntry(home, "Cookies/" + id + ".binarycookies", false);
        libraryEntry(home, "Containers/" + id, true);
        libraryEntry(home, "LaunchAgents/" + id + ".agent.plist", false);
        // The suffix stands in for a host part: the number times 7919 as eight hexadecimal digits,
        // padded with zeros. Application 1 gives "com.vendor1.app1.00001eef.plist".
        libraryEntry(home, QStringLiteral("Preferences/ByHost/%1.%2.plist").arg(id).arg(app * 7919, 8, 16, QChar('0')),
                     false);
        // Even applications get a folder under their name, odd ones a folder under their
        // identifier, so both ways of matching have work to do. Either way an application ends up
        // with ten entries here.
        if (app % 2 == 0)
            libraryEntry(home, "Logs/" + nameOf(app), true);
        else
            libraryEntry(home, "Application Support/" + id, true);
    }
    // Vendor folders, each holding a folder per application of the maker.
    for (int vendor = 0; vendor < vendorCount; ++vendor) {
        libraryEntry(home, "Application Support/" + vendorOf(vendor), true);
        libraryEntry(home, "Caches/" + vendorOf(vendor), true);
        // Stepping by vendorCount visits the applications whose remainder is this vendor: for
        // vendor 23 these are 23, 123, 223, 323 and 423. The paths then agree with vendorOf.
        for (int app = vendor; app < bundleCount; app += vendorCount)
            libraryEntry(home, "Application Support/" + vendorOf(vendor) + "/" + nameOf(app), true);
    }
    // Gone applications.
    for (int gone = 0; gone < goneCount; ++gone) {
        // The identifier and the name "Gone Tool" with its number must stay the same as in
        // buildHistory, which is the link between these entries and the applications they are left
        // from.
        const QString id = QStringLiteral("com.gone%1.tool").arg(gone);
        libraryEntry(home, "Preferences/" + id + ".plist", false);
        libraryEntry(home, "Caches/" + id, true);
        libraryEntry(home, QStringLiteral("Application Support/Gone Tool %1").arg(gone), true);
    }
    // Orphans and what the rules hold back: unknown makers, system and tool namespaces.
    for (int orphan = 0; entriesWritten < libraryEntries; ++orphan) {
        static const char* const folders[]
            = {"Caches", "Application Support", "Preferences", "Saved Application State", "HTTPStorages", "Logs",
               "WebKit"};
        // Six shapes against seven folders share no common factor, so every shape meets every
        // folder once in 42 rounds. The last shape uses an existing vendor's namespace with an
        // application that is not installed: round 11 makes "HTTPStorages/com.vendor11.extra11".
        static const char* const shapes[] = {"com.maker%1.product", "org.project%1.app.helper", "io.tool%1.cli",
                                             "com.apple.service%1", "net.studio%1.game",        "com.vendor%2.extra%1"};
        const QString id = QString::fromLatin1(shapes[orphan % 6])
                               .replace("%1", QString::number(orphan))
                               .replace("%2", QString::number(orphan % vendorCount));
        const QString folder = QString::fromLatin1(folders[orphan % 7]);
        // Preferences hold files, the other folders hold folders. Round 2 writes the file
        // "Preferences/io.tool2.cli.plist".
        libraryEntry(home, folder + "/" + id + (folder == "Preferences" ? ".plist" : ""), folder != "Preferences");
    }
}

// Encodes the history once; the same bytes are then written back before each timed round.
QByteArray buildHistory()
{
    QList<SeenApp> history;
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Every fourth identifier is in upper case, 50 of the 200, so a comparison that minds case
    // would take those installed applications for gone ones.
    for (int app = 0; app < historyCount - goneCount; ++app)
        history.append({app % 4 == 0 ? idOf(app).toUpper() : idOf(app), nameOf(app), seen});
    for (int gone = 0; gone < goneCount; ++gone)
        history.append({QStringLiteral("com.gone%1.tool").arg(gone), QStringLiteral("Gone Tool %1").arg(gone), seen});
    return AppScanner::HistoryFormat::encode(history);
}

// Sorts its own copy. With an even count it returns the upper of the two middle values, so 1, 2,
// 3, 4 gives 3. The list must not be empty, which main ensures by running at least one round.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Both values are in seconds; main turns them into milliseconds when it prints.
struct PythonTimes {
    double process = 0; // the whole run, interpreter start included
    double loading = 0; // the loop that loads the files, as the script times it
};

// Starts a fresh interpreter per call and passes the paths in a file, one to a line. The script
// times only its loop, while the timer here spans the process from start to exit. An error on any
// plist gives an exit code other than 0 and ends the benchmark.
PythonTimes pythonLoad(const QString& listFile)
{
    static const char* const script = "import plistlib, sys, time\n"
                                      "paths = open(sys.argv[1]).read().split('\\n')\n"
                                      "start = time.perf_counter()\n"
                                      "for path in paths:\n"
                                      "    with open(path, 'rb') as f:\n"
                                      "        plistlib.load(f)\n"
                                      "print(time.perf_counter() - start)\n";
    QElapsedTimer timer;
    timer.start();
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, listFile});
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        fail("python3 did not run: " + python.readAllStandardError() + python.errorString());
    PythonTimes times;
    times.process = timer.nsecsElapsed() / 1e9;
    times.loading = python.readAllStandardOutput().trimmed().toDouble();
    return times;
}

// Gives each run the same history to read, whatever an earlier run left in its place. Call it
// outside the timed stretch.
void restoreHistory(const QByteArray& history)
{
    writeFile(AppScanner::historyURL(), history);
}

// The survey once more, piece by piece, to show where its time goes.
void printSteps(const QByteArray& history)
{
    restoreHistory(history);
    QElapsedTimer timer;
    // Reads the clock before printing and restarts it afterwards, so the printing is charged to
    // neither step.
    const auto lap = [&timer](const char* step) {
        std::printf("    %-44s %8.2f ms\n", step, timer.nsecsElapsed() / 1e6);
        timer.restart();
    };
    timer.start();
    // Built after the timer starts, so its cost is part of the first step printed.
    AppScanner::SurveyContext context;
    const QList<InstalledApp> installed = AppScanner::installedApps(context.roots());
    context.rememberBundles(installed);
    lap("installed applications (list, Info.plist, dates)");
    QList<AppScanner::Item> items = AppScanner::listLibrary(true, context.roots().home);
    lap("~/Library listing");
    QList<AppScanner::Identity> identities;
    for (const InstalledApp& app : installed)
        identities.append(AppScanner::Identity(app.bundleID, app.names));
    const AppScanner::LibraryPlace library(context.roots().home);
    // This set and the items are shared by both claim calls, installed applications first and gone
    // ones second. The orphan search takes the items after both, so the steps cannot be reordered.
    QSet<QString> nested;
    AppScanner::claim(identities, items, nested, library);
    lap("claim for the installed applications");
    const QList<SeenApp> seen = AppScanner::readHistory();
    QSet<QString> installedIDs;
    for (const InstalledApp& app : installed)
        installedIDs.insert(app.bundleID.toLower());
    QList<AppScanner::Identity> goneIdentities;
    for (const SeenApp& app : seen) {
        // Identifiers are compared in lower case because the history holds some in upper case. The
        // set is asked first, so isInstalledAnywhere runs only for applications that the installed
        // list does not have.
        if (!installedIDs.contains(app.bundleID.toLower()) && !context.isInstalledAnywhere(app.bundleID))
            goneIdentities.append(AppScanner::Identity(app.bundleID, {app.name}));
    }
    lap("history read, gone applications found");
    AppScanner::claim(goneIdentities, items, nested, library);
    lap("claim for the gone applications");
    const AppScanner::Orphans orphans = AppScanner::findOrphans(items, installed, context);
    lap("orphans");
    // Writes back the list just read, unchanged, only to time the writing.
    AppScanner::saveHistory(seen);
    lap("history written");
    std::printf("    (%lld installed, %lld gone, %lld orphans offered, %lld held back)\n", qlonglong(installed.size()),
                qlonglong(goneIdentities.size()), qlonglong(orphans.found.size()), qlonglong(orphans.skipped.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Make mode needs exactly the flag and a folder. Otherwise the first argument is the number of
    // rounds; text that is not a number reads as 0 and is raised to 1.
    const bool makeOnly = arguments.size() == 3 && arguments.at(1) == "--make";
    const int rounds = !makeOnly && arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 7;

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    // The folder is made absolute because it goes into environment variables and child processes.
    // In make mode the home lies outside the scratch folder and so outlives the run.
    const QString base = makeOnly ? QDir(arguments.at(2)).absolutePath() : scratch.path();
    const QString home = base + "/home";
    // The environment has to be set before the first AppScanner call and before the home is built,
    // so that the survey looks at the generated home and not at the user's own.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    qputenv("BRIMWICK_TEST_APPS_ROOT", QFile::encodeName(base + "/root"));
    // Drops a value inherited from the caller's shell, which would otherwise carry over into this
    // run.
    qunsetenv("BRIMWICK_APPS_SEEN");
    std::printf("building a generated home in %s ...\n", qPrintable(home));
    const QStringList plists = buildBundles(base + "/root/Applications");
    buildLibrary(home);
    const QByteArray history = buildHistory();
    restoreHistory(history);
    std::printf("%lld bundles (%lld with binary Info.plists), %d ~/Library entries, %d applications in the history\n",
                qlonglong(plists.size()), qlonglong(plists.size() / 2), entriesWritten, historyCount);
    if (makeOnly)
        return 0;
    const QString listFile = base + "/plists.txt";
    // The paths are joined without a newline at the end. The script splits at newlines, so a
    // trailing one would give it an empty path that it cannot open.
    writeFile(listFile, plists.join('\n').toUtf8());

    AppSurvey result = AppScanner::survey(true); // warms the caches for every side
    pythonLoad(listFile);
    QList<double> ours;
    QList<double> loading;
    QList<double> process;
    // Survey and python3 take turns within each round, so a change in the machine's load touches
    // both sides about equally.
    for (int round = 0; round < rounds; ++round) {
        restoreHistory(history);
        result = {}; // the last round's result is let go of before the clock starts
        QElapsedTimer timer;
        timer.start();
        result = AppScanner::survey(true);
        ours.append(timer.nsecsElapsed() / 1e9);
        const PythonTimes python = pythonLoad(listFile);
        loading.append(python.loading);
        process.append(python.process);
    }
    // Counts the entries assigned to applications in the last round's result; it is not summed
    // over the rounds.
    qsizetype assigned = 0;
    for (const AppSurvey::App& entry : result.apps)
        assigned += entry.files.size();
    std::printf("survey: %lld applications with %lld ~/Library entries, %lld leftovers, %lld held back\n",
                qlonglong(result.apps.size()), qlonglong(assigned), qlonglong(result.leftovers.size()),
                qlonglong(result.skipped.size()));

    // The survey is set against two figures: the bare loading loop, which the target refers to,
    // and the whole python3 process with its start. A ratio below 1 means the survey was faster.
    const double oursMedian = median(ours);
    const double loadingMedian = median(loading);
    const double processMedian = median(process);
    std::printf("median of %d rounds, warm caches:\n", rounds);
    std::printf("  AppScanner::survey                          %8.1f ms\n", oursMedian * 1e3);
    std::printf(
        "  python3 plistlib loading the 500 Info.plist %8.1f ms   survey/loading %.2fx (target: at most 1.00x)\n",
        loadingMedian * 1e3, oursMedian / loadingMedian);
    std::printf("  the same python3 run, start to exit         %8.1f ms   survey/run     %.2fx\n", processMedian * 1e3,
                oursMedian / processMedian);
    std::printf("steps of one survey:\n");
    // Runs after the medians are taken, so this extra pass does not enter them.
    printSteps(history);
    return 0;
}
