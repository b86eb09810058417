#include "world/Themer.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Random.h"

#include <array>
#include <string_view>

namespace {
// The rewrite's order: grass first, as the atlas's names were made from the grass ones.
constexpr std::array<const char*, 6> kRewriteOrder = {"grass", "dirt", "planet", "sand", "snow", "stone"};
constexpr std::array<const char*, 6> kDecorationTags = {"d_dirt", "d_grass", "d_planet", "d_sand", "d_stone", "d_snow"};
constexpr const char* kPlaceholder = "???";

// Views, not strings: a level's ground names are rewritten in eight passes each, and every
// pass made strings of its two words.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

void deactivateAll(const std::vector<qv::GameObject*>& objects) {
    for (qv::GameObject* o : objects) o->setActive(false);
}
}  // namespace

void Themer::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "GroundSpriteAtlas", GroundSpriteAtlas);
    qv::field(v, "backgrounds", backgrounds);
    // random (−1) means nothing of its own, so content names one of the six.
    qv::field(v, "theme", theme, {"dirt", "grass", "planet", "sand", "snow", "stone"});
    qv::field(v, "applyThemeOnAwake", applyThemeOnAwake);
}

void Themer::awake() {
    if (applyThemeOnAwake) ApplyTheme(true);
}

std::string Themer::themeName(Themes t) {
    switch (t) {
        case Themes::random: return "random";
        case Themes::dirt: return "dirt";
        case Themes::grass: return "grass";
        case Themes::planet: return "planet";
        case Themes::sand: return "sand";
        case Themes::snow: return "snow";
        case Themes::stone: return "stone";
    }
    return "random";
}

std::optional<Themer::Themes> Themer::themeNamed(const std::string& name) {
    for (int i = static_cast<int>(Themes::dirt); i <= static_cast<int>(Themes::stone); ++i)
        if (themeName(static_cast<Themes>(i)) == name) return static_cast<Themes>(i);
    return std::nullopt;
}

std::string Themer::themedSpriteName(std::string spriteName, Themes t) {
    replaceAll(spriteName, "(Clone)", "");
    for (const char* word : kRewriteOrder) replaceAll(spriteName, word, kPlaceholder);
    replaceAll(spriteName, kPlaceholder, themeName(t));
    return spriteName;
}

void Themer::ApplyTheme(bool newTheme) {
    if (newTheme) {
        // stone is left out of the draw: a scene has to ask for it.
        theme = static_cast<Themes>(qv::Random::range(0, 5));
        if (forcedTheme_) theme = *forcedTheme_;
    }
    qv::Log::info("applying theme: " + themeName(theme));
    ApplyTheme("Ground", GroundSpriteAtlas.get());
    setBackground("bg_" + themeName(theme));
    SwitchDecorative();
    SwitchPS();
}

void Themer::ApplyTheme(const std::string& thisTag, const qv::SpriteAtlas* atlas) {
    for (qv::GameObject* o : qv::findGameObjectsWithTag(thisTag)) {
        auto* renderer = o->getComponent<qv::SpriteRenderer>();
        // A renderer without a sprite has no name to rewrite: it is skipped like no renderer.
        if (!renderer || !renderer->sprite()) continue;
        std::string name = themedSpriteName(renderer->sprite()->name, theme);
        qv::Log::info("spritename: " + name);
        renderer->setSprite(atlas ? atlas->getSprite(name) : nullptr);
    }
}

void Themer::setBackground(const std::string& bgName) {
    qv::GameObject* background = qv::findWithTag("Background");
    auto* renderer = background ? background->getComponent<qv::MeshRenderer>() : nullptr;
    if (!renderer) {
        // The rest of the theme still applies; one line is enough to point at the scene.
        if (!missingBackgroundLogged_) qv::Log::info("[theme] no object tagged Background with a mesh renderer");
        missingBackgroundLogged_ = true;
        BackgroundMaterial = nullptr;
        return;
    }
    BackgroundMaterial = renderer->material();
    for (const auto& texture : backgrounds) {
        if (texture && texture->name() == bgName) {
            BackgroundMaterial->setTexture("_EmissionMap", texture.shared());
            return;
        }
    }
}

void Themer::SwitchDecorative() {
    for (const char* tag : kDecorationTags) SwitchDecorative_0(tag);
}

void Themer::SwitchDecorative_0(const std::string& thisTag) {
    std::vector<qv::GameObject*> found = qv::findGameObjectsWithTag(thisTag);
    std::string word = thisTag;
    replaceAll(word, "d_", "");
    if (word != themeName(theme)) {
        deactivateAll(found);
        return;
    }
    // Two of every three stay, so the theme's props never stand in a regular row.
    for (std::size_t i = 0; i < found.size(); i += 3) found[i]->setActive(false);
}

void Themer::SwitchPS() {
    std::vector<qv::GameObject*> found = qv::findGameObjectsWithTag("ps_snow");
    std::string word = "ps_snow";
    replaceAll(word, "ps_", "");
    if (word != themeName(theme)) deactivateAll(found);
}
