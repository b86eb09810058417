/*
 * Makes the shortened content and points the options at it while the base is being initialised,
 * since HeadlessGame hands its options to the runtime on construction. A contentDir set by the
 * caller is replaced.
 */
#include "support/ShortLevelGame.h"

#include "support/ShortLevel.h"

#include <utility>

namespace {
RuntimeOptions onShortLevel(RuntimeOptions options, const TempFolder& folder, int pieces,
                            const std::vector<std::string>& templates) {
    options.contentDir = shortLevelContent(folder.path(), pieces, templates).string();
    return options;
}
}  // namespace

ShortLevelGame::ShortLevelGame(RuntimeOptions options, int pieces, const std::vector<std::string>& templates)
    : HeadlessGame(onShortLevel(std::move(options), folder, pieces, templates)) {}
