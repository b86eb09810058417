#pragma once

namespace qv {
class ComponentRegistry;
}

/// Registers every engine and game component class so content can name them. Idempotent.
void registerAllComponents(qv::ComponentRegistry& registry);

// Each folder lists its own classes.
void registerCoreComponents(qv::ComponentRegistry& registry);
void registerFlowComponents(qv::ComponentRegistry& registry);
void registerJellyComponents(qv::ComponentRegistry& registry);
void registerWorldComponents(qv::ComponentRegistry& registry);
void registerSelectionComponents(qv::ComponentRegistry& registry);
void registerServicesComponents(qv::ComponentRegistry& registry);
void registerAudioComponents(qv::ComponentRegistry& registry);
void registerReplayComponents(qv::ComponentRegistry& registry);
