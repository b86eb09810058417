/*
 * Turns JSON into keyframe curves and writes their sampled values onto a tree of objects. Loading
 * runs from a file through fromJson() into parse(), which reports the first fault with its place
 * in the JSON and gives up the whole clip, so a caller gets a complete clip or null. Parsing also
 * sorts each curve's keys, and sample() needs that order for its binary search. During playback
 * apply() finds each curve's object by path, samples the curve and merges the result into the
 * property's current value. The clip holds no playback position; the caller passes the time in.
 */
#include "platform/ui/AnimationClip.h"

#include "platform/content/JsonFile.h"
#include "platform/content/LoadReport.h"
#include "platform/math/Mathf.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {
namespace {

using Property = AnimationClip::Property;
using Ease = AnimationClip::Ease;

// Ties a property's name in content to its enum value and its number of channels. Parsing looks
// rows up by name, channelCount() by property.
struct PropertyName {
    const char* name;
    Property property;
    int channels;
};
// A new property needs a row here: without one content cannot name it, and channelCount() falls
// back to 1. No row may have more than four channels, the size of Key::value.
constexpr PropertyName kProperties[] = {
    {"active", Property::Active, 1},
    {"anchoredPosition", Property::AnchoredPosition, 2},
    {"sizeDelta", Property::SizeDelta, 2},
    {"localPosition", Property::LocalPosition, 3},
    {"localScale", Property::LocalScale, 3},
    {"localRotation", Property::LocalRotation, 1},
    {"color", Property::Color, 4},
};

int channelCount(Property p) {
    for (const PropertyName& n : kProperties)
        if (n.property == p) return n.channels;
    return 1;
}

std::optional<Ease> easeNamed(const std::string& s) {
    if (s == "linear") return Ease::Linear;
    if (s == "step") return Ease::Step;
    if (s == "easeIn") return Ease::EaseIn;
    if (s == "easeOut") return Ease::EaseOut;
    if (s == "easeInOut") return Ease::EaseInOut;
    return std::nullopt;
}

// Maps the linear progress u between two keys, 0 to 1, to the blend weight of the later key. At u
// = 0.5 EaseIn gives 0.25, EaseOut 0.75 and EaseInOut 0.5. Step stays at 0, so the earlier key's
// value holds until the next key's time is reached.
float shape(Ease e, float u) {
    switch (e) {
    case Ease::Step: return 0.f;
    case Ease::EaseIn: return u * u;
    case Ease::EaseOut: return 1.f - (1.f - u) * (1.f - u);
    case Ease::EaseInOut: return u * u * (3.f - 2.f * u);
    case Ease::Linear: break;
    }
    return u;
}

/// Parses "localScale.y" into the property and channel; false when either is unknown.
bool parseProperty(const std::string& text, AnimationClip::Curve& curve) {
    // Without a dot, substr(0, npos) takes the whole text as the base name.
    auto dot = text.find('.');
    std::string base = text.substr(0, dot);
    auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                           [&](const PropertyName& n) { return base == n.name; });
    if (it == std::end(kProperties)) return false;
    curve.property = it->property;
    curve.channel = -1;
    if (dot == std::string::npos) return true;
    std::string suffix = text.substr(dot + 1);
    // The position of the letter in this string is the channel index, so "color.b" gives 2 and
    // "localScale.y" gives 1.
    const std::string channels = curve.property == Property::Color ? "rgba" : "xyz";
    if (suffix.size() != 1 || channels.find(suffix[0]) == std::string::npos) return false;
    curve.channel = static_cast<int>(channels.find(suffix[0]));
    // Refuses a letter the property has no channel for: "anchoredPosition.z" gives 2, which is not
    // below 2. The two single-value properties are excluded by name, because "active.x" would give
    // 0 and pass the range test.
    return curve.channel < it->channels && curve.property != Property::Active && curve.property != Property::LocalRotation;
}

/// Writes a sampled value into the current one: every channel, or only the curve's.
template <std::size_t N>
void merge(const AnimationClip::Curve& curve, const std::array<float, 4>& v, std::array<float, N>& current) {
    // A single-channel curve keeps its number in slot 0 of the sample whichever channel it drives,
    // so v[0] is copied to current[channel]. The other channels keep what the object already had.
    if (curve.channel < 0)
        for (std::size_t i = 0; i < N; ++i) current[i] = v[i];
    else if (static_cast<std::size_t>(curve.channel) < N)
        current[curve.channel] = v[0];
}

// Changes the target in place, which suits the plain fields of RectTransform. Transform is written
// through setters, so mergedVec3() returns the merged value instead.
void applyVec2(const AnimationClip::Curve& c, const std::array<float, 4>& v, Vec2& target) {
    std::array<float, 2> cur{target.x, target.y};
    merge(c, v, cur);
    target = {cur[0], cur[1]};
}

