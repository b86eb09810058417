#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// Runs the built quivvle binary with these arguments (the program path goes first by itself),
/// its stdout dropped and its stderr written to stderrFile. The exit code, or -1 when the
/// program could not start or did not exit normally.
int runQuivvle(const std::vector<std::string>& args, const std::filesystem::path& stderrFile);

/// The whole file as text; empty when it cannot be read.
std::string readTextFile(const std::filesystem::path& file);
