// The shipped game's sound: the windowed game (on the offscreen video driver) plays through SDL's
// disk audio driver, which writes what reaches the device to a file. Music and effects each reach
// it, each behind its own setting; without a sound device the game plays on and says so once.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SaveLoadData.h"

namespace glacier {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Loudness {
    double seconds = 0, rms = 0, peak = 0;
};

/// The disk driver's file: interleaved stereo 32-bit floats at 48 kHz, as the mixer asks for.
Loudness Measure(const fs::path& raw) {
    const std::string bytes = ReadAll(raw);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    Loudness l;
    double sum = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
        l.peak = std::max(l.peak, static_cast<double>(std::fabs(s)));
    }
    l.seconds = static_cast<double>(samples.size()) / 2 / 48000;
    l.rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return l;
}

class GameSound : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("glacier-sound-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// The command line of one windowed run with the music and effects settings given, its sound
    /// in `<name>.raw`, its output in `<name>.err`.
    std::string Command(const std::string& name, const std::string& driver, int music, int effects, int frames) {
        const std::string device = "sound-test-device";
        const std::string key = SaveLoadData::DeviceKey(device);
        nlohmann::json seed = nlohmann::json::object();
        for (auto [k, v] : {std::pair<std::string, std::string>{"SaveSetVolumeBG", std::to_string(music)},
                            {"SaveSetVolumeAT", std::to_string(effects)}}) {
            seed[k] = v;
            seed[k + "mh"] = SaveLoadData::MaHoaVigenere(v, key);
        }
        const fs::path base = dir_ / name;
        std::ofstream(base.string() + ".json") << seed.dump();
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u GLACIER_SETTINGS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" +
               driver + " SDL_DISKAUDIOFILE=" + Quote(base.string() + ".raw") +
               " XDG_DATA_HOME=" + Quote((dir_ / "xdg").string()) + " " + Quote(GLACIER_GAME_BINARY) +
               " --autoplay --frames " + std::to_string(frames) + " --device-id " + device + " --store " +
               Quote(base.string() + ".db") + " --store-json " + Quote(base.string() + ".json") + " >" +
               Quote(base.string() + ".out") + " 2>" + Quote(base.string() + ".err");
    }
    fs::path dir_;
};

TEST_F(GameSound, MusicAndEffectsReachTheDeviceEachBehindItsSetting) {
    // Past the loading scene to the main page (music), the bot's tap on Play and the run's start
    // (effects). The runs go at once: each plays in real time.
    const int frames = 330;
    std::string all = Command("music", "disk", 1, 0, frames) + " & " + Command("effects", "disk", 0, 1, frames) +
                      " & " + Command("silent", "disk", 0, 0, frames) + " & " +
                      Command("nodevice", "no-such-driver", 1, 1, 60) + " & wait";
    ASSERT_EQ(std::system(("sh -c " + Quote(all)).c_str()), 0);
    for (const char* name : {"music", "effects", "silent", "nodevice"})
        EXPECT_NE(ReadAll(dir_ / (std::string(name) + ".out")).find("frames, scene"), std::string::npos)
            << name << ": " << ReadAll(dir_ / (std::string(name) + ".err"));

    const Loudness music = Measure(dir_ / "music.raw");
    const Loudness effects = Measure(dir_ / "effects.raw");
    const Loudness silent = Measure(dir_ / "silent.raw");
    std::printf("music %.2f s rms %.4f peak %.3f; effects %.2f s rms %.4f peak %.3f; silent %.2f s\n", music.seconds,
                music.rms, music.peak, effects.seconds, effects.rms, effects.peak, silent.seconds);
    ASSERT_GT(music.seconds, 2.0);
    EXPECT_GT(music.rms, 0.01) << music.peak;
    EXPECT_GT(effects.peak, 0.05) << effects.rms;
    EXPECT_GT(silent.seconds, 2.0);
    EXPECT_EQ(silent.peak, 0.0);

    // No device: the game still runs its frames, silently, and says why once.
    const std::string err = ReadAll(dir_ / "nodevice.err");
    const std::string said = "glacier: no audio device";
    ASSERT_NE(err.find(said), std::string::npos) << err;
    EXPECT_EQ(err.find(said, err.find(said) + 1), std::string::npos) << err;
}

}  // namespace
}  // namespace glacier
