#pragma once

#include <filesystem>
#include <string>

namespace qv {

/// The app's persistent data folder, where the settings and the shared picture live.
namespace DataFolder {
/// Name of the environment variable that overrides the platform's folder (tests, scripts).
inline constexpr const char* environmentVariable = "QUIVVLE_DATA_DIR";

/// Creates the folder when missing and returns it as an absolute path; an empty path, with the
/// reason in whyNot, when it cannot be used. Logs nothing, so a caller can report it its own way.
std::filesystem::path prepare(const std::filesystem::path& folder, std::string& whyNot);

/// The folder given on the command line (empty: none), else the environment variable's, else
/// the platform's per-user folder for the app. Created when missing. An empty path, logged,
/// when no folder can be had: the caller then keeps its data in memory.
std::filesystem::path resolve(const std::string& commandLineFolder = {});

/// The running game's data folder (its persistent data path); empty while the game keeps its
/// data in memory. Set by whoever puts the game together.
const std::filesystem::path& current();
void setCurrent(std::filesystem::path folder);
}  // namespace DataFolder

}  // namespace qv
