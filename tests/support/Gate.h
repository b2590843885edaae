#pragma once

#include <QSemaphore>

// A step a test holds open until it lets it pass.
class Gate {
public:
    void wait() { open_.acquire(); }
    // Lets `steps` waiting or coming steps through.
    void release(int steps = 1) { open_.release(steps); }

private:
    QSemaphore open_;
};
