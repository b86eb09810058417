/*
 * Exercises theming and backgrounds against small in-memory assets. The fixture gives a Themer an
 * atlas with one `_top` sprite per theme and one picture per theme. Tests then tag scene objects,
 * set `theme`, and call ApplyTheme or one of its parts. ApplyTheme(true) picks the theme itself
 * and stores it in `theme`, while ApplyTheme(false) dresses the scene in the theme already set.
 * Results are read back from sprites, active flags, materials, the settings store and the log. The
 * background tests reuse the same pictures for the scroller and the switcher.
 */
#include "world/BackgroundScroll.h"
#include "world/BackgroundSwitcher.h"
#include "world/Themer.h"

#include "core/SettingsKeys.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Themes = Themer::Themes;

// The sprite has a name and no texture, which is enough because ground sprites are looked up by
// name.
std::shared_ptr<qv::Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<qv::Sprite>();
    s->name = name;
    return s;
}

// Every picture has the same colour and size, so tests tell them apart by pointer and not by
// pixels.
std::shared_ptr<qv::Texture> picture(const std::string& name) {
    return qv::Texture::solid(name, 2, 2, 0xff00ffffu);
}

class ThemerTest : public EngineFixture {
protected:
    ThemerTest() {
        engine().provide<qv::SettingsStore>(&store);
        // The order here fixes the indices in `backgrounds`: dirt is 0 and snow is 4, which the
        // background tests rely on. The atlas gets `_top` names alone, so a themed name such as
        // `planet_edge` has no match.
        for (const char* theme : {"dirt", "grass", "planet", "sand", "snow", "stone"}) {
            atlas->add(sprite(std::string(theme) + "_top"));
            backgrounds.push_back(picture(std::string("bg_") + theme));
        }
        themer = qv::GameObject::create("Themer")->addComponent<Themer>();
        themer->GroundSpriteAtlas = qv::AssetRef<qv::SpriteAtlas>(atlas);
        for (auto& b : backgrounds) themer->backgrounds.push_back(qv::AssetRef<qv::Texture>(b));
    }

    qv::GameObject* tagged(const std::string& tag, const std::string& name = "Object") {
        qv::GameObject* o = qv::GameObject::create(name);
        o->setTag(tag);
        return o;
    }
    // Takes the name as a scene object would carry it, including any `(Clone)` suffix, so that the
    // rewrite is tested along with the lookup.
    qv::SpriteRenderer* ground(const std::string& spriteName) {
        auto* r = tagged("Ground", "Ground")->addComponent<qv::SpriteRenderer>();
        r->setSprite(sprite(spriteName));
        return r;
    }
    qv::MeshRenderer* background() {
        qv::GameObject* o = tagged("Background", "Background");
        o->addComponent<qv::MeshFilter>()->primitive = qv::MeshFilter::Primitive::Quad;
        return o->addComponent<qv::MeshRenderer>();
    }
    static int activeCount(const std::vector<qv::GameObject*>& objects) {
        int n = 0;
        for (auto* o : objects) n += o->activeSelf();
        return n;
    }

    qv::SettingsStore store;
    std::shared_ptr<qv::SpriteAtlas> atlas = std::make_shared<qv::SpriteAtlas>();
    std::vector<std::shared_ptr<qv::Texture>> backgrounds;
    Themer* themer;
};

// The fixed seed makes the 400 draws repeatable. Comparing whole sets catches both a theme that is
// never drawn and one that should not be, so stone turning up once would fail the test.
TEST_F(ThemerTest, ADrawnThemeIsOneOfTheFiveAndNeverStone) {
    qv::Random::seed(7);
    std::set<Themes> seen;
    for (int i = 0; i < 400; ++i) {
        themer->ApplyTheme(true);
        seen.insert(themer->theme);
    }
    EXPECT_EQ(seen, (std::set<Themes>{Themes::dirt, Themes::grass, Themes::planet, Themes::sand, Themes::snow}));
    EXPECT_TRUE(log().contains("applying theme: planet"));
}

TEST_F(ThemerTest, SpriteNamesAreRewrittenWordByWord) {
    struct Case {
        const char* what;
        const char* name;
        Themes theme;
        const char* looked;
    };
    // The name is split by theme words, not matched as a whole: under dirt, `snow_on_grass` has
    // both words replaced and becomes `dirt_on_dirt`. A name without a lower-case theme word
    // passes through unchanged.
    const Case cases[] = {
        {"one theme word", "grass_top", Themes::sand, "sand_top"},
        {"the same theme", "snow_top", Themes::snow, "snow_top"},
        {"no theme word", "ground_top", Themes::stone, "ground_top"},
        {"two theme words", "snow_on_grass", Themes::dirt, "dirt_on_dirt"},
        {"every (Clone) goes", "planet_top(Clone)(Clone)", Themes::grass, "grass_top"},
        {"case matters", "Grass_top", Themes::dirt, "Grass_top"},
    };
    for (const Case& c : cases) EXPECT_EQ(Themer::themedSpriteName(c.name, c.theme), c.looked) << c.what;
}

