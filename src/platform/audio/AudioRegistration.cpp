#include "platform/content/PlatformRegistration.h"

#include "platform/content/ComponentRegistry.h"

namespace qv {

void registerAudioComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace qv
