/*
 * Adds physics component types to the component registry and gives the asset loaders a callback
 * that turns a JSON file into a shared PhysicsMaterial2D.
 */
#include "platform/content/PlatformRegistration.h"

#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/content/JsonFile.h"
#include "platform/content/LoadReport.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace qv {
namespace {

// A material file holds the fields of PhysicsMaterial2D: {"friction": 0.1, "bounciness": 0.6}.
std::shared_ptr<PhysicsMaterial2D> loadMaterial(const std::string& file, const std::string& resourcePath) {
    LoadReport report("resources/" + resourcePath);
    auto json = readJsonFile(file, report);
    // Null, not a default material, so a file that gave no JSON can be told from one that was
    // read.
    if (!json) return nullptr;
    auto material = std::make_shared<PhysicsMaterial2D>();
    JsonFieldReader reader(report, nullptr);
    // The material's own visitFields supplies the keys and their ContentRanges, so a field added
    // there is read here without touching this loader.
    reader.read(*json, "material", [&](FieldVisitor& v) { material->visitFields(v); });
    return material;
}

}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody2D>();
    registry.add<CircleCollider2D>();
    registry.add<BoxCollider2D>();
    registry.add<PolygonCollider2D>();
    registry.add<SpringJoint2D>();

    AssetLoaders::add<PhysicsMaterial2D>(loadMaterial, {".physicsmaterial.json"});
}

}  // namespace qv
