#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "backends/render/Sprites.h"
#include "content/ScreenData.h"
#include "runner/pickups/PickupModels.h"

using namespace glacier;

namespace {

float Coverage(const Bitmap& b) {
    double sum = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) sum += b.At(x, y).a;
    return static_cast<float>(sum / (b.width * b.height));
}

TEST(Sprites, EveryNamedIconDrawsSomethingButNotEverything) {
    for (const std::string& name : SpriteRegistry::Names()) {
        const Bitmap b = SpriteRegistry::Draw(name, 64);
        ASSERT_EQ(b.height, 64) << name;
        EXPECT_EQ(b.width, static_cast<int>(64 * SpriteRegistry::Aspect(name) + 0.5f)) << name;
        const float cover = Coverage(b);
        EXPECT_GT(cover, 0.05f) << name;
        // Icons leave room around them; flags and the plain disc may fill their box.
        if (!name.starts_with("flag_") && name != "circle") EXPECT_LT(cover, 0.85f) << name;
    }
}

TEST(Sprites, TheNamesTheGameUsesAreThere) {
    for (const char* name : {"coin", "key", "hoverboard", "magnet", "sneaker", "jetpack", "multiplier", "hoverbike",
                             "headstart", "scorebooster", "mysterybox", "letter", "letterA", "letterZ", "flag_EN",
                             "flag_VN", "arrow", "lock", "avatar"})
        EXPECT_TRUE(SpriteRegistry::Has(name)) << name;
    // The names the start-up registry gives the icons.
    for (const char* name : {"IconHoverboard", "IconXPoint", "IconHeadStart", "IconScoreBooster", "FlagEN", "FlagVN",
                             "AvatarNull", "IconCoin", "IconKey"})
        EXPECT_TRUE(SpriteRegistry::Has(name)) << name;
    // The mission token kinds' icons (the dialog and the run's panel would show a blank square).
    for (const char* name : kMissionTokenIcons) EXPECT_TRUE(SpriteRegistry::Has(name)) << name;
    EXPECT_EQ(SpriteRegistry::Draw("IconXPoint", 16).rgba, SpriteRegistry::Draw("multiplier", 16).rgba);
    EXPECT_FALSE(SpriteRegistry::Has("Panel"));
    EXPECT_FALSE(SpriteRegistry::Has(""));
    EXPECT_TRUE(SpriteRegistry::Draw("Panel", 64).rgba.empty());
    EXPECT_FLOAT_EQ(SpriteRegistry::Aspect("flag_JP"), 1.5f);
}

TEST(Sprites, EveryIconTheScreensNameIsDrawn) {
    // A name the registry lacks draws a plain rounded box: only the plain shapes may do that, so a
    // misspelt icon cannot pass for one.
    const std::set<std::string> plain = {"panel", "bar", "round"};
    const ScreenLibrary lib = LoadScreenLibrary(std::string(GLACIER_SOURCE_DIR) + "/data");
    ASSERT_GT(lib.screens.size(), 10u);
    int icons = 0;
    std::function<void(const ScreenSpec&, const ScreenNode&)> walk = [&](const ScreenSpec& spec, const ScreenNode& n) {
        if (n.image && !n.image->sprite.empty() && !plain.contains(n.image->sprite)) {
            ++icons;
            EXPECT_TRUE(SpriteRegistry::Has(n.image->sprite)) << spec.file << " " << n.path << ": " << n.image->sprite;
        }
        for (const ScreenNode& c : n.children) walk(spec, c);
    };
    for (const auto& [name, spec] : lib.screens)
        for (const ScreenNode& n : spec.nodes) walk(spec, n);
    EXPECT_GT(icons, 50);
}

TEST(Sprites, ColoursReadAtAGlance) {
    const Bitmap coin = SpriteRegistry::Draw("coin", 64);
    const Color gold = coin.At(40, 40);
    EXPECT_GT(gold.r, 0.85f);
    EXPECT_GT(gold.g, 0.6f);
    EXPECT_LT(gold.b, 0.4f);
    const Color key = SpriteRegistry::Draw("key", 64).At(40, 32);  // on the shaft
    EXPECT_GT(key.b, 0.8f);
    EXPECT_GT(key.g, 0.7f);
    EXPECT_LT(key.r, 0.4f);
    const Bitmap jp = SpriteRegistry::Draw("flag_JP", 40);
    EXPECT_GT(jp.At(30, 20).r, 0.6f);  // the red disc in the middle
    EXPECT_LT(jp.At(30, 20).g, 0.2f);
    EXPECT_GT(jp.At(2, 2).g, 0.9f);    // white field
    // Letter tiles differ by their letter.
    EXPECT_NE(SpriteRegistry::Draw("letterA", 32).rgba, SpriteRegistry::Draw("letterB", 32).rgba);
}

}  // namespace
