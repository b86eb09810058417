#pragma once

/// The game build whose runs this board replays (QUIVVLE_BUILD_ID when it was configured).
const char* boardBuildId();
