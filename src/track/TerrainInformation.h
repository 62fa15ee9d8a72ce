#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// The record of one track segment: its code, length and substitutions, and the content it
/// carries. Display objects are switched on and decide for themselves whether they appear each
/// time the segment is laid; alternate objects stay off unless a display object picks one of
/// them as its replacement.
class TerrainInformation : public Behaviour<TerrainInformation> {
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;  // codes that may replace this segment when it is due
    int percentRan = 0;                       // chance in percent that a replacement is drawn
    bool supportMenu = true;                  // may head the track rebuilt behind the main page

    Ref<GameObject> objectTwoSide;    // side scenery, hidden at the strongest reduced-effects level
    Ref<GameObject> containDisplays;  // its direct children are display objects
    Ref<GameObject> containInsteads;  // its direct children are alternate objects
    Ref<GameObject> coinDisplays;     // coin groups whose children are display objects
    Ref<GameObject> coinInsteads;     // coin groups whose children are alternate objects
    std::vector<Ref<GameObject>> listObjectChilds;  // further display objects

    // Built once by GetStart.
    std::vector<Ref<GameObject>> listDisplays;
    std::vector<Ref<GameObject>> listInsteads;
    std::vector<Vec3> listOriginPointDisplays;
    std::vector<Vec3> listOriginPointInsteads;

    int runReset = 0;        // next object of the spread-out reset
    int typeReset = 0;       // phase of the spread-out reset: 0 alternates, 1 displays
    bool startReset = false;
    int handelPerTime = 10;  // reset steps per frame

    /// Collects the display and alternate objects and their authored positions (once).
    void GetStart();
    /// Resets the content for a new pass; with handleSafe the work is spread over frames.
    void Restart(bool handleSafe);

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ResetInstead(size_t i);
    void ResetDisplay(size_t i);
};

}  // namespace glacier
