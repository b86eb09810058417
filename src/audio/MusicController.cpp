#include "audio/MusicController.h"

#include "platform/scene/Fields.h"

void MusicController::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "MusicClip", MusicClip);
    qv::field(v, "Volume", Volume);
}

// The track is opened while the scene loads, before the cover opens: opening a stream costs as
// much as a few frames. The fade waits for the start, so its steps keep to the scene's frames.
void MusicController::awake() {
    MM = MusicManager::Instance();
    if (MM) MM->newTrack(MusicClip.shared());
}

void MusicController::start() {
    if (MM) MM->FadeVolume(Volume);
}
