#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class GameObject;
class LoadReport;

/// A content-defined animation: curves of keyframes over time, each driving one property of
/// the animated object or of a descendant named by a path ("Panel/Title"; empty is the object
/// itself). Properties: "active" (a step, on above 0.5), "anchoredPosition", "sizeDelta"
/// (RectTransform), "localPosition", "localScale", "localRotation" (degrees), "color" (the
/// object's Image or Text, else its SpriteRenderer). A ".x", ".y", ".z" or ".r", ".g", ".b",
/// ".a" suffix drives one channel and leaves the others alone.
///
/// JSON:
///     { "length": 0.5, "loop": false,
///       "curves": [ { "path": "Panel", "property": "anchoredPosition.y",
///                     "keys": [ { "t": 0, "v": -1200, "ease": "easeOut" }, { "t": 0.4, "v": 0 } ] },
///                   { "path": "Panel", "property": "active", "keys": [ { "t": 0, "v": 1 } ] } ] }
/// A key's "ease" shapes the way to the next key: "linear" (default), "step", "easeIn",
/// "easeOut", "easeInOut". The length defaults to the last key's time.
class AnimationClip {
public:
    enum class Property { Active, AnchoredPosition, SizeDelta, LocalPosition, LocalScale, LocalRotation, Color };
    enum class Ease { Linear, Step, EaseIn, EaseOut, EaseInOut };

    struct Key {
        float time = 0.f;  // seconds
        std::array<float, 4> value{};
        Ease ease = Ease::Linear;
    };
    struct Curve {
        std::string path;
        Property property = Property::Active;
        int channel = -1;  // -1: every channel of the property
        std::vector<Key> keys;  // sorted by time
        /// Values per key: the property's channel count, or 1 for a single channel.
        int width() const;
    };

    std::string name;
    float length = 0.f;  // seconds
    bool loop = false;
    std::vector<Curve> curves;

    /// Parses a clip; null (with the reason in the report at entry) on bad data.
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& json, LoadReport& report,
                                                   const std::string& entry = "");
    /// Reads a clip file (JSON as above); null (logged) on failure.
    static std::shared_ptr<AnimationClip> loadFile(const std::string& file, const std::string& label);

    /// The curve's value at that time (seconds, clamped to its keys).
    static std::array<float, 4> sample(const Curve& curve, float seconds);
    /// Applies every curve at that time (seconds into the clip) to root and its descendants.
    /// A path that names no object is skipped.
    void apply(GameObject& root, float seconds) const;
    /// The object a path names under root (any active state), or null.
    static GameObject* resolve(GameObject& root, const std::string& path);

private:
    static std::shared_ptr<AnimationClip> parse(const nlohmann::json& json, LoadReport& report,
                                                const std::string& entry);
};

}  // namespace qv
