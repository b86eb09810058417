#pragma once

#include <string>
#include <vector>

namespace qv {

class GameObject;

/// The desktop leaderboard service's own screen: a card over everything with the board's
/// title, its rows and a Close button, built in the running scene (so a scene change takes it
/// away too). Showing it again replaces the one already open.
class LeaderboardScreen {
public:
    /// Builds the screen, with the player's own best under the rows when `yourBest` is not
    /// empty; returns its root object.
    static GameObject* show(const std::string& title, const std::vector<std::string>& rows,
                            const std::string& yourBest = {});
    /// The open screen, or null.
    static GameObject* current();

    static constexpr const char* kObjectName = "LeaderboardScreen";
    static constexpr const char* kEmptyRow = "No scores yet";
    static constexpr const char* kYourBest = "Your best";
};

}  // namespace qv
