#pragma once

#include "core/SceneSingleton.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/scene/AssetRef.h"

#include <optional>
#include <string>
#include <vector>

/// Dresses the level in one theme: ground sprites from one atlas, the background's picture,
/// the theme's own decorations (two of every three) and snow only under snow.
class Themer : public SceneSingleton<Themer> {
    QV_COMPONENT(Themer)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "Themer"};
    enum class Themes : int { random = -1, dirt, grass, planet, sand, snow, stone };

    /// Ground sprites of every theme, named so that the theme word is the only difference.
    qv::AssetRef<qv::SpriteAtlas> GroundSpriteAtlas;
    /// The background object's material, found again each time a background is set.
    qv::Material* BackgroundMaterial = nullptr;
    /// One picture per theme, named "bg_" + the theme's name.
    std::vector<qv::AssetRef<qv::Texture>> backgrounds;
    Themes theme = Themes::grass;
    bool applyThemeOnAwake = false;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;

    /// Applies the current theme, after drawing a new one when newTheme is set.
    void ApplyTheme(bool newTheme);
    /// Re-skins every active object tagged thisTag with the current theme's sprite from atlas.
    void ApplyTheme(const std::string& thisTag, const qv::SpriteAtlas* atlas);
    void setBackground(const std::string& bgName);
    void SwitchDecorative();
    void SwitchDecorative_0(const std::string& thisTag);
    void SwitchPS();

    /// The enumerator's name, which every lookup uses.
    static std::string themeName(Themes t);
    static std::optional<Themes> themeNamed(const std::string& name);
    /// The sprite name under theme t: every "(Clone)" removed, every theme word replaced by t's.
    static std::string themedSpriteName(std::string spriteName, Themes t);

    /// A run that must show one theme (a screenshot of it) dresses every game in it; the draw
    /// still happens, so the rest of the run's random sequence is unchanged. None: draw.
    static void forceTheme(std::optional<Themes> t) { forcedTheme_ = t; }

private:
    static inline std::optional<Themes> forcedTheme_;
    bool missingBackgroundLogged_ = false;
};
