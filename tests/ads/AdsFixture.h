/*
 * Gives each advert or reminder test a known starting state and puts it back afterwards. SetUp
 * resets the shared engine and module state, then points the global services at the fixture's own
 * members, so code under test reaches these fakes through Services. TearDown clears those pointers
 * before the members are destroyed. A derived fixture that overrides either method has to call
 * this one too.
 */
#pragma once
// A fresh engine, hub and store on a fake device, with the recording advert network, the
// recording scheduler and the log captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Services.h"

namespace glacier::test {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Services::store = &store;
        Services::device = &device;
        Services::ads = &network;
        Services::notifications = &scheduler;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        InstallId::Forget();
        // The sink captures this fixture, so TearDown must clear it before the log vector goes
        // away.
        Log::sink = [this](std::string_view line) { log.emplace_back(line); };
        device.start = {2026, 3, 7, 10, 30, 0};  // a Saturday
    }
    void TearDown() override {
        Log::sink = nullptr;
        Modules::RestoreDefaults();
        InstallId::Forget();
        Services::store = nullptr;
        Services::device = nullptr;
        Services::ads = nullptr;
        Services::notifications = nullptr;
        Engine::Get().Reset();
    }
    bool Logged(std::string_view part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    MemoryStore store;
    FakeDevice device;
    RecordingAdNetwork network;
    RecordingNotificationScheduler scheduler;
    std::vector<std::string> log;
};

}  // namespace glacier::test
