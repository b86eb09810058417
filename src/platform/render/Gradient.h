#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Fields.h"

#include <vector>

namespace qv {

/// A colour ramp over 0..1, set in content as keys of a colour at a time:
///     { "colorKeys": [ { "time": 0, "color": "#FF4060" }, { "time": 1, "color": "#40A0FF" } ] }
/// Colours blend linearly between neighbouring keys and hold past the first and the last.
struct Gradient {
    struct ColorKey {
        float time = 0.f;
        Color color = Color::white();
        void visitFields(FieldVisitor& v) {
            field(v, "time", time);
            field(v, "color", color);
        }
    };
    std::vector<ColorKey> colorKeys;

    void visitFields(FieldVisitor& v) { field(v, "colorKeys", colorKeys); }
    /// The colour at `time`; white without keys. Keys may come in any order.
    Color Evaluate(float time) const;
};

}  // namespace qv
