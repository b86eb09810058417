/*
 * Evaluates keyframed float curves and hands their keys to a field visitor. Evaluation scans the
 * key list from the front, so its cost grows with the number of keys.
 */
#include "platform/math/AnimationCurve.h"

#include "platform/scene/Fields.h"

namespace qv {

void Keyframe::visitFields(FieldVisitor& v) {
    field(v, "time", time);
    field(v, "value", value);
    field(v, "inTangent", inTangent);
    field(v, "outTangent", outTangent);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Keys at equal times have no slope; 0 avoids dividing by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({Keyframe{t0, v0, 0.f, slope}, Keyframe{t1, v1, slope, 0.f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        if (time > b.time) continue;
        const float span = b.time - a.time;
        if (span <= 0.f) return b.value;
        const float s = (time - a.time) / span, s2 = s * s, s3 = s2 * s;
        // Tangents are per time unit, so span rescales them to s, which runs from 0 to 1. At s =
        // 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
        return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * span * a.outTangent +
               (-2.f * s3 + 3.f * s2) * b.value + (s3 - s2) * span * b.inTangent;
    }
    return keys.back().value;
}

void AnimationCurve::visitFields(FieldVisitor& v) { field(v, "keys", keys); }

}  // namespace qv
