#pragma once

#include "platform/render/AssetFiles.h"
#include "platform/render/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv {

/// Named sprites cut from one texture. The file is JSON next to its PNG:
///   { "texture": "ground.png", "pixelsPerUnit": 100,
///     "sprites": [ { "name": "grass_long", "x": 0, "y": 0, "w": 512, "h": 128,
///                    "pivot": [0.5, 0.5], "pixelsPerUnit": 100 } ] }
/// "texture" is relative to the JSON file's folder; pivot and the per-sprite pixelsPerUnit are
/// optional. Sprites whose rect leaves the texture are logged and skipped.
class SpriteAtlas {
public:
    /// Null (logged) when the file or its texture cannot be read.
    static std::shared_ptr<SpriteAtlas> loadJson(const std::string& path);
    /// Builds an atlas from JSON text; textureLoader turns the "texture" entry into a texture.
    static std::shared_ptr<SpriteAtlas> fromJson(
        const std::string& jsonText, const std::string& sourceName, const TextureLoader& textureLoader);

    void add(std::shared_ptr<Sprite> sprite);
    /// The sprite of that name, or null.
    std::shared_ptr<Sprite> getSprite(const std::string& name) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    std::vector<std::string> spriteNames() const;
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

private:
    std::string name_;
    // Hashed: every sprite of a level's pieces is looked up by name as the level is built.
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace qv
