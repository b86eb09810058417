#include "platform/ui/PrepareLabels.h"

#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace qv {

void PrepareLabels::visitFields(FieldVisitor& v) {
    field(v, "panel", panel);
    field(v, "delaySeconds", delaySeconds);
}

// After every update, so a text set in this frame is the one prepared.
void PrepareLabels::lateUpdate() {
    if (waited_ < delaySeconds) {
        waited_ += Time::unscaledDeltaTime();
        return;
    }
    GameObject* hidden = panel.get();
    // A panel on screen draws its own labels.
    if (!hidden || hidden->activeInHierarchy()) return;
    // Labels draw at their root canvas's scale.
    const Canvas* canvas = hidden->getComponentInParent<Canvas>();
    while (canvas && !canvas->isRootCanvas()) canvas = canvas->transform().parent()->gameObject().getComponentInParent<Canvas>();
    if (!canvas) return;
    hidden->getComponentsInChildren<Text>(labels_, true);
    // A frame that set the texts is the game's busy one (its end): they are made from the next.
    seen_.resize(labels_.size());
    bool changed = false;
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (seen_[i] != labels_[i]->text) {
            seen_[i].assign(labels_[i]->text);
            changed = true;
        }
    if (changed) return;
    for (Text* label : labels_)
        if (label->prepare(canvas->scaleFactor())) break;
}

}  // namespace qv
