/*
 * Turns atlas JSON into named sprites that share one texture. loadJson reads the file and passes
 * its text to fromJson with a loader for textures beside it. A missing texture fails the whole
 * atlas, while a bad sprite entry is logged and skipped so the rest still load.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/render/AssetFiles.h"
#include "platform/render/Texture.h"
#include "platform/scene/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace qv {

std::shared_ptr<SpriteAtlas> SpriteAtlas::loadJson(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        Log::error("[render] cannot read atlas " + path);
        return nullptr;
    }
    auto atlas = fromJson(*text, path, texturesBeside(path));
    // The atlas is named after its file without folder or extension: "art/ground.json" gives
    // "ground". fromJson by itself leaves the name empty.
    if (atlas) atlas->setName(std::filesystem::path(path).stem().string());
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::fromJson(
    const std::string& jsonText, const std::string& sourceName, const TextureLoader& textureLoader) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
        Log::error("[render] atlas " + sourceName + ": not an atlas file (needs a \"texture\")");
        return nullptr;
    }
    std::shared_ptr<Texture> texture = textureLoader(j["texture"].get<std::string>());
    if (!texture) {
        Log::error("[render] atlas " + sourceName + ": its texture cannot be loaded");
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    float ppu = j.value("pixelsPerUnit", 100.f);
    // The conditional yields a temporary, a copy of the list or an empty array, and the const
    // reference keeps it alive through the loop.
    const nlohmann::json& sprites = j.contains("sprites") ? j["sprites"] : nlohmann::json::array();
    for (const nlohmann::json& e : sprites) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Log::error("[render] atlas " + sourceName + ": a sprite without a name is skipped");
            continue;
        }
        auto s = std::make_shared<Sprite>();
        s->name = e["name"].get<std::string>();
        // value() uses the default for a missing key but throws on a wrong type, and at() throws
        // on a short pivot. Catching here costs one sprite, not the atlas.
        try {
            s->rect = Rect{e.value("x", 0.f), e.value("y", 0.f), e.value("w", 0.f), e.value("h", 0.f)};
            s->pixelsPerUnit = e.value("pixelsPerUnit", ppu);
            if (e.contains("pivot")) s->pivot = Vec2{e["pivot"].at(0).get<float>(), e["pivot"].at(1).get<float>()};
        } catch (const nlohmann::json::exception&) {
            Log::error("[render] atlas " + sourceName + ": sprite " + s->name + " has a bad number; skipped");
            continue;
        }
        const Rect& r = s->rect;
        // Missing w or h became 0 above and is refused here. Touching the far edge is allowed: in
        // a texture 512 wide, x 448 with w 64 ends at 512 and passes, while x 449 ends at 513 and
        // is skipped.
        if (r.width <= 0.f || r.height <= 0.f || r.x < 0.f || r.y < 0.f || r.x + r.width > texture->width() ||
            r.y + r.height > texture->height() || s->pixelsPerUnit <= 0.f) {
            Log::error("[render] atlas " + sourceName + ": sprite " + s->name + " lies outside its texture; skipped");
            continue;
        }
        s->texture = texture;
        atlas->add(std::move(s));
    }
    return atlas;
}

// A second sprite of the same name replaces the first, and null is ignored.
void SpriteAtlas::add(std::shared_ptr<Sprite> sprite) {
    if (sprite) sprites_[sprite->name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::getSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> names;
    for (auto& [name, s] : sprites_) names.push_back(name);
    // The hash map has no useful order, so sorting gives callers the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qv
