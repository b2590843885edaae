#pragma once

#include "engine/ai/AICatalog.h"
#include "platform/DiskUsage.h"
#include "support/FakeHome.h"

#include <QDir>
#include <QFile>
#include <QMap>

// A fake home for the AI scan, with an empty system Applications folder of its own and a
// `du` that can be told what to answer.
class AIScanHome : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        systemApps_ = QDir::cleanPath(home() + "/../SystemApplications");
        QDir().mkpath(systemApps_);
        AICatalog::setSystemApplicationsForTesting(systemApps_);
    }

    QString systemApplications() const { return systemApps_; }

    void TearDown() override
    {
        Platform::setDiskUsageForTesting({});
        FakeHome::TearDown();
    }

    // Sizes that give each path its size in KiB from `kib` (exact paths), and `otherKib` to
    // every other path: as Engine::size counts them, and from a `du` that answers NUL-separated
    // when asked to (-0).
    void fakeDu(const QMap<QString, int>& kib, int otherKib = 4)
    {
        Platform::setDiskUsageForTesting([kib, otherKib](const QByteArray& path) {
            return qint64(kib.value(QFile::decodeName(path), otherKib)) * 1024;
        });
        QString cases;
        for (auto it = kib.cbegin(); it != kib.cend(); ++it)
            cases += QStringLiteral("    '%1') n=%2 ;;\n").arg(it.key()).arg(it.value());
        addTool("du",
                QStringLiteral(R"(nul=0
for a in "$@"; do
  case "$a" in --null) nul=1 ;; --*) ;; -*0*) nul=1 ;; esac
done
for a in "$@"; do
  case "$a" in -*) continue ;; esac
  case "$a" in
%1    *) n=%2 ;;
  esac
  if [ $nul = 1 ]; then printf '%s\t%s\0' "$n" "$a"; else printf '%s\t%s\n' "$n" "$a"; fi
done)")
                    .arg(cases)
                    .arg(otherKib));
    }

    // A file of `bytes` logical bytes that takes (almost) no room on the disk.
    QString makeSparse(const QString& relative, qint64 bytes) const
    {
        const QString full = makeFile(relative);
        QFile file(full);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(bytes)) << full.toStdString();
        return full;
    }

    AIDiskScan scan(bool fullDiskAccess = true) const { return AICatalog::scan(home(), fullDiskAccess); }

    static const AIToolUsage* usageOf(const AIDiskScan& scan, const QString& id)
    {
        for (const AIToolUsage& usage : scan.tools) {
            if (usage.tool.id == id)
                return &usage;
        }
        return nullptr;
    }

    static QStringList toolIds(const AIDiskScan& scan)
    {
        QStringList ids;
        for (const AIToolUsage& usage : scan.tools)
            ids.append(usage.tool.id);
        return ids;
    }

    static QStringList itemNames(const AIToolUsage* usage)
    {
        QStringList names;
        if (usage) {
            for (const AIItem& item : usage->items)
                names.append(item.name);
        }
        return names;
    }

private:
    QString systemApps_;
};
