#pragma once

/// Calm mode, for players whom motion and flashes bother: what moves and flies still shows
/// what happened, with less of it. A setting, stored as "calmMode"; until the player sets it
/// it follows the platform's reduced-motion preference.
namespace CalmMode {

/// Of the particles a moment throws, the share calm mode keeps.
inline constexpr float particleShare = 0.35f;

bool on();
/// Stores the player's choice at once (it outlives a closed tab).
void set(bool calm);
/// A burst of `count` particles as calm mode throws it: a share of it, at least one while
/// there were any, so the moment still shows.
int particles(int count);

}  // namespace CalmMode
