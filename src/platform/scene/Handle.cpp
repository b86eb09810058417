#include "platform/scene/Handle.h"

#include <new>

namespace qv {

namespace {

// A shared pointer's block with its char: well under this on every standard library we build with.
constexpr std::size_t kTokenBlock = 48;
constexpr std::size_t kTokensPerChunk = 256;

struct FreeToken {
    FreeToken* next;
};

// Per thread, so no lock: a block freed on another thread joins that thread's list, which
// serves it as well. Chunks are never given back; they hold only as many tokens as once lived.
struct TokenBlocks {
    FreeToken* free = nullptr;
    char* chunk = nullptr;
    std::size_t left = 0;
};

TokenBlocks& tokenBlocks() {
    thread_local TokenBlocks blocks;
    return blocks;
}

}  // namespace

void* detail::allocateLifeToken(std::size_t bytes) {
    if (bytes > kTokenBlock) return ::operator new(bytes);
    TokenBlocks& b = tokenBlocks();
    if (FreeToken* t = b.free) {
        b.free = t->next;
        return t;
    }
    if (b.left == 0) {
        b.chunk = static_cast<char*>(::operator new(kTokenBlock * kTokensPerChunk));
        b.left = kTokensPerChunk;
    }
    --b.left;
    return b.chunk + b.left * kTokenBlock;
}

void detail::freeLifeToken(void* p, std::size_t bytes) {
    if (bytes > kTokenBlock) return ::operator delete(p);
    TokenBlocks& b = tokenBlocks();
    b.free = new (p) FreeToken{b.free};
}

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
