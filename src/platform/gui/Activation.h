#pragma once

#include <QObject>

namespace Platform {

// Tells when the program becomes the application the user works in again (after a switch to
// another window, such as the system's settings). Tests emit `becameActive` themselves.
class Activation : public QObject {
    Q_OBJECT
public:
    static Activation& shared();

signals:
    void becameActive();

private:
    Activation();
};

} // namespace Platform
