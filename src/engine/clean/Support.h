#pragma once

#include <QObject>
#include <QString>

// Carries bytes freed outside the clean flow (moves to the Trash by the other subsystems) to
// the central state. Any thread may report; receivers on the main thread get it there.
class FreedNotifier : public QObject {
    Q_OBJECT
public:
    static FreedNotifier& shared();

signals:
    void brimwickFreed(qint64 bytes);

private:
    FreedNotifier() = default;
};

namespace Engine {

void reportFreed(qint64 bytes);
bool hasFullDiskAccess();
// The label of the volume holding the home folder, or "Startup disk".
QString volumeName();

} // namespace Engine
