#include "stores/AIStore.h"

#include "app/Settings.h"
#include "engine/Background.h"
#include "engine/ai/AICatalog.h"
#include "engine/ai/AIProcesses.h"
#include "engine/clean/Support.h"
#include "platform/Home.h"

#include <QtConcurrent>

AIStore::AIStore(QObject* parent)
    : QObject(parent)
    , diskScannedAt_(Settings::shared().aiDiskScannedAt())
    , sampler_(std::make_shared<AILiveSampler>())
{
    livePool_.setMaxThreadCount(1);
}

AIStore::~AIStore()
{
    livePool_.waitForDone();
}

void AIStore::scanDisk()
{
    if (diskScanning_)
        return;
    diskScanning_ = true;
    emit changed();
    const QString home = Platform::homeFolder();
    Background::run([home] {
        return AICatalog::scan(home, Engine::hasFullDiskAccess());
    }).then(this, [this](const AIDiskScan& scan) { apply(scan); });
}

void AIStore::apply(const AIDiskScan& scan)
{
    diskBytes_ = 0;
    diskToolNames_.clear();
    for (const AIToolUsage& usage : scan.tools) {
        diskBytes_ += usage.bytes();
        diskToolNames_.append(usage.tool.name);
    }
    diskScanned_ = true;
    diskScanning_ = false;
    emit changed();
}

void AIStore::refreshLive()
{
    if (sampling_)
        return;
    sampling_ = true;
    QtConcurrent::run(&livePool_, [sampler = sampler_] {
        return sampler->sample();
    }).then(this, [this](const AILiveSample& sample) { apply(sample); });
}

void AIStore::apply(const AILiveSample& sample)
{
    runningNames_.clear();
    for (const AIProcessGroup& group : sample.groups) {
        if (group.role == AIProcessGroup::Role::tool)
            runningNames_.append(group.title);
    }
    memoryBytes_ = sample.memory;
    serverLabels_.clear();
    for (const AIServer& server : sample.servers) {
        if (server.isAI)
            serverLabels_.append(server.label + QStringLiteral(" :") + QString::number(server.port));
    }
    sampling_ = false;
    emit changed();
}
