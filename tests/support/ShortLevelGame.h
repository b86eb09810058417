#pragma once

#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

/// Keeps the content folder of a ShortLevelGame; a base of it so the folder is there before the
/// game reads it and goes only after the game has ended.
struct ShortLevelFolder {
    TempFolder folder;
};

/// A HeadlessGame on a copy of the game's content whose level has `pieces` slots before its
/// restart portal, drawn from `templates` when any are named (see shortLevelContent).
struct ShortLevelGame : private ShortLevelFolder, HeadlessGame {
    ShortLevelGame(RuntimeOptions options, int pieces, const std::vector<std::string>& templates = {});
};
