/*
 * Switches the published segment pool on and off with this component; with no pool published,
 * neither handler does anything.
 */
#include "core/startup/CheckActiveMain.h"

#include "core/Modules.h"

namespace glacier {

void CheckActiveMain::OnEnable() {
    if (GameObject* pool = Modules::poolTerrains.get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (GameObject* pool = Modules::poolTerrains.get()) pool->SetActive(false);
}

}  // namespace glacier
