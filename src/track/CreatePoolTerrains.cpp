/*
 * Builds the segment instances of all scenes from their code lists, one per fixed step or all at
 * once. CallStart counts the codes and rewinds indexI and indexJ, which BuildOne then walks
 * through scene by scene. A scene reaches listUseTerrain only when its last code is done, so
 * readers never see a half-built one.
 */
#include "track/CreatePoolTerrains.h"

#include "platform/Engine.h"

namespace glacier {

void CreatePoolTerrains::Awake() { Engine::Get().DontDestroyOnLoad(gameObject()); }

void CreatePoolTerrains::CallStart() {
    indexI = indexJ = runTime = totalObject = 0;
    listTerrainNow.clear();
    listUseTerrain.clear();
    for (const auto& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
    mesStart = true;
    // Scenes without codes are complete already.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
        // The empty entry keeps listUseTerrain in step with the scene indexes. indexI must not
        // rest on an empty scene, because BuildOne reads its code at indexJ without a check.
        listUseTerrain.emplace_back();
        ++indexI;
    }
}

float CreatePoolTerrains::GetPercent() const {
    // Avoids dividing by zero: a pool with nothing to build reads as complete once started.
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

const GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    for (const auto& t : listTypeTerrain) {
        const GameObject* g = t.get();
        if (!g) continue;
        if (auto* info = g->GetComponent<TerrainInformation>(); info && info->codeTerrain == code) return g;
    }
    return nullptr;
}

void CreatePoolTerrains::BuildOne() {
    const auto& codes = listSceneTerrain[static_cast<size_t>(indexI)].listTerrain;
    const std::string& code = codes[static_cast<size_t>(indexJ)];
    Ref<TerrainInformation> slot;
    if (const GameObject* tpl = FindTemplate(code)) {
        GameObject* inst = GameObject::Instantiate(tpl, gameObject());
        ++instancesCreated_;
        if (inst) {
            inst->SetActive(true);
            if (auto* info = inst->GetComponent<TerrainInformation>()) {
                info->GetStart();
                slot = info;
            }
            inst->SetActive(false);
        }
    }
    // Pushed even when empty, so each position stays that of its code. It counts in runTime too,
    // or one unknown code would keep the progress below 1.
    listTerrainNow.push_back(slot);
    ++runTime;
    ++indexJ;
    if (indexJ >= static_cast<int>(codes.size())) {
        listUseTerrain.emplace_back(std::move(listTerrainNow));
        listTerrainNow = {};
        ++indexI;
        indexJ = 0;
        while (indexI < static_cast<int>(listSceneTerrain.size()) &&
               listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
            listUseTerrain.emplace_back();
            ++indexI;
        }
    }
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart && runTime < totalObject) BuildOne();
}

void CreatePoolTerrains::BuildAll() {
    if (!mesStart) CallStart();
    while (runTime < totalObject) BuildOne();
}

}  // namespace glacier
