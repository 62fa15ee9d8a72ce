#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Modules.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"

namespace glacier {

/// The restart record: scene, list position of the first shown segment, its z, and the hero's
/// ground reading.
struct PointRunTerrain {
    float x = 0, y = 0, z = 0, w = 0;
};

/// The track controller on the main camera: moves the shown segments towards the hero, lays new
/// ones ahead and retires those behind, runs the speed ramp, the distance score, the rival
/// marker, the bonus road, the crash slide and the restart record.
class TerrainController : public Behaviour<TerrainController> {
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    int originMaxShowFront = 4, originMaxShowBack = 4;
    int runFront = 1;  // 1 forwards, -1 backwards (the bonus road)
    std::vector<Ref<TerrainInformation>> listShowTerrain;
    int runCodeTerrain = 0;
    float pointCodeTerrain = 0.0f;
    std::string listCodeTerrain;  // pending codes, ";"-separated, the next placements reproduce
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;
    Ref<GameObject> effectAvatar;
    Ref<GameObject> containEffectAvatar;
    Ref<CreatePoolTerrains> poolTerrains;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0.0f;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;
    float oldTimeEffect = 0.0f, oldTimeLoad = 0.0f;

    /// Rebuilds the track from the restart record kept in Modules.
    void ResetTerrain();
    /// Lays one segment at the far end; handleSafe spreads the reset of its contents over frames.
    void AddNewTerrain(bool handleSafe);
    /// Switches to another scene (-1: a random normal one) and rebuilds the track.
    void SetNewScene(int indexScene);
    /// Starts the bonus road: a bonus scene laid backwards first, then forwards to its end.
    void SetBonusScene();
    /// The restart record; may set listCodeTerrain.
    PointRunTerrain GetPointRunTerrain();
    /// The restart record of the scene's track (the state hub asks for it when a run ends, through
    /// Modules::trackRestartHook); nullopt with no track.
    static std::optional<TrackRestartRecord> CurrentRestartRecord();
    /// Sets listCodeTerrain to the codes of the shown segments.
    void GetListCodeTerrainNow();
    /// Starts the download of a rival's avatar for the marker (throttled).
    void LoadImage(const std::string& url);
    /// Shows the rival-passed effect (throttled).
    void CreateEffectAvatar(const std::string& sprite, const std::string& name);

    void UpdateSpeedMap();
    void UpdateSpeedBack();

    /// The built instances of a scene, or nullptr.
    const ListUseTerrain* SceneInstances(int indexScene) const;
    /// "" when the shown window holds only active, distinct, evenly joined segments; otherwise
    /// what is wrong.
    std::string CheckShownWindow() const;
    /// The score as the run screen shows it: rounded, padded with "0" to 7 digits.
    static void FormatScore(double score, std::string& out);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override {
        effectAvatar = map.Remap(effectAvatar);
        containEffectAvatar = map.Remap(containEffectAvatar);
    }

private:
    void FindPool();
    void HideShown();
    void EndBackward(bool handleSafe);
    void UpdateRivalMarker();
    bool InUpcomingWindow(int pos, int n) const;
    TerrainInformation* FindFreeInstance(const ListUseTerrain& scene, const std::string& code, int n) const;
    void Place(TerrainInformation* inst, bool handleSafe);
    std::string scoreText_;
    uint64_t scoreShown_ = 0;  // the bits of the rounded score scoreText_ shows
    std::string highScoreText_;
};

/// The track controller on the main camera, or nullptr.
TerrainController* FindTerrainController();

}  // namespace glacier
