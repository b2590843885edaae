#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent>

#include <utility>

namespace Background {

// Runs one step at a time, in the order given, on a thread of its own that comes with the work
// and goes after a while without any. Each user owns its queue and names it after what it
// serves; the thread carries the name.
class SerialQueue {
public:
    explicit SerialQueue(const QString& name);
    // Waits for the steps given so far.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    template <typename Function> auto run(Function&& function)
    {
        return QtConcurrent::run(&pool_, std::forward<Function>(function));
    }

    // Waits until every step given so far has run.
    void waitForIdle();

    // Whether every queue that exists ran empty before `deadline`.
    static bool allIdleBefore(QDeadlineTimer deadline);

private:
    QThreadPool pool_;
};

} // namespace Background
