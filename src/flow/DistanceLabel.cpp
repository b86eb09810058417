#include "flow/DistanceLabel.h"

#include "flow/DistanceFormat.h"
#include "flow/GameManager.h"

#include <algorithm>

void DistanceLabel::update() {
    GameManager* manager = GameManager::Instance();
    auto* label = gameObject().getComponent<qv::Text>();
    if (!manager || !label || !manager->player() || manager->State == GameManager::States::GAMEOVER) return;
    // The jelly starts at x 0, so its x is the distance into the level; behind the start is 0.
    float x = std::max(0.f, manager->player()->transform().position().x);
    label->text = formatMetres(manager->distanceStorage + x) + "m";
}
