#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace qv {

struct AtomicWriteOptions {
    /// When set, the file being replaced stays readable under this name. It is a hard link to
    /// the old file, so keeping it writes no data; where there are no hard links (the browser's
    /// file system) it is a copy.
    std::filesystem::path keepPreviousAs{};
    /// Test use: runs once the new data is on disk, just before it replaces the old file.
    std::function<void()> beforeReplace{};
};

/// Writes bytes to path so that a crash or power cut leaves either the old file or the new one,
/// never a mix: a temporary file beside it ("<path>.tmp") is written and synced, renamed over the
/// old one, and the folder is synced. Anything already at the temporary path is removed first.
/// Returns false, logged with the path and the reason, when a step fails; the old file then
/// stays as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const AtomicWriteOptions& options = {});

}  // namespace qv
