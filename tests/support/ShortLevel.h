#pragma once

#include <filesystem>
#include <string>
#include <vector>

/// A copy of the game's content in `folder` whose level has `pieces` slots before its end and
/// restart pieces (the game's own is 40), so a test or a run reaches the restart portal soon.
/// With 1 there is no random piece: flat ground from the start to the portal at 18 m.
/// With `templates` (names under level/), the random pieces are drawn from those alone: one
/// name makes every level the same, so one pass can be held against the next.
/// Returns the content folder, to be passed as the content option.
std::filesystem::path shortLevelContent(const std::filesystem::path& folder, int pieces,
                                        const std::vector<std::string>& templates = {});