Vec3 mergedVec3(const AnimationClip::Curve& c, const std::array<float, 4>& v, Vec3 target) {
    std::array<float, 3> cur{target.x, target.y, target.z};
    merge(c, v, cur);
    return {cur[0], cur[1], cur[2]};
}

void applyColor(const AnimationClip::Curve& c, const std::array<float, 4>& v, Color& target) {
    std::array<float, 4> cur{target.r, target.g, target.b, target.a};
    merge(c, v, cur);
    target = {cur[0], cur[1], cur[2], cur[3]};
}

}  // namespace

// This is the count of numbers parse() expects in each key: 4 for "color", but 1 for "color.a".
int AnimationClip::Curve::width() const { return channel >= 0 ? 1 : channelCount(property); }

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& json, LoadReport& report,
                                                       const std::string& entry) {
    // Values of the wrong JSON type throw inside nlohmann; that is bad content, reported like the rest.
    try {
        return parse(json, report, entry);
    } catch (const nlohmann::json::exception& e) {
        report.error(entry.empty() ? "clip" : entry, std::string("malformed clip: ") + e.what());
        return nullptr;
    }
}

// May throw a JSON exception when a member such as "name" or "loop" has the wrong type, so it has
// to be called through fromJson(), which turns that into a report.
std::shared_ptr<AnimationClip> AnimationClip::parse(const nlohmann::json& json, LoadReport& report,
                                                    const std::string& entry) {
    auto at = [&](const std::string& sub) { return entry.empty() ? sub : entry + "." + sub; };
    if (!json.is_object()) {
        report.error(entry.empty() ? "clip" : entry, "a clip must be an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = json.value("name", std::string());
    clip->loop = json.value("loop", false);
    // A clip without "curves" is valid: it has no effect when applied and its length is 0 unless
    // "length" is given.
    const auto curves = json.value("curves", nlohmann::json::array());
    if (!curves.is_array()) {
        report.error(at("curves"), "must be a list");
        return nullptr;
    }
    float lastKey = 0.f;
    for (std::size_t ci = 0; ci < curves.size(); ++ci) {
        const auto& jc = curves[ci];
        std::string where = at("curves[" + std::to_string(ci) + "]");
        Curve curve;
        // The order of these tests matters: the string is only extracted once the entry is known
        // to be an object with a string there.
        if (!jc.is_object() || !jc.contains("property") || !jc["property"].is_string() ||
            !parseProperty(jc["property"].get<std::string>(), curve)) {
            report.error(where, "unknown or missing property " + describeJson(jc.value("property", nlohmann::json())));
            return nullptr;
        }
        curve.path = jc.value("path", std::string());
        const auto keys = jc.value("keys", nlohmann::json::array());
        if (!keys.is_array() || keys.empty()) {
            report.error(where + ".keys", "needs at least one key");
            return nullptr;
        }
        for (std::size_t ki = 0; ki < keys.size(); ++ki) {
            const auto& jk = keys[ki];
            std::string kw = where + ".keys[" + std::to_string(ki) + "]";
            if (!jk.is_object() || !jk.contains("t") || !jk["t"].is_number() || !jk.contains("v")) {
                report.error(kw, "a key needs a time \"t\" and a value \"v\"");
                return nullptr;
            }
            Key key;
            key.time = jk["t"].get<float>();
            const auto& jv = jk["v"];
            int width = curve.width();
            // A whole colour may leave out alpha. [1, 0.5, 0] is stored as 1, 0.5, 0, 1, the last
            // number coming from the opaque default set below.
            bool threeColour = curve.property == Property::Color && width == 4 && jv.is_array() && jv.size() == 3;
            // A one-number key may be written bare or as a list of one, so 5 and [5] mean the
            // same.
            if (width == 1 && jv.is_number()) {
                key.value[0] = jv.get<float>();
            } else if (jv.is_array() && (static_cast<int>(jv.size()) == width || threeColour) &&
                       std::all_of(jv.begin(), jv.end(), [](const nlohmann::json& x) { return x.is_number(); })) {
                key.value = {0.f, 0.f, 0.f, 1.f};
                for (std::size_t i = 0; i < jv.size(); ++i) key.value[i] = jv[i].get<float>();
            } else {
                report.error(kw + ".v", "expected " + std::to_string(width) + " number(s), got " + describeJson(jv));
                return nullptr;
            }
            if (jk.contains("ease")) {
                auto e = jk["ease"].is_string() ? easeNamed(jk["ease"].get<std::string>()) : std::nullopt;
                if (!e) {
                    report.error(kw + ".ease", "unknown ease " + describeJson(jk["ease"]));
                    return nullptr;
                }
                key.ease = *e;
            }
            // Beyond refusing bad content, this keeps NaN out of the sort below, whose comparison
            // needs times that can be ordered.
            if (!std::isfinite(key.time) || key.time < 0.f) {
                report.error(kw + ".t", "time must be a number of seconds from 0");
                return nullptr;
            }
            curve.keys.push_back(key);
            lastKey = std::max(lastKey, key.time);
        }
        // Keys may be listed in any order. The sort is stable so that keys sharing a time stay in
        // file order, which lets content make a jump: with two later keys at 0.2, values 0 then 1,
        // the curve runs towards 0 before 0.2 and continues from 1 at 0.2.
        std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        // An active flag switches at its keys; blending on and off would flip it half-way.
        if (curve.property == Property::Active)
            for (Key& k : curve.keys) k.ease = Ease::Step;
        clip->curves.push_back(std::move(curve));
    }
    // An explicit "length" overrides this and need not match the last key. With keys ending at 0.4
    // and a length of 0.5, the final values hold for the last 0.1 seconds.
    clip->length = lastKey;
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() < 0.f) {
            report.error(at("length"), "must be a number of seconds from 0");
            return nullptr;
        }
        clip->length = json["length"].get<float>();
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::loadFile(const std::string& file, const std::string& label) {
    LoadReport report(label);
    auto json = readJsonFile(file, report);
    if (!json) return nullptr;
    auto clip = fromJson(*json, report);
    // The label doubles as the name of a clip that does not give its own.
    if (clip && clip->name.empty()) clip->name = label;
    return clip;
}

// Keys must be sorted by time. For a single-channel curve only slot 0 of the result has meaning.
std::array<float, 4> AnimationClip::sample(const Curve& curve, float seconds) {
    const auto& keys = curve.keys;
    if (keys.empty()) return {};
    // Written so a NaN time (an infinite speed times a paused frame) takes the first key: the
    // search below would find no key after it and read past the end.
    if (!(seconds > keys.front().time)) return keys.front().value;
    // With both ends handled, the time lies strictly between the first and last key, so the search
    // finds a key that has another before it.
    if (seconds >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0.f ? shape(a.ease, (seconds - a.time) / span) : 1.f;
    std::array<float, 4> out;
    // For keys -1200 at 0 with easeOut and 0 at 0.4, a time of 0.2 gives progress 0.5 and weight
    // 0.75, so the value is -1200 + 1200 * 0.75 = -300.
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return out;
}

// Walks down one path segment at a time: "Panel/Title" looks for "Panel" under root, then "Title"
// under that. The first segment not found ends the walk with null, and an empty path gives root
// itself.
GameObject* AnimationClip::resolve(GameObject& root, const std::string& path) {
    GameObject* o = &root;
    std::size_t from = 0;
    while (o && from < path.size()) {
        std::size_t slash = path.find('/', from);
        std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        Transform* child = o->transform().find(name);
        o = child ? &child->gameObject() : nullptr;
        from = slash == std::string::npos ? path.size() : slash + 1;
    }
    return o;
}

// Paths are looked up again on every call, so no object pointers are kept that could outlive their
// objects. Curves run in list order; where two drive the same channel of the same object, the
// later one wins.
void AnimationClip::apply(GameObject& root, float seconds) const {
    for (const Curve& curve : curves) {
        GameObject* o = resolve(root, curve.path);
        if (!o) continue;
        std::array<float, 4> v = sample(curve, seconds);
        Transform& t = o->transform();
        switch (curve.property) {
        case Property::Active: {
            bool on = v[0] > 0.5f;
            // setActive() is called only on a change, since this runs on each update while the
            // clip plays.
            if (o->activeSelf() != on) o->setActive(on);
            break;
        }
        case Property::AnchoredPosition:
            if (auto* rt = o->getComponent<RectTransform>()) applyVec2(curve, v, rt->anchoredPosition);
            break;
        case Property::SizeDelta:
            if (auto* rt = o->getComponent<RectTransform>()) applyVec2(curve, v, rt->sizeDelta);
            break;
        case Property::LocalPosition: t.setLocalPosition(mergedVec3(curve, v, t.localPosition())); break;
        case Property::LocalScale: t.setLocalScale(mergedVec3(curve, v, t.localScale())); break;
        case Property::LocalRotation: t.setLocalRotation(v[0]); break;
        case Property::Color:
            // A Graphic takes the colour first; the SpriteRenderer is tried only when the object
            // has no Graphic.
            if (auto* g = o->getComponent<Graphic>())
                applyColor(curve, v, g->color);
            else if (auto* s = o->getComponent<SpriteRenderer>())
                applyColor(curve, v, s->color);
            break;
        }
    }
}

}  // namespace qv
