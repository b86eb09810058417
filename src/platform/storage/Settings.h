#pragma once

namespace qv {

class SettingsStore;

/// The store the game reads and writes: the one provided on the engine
/// (engine.provide<SettingsStore>). app/ provides the one in the data folder; tests provide their
/// own. The provider owns it and keeps it alive while it is provided.
namespace Settings {
/// The engine's store. With no engine or none provided: a store kept only in memory (logged
/// once), so game code always has one.
SettingsStore& store();
}  // namespace Settings

}  // namespace qv
