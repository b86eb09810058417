/*
 * Registers the share component with the component registry, so it can be found there.
 */
#include "platform/content/PlatformRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/services/NativeShare.h"

namespace qv {

void registerPlatformServicesComponents(ComponentRegistry& registry) { registry.add<NativeShare>(); }

}  // namespace qv
