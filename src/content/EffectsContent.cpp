// The run's effects: the lost board's burst and the revival's glow (particle systems described in
// data/effects), and the white flash of the crash shot.
#include "content/ContentRegistry.h"
#include "content/EffectData.h"
#include "core/Modules.h"
#include "platform/Particles.h"
#include "platform/UI.h"
#include "runner/CameraController.h"
#include "runner/HeroEffect.h"
#include "ui/PageMainGame.h"

namespace glacier {

namespace {

// An effect object that bursts at the hero when played; hidden until then.
GameObject* HeroBurst(const char* objectName, const char* effect) {
    const EmitterDesc* desc = GameEffect(effect);
    if (!desc) return nullptr;
    GameObject* obj = GameObject::Create(objectName);
    obj->AddComponent<HeroEffect>();  // first: it places the effect before the particles burst
    obj->AddComponent<ParticleSystem>()->desc = *desc;
    obj->SetActive(false);
    return obj;
}

}  // namespace

void RegisterEffectsContent() {
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts& parts) {
            PageMainGame* page = PageMainGame::Current();
            if (GameObject* lostBoard = HeroBurst("ParSkisCollider", "parSkisCollider")) {
                Modules::parSkisCollider = lostBoard;
                if (page) page->parSkisCollider = lostBoard;
            }
            if (GameObject* reborn = HeroBurst("ParReborn", "parReborn")) {
                Modules::parReborn = reborn;
                if (page) page->parReborn = reborn;
            }
            // The crash shot's flash: a white sheet over the whole screen, clear until a crash.
            CameraController* cam = parts.camera ? parts.camera->GetComponent<CameraController>() : nullptr;
            if (parts.canvas && cam) {
                GameObject* flash = GameObject::Create("CrashFlash", parts.canvas);
                flash->layer = parts.canvas->layer;
                flash->AddComponent<UIRect>()->Stretch();
                Image* sheet = flash->AddComponent<Image>();
                sheet->color = {1, 1, 1, 0};
                sheet->cornerRadius = 0;
                sheet->raycastTarget = false;
                cam->flashImage = sheet;
            }
        },
        30);  // after the main page and its camera controller
}

}  // namespace glacier
