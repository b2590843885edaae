/*
 * Supplies the machine's real readings by forwarding sampling to one sampler it owns and dividing
 * free by total disk space.
 */
#include "stores/MonitorSource.h"

#include "engine/clean/Engine.h"

namespace {

class SystemSource : public MonitorSource {
public:
    SystemSampler::Snapshot sample() override { return sampler_.sample(); }
    void setIncludeProcesses(bool on) override { sampler_.setIncludeProcesses(on); }

    double diskFree() override
    {
        const qint64 total = Engine::totalDiskSpace();
        // Keeps a zero or negative total out of the division below.
        if (total < 1)
            return 1.0;
        return static_cast<double>(Engine::freeDiskSpace()) / static_cast<double>(total);
    }

private:
    SystemSampler sampler_;
};

} // namespace

std::unique_ptr<MonitorSource> makeSystemSource()
{
    return std::make_unique<SystemSource>();
}
