#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Image.h"

#include <vector>

namespace qv {
class GameObject;
}

/// In the game, until the player's first pull: a fingertip presses on the resting jelly and
/// drags back from it, again and again, under "Press the jelly, drag back, let go". The first
/// pull puts it away for good (stored, so it shows once).
class PullHint final : public qv::Component {
    QV_COMPONENT(PullHint)
public:
    static constexpr const char* kObjectName = "PullHintOverlay";
    static constexpr const char* kText = "Press the jelly, drag back, let go";

    void start() override;
    void update() override;
    void onDestroy() override;

    /// The hint's drawing, or null while it is not shown.
    qv::GameObject* shown() const { return overlay_.get(); }

private:
    void build();
    void place(float seconds);

    qv::Handle<qv::GameObject> overlay_;
    qv::Handle<qv::GameObject> finger_;
    qv::Handle<qv::Image> ring_;
    qv::Handle<qv::Image> tip_;
    std::vector<qv::Handle<qv::GameObject>> trail_;
    float clock_ = 0.f;
    /// Half the words' width and their margin from the screen's side (reference pixels).
    float wordsHalfWidth_ = 0.f;
};
