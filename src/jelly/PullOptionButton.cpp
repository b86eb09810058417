/*
 * Shows one stored pull option as a caption and steps it on each click. The setting itself is the
 * only state: caption and stepOption read it afresh through storedState, so the label follows a
 * value changed elsewhere as soon as showState runs again.
 */
#include "jelly/PullOptionButton.h"

#include "core/SettingsKeys.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace {
// The position in states is the number saved in the settings, so reordering the names changes what
// existing saves mean.
struct OptionRow {
    const SettingKey<int>* key;
    const char* name;
    std::vector<const char*> states;  // by stored value
};

const OptionRow& rowFor(PullOptionButton::Options option) {
    static const OptionRow aim{&SettingsKeys::aimPreview, "Aim preview", {"Off", "Short", "Full"}};
    static const OptionRow cancel{&SettingsKeys::dragCancel, "Drag back to cancel", {"Off", "On"}};
    return option == PullOptionButton::Options::AimPreview ? aim : cancel;
}

// A stored number outside the list reads as 0, which keeps the index into states valid.
int storedState(const OptionRow& row) {
    const int value = readSetting(*row.key);
    return value >= 0 && value < static_cast<int>(row.states.size()) ? value : 0;
}
}  // namespace

void PullOptionButton::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "option", option, {"AimPreview", "DragCancel"});
}

void PullOptionButton::awake() {
    if (auto* button = gameObject().getComponent<qv::Button>()) {
        // The listener holds a handle and tests it, so a click after this component is gone does
        // nothing.
        qv::Handle<PullOptionButton> self = this;
        button->onClick.addListener([self] {
            if (self) self->stepOption();
        });
    }
    showState();
}

std::string PullOptionButton::caption() const {
    const OptionRow& row = rowFor(option);
    return std::string(row.name) + ": " + row.states[static_cast<size_t>(storedState(row))];
}

void PullOptionButton::stepOption() {
    const OptionRow& row = rowFor(option);
    // Wraps round: with three states 2 becomes 0, and an out-of-range 7 counts as 0 and is stored
    // as 1.
    writeSetting(*row.key, (storedState(row) + 1) % static_cast<int>(row.states.size()));
    qv::Settings::store().save();
    showState();
}

void PullOptionButton::showState() {
    if (qv::Transform* label = transform().find("Label"))
        if (auto* text = label->gameObject().getComponent<qv::Text>()) text->text = caption();
}
