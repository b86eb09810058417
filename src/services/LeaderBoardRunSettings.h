#pragma once

#include "platform/input/ScriptedInput.h"

#include <string>
#include <vector>

namespace qv {
class SettingsStore;
}

/// A run on the online board is played again from a fresh player's settings; the ones that
/// change play (SettingsKeys::playSettings) go with it as `setting` lines at the head of its
/// script, so the replay plays it as it was played.
namespace LeaderBoardRunSettings {

/// The play settings as the store holds them, one `setting` line each.
std::string lines(const qv::SettingsStore& store);
/// Why the script's setting lines cannot be a run's (a setting that is not a play setting, or
/// a value out of its range); empty when they can.
std::string check(const std::vector<qv::ScriptedInput::Setting>& settings);
/// Writes the script's setting lines into the store (checked first).
void apply(const std::vector<qv::ScriptedInput::Setting>& settings, qv::SettingsStore& store);

}  // namespace LeaderBoardRunSettings
