/*
 * Enters the six render component types in the caller's registry, then installs the loaders for
 * the assets those components name. One call does both, so a caller needs no separate step before
 * loading content that refers to them.
 */
#include "platform/content/PlatformRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssetLoaders.h"
#include "platform/render/SpriteRenderer.h"

namespace qv {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>();
    registry.add<MeshFilter>();
    registry.add<MeshRenderer>();
    registry.add<SpriteRenderer>();
    registry.add<LineRenderer>();
    registry.add<ParticleSystem>();
    // Components name their textures, sprites and materials by resource path.
    registerRenderAssetLoaders();
}

}  // namespace qv
