/*
 * Looks up the current engine's vibrator anew on each call, so without an engine or that service
 * nothing buzzes.
 */
#include "audio/Vibration.h"

#include "core/CalmMode.h"
#include "core/SettingsKeys.h"
#include "platform/input/Vibrator.h"
#include "platform/scene/Engine.h"

namespace Vibration {

namespace {
qv::Vibrator* vibrator() {
    qv::Engine* engine = qv::Engine::current();
    return engine ? engine->service<qv::Vibrator>() : nullptr;
}
}  // namespace

bool available() { return vibrator() != nullptr; }

void pulse(int milliseconds) {
    qv::Vibrator* v = vibrator();
    // The null check comes first, so the setting is read only where a vibrator exists.
    if (v && readSetting(SettingsKeys::vibration) == 1 && !CalmMode::on()) v->vibrate(milliseconds);
}

}  // namespace Vibration
