#include "platform/scene/Handle.h"

namespace qv {

HandleCopyRecorder*& HandleCopyRecorder::active() {
    thread_local HandleCopyRecorder* current = nullptr;
    return current;
}

HandleCopyRecorder::HandleCopyRecorder() : previous_(active()) { active() = this; }

HandleCopyRecorder::~HandleCopyRecorder() { stop(); }

void HandleCopyRecorder::stop() {
    if (!recording_) return;
    recording_ = false;
    active() = previous_;
}

HandleBase::HandleBase(const HandleBase& other) : target_(other.target_), life_(other.life_) {
    if (HandleCopyRecorder* r = HandleCopyRecorder::active()) r->handles_.insert(this);
}

HandleBase& HandleBase::operator=(const HandleBase& other) {
    target_ = other.target_;
    life_ = other.life_;
    if (HandleCopyRecorder* r = HandleCopyRecorder::active()) r->handles_.insert(this);
    return *this;
}

HandleBase::~HandleBase() {
    if (HandleCopyRecorder* r = HandleCopyRecorder::active()) r->handles_.erase(this);
}

}  // namespace qv
