#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

/// One game's run as a client sends it: what made it (build, seed, script) and what it claims.
struct Submission {
    std::string build;
    std::uint32_t seed = 0;
    std::string script;
    /// The script's events as the game reads them, one a line: what makes two runs the same
    /// run whatever their comments and spacing.
    std::string events;
    /// The claimed total distance in hundredths of a metre (the board's score).
    std::int64_t distance = 0;
    std::string name;     // cleaned
    std::string install;  // the public install id
    std::string key;      // the install's secret key, made with the id on the client's first start
};

/// What a submission may hold before it is queued for a replay.
struct SubmissionRules {
    std::string buildId;
    std::size_t maxScriptBytes = 256 * 1024;
    /// The script's last event may come no later than this much game time (ten minutes of
    /// play), at whatever frame rate it was played.
    double maxSeconds = 600.0;
    std::size_t maxNameChars = 20;
};

/// A submission, or why it cannot be one (`status` 400, 413 or 422 and a reason for the player).
struct ParsedSubmission {
    std::optional<Submission> submission;
    int status = 0;
    std::string error;
};

/// Reads a request body. Its script must parse as the game's own input script does, with
/// every line good; the name is cleaned (see cleanName).
ParsedSubmission parseSubmission(const std::string& body, const SubmissionRules& rules);

/// The name as boards show it: valid UTF-8 with control characters and markup brackets taken
/// out, runs of spaces made one, trimmed and cut to maxChars characters. Nothing for text that
/// is not UTF-8 or is left empty.
std::optional<std::string> cleanName(const std::string& raw, std::size_t maxChars);
