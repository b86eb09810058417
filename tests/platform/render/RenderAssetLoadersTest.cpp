/*
 * Checks that textures, sprites, atlases and materials load from a resource folder on disk. The
 * fixture writes a small tree of real files, registers the loaders and opens the folder on it; the
 * tests then ask for assets by type and by a path without extension, relative to "resources".
 * Loaded assets are compared with the written files, and bad requests must give null.
 */
#include "platform/content/ResourceFolder.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssetLoaders.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class RenderAssetLoadersTest : public EngineFixture {
protected:
    // The process id in the name keeps test processes running at the same time apart. Directories
    // come first, since neither the PNGs nor write() can be relied on to create them.
    RenderAssetLoadersTest() : root(fs::temp_directory_path() / ("qv-render-assets-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "resources/tex");
        fs::create_directories(root / "resources/world");
        fs::create_directories(root / "resources/mat");
        qv::Texture::solid("a", 4, 2, 0xFF0000FF)->savePng((root / "resources/tex/a.png").string());
        qv::Texture::solid("ground", 256, 128, 0x00FF00FF)->savePng((root / "resources/world/ground.png").string());
        // The atlas names its picture by file name beside itself, while the material below uses a
        // resource path, "tex/a".
        write("resources/world/ground.atlas.json",
              R"({ "texture": "ground.png", "sprites": [ { "name": "grass_top", "x": 0, "y": 0, "w": 256, "h": 64 } ] })");
        write("resources/mat/jelly.mat.json", R"({ "shader": "Jelly/Glossy", "textures": { "_MainTex": "tex/a" },
                                                 "floats": { "_Gloss": 0.5 } })");
        qv::registerRenderAssetLoaders();
        folder = std::make_unique<qv::ResourceFolder>(root.string());
        engine().provide<qv::ResourceFolder>(folder.get());
    }
    ~RenderAssetLoadersTest() override {
        folder.reset();
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it.
    void write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    // The type is part of the request, so "tex/a" can give a Texture or a Sprite. The cast checks
    // nothing: the loader for T must return a T. Null stays null.
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        return std::static_pointer_cast<T>(folder->loadAsset(typeid(T), path));
    }

    fs::path root;
    std::unique_ptr<qv::ResourceFolder> folder;
};

TEST_F(RenderAssetLoadersTest, LoadsEachKindByResourcePath) {
    auto texture = load<qv::Texture>("tex/a");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "a");
    EXPECT_EQ(texture->width(), 4);

    auto sprite = load<qv::Sprite>("tex/a");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, texture);  // one picture, shared through the folder's cache
    // The picture is 4 × 2 pixels, so this size means 100 pixels per unit.
    EXPECT_EQ(sprite->worldSize(), (qv::Vec2{0.04f, 0.02f}));

    auto atlas = load<qv::SpriteAtlas>("world/ground");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "ground");
    ASSERT_TRUE(atlas->getSprite("grass_top"));
    EXPECT_EQ(atlas->getSprite("grass_top")->texture->width(), 256);

    auto material = load<qv::Material>("mat/jelly");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "jelly");
    // Compares pointers: the material must share the texture loaded above, not hold an equal copy.
    EXPECT_EQ(material->mainTexture(), texture);
    EXPECT_FLOAT_EQ(material->getFloat("_Gloss"), 0.5f);
}

TEST_F(RenderAssetLoadersTest, MissingOrBrokenFilesGiveNothing) {
    write("resources/mat/broken.mat.json", "{ nope");
    EXPECT_FALSE(load<qv::Material>("mat/broken"));
    EXPECT_FALSE(load<qv::Texture>("tex/none"));
    EXPECT_FALSE(load<qv::Texture>("../outside"));
    // A null result alone could also mean the file was not found; the message shows it was read
    // and rejected.
    EXPECT_TRUE(log().contains("material mat/broken: not a JSON object"));
}
