/*
 * Logs each content error at once under the file's label and counts it, so errorCount() covers
 * both entry and whole-file errors.
 */
#include "platform/content/LoadReport.h"

#include "platform/scene/Log.h"

namespace qv {

void LoadReport::error(const std::string& entry, const std::string& message) {
    ++errors_;
    Log::error("[content] " + file_ + ": " + entry + ": " + message);
}

void LoadReport::fileError(const std::string& message) {
    ++errors_;
    Log::error("[content] " + file_ + ": " + message);
}

}  // namespace qv
