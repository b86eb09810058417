#include "platform/content/PlatformRegistration.h"

#include "platform/content/ComponentRegistry.h"

namespace qv {

// Input has no components: game code asks Input:: directly.
void registerInputComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace qv
