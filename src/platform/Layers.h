#pragma once
#include <string_view>

namespace glacier {

/// The named layers of the game's scenes. Masks are bit sets of layer numbers.
struct Layers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Barrier = 8;   // "KVR-Barrier"
    static constexpr int Terrain = 9;   // "KVR-Terrain"
    static constexpr int Hero = 10;     // "KVR-Hero"
    static constexpr int Night = 11;    // "KVR-Night"
    /// The race result's stage (its hero pose and backdrop): only the stage's own camera draws it.
    static constexpr int ResultStage = 12;  // "KVR-Result"
    /// Layer number of a name, -1 when unknown.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static constexpr int Mask(int layer) { return 1 << layer; }
    static constexpr int AllLayers = ~0;
};

}  // namespace glacier
