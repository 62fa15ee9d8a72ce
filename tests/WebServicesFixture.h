#pragma once
// A clean engine with a memory store, a fake device and a recording HTTP service pumped once a frame:
// the setting of the tests that speak to the score server through the game's client.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Web.h"

namespace glacier::test {

class WebServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        Services::store = &store;
        Services::device = &device;
        WebServices::http = &http;
        WebServices::InstallPump();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Services::store = nullptr;
        Services::device = nullptr;
        WebServices::http = nullptr;
        Modules::RestoreDefaults();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0 / 60);
    }
    MemoryStore store;
    FakeDevice device;
    FakeHttp http;
};

}  // namespace glacier::test
