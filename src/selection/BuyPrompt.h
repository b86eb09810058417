#pragma once

#include <functional>
#include <string>

namespace qv {
class GameObject;
}

/// The players screen asks before a purchase takes the stars: a card over the screen naming
/// the player and the price, with "Buy" and "Cancel" (Escape, a phone's back button, cancels).
namespace BuyPrompt {
inline constexpr const char* kObjectName = "BuyPrompt";

/// Opens the card (again, if it is open); `onBuy` runs once the player confirms, after the
/// card has closed. Returns the card's root.
qv::GameObject* ask(const std::string& playerName, int cost, std::function<void()> onBuy);
/// The open card, or null.
qv::GameObject* current();
}  // namespace BuyPrompt
