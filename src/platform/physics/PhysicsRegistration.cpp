#include "platform/content/PlatformRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace qv {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody2D>();
    registry.add<CircleCollider2D>();
    registry.add<BoxCollider2D>();
    registry.add<PolygonCollider2D>();
    registry.add<EdgeCollider2D>();
    registry.add<SpringJoint2D>();
}

}  // namespace qv
