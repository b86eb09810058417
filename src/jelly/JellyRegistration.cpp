/*
 * Enters the jelly component types in the registry, and for the demos and the scene switcher also
 * the methods that can be bound under a name.
 */
#include "GameRegistry.h"

#include "jelly/Controls.h"
#include "jelly/Demo0.h"
#include "jelly/Demo1.h"
#include "jelly/AimPreview.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectCollision.h"
#include "jelly/JellyObjectCollision_Custom.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/JellyObjectSticky.h"
#include "jelly/JellyPressure.h"
#include "jelly/PullHint.h"
#include "jelly/PullOptionButton.h"
#include "jelly/SwitchScenes.h"
#include "jelly/TouchOnUI.h"
#include "platform/content/ComponentRegistry.h"

void registerJellyComponents(qv::ComponentRegistry& registry) {
    registry.add<JellyObject>();
    registry.add<JellyObject::thisPropagateCollisions>();
    registry.add<JellyObjectPuller>();
    registry.add<TouchOnUI>();
    registry.add<JellyObjectSticky>();
    registry.add<JellyObjectCollision_Custom>();
    registry.add<JellyObjectCollision>();
    registry.add<JellyPressure>();
    registry.add<PullHint>();
    registry.add<AimPreview>();
    // Needs no bindable method, as it adds its own click listener in awake.
    registry.add<PullOptionButton>();
    registry.add<Controls>();
    // Each name is a plain string beside a member pointer. Renaming the method stops the build
    // here, while a changed string still compiles and no longer matches anything that refers to
    // the old name.
    registry.add<Demo0>()
        .bindable("Color", &Demo0::Color)
        .bindable("Lightness", &Demo0::Lightness)
        .bindable("Distortion", &Demo0::Distortion)
        .bindable("Grow", &Demo0::Grow)
        .bindable("Shrink", &Demo0::Shrink);
    registry.add<Demo1>()
        .bindable("UpdateForce", &Demo1::UpdateForce)
        .bindable("UpdateSticky", &Demo1::UpdateSticky)
        .bindable("UpdateAOOG", &Demo1::UpdateAOOG);
    registry.add<JellyObjectDemo::SwitchScenes>().bindable("Press", &JellyObjectDemo::SwitchScenes::Press);
}
