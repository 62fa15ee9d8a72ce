/*
 * Translates between layer names and numbers by scanning one constant table, so a layer absent
 * from it is unknown in both directions.
 */
#include "platform/Layers.h"

namespace glacier {

namespace {
struct Named { int layer; std::string_view name; };
constexpr Named kLayers[] = {{0, "Default"},      {1, "TransparentFX"}, {2, "Ignore Raycast"},
                             {4, "Water"},        {5, "UI"},            {8, "KVR-Barrier"},
                             {9, "KVR-Terrain"},  {10, "KVR-Hero"},     {11, "KVR-Night"},
                             {12, "KVR-Result"}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (auto& l : kLayers)
        if (l.name == name) return l.layer;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    for (auto& l : kLayers)
        if (l.layer == layer) return l.name;
    // An unlisted number, such as 3, gives an empty view rather than an error.
    return {};
}

}  // namespace glacier
