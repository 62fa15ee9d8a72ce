#pragma once
// Shared fixture of the run-screen tests: a fresh engine and hub, a canvas with an event system.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/UI.h"

namespace glacier::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::width = 480;
        Screen::height = 800;
        Services::store = &store;
        Services::device = &device;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        Random::Seed(7);
    }
    void TearDown() override {
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        Services::store = nullptr;
        Services::device = nullptr;
        Input::Reset();
        Engine::Get().Reset();
    }
    /// Runs frames of 1/60 s with no input.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
    }
    /// Runs whole fixed steps' worth of time (frames of exactly one step each).
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / Time::stepsPerSecond);
        }
    }

    MemoryStore store;
    FakeDevice device;
};

}  // namespace glacier::test
