#pragma once

#include <QString>

namespace AppScanner {

// The places the applications subsystem looks in, as one value so that every operation can be
// pointed somewhere else at once.
struct Roots {
    QString home; // the home folder, without a trailing "/"
    QString applications; // the system's Applications folder: "/Applications"
    QString userApplications; // home + "/Applications"
    QString systemPrefix; // where the system's own applications live: "/System/"

    // The places of this run: the home folder from HOME, and, when the test-only variable
    // BRIMWICK_TEST_APPS_ROOT is set and not empty, "/Applications" and "/System/" below it
    // (so that a test can run the whole program on fixtures).
    static Roots current();
};

} // namespace AppScanner