// Under planet, `grass_top(Clone)` becomes `planet_top` and is found. `grass_edge` becomes
// `planet_edge`, which the atlas lacks, so that renderer loses its old sprite and the missing name
// is logged. A renderer that starts without a sprite must get through the pass and stay empty.
TEST_F(ThemerTest, GroundTakesTheAtlasSpriteAndAMissingNameLeavesItEmpty) {
    qv::SpriteRenderer* top = ground("grass_top(Clone)");
    qv::SpriteRenderer* odd = ground("grass_edge");
    qv::SpriteRenderer* bare = ground("x");
    bare->setSprite(nullptr);
    // Sprites of untagged objects and objects without a renderer are left alone.
    auto* untagged = qv::GameObject::create("Prop")->addComponent<qv::SpriteRenderer>();
    untagged->setSprite(sprite("grass_top"));
    tagged("Ground", "Collider only");

    themer->theme = Themes::planet;
    themer->ApplyTheme(false);
    ASSERT_TRUE(top->sprite());
    // Comparing pointers shows that the renderer holds the atlas's own sprite, not merely one with
    // an equal name.
    EXPECT_EQ(top->sprite().get(), atlas->getSprite("planet_top").get());
    EXPECT_FALSE(odd->sprite());
    EXPECT_TRUE(log().contains("spritename: planet_edge"));
    EXPECT_FALSE(bare->sprite());
    EXPECT_EQ(untagged->sprite()->name, "grass_top");
}

// Within the chosen theme, positions 0, 3, 6 and so on are switched off. Seven grass props
// therefore lose 0, 3 and 6, and two sand props lose the first. Props of the other themes are all
// switched off.
TEST_F(ThemerTest, EveryThirdDecorationOfTheThemeGoesAndOtherThemesGoWhole) {
    struct Case {
        Themes theme;
        std::vector<bool> grassActive;
        std::vector<bool> sandActive;
    };
    const Case cases[] = {{Themes::grass, {false, true, true, false, true, true, false}, {false, false}},
                          {Themes::sand, {false, false, false, false, false, false, false}, {false, true}}};
    for (const Case& c : cases) {
        qv::GameObject* level = qv::GameObject::create("Level");
        auto add = [&](const char* tag) {
            qv::GameObject* o = tagged(tag);
            o->transform().setParent(&level->transform());
            return o;
        };
        std::vector<qv::GameObject*> grass;
        // The old level's props are still in the scene at the portal (destroyed, not yet gone)
        // and count in the positions.
        for (int i = 0; i < 4; ++i) grass.push_back(add("d_grass"));
        // If destroyed props were left out of the count, grass[2] would move to position 0 and go
        // off, but the table expects it to stay on.
        qv::destroy(grass[0]);
        qv::destroy(grass[1]);
        for (int i = 0; i < 3; ++i) grass.push_back(add("d_grass"));
        std::vector<qv::GameObject*> sand = {add("d_sand"), add("d_sand")};
        themer->theme = c.theme;
        themer->SwitchDecorative();
        // This has to run before the step below, while the two destroyed props are still in the
        // scene and can be read.
        for (std::size_t i = 0; i < grass.size(); ++i)
            EXPECT_EQ(grass[i]->activeSelf(), c.grassActive[i]) << Themer::themeName(c.theme) << " grass " << i;
        for (std::size_t i = 0; i < sand.size(); ++i)
            EXPECT_EQ(sand[i]->activeSelf(), c.sandActive[i]) << Themer::themeName(c.theme) << " sand " << i;
        // The step lets the destroyed level leave the scene. Leftover props would shift the
        // positions counted in the next case.
        qv::destroy(level);
        step();
    }
}

TEST_F(ThemerTest, SnowEffectsStayOnlyUnderSnow) {
    for (Themes t : {Themes::snow, Themes::grass, Themes::stone}) {
        // A fresh pair for each theme starts active, so a pair switched off under one theme cannot
        // affect the next result.
        std::vector<qv::GameObject*> snow = {tagged("ps_snow"), tagged("ps_snow")};
        themer->theme = t;
        themer->SwitchPS();
        EXPECT_EQ(activeCount(snow), t == Themes::snow ? 2 : 0) << Themer::themeName(t);
        for (auto* o : snow) qv::destroy(o);
        step();
    }
}

TEST_F(ThemerTest, TheBackgroundGetsTheThemesPictureAndAnUnknownOneKeepsIt) {
    qv::MeshRenderer* bg = background();
    themer->theme = Themes::snow;
    themer->ApplyTheme(false);
    ASSERT_EQ(themer->BackgroundMaterial, bg->material());
    // Index 4 is `bg_snow`, following the order in the fixture's constructor.
    EXPECT_EQ(bg->material()->getTexture("_EmissionMap"), backgrounds[4]);
    // None of the six pictures has this name, so the call must leave the snow picture in place
    // instead of clearing it.
    themer->setBackground("bg_desert");
    EXPECT_EQ(bg->material()->getTexture("_EmissionMap"), backgrounds[4]);
}

