#pragma once

#include "platform/math/Vec2.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>

namespace qv {

class RectTransform;
class Texture;

/// A text label. "<b>…</b>" in the text is drawn in the bold face (richText). The text is
/// rasterised at the screen's pixel size (fontSize reference pixels × the canvas scale) and
/// kept until the text, size, style or spacing changes; colour and fades cost nothing, since
/// the raster is white and tinted when drawn. An outline and a drop shadow keep labels
/// readable over busy backgrounds; each is drawn when its colour is not fully transparent.
class Text final : public Graphic {
    QV_COMPONENT(Text)
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };
    enum class FontStyle { Normal, Bold };

    std::string text;
    int fontSize = 36;  // reference pixels
    Alignment alignment = Alignment::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    /// Breaks lines at spaces to fit the element's width; otherwise text runs past the edges.
    bool wrap = false;
    float lineSpacing = 1.f;
    Color outlineColor = Color::clear();
    float outlineWidth = 2.f;  // reference pixels
    Color shadowColor = Color::clear();
    Vec2 shadowOffset{2.f, -3.f};  // reference pixels

    void visitFields(FieldVisitor& v) override;
    void draw(UiPainter& painter) override;

    /// The runs the label draws (markup applied; not wrapped).
    std::vector<TextRun> runs() const;
    /// Size of the text at scale 1, in reference pixels.
    Vec2 preferredSize() const;
    /// The raster for that pixel size (made when needed), lines wrapped at wrapWidth pixels
    /// when above 0; null for empty text. Tests read it.
    Texture* raster(int pixelSize, int wrapWidth = 0);
    /// Makes now the raster the label would draw on a canvas of that scale, when it is not made
    /// yet: a label about to show then costs its first frame nothing. True when it made one.
    bool prepare(float canvasScale);

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        FontStyle style = FontStyle::Normal;
        bool rich = true;
        float lineSpacing = 1.f;
        HorizontalAlign align = HorizontalAlign::Left;
        int wrapWidth = 0;  // pixels; 0 for no wrapping
    };
    HorizontalAlign horizontal() const;
    int pixelSizeFor(float canvasScale) const;
    /// The wrapping width in raster pixels for the element's width; 0 when it does not wrap.
    int wrapWidthFor(int pixelSize, const RectTransform& rect) const;
    bool keyMatches(int pixelSize, HorizontalAlign align, int wrapWidth) const;
    /// The raster of a new text: drawn into the kept buffers, the kept texture updated in
    /// place, so a label whose text changes every frame (a distance) makes nothing new.
    void rasterise();
    // Shared with the label this one was cloned from until either changes its text.
    std::shared_ptr<Texture> texture_;
    bool hasRaster_ = false;
    Key key_;
    bool hasKey_ = false;
    BoldMarkup markup_;
    std::vector<TextRun> runs_;
    std::vector<TextRun> wrapped_;
    TextImage image_;
};

}  // namespace qv
