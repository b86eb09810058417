/*
 * Works out a player's two locks, one from the stored record against minDistance, the other from a
 * stored flag under the player's key. Start settles both once, and Unlock afterwards changes only
 * the price lock.
 */
#include "selection/PlayerDataManager.h"

#include "core/CloneName.h"
#include "core/FloatText.h"
#include "core/SettingsKeys.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Log.h"

void PlayerDataManager::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "key", key);
    qv::field(v, "minDistance", minDistance);
    qv::field(v, "Cost", Cost);
    qv::field(v, "minDistanceLock", minDistanceLock);
    qv::field(v, "Locked", Locked);
    qv::field(v, "defaultPlayer", defaultPlayer);
}

void PlayerDataManager::start() {
    key = withoutClone(name());
    // Must come after key is set and before getLocked: it stores 0 under that key, so the default
    // player reads back as unlocked.
    if (defaultPlayer) Unlock();
    minDistanceLock = !IsOverMinDistance();
    Locked = getLocked(key);
}

void PlayerDataManager::Unlock() {
    writeSetting(SettingsKeys::locked(key), 0);
    Locked = false;
}

bool PlayerDataManager::IsOverMinDistance() const {
    float record = readSetting(SettingsKeys::maxDistance);
    qv::Log::info("maxDistance:" + floatText(record));
    return record >= minDistance;
}

bool PlayerDataManager::getLocked(const std::string&) const {
    // Absent reads as 1 (locked); a stored value other than 1 counts as bought.
    return readSetting(SettingsKeys::locked(key)) == 1;
}
