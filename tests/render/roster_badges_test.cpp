// The sale badges the rosters name are pictures the renderer can draw.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backends/render/Sprites.h"
#include "platform/FileText.h"

namespace glacier {
namespace {

TEST(RosterBadges, EverySaleBadgeIsASprite) {
    int badges = 0;
    for (const auto& [file, list] : {std::pair{"heroes.json", "heroes"}, std::pair{"boards.json", "boards"}}) {
        std::string text;
        // Stops the test on an unreadable file, since parsing the empty text would throw.
        ASSERT_TRUE(ReadFileText(std::string(GLACIER_SOURCE_DIR) + "/data/rosters/" + file, text)) << file;
        const nlohmann::json roster = nlohmann::json::parse(text);
        for (const auto& entry : roster[list]) {
            // An entry without the key yields an empty string and is skipped like one whose badge
            // is blank.
            const std::string badge = entry.value("iconSale", "");
            if (badge.empty()) continue;
            ++badges;
            EXPECT_TRUE(SpriteRegistry::Has(badge)) << file << ": " << badge;
        }
    }
    // If no entry had a badge, the loop would check nothing and still pass.
    EXPECT_GT(badges, 0);
}

}  // namespace
}  // namespace glacier
