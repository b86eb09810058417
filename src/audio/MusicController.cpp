#include "audio/MusicController.h"

#include "platform/scene/Fields.h"

void MusicController::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "MusicClip", MusicClip);
    qv::field(v, "Volume", Volume);
}

void MusicController::awake() { MM = MusicManager::Instance(); }

void MusicController::start() {
    if (!MM) return;
    MM->newTrack(MusicClip.shared());
    MM->FadeVolume(Volume);
}
