#include "platform/input/Application.h"

#include <optional>

namespace qv::Application {

namespace {
std::optional<RuntimePlatform> override_;

constexpr RuntimePlatform builtFor() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(QUIVVLE_IOS)
    return RuntimePlatform::IPhonePlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#else
    return RuntimePlatform::Desktop;
#endif
}
}  // namespace

RuntimePlatform platform() { return override_.value_or(builtFor()); }
void setPlatformOverride(RuntimePlatform p) { override_ = p; }
void clearPlatformOverride() { override_.reset(); }

}  // namespace qv::Application
