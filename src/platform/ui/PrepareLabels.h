#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

#include <string>
#include <vector>

namespace qv {

class Text;

/// Rasterises the labels under `panel` while it is hidden, one label a frame, so that the frame
/// the panel opens in draws them from rasters already made: a panel of a dozen labels is
/// many frames' work when it is done as it shows. A label whose text changes while the panel is
/// hidden (a score set as a game ends) is made again, from the frame after the change. It starts
/// `delaySeconds` (real time) after its own start, leaving alone the frames that follow a
/// scene's load.
class PrepareLabels final : public Component {
    QV_COMPONENT(PrepareLabels)
public:
    Handle<GameObject> panel;
    float delaySeconds = 1.f;

    void visitFields(FieldVisitor& v) override;
    void lateUpdate() override;

private:
    float waited_ = 0.f;
    std::vector<Text*> labels_;  // reused each frame
    std::vector<std::string> seen_;  // the labels' texts in the last frame
};

}  // namespace qv
