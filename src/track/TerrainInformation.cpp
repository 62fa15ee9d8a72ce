/*
 * Collects the objects a track segment carries and returns them to their starting state each time
 * the segment is reused. GetStart must run first, because the resets walk the lists and recorded
 * positions it builds. Restart then resets everything at once or leaves the work to Update, which
 * does a limited number of steps per frame.
 */
#include "track/TerrainInformation.h"

#include "core/Modules.h"
#include "track/BarrierController.h"
#include "track/SegmentItem.h"

namespace glacier {

// Leaves out listDisplays and listInsteads, so GetStart has to run on the clone to fill them with
// the clone's own objects.
void TerrainInformation::RemapReferences(const CloneMap& map) {
    objectTwoSide = map.Remap(objectTwoSide);
    containDisplays = map.Remap(containDisplays);
    containInsteads = map.Remap(containInsteads);
    coinDisplays = map.Remap(coinDisplays);
    coinInsteads = map.Remap(coinInsteads);
    for (auto& r : listObjectChilds) r = map.Remap(r);
    for (auto& r : listDisplays) r = map.Remap(r);
    for (auto& r : listInsteads) r = map.Remap(r);
}

static void AddChildren(const GameObject* parent, std::vector<Ref<GameObject>>& out) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i)
        if (GameObject* ch = parent->GetChild(i); ch && !ch->IsDestroyed()) out.emplace_back(ch);
}

static void AddGrandChildren(const GameObject* parent, std::vector<Ref<GameObject>>& out) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) AddChildren(parent->GetChild(i), out);
}

void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    AddChildren(containDisplays.get(), listDisplays);
    AddGrandChildren(coinDisplays.get(), listDisplays);
    for (const auto& r : listObjectChilds) {
        GameObject* o = r.get();
        if (!o) continue;
        // A barrier or item is a display object itself; anything else is treated as a group whose
        // direct children are collected.
        if (o->GetComponent<BarrierController>() || FindSegmentItem(o))
            listDisplays.emplace_back(o);
        else
            AddChildren(o, listDisplays);
    }
    AddChildren(containInsteads.get(), listInsteads);
    AddGrandChildren(coinInsteads.get(), listInsteads);

    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    // An empty reference still stores a zero vector, keeping positions and objects matched by
    // index.
    for (const auto& r : listDisplays) listOriginPointDisplays.push_back(r ? r->transform().localPosition : Vec3{});
    for (const auto& r : listInsteads) listOriginPointInsteads.push_back(r ? r->transform().localPosition : Vec3{});
}

void TerrainInformation::ResetInstead(size_t i) {
    GameObject* o = listInsteads[i].get();
    if (!o) return;
    o->SetActive(false);
    o->transform().localPosition = listOriginPointInsteads[i];
}

void TerrainInformation::ResetDisplay(size_t i) {
    GameObject* o = listDisplays[i].get();
    if (!o) return;
    o->SetActive(true);
    o->transform().localPosition = listOriginPointDisplays[i];
    // Runs after activation and repositioning, so whatever CallStart decides about the object is
    // not overwritten here.
    if (auto* bc = o->GetComponent<BarrierController>())
        bc->CallStart();
    else if (SegmentItem* item = FindSegmentItem(o))
        item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (GameObject* side = objectTwoSide.get()) side->SetActive(Modules::reducedEffect != 2);
    if (handleSafe) {
        runReset = 0;
        startReset = true;
        return;
    }
    startReset = false;
    runReset = 0;
    typeReset = 0;
    // Alternates go first: a display's CallStart may pick one, and a later ResetInstead would
    // switch it off again.
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
}

void TerrainInformation::Update() {
    if (!startReset) return;
    for (int step = 0; step < handelPerTime; ++step) {
        if (typeReset == 0) {
            if (static_cast<size_t>(runReset) < listInsteads.size()) {
                ResetInstead(static_cast<size_t>(runReset++));
            } else {
                // Changing phase uses up a step. With 12 alternates, 5 displays and 10 steps, the
                // second frame resets 2 alternates, switches, resets 5 displays and finishes.
                typeReset = 1;
                runReset = 0;
            }
        } else {
            if (static_cast<size_t>(runReset) < listDisplays.size()) {
                ResetDisplay(static_cast<size_t>(runReset++));
            } else {
                startReset = false;
                runReset = 0;
                typeReset = 0;
                return;
            }
        }
    }
}

}  // namespace glacier
