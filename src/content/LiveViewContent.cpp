// The opponent's live picture in the main scene: the race camera that photographs the own screen,
// the live-view component on each object of the start handshake, the opponent's own picture, and
// the live-view panel's win and lose animations.
#include "content/LiveViewContent.h"

#include <algorithm>

#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "online/NetworkMagnager.h"
#include "online/RaceHooks.h"
#include "online/RaceResult.h"
#include "online/liveview/JpegCodec.h"
#include "online/liveview/SendViewEnemy.h"
#include "platform/Animator.h"
#include "platform/Render.h"

namespace glacier {

namespace {

constexpr const char* kEnemyAvatar = "enemyAvatar";

// The camera the own screen is photographed with: a copy of the main camera's lens riding on it,
// switched on by the race controller while a race runs.
Camera* RaceCamera(NetworkMagnager* network) {
    if (!network) return nullptr;
    if (GameObject* existing = network->cameraRender.get())
        if (Camera* c = existing->GetComponent<Camera>()) return c;
    Camera* main = Camera::main();
    if (!main) return nullptr;
    GameObject* holder = GameObject::Create("CameraRender", main->gameObject());
    Camera* cam = holder->AddComponent<Camera>();
    cam->fieldOfView = main->fieldOfView;
    cam->nearClip = main->nearClip;
    cam->farClip = main->farClip;
    cam->background = main->background;
    cam->cullingMask = main->cullingMask;
    holder->SetActive(network->raceRunning());
    network->cameraRender = holder;
    return cam;
}

void StartLiveView(GameObject* sync, GameObject* picture, bool writing) {
    if (!sync) return;
    auto* view = sync->GetComponent<SendViewEnemyNew>();
    if (!view) view = sync->AddComponent<SendViewEnemyNew>();
    if (const auto* identity = sync->GetComponent<NetworkView>()) view->viewId = identity->viewId;
    view->myImage = picture ? picture->GetComponent<Image>() : nullptr;
    view->isWriting = writing;
    view->cameraRender = RaceCamera(NetworkMagnager::Current());
    if (RunEffectViewEnemy* panel = RunEffectViewEnemy::Current()) view->imageLoading = panel->imageLoading;
    view->CallStart();
}

// The opponent's own picture (at most 128 x 128, as the room's avatar buffer), or "" when the
// bytes are not such a picture.
std::string DecodeAvatar(const std::vector<std::uint8_t>& jpeg) {
    static JpegCodec codec;
    static std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (codec.Decode(jpeg, JpegCaps{64 * 1024, 128, 128}, rgb, w, h) != JpegCodec::Decoded::Ok) return "";
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0, j = 0; j < rgba.size(); i += 3, j += 4) {
        rgba[j] = rgb[i];
        rgba[j + 1] = rgb[i + 1];
        rgba[j + 2] = rgb[i + 2];
        rgba[j + 3] = 255;
    }
    TextureLibrary::Set(kEnemyAvatar, w, h, std::move(rgba));
    return kEnemyAvatar;
}

// The panel's result: a win swells the live picture (staying on the screen at the right edge) and
// settles back, a loss shrinks and dims it.
// The result screen follows when the panel's result time is over.
void AddResultAnimations(GameObject* panel) {
    RunEffectViewEnemy* effect = panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
    if (!effect || panel->GetComponent<Animator>()) return;
    auto* a = panel->AddComponent<Animator>();
    const float rise = 0.25f, settle = std::max(effect->resultSeconds - rise, 0.05f);
    auto state = [](std::string name, float length, Vec3 from, Vec3 to, float alphaFrom, float alphaTo, std::string next) {
        AnimatorState s;
        s.name = std::move(name);
        s.length = length;
        s.animateScale = true;
        s.scaleFrom = from;
        s.scaleTo = to;
        s.alphaFrom = alphaFrom;
        s.alphaTo = alphaTo;
        s.next = std::move(next);
        return s;
    };
    const Vec3 one{1, 1, 1};
    a->states = {state("Idle", 0.0f, one, one, 1, 1, ""),
                 state("Win", rise, one, {1.12f, 1.12f, 1}, 1, 1, "WinHold"),
                 state("WinHold", settle, {1.12f, 1.12f, 1}, {1.04f, 1.04f, 1}, 1, 1, ""),
                 state("Lose", rise, one, {0.88f, 0.88f, 1}, 1, 0.45f, "LoseHold"),
                 state("LoseHold", settle, {0.88f, 0.88f, 1}, {0.94f, 0.94f, 1}, 0.45f, 0.45f, "")};
    a->transitions = {{"", "TriWin", "Win"}, {"", "TriLose", "Lose"}, {"", "TriClose", "Idle"}};
    a->entryState = "Idle";
    a->fadeImage = effect->imageCheck;
}

}  // namespace

void WireLiveViewConnections() {
    RaceHooks::startLiveView = StartLiveView;
    RaceHooks::liveViewState = [](GameObject* sync, const std::vector<std::uint8_t>& bytes) {
        if (auto* view = sync ? sync->GetComponent<SendViewEnemyNew>() : nullptr) view->StreamRead(bytes);
    };
    RaceHooks::decodeAvatar = DecodeAvatar;
}

void RegisterLiveViewContent() {
    // After the race's own content (20), whose controller and panel these fill.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts&) {
            RaceCamera(NetworkMagnager::Current());
            AddResultAnimations(Modules::panelViewEnemy.get());
        },
        21);
}

}  // namespace glacier
