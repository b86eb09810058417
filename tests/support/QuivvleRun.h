#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

/// Runs the built quivvle binary with these arguments (the program path goes first by itself),
/// its stdout dropped and its stderr written to stderrFile. The exit code, or -1 when the
/// program could not start or did not exit normally.
int runQuivvle(const std::vector<std::string>& args, const std::filesystem::path& stderrFile);

/// Starts the binary as runQuivvle does without waiting for it: its process id, or -1.
pid_t startQuivvle(const std::vector<std::string>& args, const std::filesystem::path& stderrFile);
/// Waits for a started binary to end: its exit code, or -1 as runQuivvle.
int waitForQuivvle(pid_t pid);
