/*
 * Builds materials from JSON and answers property queries by name. loadJson reads a file and
 * passes its text to fromJson with a loader bound to that file's folder; fromJson then fills the
 * material through its setters. A bad entry inside a property section is logged and skipped, and
 * the rest still load. Getters return a default for a missing name, so they cannot tell an unset
 * property from one set to that default.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"
#include "platform/scene/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace qv {

namespace {
// Uses find because operator[] would insert the missing key, which a const map does not allow.
template <class Map>
auto lookup(const Map& m, const std::string& key, typename Map::mapped_type fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

// Extra elements are ignored. On failure out may be partly written, so use it only after a true
// result.
bool readNumbers(const nlohmann::json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

std::shared_ptr<Material> Material::fromJson(
    const std::string& jsonText, const std::string& sourceName, const TextureLoader& textureLoader) {
    // The false argument turns parse exceptions off; broken text comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("[render] material " + sourceName + ": not a JSON object");
        return nullptr;
    }
    // The name is the file name without folder or extension: materials/jelly.json becomes jelly.
    auto m = std::make_shared<Material>(std::filesystem::path(sourceName).stem().string(),
                                        j.value("shader", std::string("Sprites/Default")));
    auto bad = [&](const std::string& what) { Log::error("[render] material " + sourceName + ": bad " + what + "; skipped"); };
    // The result is a reference, so the empty fallback is static to outlive the call. A section
    // that is absent or not an object reads as empty, without a log.
    auto section = [&](const char* key) -> const nlohmann::json& {
        static const nlohmann::json empty = nlohmann::json::object();
        return j.contains(key) && j[key].is_object() ? j[key] : empty;
    };
    for (auto& [key, value] : section("colors").items()) {
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        if (readNumbers(value, c, 3)) {
            // Alpha is optional: [1, 0.5, 0] keeps the preset 1.
            if (value.size() > 3 && value[3].is_number()) c[3] = value[3].get<float>();
            m->setColor(key, Color{c[0], c[1], c[2], c[3]});
        } else bad("colour " + key);
    }
    for (auto& [key, value] : section("floats").items()) {
        if (value.is_number()) m->setFloat(key, value.get<float>());
        else bad("float " + key);
    }
    for (auto& [key, value] : section("textures").items()) {
        if (!value.is_string()) {
            bad("texture " + key);
            continue;
        }
        // Calling an empty std::function throws, so textureLoader must hold a callable when the
        // material names textures.
        if (auto t = textureLoader(value.get<std::string>())) m->setTexture(key, std::move(t));
        else bad("texture " + key);
    }
    // Both sections hold pairs of numbers and share one loop; the first letter of the key picks
    // the setter.
    for (const char* kind : {"offsets", "scales"}) {
        for (auto& [key, value] : section(kind).items()) {
            float v[2];
            if (!readNumbers(value, v, 2)) bad(std::string(kind) + " " + key);
            else if (kind[0] == 'o') m->setTextureOffset(key, Vec2{v[0], v[1]});
            else m->setTextureScale(key, Vec2{v[0], v[1]});
        }
    }
    return m;
}

std::shared_ptr<Material> Material::loadJson(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        Log::error("[render] cannot read material " + path);
        return nullptr;
    }
    return fromJson(*text, path, texturesBeside(path));
}

// Offsets and scales do not count: a name with only a texture offset gives false.
bool Material::hasProperty(const std::string& p) const {
    return colors_.count(p) || floats_.count(p) || textures_.count(p);
}

Color Material::getColor(const std::string& p) const { return lookup(colors_, p, Color::white()); }
float Material::getFloat(const std::string& p) const { return lookup(floats_, p, 0.f); }
std::shared_ptr<Texture> Material::getTexture(const std::string& p) const { return lookup(textures_, p, nullptr); }
Vec2 Material::getTextureOffset(const std::string& p) const { return lookup(offsets_, p, Vec2{}); }
Vec2 Material::getTextureScale(const std::string& p) const { return lookup(scales_, p, Vec2{1.f, 1.f}); }

std::shared_ptr<Texture> Material::mainTexture() const {
    // The test is on the pointer, so a "_MainTex" set to null also falls through.
    if (auto t = getTexture("_MainTex")) return t;
    return getTexture("_EmissionMap");
}

// The match is case-sensitive and may sit anywhere in the name.
bool Material::additive() const { return shader_.find("Additive") != std::string::npos; }

}  // namespace qv
