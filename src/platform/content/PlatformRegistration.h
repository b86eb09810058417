#pragma once

namespace qv {
class ComponentRegistry;

/// Registers the engine's own component classes (bodies, colliders, renderers, ui…).
void registerPlatformComponents(ComponentRegistry& registry);

// Each engine folder lists its own classes.
void registerPhysicsComponents(ComponentRegistry& registry);
void registerRenderComponents(ComponentRegistry& registry);
void registerUiComponents(ComponentRegistry& registry);
void registerInputComponents(ComponentRegistry& registry);
void registerPlatformAudioComponents(ComponentRegistry& registry);
void registerPlatformServicesComponents(ComponentRegistry& registry);
}  // namespace qv
