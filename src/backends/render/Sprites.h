#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace glacier {

/// A picture in memory: RGBA8, rows top to bottom, premultiplied alpha.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// The straight (not premultiplied) colour of a pixel; clear outside the bitmap.
    Color At(int x, int y) const;
};

/// The game's icons, drawn procedurally by name (no image files): "coin", "key", "hoverboard",
/// "sneaker", "magnet", "jetpack", "multiplier", "hoverbike", "headstart", "scorebooster",
/// "mysterybox", "chest", "letter" and "letterA" ... "letterZ", "flag_EN" ... "flag_VN" (by the
/// language codes), and interface marks ("arrow" pointing left, "circle", "ring", "star", "lock",
/// "check", "close", "play", "pause", "share", "gear", "avatar", "trophy", "shadow").
/// Names match without regard to case, '_', '-', ' ' or an "Icon" prefix ("IconHoverboard",
/// "FlagEN"); a few other names the game uses are aliases ("IconXPoint" is the multiplier,
/// "AvatarNull" the avatar). An image whose sprite is none of these is drawn as a plain rounded
/// panel.
class SpriteRegistry {
public:
    /// Every sprite name, in a fixed order.
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    /// Width divided by height (flags are 3:2, the rest square); 1 for unknown names.
    static float Aspect(std::string_view name);
    /// The sprite drawn `height` pixels tall (empty for an unknown name).
    static Bitmap Draw(std::string_view name, int height);
};

}  // namespace glacier
