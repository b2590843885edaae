#include "app/QuitPolicy.h"

#include <gtest/gtest.h>

TEST(QuitPolicy, DecisionTable)
{
    struct Case {
        QuitRequest request;
        bool allow;
        bool tray;
        QuitAnswer expected;
    };
    const Case cases[] = {
        {QuitRequest::userQuit, false, true, QuitAnswer::hideToTray},
        {QuitRequest::windowClosed, false, true, QuitAnswer::hideToTray},
        {QuitRequest::userQuit, true, true, QuitAnswer::terminate},
        {QuitRequest::windowClosed, true, true, QuitAnswer::terminate},
        {QuitRequest::sessionEnd, false, true, QuitAnswer::terminate},
        {QuitRequest::terminateSignal, false, true, QuitAnswer::terminate},
        // Without a tray a hidden process could never be reached again.
        {QuitRequest::userQuit, false, false, QuitAnswer::terminate},
        {QuitRequest::windowClosed, false, false, QuitAnswer::terminate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideQuit(c.request, c.allow, c.tray), c.expected)
            << static_cast<int>(c.request) << " allow=" << c.allow << " tray=" << c.tray;
    }
}
