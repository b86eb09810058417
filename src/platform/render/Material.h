#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/render/AssetFiles.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qv {

class Texture;

/// Named shader properties. The renderers read:
///   "_Color"          tint multiplied into every vertex colour (default white)
///   "_MainTex"        the texture (falls back to "_EmissionMap" when absent)
///   "_EmissionColor"  added light: colour × alpha lifts the drawn colour towards it
///   "_Lightness"      −1 … 1: darkens towards black or lightens towards white
///   "_Gloss"          0 … 1: strength of a soft white highlight drawn over the mesh's
///                     upper-left (a second, additive pass) — the jelly's wet look
///   "_GlossSize"      0 … 1: size of that highlight as a fraction of the mesh (default 0.38)
///   "_Distortion"     0 … 1: a gentle sideways wobble of the texture over time
///   "_Round"          0 … 1: draws the texture cut to a disc with an edge that soft (a
///                     fraction of the radius) and shaded towards its rim: a flag reads as a ball
/// and the offset / scale of "_MainTex" (texture scrolling: the geometry is split at texture
/// edges, since the backends cannot wrap). A shader name containing "Additive" blends
/// additively. Unknown properties are kept, so game code may store its own.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Sprites/Default")
        : name_(std::move(name)), shader_(std::move(shader)) {}

    /// Reads a material file:
    ///   { "shader": "Jelly/Glossy", "colors": { "_Color": [1, 1, 1, 1] },
    ///     "floats": { "_Gloss": 0.6 }, "textures": { "_MainTex": "flags/x.png" },
    ///     "offsets": { "_MainTex": [0, 0] }, "scales": { "_MainTex": [1, 1] } }
    /// Texture paths go through textureLoader (a resource lookup). Null (logged) on bad JSON.
    static std::shared_ptr<Material> fromJson(
        const std::string& jsonText, const std::string& sourceName, const TextureLoader& textureLoader);
    /// fromJson over a file; texture paths are relative to the file's folder.
    static std::shared_ptr<Material> loadJson(const std::string& path);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& shader() const { return shader_; }
    void setShader(std::string s) { shader_ = std::move(s); }

    bool hasProperty(const std::string& property) const;
    /// Colour property, or white when unset.
    Color getColor(const std::string& property) const;
    void setColor(const std::string& property, Color c) { colors_[property] = c; }
    /// Float property, or 0 when unset.
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float f) { floats_[property] = f; }
    /// Texture property, or null when unset.
    std::shared_ptr<Texture> getTexture(const std::string& property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> t) { textures_[property] = std::move(t); }
    Vec2 getTextureOffset(const std::string& property) const;
    void setTextureOffset(const std::string& property, Vec2 offset) { offsets_[property] = offset; }
    /// Texture repeat count (default 1, 1).
    Vec2 getTextureScale(const std::string& property) const;
    void setTextureScale(const std::string& property, Vec2 scale) { scales_[property] = scale; }

    /// "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    /// "_MainTex", or "_EmissionMap" when there is no main texture.
    std::shared_ptr<Texture> mainTexture() const;
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    Vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vec2 o) { setTextureOffset("_MainTex", o); }
    bool additive() const;

private:
    std::string name_;
    std::string shader_ = "Sprites/Default";
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vec2> offsets_;
    std::map<std::string, Vec2> scales_;
};

}  // namespace qv
