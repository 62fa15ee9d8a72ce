#pragma once
// Shared fixture of the core tests: a fresh engine, hub and in-memory store on a fake device.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace glacier::test {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Services::store = &store;
        Services::device = &device;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        InstallId::Forget();
    }
    void TearDown() override {
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        InstallId::Forget();
        Services::store = nullptr;
        Services::device = nullptr;
        Engine::Get().Reset();
    }
    /// The plain text under a key, or "<absent>".
    std::string Plain(const std::string& key) const {
        return store.HasKey(key) ? store.GetString(key) : std::string("<absent>");
    }

    MemoryStore store;
    FakeDevice device;
};

}  // namespace glacier::test
