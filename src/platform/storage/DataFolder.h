#pragma once

#include <filesystem>
#include <string>

namespace qv {

/// The app's persistent data folder, where the settings and the shared picture live. The run's
/// folder is a service: whoever puts the game together provides it on the engine
/// (engine.provide<DataFolder>), and code that writes files finds it with Engine::find. A run
/// that keeps its data in memory provides none.
class DataFolder {
public:
    /// Name of the environment variable that overrides the platform's folder (tests, scripts).
    static constexpr const char* environmentVariable = "QUIVVLE_DATA_DIR";

    /// Creates the folder when missing and returns it as an absolute path; an empty path, with the
    /// reason in whyNot, when it cannot be used. Logs nothing, so a caller can report it its own way.
    static std::filesystem::path prepare(const std::filesystem::path& folder, std::string& whyNot);

    /// The folder given on the command line (empty: none), else the environment variable's, else
    /// the platform's per-user folder for the app. Created when missing. An empty path, logged,
    /// when no folder can be had: the caller then keeps its data in memory.
    static std::filesystem::path resolve(const std::string& commandLineFolder = {});

    /// A run's folder (empty: the run keeps its data in memory).
    explicit DataFolder(std::filesystem::path folder) : path_(std::move(folder)) {}
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace qv