// The theme is applied twice but the missing background is logged once, so repeated level changes
// do not fill the log. Ground and props are dressed all the same.
TEST_F(ThemerTest, WithoutABackgroundTheRestIsStillDressedAndOneLineSaysSo) {
    qv::SpriteRenderer* top = ground("grass_top");
    qv::GameObject* prop = tagged("d_dirt");
    themer->theme = Themes::stone;
    themer->ApplyTheme(false);
    themer->ApplyTheme(false);
    EXPECT_EQ(top->sprite()->name, "stone_top");
    EXPECT_FALSE(prop->activeSelf());
    EXPECT_EQ(log().count("[theme] no object tagged Background with a mesh renderer"), 1);
}

TEST_F(ThemerTest, ARunCanAskForOneTheme) {
    // Stone is the telling choice here, since a plain draw does not give it: ending on stone
    // proves that the request overrides the draw.
    Themer::forceTheme(Themes::stone);
    themer->ApplyTheme(true);
    // The request is static and would outlive this test, so it is cleared to let later tests draw
    // freely.
    Themer::forceTheme(std::nullopt);
    EXPECT_EQ(themer->theme, Themes::stone);
    EXPECT_EQ(Themer::themeNamed("stone"), Themes::stone);
    EXPECT_EQ(Themer::themeNamed("random"), std::nullopt);
    EXPECT_EQ(Themer::themeNamed("Snow"), std::nullopt);
}

class BackgroundTest : public ThemerTest {};

// The offset is x divided by scale: 250 / 100 gives 2.5 pictures, and -30 / 60 gives -0.5, so
// negative positions keep their sign. The object's y of 3 must not leak into the offset.
TEST_F(BackgroundTest, TheScrollMovesAWholePictureEveryScaleUnits) {
    struct Case {
        float x, scale, offset;
    };
    const Case cases[] = {{250.f, 100.f, 2.5f}, {0.f, 100.f, 0.f}, {-30.f, 60.f, -0.5f}};
    for (const Case& c : cases) {
        qv::MeshRenderer* bg = background();
        auto* scroll = bg->gameObject().addComponent<BackgroundScroll>();
        scroll->scale = c.scale;
        bg->transform().setPosition({c.x, 3.f, 30.f});
        step(3);  // at least one physics step
        EXPECT_EQ(bg->material()->getTextureOffset("_MainTex"), (qv::Vec2{c.offset, 0.f})) << c.x;
        qv::destroy(&bg->gameObject());
        step();
    }
}

// Adding the switcher replaces the stored `bg_night` with its default. An unknown name then
// changes neither the store nor the material, while a known one updates both. The emission colour
// changes when a colour is passed and otherwise keeps the grey set beforehand.
TEST_F(BackgroundTest, TheSwitcherShowsANamedPictureAndRemembersOnlyKnownNames) {
    store.setString("backgroundName", "bg_night");
    qv::MeshRenderer* bg = background();
    bg->material()->setColor("_EmissionColor", qv::Color{0.5f, 0.5f, 0.5f, 1.f});
    auto* switcher = bg->gameObject().addComponent<BackgroundSwitcher>();
    // A new switcher writes the default before reading it back.
    EXPECT_EQ(switcher->backgroundName, "bg_desert");
    EXPECT_EQ(store.getString("backgroundName", ""), "bg_desert");
    switcher->backgrounds = {Background{"bg_sea", qv::AssetRef<qv::Texture>(backgrounds[0])},
                             Background{"bg_hill", qv::AssetRef<qv::Texture>(backgrounds[1])}};

    switcher->setBackground("bg_moon");
    EXPECT_EQ(store.getString("backgroundName", ""), "bg_desert");
    EXPECT_EQ(bg->material()->getTexture("_EmissionMap"), nullptr);

    switcher->setBackground("bg_hill");
    EXPECT_EQ(store.getString("backgroundName", ""), "bg_hill");
    EXPECT_EQ(bg->material()->getTexture("_EmissionMap"), backgrounds[1]);
    EXPECT_EQ(bg->material()->getColor("_EmissionColor"), (qv::Color{0.5f, 0.5f, 0.5f, 1.f}));
    switcher->setBackground("bg_sea", qv::Color::white());
    EXPECT_EQ(bg->material()->getColor("_EmissionColor"), qv::Color::white());
}

// The first access creates the object and logs the error. The second must return that same
// switcher, not create another.
TEST_F(BackgroundTest, WithoutASwitcherTheAccessMakesOneAndSaysSoAsAnError) {
    BackgroundSwitcher* made = BackgroundSwitcher::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "BackgroundSwitcher");
    EXPECT_TRUE(log().contains("No Background Switcher Found!"));
    EXPECT_EQ(BackgroundSwitcher::Instance(), made);
}

}  // namespace
