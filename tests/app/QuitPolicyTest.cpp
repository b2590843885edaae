#include "app/QuitPolicy.h"

#include <gtest/gtest.h>

TEST(QuitPolicy, DecisionTable)
{
    struct Case {
        QuitRequest request;
        bool allow;
        bool tray;
        bool cleaning;
        QuitAnswer expected;
    };
    const Case cases[] = {
        {QuitRequest::userQuit, false, true, false, QuitAnswer::hideToTray},
        {QuitRequest::windowClosed, false, true, false, QuitAnswer::hideToTray},
        {QuitRequest::windowClosed, false, true, true, QuitAnswer::hideToTray},
        {QuitRequest::userQuit, true, true, false, QuitAnswer::terminate},
        {QuitRequest::windowClosed, true, true, false, QuitAnswer::terminate},
        {QuitRequest::terminateSignal, false, true, false, QuitAnswer::terminate},
        // Without a tray a hidden process could never be reached again.
        {QuitRequest::userQuit, false, false, false, QuitAnswer::terminate},
        {QuitRequest::windowClosed, false, false, false, QuitAnswer::terminate},
        // ... but a clean that was started finishes and is accounted for first.
        {QuitRequest::userQuit, false, false, true, QuitAnswer::terminateAfterClean},
        {QuitRequest::windowClosed, false, false, true, QuitAnswer::terminateAfterClean},
        // The system's request is never held up.
        {QuitRequest::terminateSignal, false, false, true, QuitAnswer::terminate},
        {QuitRequest::windowClosed, true, false, true, QuitAnswer::terminate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideQuit(c.request, c.allow, c.tray, c.cleaning), c.expected)
            << static_cast<int>(c.request) << " allow=" << c.allow << " tray=" << c.tray << " cleaning=" << c.cleaning;
    }
}
