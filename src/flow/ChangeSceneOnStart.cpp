#include "flow/ChangeSceneOnStart.h"

#include "flow/SceneSwitcher.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Transform.h"

void ChangeSceneOnStart::visitFields(qv::FieldVisitor& v) { qv::field(v, "SceneName", SceneName); }

void ChangeSceneOnStart::start() {
    SceneSwitcher* switcher = SceneSwitcher::Instance();
    // Not from the start of the cover: the screen is covered already, so the next scene loads
    // at once and the cover opens on it, from where it closed.
    qv::Transform* cover = switcher->transform().find("Image");
    switcher->ChangeScene(SceneName, cover ? cover->position() : qv::Vec3{}, false);
}
