#pragma once

#include "core/SceneSingleton.h"
#include "platform/ui/Text.h"

/// The points the player owns: kept in the stored settings, shown on the counter with at
/// least two digits, with a sparkle where the counter is each time the display refreshes.
class PointManager : public SceneSingleton<PointManager> {
    QV_COMPONENT(PointManager)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "PointManager"};

    /// Moved to the world point under the counter every frame, when set.
    qv::Handle<qv::GameObject> PM;
    /// Test switch: adds 100 points once.
    bool AddPoint = false;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    int points() const { return _points; }
    /// Clamps to 0..999, stores and saves at once; writing the current value does nothing.
    void points(int value);

    /// Refreshes the counter now, with the sparkle.
    void updateDisplayText();
    /// The same refresh after that many seconds of game time.
    void updateDisplayText(float time);

private:
    /// The world point 10 units in front of the camera at the counter's screen spot.
    bool counterWorldPoint(qv::Vec3& out) const;
    void showPoints();

    int _points = 0;
    qv::Handle<qv::Text> displayText;
};
