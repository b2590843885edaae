/*
 * Shows files in the desktop's file manager and reports success through a callback. A test
 * override answers first; otherwise the session bus is asked to show the items, with opening the
 * first path's folder as the fallback. The callback runs before the function returns except when a
 * bus call is made, where it runs later from the event loop.
 */
#include "platform/gui/Reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Platform {

namespace {

std::optional<std::function<bool(const QString&)>>& override()
{
    static std::optional<std::function<bool(const QString&)>> reveal;
    return reveal;
}

// A file manager that is not running yet is started by the bus; give it time to come up.
constexpr int kShowItemsTimeoutMs = 10000;

bool openFolderOf(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

void revealInFileManager(const QString& path, QObject* context, std::function<void(bool)> done)
{
    revealInFileManager(QStringList {path}, context, std::move(done));
}

void revealInFileManager(const QStringList& paths, QObject* context, std::function<void(bool)> done)
{
    if (paths.isEmpty()) {
        done(false);
        return;
    }
    if (override()) {
        bool shown = true;
        // The override call stands left of &&, so it still sees the remaining paths after one has
        // failed.
        for (const QString& path : paths)
            shown = (*override())(path) && shown;
        done(shown);
        return;
    }
    const QString first = paths.first();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(openFolderOf(first));
        return;
    }
    // The freedesktop file-manager interface: ShowItems(uris, startup id).
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    call << uris << QString();
    // The watcher and the connection both belong to the context: if it is destroyed before the
    // reply arrives, done is not called.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kShowItemsTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, first, done = std::move(done)] {
        watcher->deleteLater();
        // The folder is opened only when the call failed, and done then tells whether that worked.
        done(!watcher->isError() || openFolderOf(first));
    });
}

void setRevealForTesting(std::optional<std::function<bool(const QString&)>> reveal)
{
    override() = std::move(reveal);
}

} // namespace Platform
