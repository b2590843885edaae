#include "ui/shell/Snapshot.h"

#include "app/AppState.h"
#include "stores/AIStore.h"
#include "stores/AppsStore.h"
#include "stores/DiskStore.h"
#include "stores/FlowOwner.h"
#include "ui/components/kit/Transition.h"
#include "ui/shell/QuitSignal.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QEvent>
#include <QImageWriter>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Snapshot {

namespace {

// The scans are looked at up to 600 times, half a second apart: five minutes at most.
constexpr int kScanChecks = 600;
constexpr double kScanCheckInterval = 0.5;
// Over the first tab button of the top bar, below the window's top edge.
constexpr QPoint kProbe {150, 26};
// A wait sleeps in one timer of at most a day (a timer holds whole milliseconds in an int); the
// window being hidden, closed or destroyed ends it at once rather than a periodic look, so that an
// idle window costs no wakeups.
constexpr int kLongestStepMs = 24 * 60 * 60 * 1000;
// Keeps the conversion of a wait to whole milliseconds in range (about 31,700 years).
constexpr double kLongestWaitSeconds = 1e12;
// The longest side of a window the window system can allocate and capture: the picture of a
// square this size just keeps its byte count within what the image code can address.
constexpr int kLongestSide = 16384;
// Rounds of pending events run before the capture; a layout may ask for another once.
constexpr int kLayoutRounds = 4;

// The mode drives the window once per process, even if the window is shown again meanwhile.
bool alreadyRun = false;

// The window to drive and capture: the first shown top-level window that is a main window
// (not a popup, tooltip or dialog).
QWidget* mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QWidget* window = windows.at(i);
        if (window->windowType() == Qt::Window && window->isVisible())
            return window;
    }
    return nullptr;
}

bool scansRunning(const AppState& state)
{
    return state.isBusy() || state.disk().measuring();
}

// Once the window watched (when there was one) has been closed or destroyed, the waits end as if
// they had run out.
bool stillShown(const QPointer<QWidget>& watched, bool watching)
{
    return !watching || (watched && watched->isVisible());
}

// Fires the wait's timer at once when the watched window is hidden or destroyed.
class WindowWatch : public QObject {
public:
    WindowWatch(QWidget* window, QTimer& step)
        : step_(step)
    {
        if (!window)
            return;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { step_.start(0); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            step_.start(0);
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer& step_;
};

// Waits on the monotonic clock while the event loop keeps running the flows and drawing.
QCoro::Task<> pause(double seconds, QPointer<QWidget> watched, bool watching)
{
    const QDeadlineTimer deadline(qint64(std::min(seconds, kLongestWaitSeconds) * 1000), Qt::PreciseTimer);
    QTimer step;
    step.setSingleShot(true);
    step.setTimerType(Qt::PreciseTimer);
    const WindowWatch watch(watching ? watched.data() : nullptr, step);
    while (!deadline.hasExpired() && stillShown(watched, watching)) {
        step.start(int(std::min<qint64>(deadline.remainingTime(), kLongestStepMs)));
        co_await step;
    }
}

// Lets what is still pending run before a capture without delay: the window system's answer to
// the new size, then the layouts that the size, the tab shown and changed texts asked for (a
// layout that hides a piece asks once more).
void settleLayout()
{
    for (int round = 0; round < kLayoutRounds; ++round)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Writes the PNG in place of any file at `path`; the reason when it could not.
std::optional<QString> writePng(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

// The class of the widget that a click at the probe point would reach first.
QByteArray probedClassName(QWidget& window)
{
    QWidget* hit = window.childAt(kProbe);
    if (!hit && window.rect().contains(kProbe))
        hit = &window;
    return hit ? QByteArray(hit->metaObject()->className()) : QByteArrayLiteral("nil");
}

void finish(int status)
{
    emit QuitSignal::shared().quitRequested(status);
}

// Scripts read the applications report and the AI tools' dump from standard output; when either
// shares the run, the probe line keeps out of their way.
FILE* probeStream(const ScreenshotRequest& request)
{
    return request.appsReport || AIStore::debug().contains(QStringLiteral("dump")) ? stderr : stdout;
}

void fail(const QString& reason)
{
    std::fprintf(stderr, "brimwick: %s\n", qPrintable(reason));
    std::fflush(stderr);
    finish(1);
}

} // namespace

QCoro::Task<> run(AppState& state, ScreenshotRequest request)
{
    if (alreadyRun)
        co_return;
    alreadyRun = true;
    Kit::setAnimationsEnabled(false);
    if (request.size.width() > kLongestSide || request.size.height() > kLongestSide) {
        fail(QStringLiteral("--size asks for more than %1 a side, larger than a window can be captured")
                 .arg(kLongestSide));
        co_return;
    }
    state.setTab(request.tab);

    const QPointer<QWidget> window = mainWindow();
    const bool watching = !window.isNull();
    if (window)
        window->resize(request.size);

    if (request.scan) {
        // Only the catalog scan and the disk measurement are waited for; the applications scan
        // and the AI disk scan fill their screens while the wait and the delay run.
        const FlowOwner owner(&state);
        state.startScan();
        state.disk().measure();
        state.apps().scan();
        state.ai().scanDisk();
        for (int check = 0; check < kScanChecks && scansRunning(state) && stillShown(window, watching); ++check) {
            QCoro::Task<> waiting = pause(kScanCheckInterval, window, watching);
            co_await waiting;
            if (owner.gone())
                co_return;
        }
    }
    QCoro::Task<> delaying = pause(request.delaySeconds, window, watching);
    co_await delaying;

    settleLayout();
    QWidget* target = mainWindow();
    if (!target) {
        fail(QStringLiteral("no window to capture"));
        co_return;
    }
    // Too large a picture for the memory there is gives a null image, not a crash.
    const QImage picture = target->grab().toImage();
    if (picture.isNull()) {
        fail(QStringLiteral("no image of the window could be made (%1x%2)").arg(target->width()).arg(target->height()));
        co_return;
    }
    const std::optional<QString> notWritten = writePng(picture, request.pngPath);
    FILE* probe = probeStream(request);
    std::fprintf(probe, "hit-test in top bar: %s\n", probedClassName(*target).constData());
    std::fflush(probe);
    if (notWritten) {
        fail(QStringLiteral("the screenshot was not written to %1: %2").arg(request.pngPath, *notWritten));
        co_return;
    }
    finish(0);
}

} // namespace Snapshot
