#pragma once

namespace qv {

class SettingsStore;

/// The store the game reads and writes. app/ installs the one in the data folder; tests
/// install their own. The installer owns it and keeps it alive while it is installed.
namespace Settings {
/// The installed store. With none installed: a store kept only in memory (logged once), so
/// game code always has one.
SettingsStore& store();
/// Installs a store (null: back to none).
void install(SettingsStore* store);
}  // namespace Settings

}  // namespace qv
