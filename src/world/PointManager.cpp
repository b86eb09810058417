/*
 * Holds the point total in memory and mirrors it to the stored settings. Changing the total and
 * showing it are separate steps: the setter saves but leaves the counter alone, so a caller
 * follows it with updateDisplayText, at once or delayed.
 */
#include "world/PointManager.h"

#include "core/SettingsKeys.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/storage/Settings.h"
#include "world/PoolManager.h"

#include <cstdio>
#include <cstdlib>

void PointManager::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "PM", PM);
    qv::field(v, "AddPoint", AddPoint);
}

void PointManager::awake() {
    singletonAwake();
    // The cast picks the overload without arguments; the name must match the one the delayed
    // overload passes to invoke.
    defineCall("updateDisplayText", static_cast<void (PointManager::*)()>(&PointManager::updateDisplayText));
    displayText = gameObject().getComponentInChildren<qv::Text>(true);
    // Taken as stored, without the setter's clamp, and shown without a sparkle.
    _points = readSetting(SettingsKeys::points);
    showPoints();
}

void PointManager::update() {
    if (AddPoint) {
        // Goes through the setter, so 950 ends at 999 and is saved.
        points(points() + 100);
        AddPoint = false;
        updateDisplayText();
    }
    qv::Vec3 at;
    if (PM && counterWorldPoint(at)) PM->transform().setPosition(at);
}

void PointManager::points(int value) {
    // Compared before clamping: writing 1005 at 999 still stores and saves.
    if (value == _points) return;
    _points = qv::mathf::clamp(value, 0, 999);
    writeSetting(SettingsKeys::points, _points);
    qv::Settings::store().save();
}

void PointManager::updateDisplayText() {
    qv::Vec3 at;
    // Without the "Sparkle2" pool (the manager logs it) the counter still shows the points.
    if (qv::GameObject* sparkle = PoolManager::Instance()->Spawn("Sparkle2"); sparkle && counterWorldPoint(at))
        sparkle->transform().setPosition(at);
    showPoints();
}

void PointManager::updateDisplayText(float time) { invoke("updateDisplayText", time); }

bool PointManager::counterWorldPoint(qv::Vec3& out) const {
    const qv::Camera* camera = qv::Camera::main();
    if (!camera) return false;
    qv::Vec3 screen = transform().position();
    // The z handed to the camera is the depth of the wanted point.
    screen.z += 10.f;
    out = camera->screenToWorldPoint(screen);
    return true;
}

void PointManager::showPoints() {
    if (!displayText) return;
    // Two digits at least, the sign in front of them: a stored -5 shows as "-05", not "-5".
    char buffer[24];
    // Widened before the sign is dropped, because the lowest int has no positive int counterpart.
    // 7 shows as "07".
    std::snprintf(buffer, sizeof buffer, "%s%02lld", _points < 0 ? "-" : "", std::llabs(static_cast<long long>(_points)));
    displayText->text = buffer;
}
