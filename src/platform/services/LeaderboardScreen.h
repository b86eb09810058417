#pragma once

#include <cstddef>
#include <functional>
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
    /// One run on an online board: its place, whose it is, how far it went, and what its
    /// Watch button does (none: the run has no Watch).
    struct Entry {
        int rank = 0;
        std::string name;
        std::string distance;
        std::function<void()> watch;
    };
    struct Board {
        std::string title;
        std::vector<Entry> entries;
    };
    /// The online boards, one at a time: a phone held sideways has room for the ten runs of
    /// one board with a finger-sized Watch beside each, not for two. A button with the next
    /// board's title opens that one instead; `open` is the one shown first.
    static GameObject* showBoards(const std::string& title, std::vector<Board> boards, const std::string& yourBest,
                                  std::size_t open = 0);
    /// The open screen, or null.
    static GameObject* current();

    static constexpr const char* kObjectName = "LeaderboardScreen";
    static constexpr const char* kEmptyRow = "No scores yet";
    static constexpr const char* kYourBest = "Your best";
    static constexpr const char* kWatch = "Watch";
};

}  // namespace qv
