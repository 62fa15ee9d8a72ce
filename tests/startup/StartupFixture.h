#pragma once
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace glacier {

// A clean engine, hub and set of services for each test, with a memory store and a fake device.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        Services::settings = nullptr;
    }
    void TearDown() override {
        Engine::Get().Reset();
        Services::store = nullptr;
        Services::device = nullptr;
        Modules::RestoreDefaults();
    }
    /// Runs frames of `step` seconds until `seconds` more game time has passed.
    void Advance(double seconds, double step = 0.01) {
        const double until = Engine::Get().time.time + seconds - 1e-9;
        while (Engine::Get().time.time < until) Engine::Get().Frame(step);
    }
    MemoryStore store;
    FakeDevice device;
};

}  // namespace glacier
