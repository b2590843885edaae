#include "engine/services/UsageStats.h"

#include "app/Settings.h"

#include <QDateTime>
#include <QMutex>
#include <QRandomGenerator>

#include <atomic>
#include <cmath>

namespace UsageStats {

namespace {

constexpr int kPendingLimit = 500;

std::atomic<bool> interactive = true;

struct State {
    QMutex lock;
    std::optional<QString> screen;
    QString session;
    QList<QJsonObject> pending;
};

State& state()
{
    static State* shared = new State;
    return *shared;
}

QString randomString(int count, const QString& alphabet)
{
    QString result;
    for (int i = 0; i < count; ++i)
        result.append(alphabet.at(QRandomGenerator::system()->bounded(alphabet.size())));
    return result;
}

// A version 7 UUID: the time in milliseconds in the first 48 bits, the rest random.
QString uuidV7(qint64 msecs)
{
    quint8 bytes[16];
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes), 4);
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<quint8>((static_cast<quint64>(msecs) >> (8 * (5 - i))) & 0xff);
    bytes[6] = static_cast<quint8>((bytes[6] & 0x0f) | 0x70);
    bytes[8] = static_cast<quint8>((bytes[8] & 0x3f) | 0x80);
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), 16).toHex());
    return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20);
}

void track(const QString& name, const QVariantMap& properties)
{
    if (!isEnabled() || !isInteractive())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 sequence = Settings::shared().usageStatsSequence() + 1;
    Settings::shared().setUsageStatsSequence(sequence);

    State& s = state();
    QMutexLocker locker(&s.lock);
    if (s.session.isEmpty())
        s.session = randomString(10, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    QJsonObject record{
        {QStringLiteral("id"), uuidV7(now)},
        {QStringLiteral("n"), name},
        {QStringLiteral("t"), now},
        {QStringLiteral("s"), s.session},
        {QStringLiteral("q"), sequence},
    };
    if (!properties.isEmpty())
        record.insert(QStringLiteral("p"), QJsonObject::fromVariantMap(properties));
    if (s.screen && name != QLatin1String("$screen"))
        record.insert(QStringLiteral("sc"), *s.screen);
    if (s.pending.size() >= kPendingLimit)
        s.pending.remove(0, s.pending.size() - kPendingLimit + 1);
    s.pending.append(record);
}

} // namespace

bool isEnabled()
{
    return Settings::shared().usageStatsEnabled();
}

bool isInteractive()
{
    return interactive.load();
}

void setInteractive(bool on)
{
    interactive.store(on);
}

void opened()
{
    if (!isEnabled())
        return;
    if (!Settings::shared().usageStatsInstallSent()) {
        Settings::shared().setUsageStatsInstallSent(true);
        track(QStringLiteral("$install"), {});
    }
    track(QStringLiteral("$open"), {{QStringLiteral("cold"), true}});
}

void screen(const QString& name)
{
    QVariantMap properties{{QStringLiteral("name"), name}};
    {
        State& s = state();
        QMutexLocker locker(&s.lock);
        if (s.screen == name)
            return;
        if (s.screen)
            properties.insert(QStringLiteral("prev"), *s.screen);
        s.screen = name;
    }
    track(QStringLiteral("$screen"), properties);
}

void scanCompleted(double seconds, qint64 clearable)
{
    track(QStringLiteral("scan_completed"), {{QStringLiteral("seconds"), static_cast<qint64>(std::round(seconds))},
                                             {QStringLiteral("clearable_gb"), gigabytes(clearable)}});
}

void cleanCompleted(qint64 freed)
{
    track(QStringLiteral("clean_completed"), {{QStringLiteral("freed_gb"), gigabytes(freed)}});
    track(QStringLiteral("core_action"), {{QStringLiteral("name"), QStringLiteral("clean")}});
}

std::optional<QString> currentScreen()
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    return s.screen;
}

QList<QJsonObject> pendingEvents()
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    return s.pending;
}

double gigabytes(qint64 bytes)
{
    return std::round(static_cast<double>(bytes) / 1e9 * 10.0) / 10.0;
}

void resetForTesting()
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    s.screen.reset();
    s.session.clear();
    s.pending.clear();
    interactive.store(true);
}

} // namespace UsageStats
