#pragma once

#include "core/SettingKey.h"

#include <string>

/// Every key the game keeps in the stored settings, with its type and its value when absent.
/// Code that reads or writes a key names it from here.
namespace SettingsKeys {

/// The player the game starts with; also the name of its texture.
inline const std::string defaultPlayer = "south-korea_flag-png-square-xs";

/// Points the player owns; written (clamped to 0..999) and saved on every change.
inline const SettingKey<int> points{"points", 0};
/// Total distance of the last game; written at each death and never read.
inline const SettingKey<float> distance{"distance", 0.f};
/// The record distance. The catalogue reads 0 when absent; the death's score keeping passes
/// the current total as its own default.
inline const SettingKey<float> maxDistance{"maxDistance", 0.f};
/// The chosen player's name, which is also its texture's name.
inline const SettingKey<std::string> PlayerName{"PlayerName", defaultPlayer};
/// Horizontal camera position of the player selection screen.
inline const SettingKey<float> cameraX{"cameraX", 0.f};
/// The background shown.
inline const SettingKey<std::string> backgroundName{"backgroundName", "bg_desert"};
/// The record toggle: 1 on, 0 off; written as 1 when first shown without a value.
inline const SettingKey<int> Record{"Record", 1};
/// The play counter the advertising controller loads.
inline const SettingKey<int> nStreakPlayCount{"nStreakPlayCount", 10};

/// 1 once the player has pulled the jelly for the first time; until then the game shows how.
inline const SettingKey<int> pullHintDone{"pullHintDone", 0};

/// The aim preview while pulling: 0 off, 1 the first half second of the path, 2 the path to
/// its first contact.
inline const SettingKey<int> aimPreview{"aimPreview", 0};
/// 1: a pull released back on the jelly is dropped instead of launched.
inline const SettingKey<int> dragCancel{"dragCancel", 0};

/// A setting that changes what an input means or how a game plays, with its highest value
/// (its lowest is 0): a run sent to the online board carries these, and is replayed with them.
struct PlaySetting {
    const SettingKey<int>* key;
    int highest;
};
inline const PlaySetting playSettings[] = {{&aimPreview, 2}, {&dragCancel, 1}};

/// 1: the phone buzzes when the jelly lands, sticks and dies (where it can); 0: it does not.
inline const SettingKey<int> vibration{"vibration", 1};

/// 1: calm mode (no freeze or buzz at a death, fewer particles, softer wobble and
/// transitions); 0: off. Absent, it follows the platform's reduced-motion preference, see
/// CalmMode::on(); the default here is where the platform does not say.
inline const SettingKey<int> calmMode{"calmMode", 0};

/// 1: a game on a level with a kept run races it as a ghost; 0: it plays alone.
inline const SettingKey<int> ghosts{"ghosts", 1};

/// The audio channels' keys, which the level and mute keys are made from.
inline const std::string musicChannel = "Music";
inline const std::string soundChannel = "Sound";

/// A channel's level: its key followed by "_volume" ("Music_volume"), 1 when absent.
inline SettingKey<float> volume(const std::string& channelKey) { return {channelKey + "_volume", 1.f}; }
/// A channel's mute (1 muted, 0 not): its key followed by "_isMute", 0 when absent.
inline SettingKey<int> isMute(const std::string& channelKey) { return {channelKey + "_isMute", 0}; }

/// A player's lock: the player's key (its object's name without "(Clone)", equal to its
/// texture's name) followed by "Locked". Absent reads as 1; locked for 1, unlocked for any
/// other value (a purchase writes 0).
inline SettingKey<int> locked(const std::string& playerKey) { return {playerKey + "Locked", 1}; }

}  // namespace SettingsKeys
