#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <functional>

namespace qv {


/// How the desktop ads service shows a rewarded video: a full-screen overlay playing a short
/// clip made from code (a jelly hopping across a meadow), a countdown to the reward and a close
/// button that works from the first frame, as a skippable video's does.
class RewardedVideoScreen {
public:
    static constexpr const char* kObjectName = "RewardedVideo";

    /// Opens the overlay in the running scene; `onClose` runs when its close button is clicked.
    void open(std::function<void()> onClose);
    /// Shows the clip at `played` seconds of a video `length` seconds long.
    void play(float played, float length);
    void close();
    /// False also once a scene change took the overlay away.
    bool isOpen() const { return static_cast<bool>(root_); }

private:
    Handle<GameObject> root_;
    Handle<RectTransform> jelly_;
    Handle<RectTransform> progress_;
    Handle<Text> countdown_;
};

}  // namespace qv
