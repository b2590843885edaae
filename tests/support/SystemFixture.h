#pragma once

#include "support/FakeHome.h"
#include "support/FakeSystem.h"

#include <memory>

// A fake home with a fake /proc and /sys tree that the system readers look at.
class SystemFixture : public FakeHome {
protected:
    void SetUp() override
    {
        FakeHome::SetUp();
        system = std::make_unique<FakeSystem>(path("system"));
    }
    void TearDown() override
    {
        system.reset();
        FakeHome::TearDown();
    }

    std::unique_ptr<FakeSystem> system;
};
