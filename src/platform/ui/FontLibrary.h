#pragma once

#include "platform/ui/TextMarkup.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace qv {

enum class HorizontalAlign { Left, Center, Right };

/// Text rasterised in white on transparent (straight alpha), rows top to bottom; the label
/// tints it with vertex colours, so a colour change costs no new raster.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width == 0 || height == 0; }
};

/// The label faces (DejaVu Sans regular and its real bold face) opened with SDL_ttf at the
/// pixel sizes asked for. One library serves the process, on the main thread (it keeps its
/// layout lists between calls); it needs no video device.
class FontLibrary {
public:
    /// The largest face size opened; SDL_ttf would keep a glyph cache for any size asked for.
    static constexpr int kMaxPixelSize = 512;
    /// The faces' files (DejaVu Sans and its bold face).
    static constexpr const char* kRegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    static FontLibrary& shared();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Width of one run in pixels (0 when the face is missing).
    int runWidth(const TextRun& run, int pixelSize) { return textWidth(run.text, run.bold, pixelSize); }
    /// Height of one line and the distance between baselines of consecutive lines, in pixels.
    int lineHeight(int pixelSize);
    int lineSkip(int pixelSize, float lineSpacing);
    /// Size in pixels of the runs laid out in lines (split at '\n').
    std::pair<int, int> measure(const std::vector<TextRun>& runs, int pixelSize, float lineSpacing = 1.f);
    /// The runs with line breaks put in at spaces so that no line is wider than maxWidth
    /// pixels (a single word wider than that keeps its own line).
    std::vector<TextRun> wrap(const std::vector<TextRun>& runs, int pixelSize, int maxWidth);
    /// The same into a kept list (not the one read), reusing its room.
    void wrap(const std::vector<TextRun>& runs, int pixelSize, int maxWidth, std::vector<TextRun>& wrapped);
    /// Rasterises the runs, each line aligned within the widest one. A raster is at most 8192
    /// pixels a side: a wider one keeps the part its alignment holds on screen, a taller one its top.
    TextImage render(const std::vector<TextRun>& runs, int pixelSize, HorizontalAlign align,
                     float lineSpacing = 1.f);
    /// The same into a kept image, reusing its pixel buffer.
    void render(const std::vector<TextRun>& runs, int pixelSize, HorizontalAlign align, float lineSpacing,
                TextImage& image);

private:
    FontLibrary();
    /// The face at that pixel size, or null (logged once) when it cannot be opened.
    TTF_Font* font(bool bold, int pixelSize);
    int textWidth(std::string_view text, bool bold, int pixelSize);
    /// The text with a terminating zero, as SDL_ttf reads it (valid until the next call).
    const char* terminated(std::string_view text);

    // One character drawn on its own: its alpha, rows top to bottom.
    struct Glyph {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> alpha;
    };
    /// The alpha of the text shaped and drawn whole by SDL_ttf into out (its room reused);
    /// false when it cannot be drawn.
    bool shapedWhole(TTF_Font* f, std::string_view text, Glyph& out);
    /// The glyphs of the text in order, when every character of it is one of the numerals' set
    /// and each could be drawn; else false (the text is shaped whole).
    bool numeralGlyphs(std::string_view text, bool bold, int pixelSize);

    bool ready_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    bool reportedMissing_[2] = {false, false};
    // Kept between calls, so laying out a label's new text makes no new lists or strings.
    std::vector<LinePiece> line_;
    std::vector<int> lineWidths_;  // of the runs measured last, in pixels
    std::string terminated_;
    TextRun pendingSpace_;
    // Numbers change in flight (the distance, the stars): shaping each new one with SDL_ttf
    // makes a HarfBuzz buffer and a surface every time, where the faces set such characters
    // side by side, pixel for pixel, at their own widths. Dropped with the faces.
    std::map<std::tuple<bool, int, char>, Glyph> glyphs_;
    std::vector<const Glyph*> found_;  // numeralGlyphs' answer
    Glyph shaped_;                      // the last text shaped whole
};

}  // namespace qv
