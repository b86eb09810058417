#pragma once

#include <vector>

namespace qv {

class FieldVisitor;

/// One key of a curve: its value at a time and the slopes (value per time unit) on each side.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    void visitFields(FieldVisitor& v);
};

/// A float → float curve edited as keys (content writes { "keys": [ { "time": 0, "value": 0.3,
/// "outTangent": 1 }, ... ] }). Between two keys it is the cubic Hermite through both with the
/// first's out and the second's in slope; before the first key and after the last it holds
/// their values. A curve without keys is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}
    /// A straight line from (t0, v0) to (t1, v1), flat outside.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float value) { return AnimationCurve({Keyframe{0.f, value}}); }

    float Evaluate(float time) const;
    void visitFields(FieldVisitor& v);

    /// In time order; a key out of order is evaluated where it stands in the list.
    std::vector<Keyframe> keys;
};

}  // namespace qv
