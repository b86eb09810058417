#pragma once

#include <filesystem>
#include <string>

namespace qv {

/// Whether anything stands at path: a file, a folder or a link, a dangling one included.
bool somethingAt(const std::filesystem::path& path);

/// Moves what stands at path out of the way, to "<path>.damaged-<n>" (the first n free), so that
/// a good copy can take its place while the damaged one stays there to be looked at. Logged as
/// an error with `problem` saying what is wrong, also when it cannot be moved.
void keepAside(const std::filesystem::path& path, const std::string& problem);

}  // namespace qv
