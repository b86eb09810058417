#include "audio/ClickSound.h"

#include "audio/SoundManager.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

void ClickSound::visitFields(qv::FieldVisitor& v) { qv::field(v, "clip", clip); }

void ClickSound::start() {
    // The control lives on this object, so the listener cannot outlive this component.
    if (auto* button = gameObject().getComponent<qv::Button>()) button->onClick.addListener([this] { Play(); });
    if (auto* toggle = gameObject().getComponent<qv::Toggle>()) toggle->onValueChanged.addListener([this](bool) { Play(); });
}

void ClickSound::Play() { SoundManager::Instance()->playSound(clip.shared(), 1.f); }
