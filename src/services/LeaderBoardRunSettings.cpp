/*
 * Moves the settings listed in the playSettings table between a store and a run's script. That
 * table decides everything here: which names are written out, which are accepted back and how high
 * each value may go.
 */
#include "services/LeaderBoardRunSettings.h"

#include "core/SettingsKeys.h"
#include "platform/storage/SettingsStore.h"

#include <algorithm>
#include <iterator>

namespace LeaderBoardRunSettings {

namespace {
const SettingsKeys::PlaySetting* find(const std::string& name) {
    auto at = std::find_if(std::begin(SettingsKeys::playSettings), std::end(SettingsKeys::playSettings),
                           [&](const SettingsKeys::PlaySetting& s) { return s.key->name == name; });
    return at == std::end(SettingsKeys::playSettings) ? nullptr : &*at;
}
}  // namespace

std::string lines(const qv::SettingsStore& store) {
    std::string out;
    // A setting the store lacks goes out with its whenAbsent value, so each table entry gets a
    // line.
    for (const SettingsKeys::PlaySetting& s : SettingsKeys::playSettings)
        out += "setting " + s.key->name + " " + std::to_string(store.getInt(s.key->name, s.key->whenAbsent)) + "\n";
    return out;
}

std::string check(const std::vector<qv::ScriptedInput::Setting>& settings) {
    for (const qv::ScriptedInput::Setting& s : settings) {
        const SettingsKeys::PlaySetting* known = find(s.name);
        if (!known) return "\"" + s.name + "\" is not a setting a run is played with";
        // Both ends are allowed: with highest 2, the values 0 to 2 pass and 3 is refused.
        if (s.value < 0 || s.value > known->highest)
            return "the setting " + s.name + " must be from 0 to " + std::to_string(known->highest);
    }
    return {};
}

void apply(const std::vector<qv::ScriptedInput::Setting>& settings, qv::SettingsStore& store) {
    // One bad setting refuses the whole list before the first write, so the store is never left
    // half changed.
    if (!check(settings).empty()) return;
    for (const qv::ScriptedInput::Setting& s : settings) store.setInt(s.name, s.value);
}

}  // namespace LeaderBoardRunSettings
