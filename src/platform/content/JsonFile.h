#pragma once

#include "platform/content/LoadReport.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace qv {

/// Reads and parses a JSON file; an unreadable or malformed file is reported and gives nothing.
std::optional<nlohmann::json> readJsonFile(const std::string& path, LoadReport& report);

/// A short, printable rendering of a JSON value for error messages.
std::string describeJson(const nlohmann::json& value);

}  // namespace qv
