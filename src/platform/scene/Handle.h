#pragma once

#include <cstddef>
#include <memory>
#include <unordered_set>

namespace qv {

namespace detail {
void* allocateLifeToken(std::size_t bytes);
void freeLifeToken(void* p, std::size_t bytes);

// Every object and component has a life token, made and freed with it: copying a level's
// pieces made a few thousand at once. Their blocks come from a free list of this thread's
// instead of the heap.
template <class T>
struct LifeTokenAllocator {
    using value_type = T;
    LifeTokenAllocator() = default;
    template <class U>
    LifeTokenAllocator(const LifeTokenAllocator<U>&) {}  // NOLINT: rebinding, as allocators do
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLifeToken(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freeLifeToken(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LifeTokenAllocator<U>&) const { return true; }
};

inline std::shared_ptr<char> makeLifeToken() { return std::allocate_shared<char>(LifeTokenAllocator<char>(), 0); }
}  // namespace detail

/// Base of everything that weak handles can point at (game objects and components).
/// The life token dies with the object, so every handle to it reads as absent afterwards.
class Object {
public:
    Object() = default;
    // A copy is a new object with a life of its own.
    Object(const Object&) : life_(detail::makeLifeToken()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<char> lifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_ = detail::makeLifeToken();
};

/// Type-erased part of a handle, used when references are remapped or loaded by name.
class HandleBase {
public:
    HandleBase() = default;
    HandleBase(const HandleBase& other);
    HandleBase& operator=(const HandleBase& other);
    virtual ~HandleBase();

    /// The target, or null once it has been destroyed.
    Object* object() const { return life_.expired() ? nullptr : target_; }
    /// Points the handle at o when o has the handle's type; returns false (and clears) otherwise.
    virtual bool assign(Object* o) = 0;
    void reset() { target_ = nullptr; life_.reset(); }

protected:
    void set(Object* o) {
        target_ = o;
        life_ = o ? o->lifeToken() : std::weak_ptr<char>{};
    }

private:
    Object* target_ = nullptr;
    std::weak_ptr<char> life_;
};

/// Engine use (cloning): while one is alive on this thread, every handle copied (constructed
/// or assigned) is recorded, so references inside copied components can be pointed at the
/// copies afterwards without any per-class code. Handles destroyed meanwhile are forgotten.
class HandleCopyRecorder {
public:
    HandleCopyRecorder();
    ~HandleCopyRecorder();
    HandleCopyRecorder(const HandleCopyRecorder&) = delete;
    HandleCopyRecorder& operator=(const HandleCopyRecorder&) = delete;

    const std::unordered_set<HandleBase*>& handles() const { return handles_; }
    /// Stops recording (before the handles are remapped); the destructor also does.
    void stop();

private:
    friend class HandleBase;
    static HandleCopyRecorder*& active();
    std::unordered_set<HandleBase*> handles_;
    HandleCopyRecorder* previous_ = nullptr;
    bool recording_ = true;
};

/// A weak reference to a game object or component: reads as null once the target is destroyed.
/// Like std::unique_ptr, T must be a complete type wherever a Handle<T> is constructed, so a
/// class holding one needs T's header where its constructors are (usually its own header).
template <class T>
class Handle final : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: lets `handle = nullptr` read naturally
    Handle(T* p) { set(p); }   // NOLINT: handles are made from live pointers everywhere

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    bool assign(Object* o) override {
        T* typed = dynamic_cast<T*>(o);
        set(typed);
        return typed != nullptr || o == nullptr;
    }
};

}  // namespace qv
