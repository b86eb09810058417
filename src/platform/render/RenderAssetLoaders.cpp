/*
 * Registers a loader for each render asset type, a function from a file and its resource path to a
 * shared asset. Three types claim .png, so the type asked for, not the extension, decides what a
 * picture becomes. Sprites, atlases and materials get their textures through the engine's resource
 * folder, looked up at each load rather than at registration, or straight from files when the
 * engine has none.
 */
#include "platform/render/RenderAssetLoaders.h"

#include "platform/content/AssetLoaders.h"
#include "platform/content/ResourceFolder.h"
#include "platform/render/AssetFiles.h"
#include "platform/render/Material.h"
#include "platform/render/PictureFile.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

namespace qv {

namespace {
// A texture by resource path from the engine's resource folder; without one, by file beside `file`.
TextureLoader resourceTextures(const std::string& file, const std::string& baseFolder) {
    // The returned function keeps this plain pointer, so it must not be called after the folder is
    // gone.
    ResourceFolder* folder = Engine::find<ResourceFolder>();
    if (!folder) return texturesBeside(file);
    return [folder, baseFolder](const std::string& path) {
        std::string full = baseFolder.empty() ? path : baseFolder + "/" + path;
        // The cast is unchecked: it relies on the type asked for here being the type cast to, so
        // change both together.
        return std::static_pointer_cast<Texture>(folder->loadAsset(typeid(Texture), full));
    };
}

std::optional<std::string> readOrLog(const std::string& file, const char* kind) {
    std::optional<std::string> text = readTextFile(file);
    if (!text) Log::error(std::string("[render] cannot read ") + kind + " " + file);
    return text;
}

// "ui/icons/main" gives "ui/icons"; a path without a slash gives an empty folder, which
// resourceTextures takes as no prefix.
std::string folderOf(const std::string& resourcePath) {
    auto slash = resourcePath.rfind('/');
    return slash == std::string::npos ? std::string{} : resourcePath.substr(0, slash);
}
}  // namespace

void registerRenderAssetLoaders() {
    // Decoding touches only the file and SDL's locked format cache: a folder decodes on all cores.
    AssetLoaders::add<Texture>([](const std::string& file, const std::string&) { return Texture::loadPng(file); },
                               {".png"}, true);
    // Not read ahead with the pictures: every picture a scene names would be read a second time
    // as bytes, and held.
    AssetLoaders::add<PictureFile>([](const std::string& file, const std::string&) { return PictureFile::load(file); },
                                   {".png"});
    AssetLoaders::add<Sprite>(
        [](const std::string& file, const std::string& path) {
            ResourceFolder* folder = Engine::find<ResourceFolder>();
            // Asks for the same path as a Texture; asking for a Sprite here would lead back into
            // this loader.
            std::shared_ptr<Texture> texture =
                folder ? std::static_pointer_cast<Texture>(folder->loadAsset(typeid(Texture), path))
                       : Texture::loadPng(file);
            return Sprite::fromTexture(std::move(texture));
        },
        {".png"});
    AssetLoaders::add<SpriteAtlas>(
        [](const std::string& file, const std::string& path) -> std::shared_ptr<SpriteAtlas> {
            std::optional<std::string> text = readOrLog(file, "atlas");
            if (!text) return nullptr;
            auto atlas = SpriteAtlas::fromJson(*text, path, resourceTextures(file, folderOf(path)));
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes
            // the name; "ui/icons" gives "icons".
            if (atlas) atlas->setName(path.substr(path.rfind('/') + 1));
            return atlas;
        },
        {".atlas.json"});
    AssetLoaders::add<Material>(
        [](const std::string& file, const std::string& path) -> std::shared_ptr<Material> {
            std::optional<std::string> text = readOrLog(file, "material");
            if (!text) return nullptr;
            // No base folder, unlike the atlas: a material in "fx" naming "ui/glow" loads
            // "ui/glow", not "fx/ui/glow".
            return Material::fromJson(*text, path, resourceTextures(file, {}));
        },
        {".mat.json"});
}

}  // namespace qv
