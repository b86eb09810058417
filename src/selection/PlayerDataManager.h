#pragma once

#include "platform/scene/Component.h"

#include <string>

/// One player of the catalogue, on every jelly of the selection row: its key (the texture's
/// name), its price and the record it needs, and whether it is held back by either lock.
/// The flags are read once, before the player's first frame; a purchase clears Locked at once.
class PlayerDataManager final : public qv::Component {
    QV_COMPONENT(PlayerDataManager)
public:
    std::string key;
    /// Metres of record needed before the player can be chosen or bought.
    float minDistance = 0.f;
    /// Points; the same for every player (the template's value).
    int Cost = 0;
    bool minDistanceLock = false;
    bool Locked = false;
    /// The player that is always unlocked.
    bool defaultPlayer = false;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;

    /// Marks the player bought, in the stored settings and here.
    void Unlock();
    /// Whether the stored record reaches minDistance.
    bool IsOverMinDistance() const;
    /// Whether the player is locked by price. The argument is not consulted: the component's
    /// own key decides, as every caller passes that key anyway.
    bool getLocked(const std::string& k) const;
};
