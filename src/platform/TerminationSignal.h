#pragma once

#include <QObject>

class QSocketNotifier;

// Hands the system's request to end the process (SIGTERM, sent at logout and shutdown) to the
// event loop, where it arrives as `received()`. While one exists the request does not end the
// process by itself; the default comes back when it goes.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received();

private:
    QSocketNotifier* notifier_ = nullptr;
};
